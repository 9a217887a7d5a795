#pragma once
// The extended text editor: one line of text, with menus that insert the
// fixed placeholders, the document's user variables and the text
// constants at the cursor. The text, pin and component dialogs open it on
// their text fields: they set Edit1's text and selection, show it and take
// Edit1's text on OK.
#include <QDialog>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tavlo {

class TUserTexteDlg;
class TUserVariablenDlg;

class TExTextDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 6730;

    // The dialogs whose lists the menus offer (they outlive this one).
    TExTextDlg(TUserVariablenDlg& UserVariables, TUserTexteDlg& UserTexts, QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPushButton* B_Variable;
    QPushButton* LMDButton2;
    QPushButton* LMDButton1;
    QPushButton* Button2;
    QPushButton* Button1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QMenu* Popup_Variable;
    QMenu* Popup_UserVar;
    QMenu* Popup_UserText;

    void FormCreate();
    void FormActivate();
    // Rebuild the menu from the current lists; false (after the message)
    // when there is nothing to offer.
    bool Popup_UserVarPopup();
    bool Popup_UserTextPopup();
    // A menu item chosen: its text goes on the clipboard and is pasted
    // into Edit1 at the cursor, replacing the selection.
    void PopupItemClick(QAction* Item);
    void Button1Click();
    void Button2Click();

    // The text an item inserts.
    static QString ItemText(const QAction* Item);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void DropDown(QPushButton* Button, QMenu* Menu);
    QAction* AddItem(QMenu* Menu, const QString& Text);
    TUserVariablenDlg& FUserVariables;
    TUserTexteDlg& FUserTexts;
};

} // namespace tavlo
