#pragma once
// The text dialog: one line of text, its font and height, right alignment,
// whether the text is a link target and the target it points to. It lives
// for the whole run and keeps its last state between uses; the caller
// loads it before each use.
#include "platform/Types.h"
#include "shared/widgets/DialogService.h"

#include <QDialog>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class TText;
struct TTextFont;

namespace tavlo {

class TDropDownButton;

// What the text dialogs keep between uses and how they reach the main
// window. The main window owns it (SetTextDialogsState); without one a
// plain state serves, with no link targets and no extended editor.
struct TTextDialogsState {
    // The height field of the text-block dialog: new text blocks after a
    // sheet's first take it.
    int TextRectHeight = 40;
    // Adds one line per text marked as a link target ("Blatt 2: Text").
    std::function<void(std::vector<AnsiString>& Targets)> CollectLinkTargets;
    // The extended text editor on Text with the given selection; true,
    // with Text replaced, when it was confirmed.
    std::function<bool(QString& Text, int SelStart, int SelLength)> EditExtendedText;
};

TTextDialogsState& TextDialogsState();
// nullptr goes back to the plain state.
void SetTextDialogsState(TTextDialogsState* State);

// Runs the extended text editor on Edit's text and selection; on OK the
// edit takes the result. Shared by the text and pin dialogs.
void EditWithExtendedEditor(QLineEdit* Edit);

class TTextDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 3100;

    explicit TTextDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* E_Text;
    QPushButton* B_ExText;
    QLabel* Label1;
    QSpinBox* SE_mmHoehe;   // height in 0.1 mm
    QPushButton* Button1;   // the font
    QCheckBox* CB_Rechts;
    QGroupBox* GroupBox2;
    QCheckBox* CB_Link;
    TDropDownButton* B_LinkZiel;
    QLabel* Label3;
    QLabel* L_LinkZiel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QMenu* Popup_Link;
    // What the font chooser shows and last gave back.
    TFontChoice FontDialog;
    // The lines of the link menu, as the main window gave them.
    std::vector<AnsiString> LinkTargets;

    void FormCreate();
    void FormShow();
    // Runs the font chooser on the dialog's font; the choice counts only
    // when the dialog is confirmed (the caller saves on OK only).
    void Button1Click();
    void B_ExTextClick();
    // Rebuilds the link menu: the remove item when a target is set, a
    // separator, one item per target (Tag = index). Without targets the
    // user is told so.
    void Popup_LinkPopup();
    // A link menu item chosen: Tag -1 removes the target.
    void LinkItemClick(int Tag);
    void LoadFromElement(const TText* Element);
    // Text, font, height, alignment and link into the text; the font
    // becomes the default font of its kind.
    void SaveToElement(TText* Element);
    void StoreAsDefaultFont(const TText* Element);
    // The dialog's font as a text's font, with the height field's height.
    TTextFont ChosenFont() const;
    // The typed text as stored: code-page bytes, at most 254.
    AnsiString TypedText() const;

    // The menu item's Tag.
    static int ItemTag(const QAction* Item);

protected:
    void showEvent(QShowEvent* Event) override;
};

// The program's one text dialog, made when first needed.
TTextDlg& TextDlg();

// The value label's placeholder in the current language.
AnsiString ValuePlaceholder();

} // namespace tavlo
