#pragma once
// The pin dialog: a pin's name and text. The caller fills both fields,
// shows the dialog and on OK reads them back; the font button calls the
// handler the caller set (the sheet editor opens the text dialog on the
// pin there).
#include "platform/Types.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKontakt;

namespace tavlo {

class TKontaktDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 7000;

    explicit TKontaktDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* E_Name;
    QLabel* Label2;
    QLineEdit* E_Text;
    QPushButton* B_ExText;
    QPushButton* Button1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // Called by Button1 when set.
    std::function<void()> OnFontClick;
    // The pin being edited.
    TKontakt* Kontakt = nullptr;

    // Captions for the language, at every show; E_Name takes the focus.
    void FormShow();
    void Button1Click();
    void B_ExTextClick();
    // The fields as stored: code-page bytes cut to the record's limits.
    AnsiString PinName() const;
    AnsiString PinText() const;

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace tavlo
