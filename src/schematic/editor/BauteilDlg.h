#pragma once
// The component dialog: designator prefix, value, the option bytes, the
// parts-list text, the library caption and the pins' names and texts of a
// component, plus the way into the component editor. The sheet editor
// makes one per use, fills its pin list, loads the component, runs it and
// applies the result (TEditor::EditComponentProperties).
#include "platform/Types.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TBauteil;
class TKontakt;

namespace tavlo {

// The component editor is a main window of its own, which this library
// cannot make: the program installs the run. It loads Component, shows the
// editor modally and, on OK, stores the drawing into Component and returns
// true; otherwise it puts the drawing back as it was and returns false.
using TComponentEditorRun = std::function<bool(TBauteil& Component)>;
void SetComponentEditorRun(TComponentEditorRun Run);
const TComponentEditorRun& ComponentEditorRun();

class TBauteilDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 4200;

    explicit TBauteilDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* E_Bezeichner;
    QPushButton* B_ExTextBez;
    QCheckBox* RB_BezSichtbar;
    QCheckBox* RB_AutoNum;
    QGroupBox* GroupBox2;
    QLineEdit* E_Wert;
    QPushButton* B_ExTextWert;
    QCheckBox* RB_WertSichtbar;
    QCheckBox* RB_Nachfragen;
    QGroupBox* GroupBox3;
    QCheckBox* CB_Slist;
    QLabel* Label2;
    QLineEdit* E_SLText;
    QLabel* Label1;
    QLineEdit* E_Beschreibung;
    QPushButton* B_Editor;
    QPushButton* B_Kontakte;
    QWidget* ContactPanel;   // the grid and its two buttons: the wide form's part
    QTableWidget* SG_Kontakte;
    QPushButton* B_KontaktEdit;
    QPushButton* B_Clipboard;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The pins of the component, collected by the caller before
    // ComponentToDialog (not owned).
    std::vector<TKontakt*> Kontakte;
    // Set when the component editor was confirmed: the dialog's values and
    // the drawing are stored already.
    bool EditedInEditor = false;
    TBauteil* Component = nullptr;

    void FormCreate();
    void SetLanguageCaptions();
    // Wide or narrow by BauteilDlgContactsShown; E_Wert takes the focus.
    void FormShow();
    bool Wide() const;

    void ComponentToDialog(TBauteil* K);
    // Everything but the value, which the caller sets.
    void DialogToComponent(TBauteil* K);
    void FillContactGrid();
    void StoreContactGrid();

    void B_KontakteClick();
    void B_ExTextBezClick();
    void B_ExTextWertClick();
    void B_KontaktEditClick();
    // The pin table on the clipboard: name, tab, text, CR LF per row.
    void B_ClipboardClick();
    static QString ContactTableText(const QTableWidget& Grid);
    void B_EditorClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void SetWide(bool Wide);
};

} // namespace tavlo
