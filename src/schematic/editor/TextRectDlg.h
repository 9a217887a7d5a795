#pragma once
// The text-block dialog: the lines of a text rectangle, its font, height
// and alignment. Like the text dialog it lives for the whole run; its
// height field is kept in TextDialogsState() for the text-block tool.
#include "shared/widgets/DialogService.h"

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TTextRect;

namespace tavlo {

class TTextRectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 3200;

    explicit TTextRectDlg(QWidget* Owner = nullptr);

    QPlainTextEdit* Memo1;
    QGroupBox* GroupBox1;
    QRadioButton* RB_Links;
    QRadioButton* RB_Zentriert;
    QRadioButton* RB_Rechts;
    QGroupBox* GroupBox2;
    QSpinBox* SE_mmHoehe;   // 0.1 mm
    QPushButton* Button1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    TFontChoice FontDialog;

    void FormCreate();
    void FormShow();
    void Button1Click();
    void LoadFromElement(const TTextRect* Element);
    // Lines, font, height and alignment into the block, laid out again;
    // the font becomes the default of new blocks.
    void SaveToElement(TTextRect* Element);

    // Alignment byte of the radio buttons (left 0, centred 2, right 1).
    int Alignment() const;
    void SetAlignment(int Value);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void ShowMemoFont();
};

// The program's one text-block dialog, made when first needed.
TTextRectDlg& TextRectDlg();

} // namespace tavlo
