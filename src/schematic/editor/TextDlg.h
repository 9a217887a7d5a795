#pragma once
// The text dialog: one line of text, its font and height, right alignment,
// and whether the text is a link target. It lives for the whole run and
// keeps its last state between uses; the caller loads it before each use.
#include "shared/widgets/DialogService.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TText;
struct TTextFont;

namespace tavlo {

class TTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTextDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* E_Text;
    QLabel* Label1;
    QSpinBox* SE_mmHoehe;   // height in 0.1 mm
    QPushButton* Button1;   // the font
    QCheckBox* CB_Rechts;
    QGroupBox* GroupBox2;
    QCheckBox* CB_Link;
    QLabel* Label3;
    QLabel* L_LinkZiel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // What the font chooser shows and last gave back.
    TFontChoice FontDialog;

    void FormCreate();
    void FormShow();
    // Runs the font chooser on the dialog's font.
    void Button1Click();
    // Text, font, height, alignment and link into the text; the font
    // becomes the default font of its kind.
    void SaveToElement(TText* Element);
    void StoreAsDefaultFont(TText* Element);
    // The dialog's font as a text's font, with the height field's height.
    TTextFont ChosenFont() const;

protected:
    void showEvent(QShowEvent* Event) override;
};

// The program's one text dialog, made when first needed.
TTextDlg& TextDlg();

// The height field of the text-block dialog: the height the last text
// block was given there (new text blocks after the first take it).
extern int TextRectDlgHeight;

} // namespace tavlo
