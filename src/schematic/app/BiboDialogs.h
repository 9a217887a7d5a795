#pragma once
// The library's small dialogs: the page name (TBiboDlg), the page
// information (TBInfoDlg), the library folders (TBiboVerzeichnisDlg) and
// copying, moving and deleting page files between two folders
// (TBiboVerwaltenDlg). The folder dialogs edit the main window's folder
// list in place.
#include "schematic/app/LibraryPages.h"

#include <QDialog>
#include <QEvent>

#include <vector>

class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace tavlo {

// Topics of the help pages the dialogs open with F1.
constexpr int HelpTopicLibraryManagement = 5200;
constexpr int HelpTopicLibraryFolders = 6900;

// A dialog whose F1 asks the main window for its help page.
class THelpDialog : public QDialog {
    Q_OBJECT
public:
    THelpDialog(QWidget* Owner, int HelpTopic) : QDialog(Owner), HelpContext(HelpTopic) {}
    const int HelpContext;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};

// The help request a dialog sends up to its main window.
class THelpRequestEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit THelpRequestEvent(int Topic) : QEvent(EventType()), Topic(Topic) {}
    const int Topic;
};

class TBiboDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBiboDlg(QWidget* Owner = nullptr);
    QGroupBox* GroupBox1;
    QLineEdit* E_Name;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* Event) override;
};

class TBInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBInfoDlg(QWidget* Owner = nullptr);
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLabel *L_Name, *L_Anzahl, *L_Datei, *L_Ordner;
    QPushButton* OKBtn;
};

// Modal results of the folders dialog.
constexpr int BiboSelectResult = 1;
constexpr int BiboCloseResult = 2;

class TBiboVerzeichnisDlg : public THelpDialog {
    Q_OBJECT
public:
    // Dirs: the main window's folder list, edited in place.
    TBiboVerzeichnisDlg(std::vector<TBiboEintrag>& Dirs, QWidget* Owner = nullptr);
    QListWidget* LB1;
    QLineEdit* E_Name;
    QLineEdit* E_Verzeichnis;
    QPushButton *B_Browse, *B_Neu, *B_Delete, *B_Select, *B_Verwalten, *B_Close;
    std::vector<TBiboEintrag>& Dirs;

    // LB1 gets the entries' names.
    void FillList();
    void UpdateControls();
    void AppendBackslashes();
    void E_NameChange();
    void E_VerzeichnisChange();
    void B_NeuClick();
    void B_BrowseClick();
    void B_DeleteClick();
    void LB1DblClick();
    void B_VerwaltenClick();
    // The chosen entry; -1 none.
    int ItemIndex() const;

private:
    bool FUpdating = false;
};

// The folder browser's caption in the user's language.
QString FolderBrowserCaption();

class TBiboVerwaltenDlg : public THelpDialog {
    Q_OBJECT
public:
    TBiboVerwaltenDlg(std::vector<TBiboEintrag>& Dirs, QWidget* Owner = nullptr);
    QGroupBox *GroupBox1, *GroupBox2;
    QComboBox *CB_Bibo1, *CB_Bibo2;
    QLabel *L_Dir1, *L_Dir2;
    QTreeWidget *LB_Bibo1, *LB_Bibo2;
    QPushButton *B_Delete1, *B_Delete2, *B_Copy12, *B_Move12, *B_Copy21, *B_Move21, *OKBtn;
    std::vector<TBiboEintrag>& Dirs;

    // Both combo boxes get all names and select the first; both sides fill.
    void FillCombos();
    void FillSide(int Side);
    QString SideDir(int Side) const;
    void B_Copy12Click();
    void B_Move12Click();
    void B_Copy21Click();
    void B_Move21Click();
    void B_Delete1Click();
    void B_Delete2Click();

private:
    // Copies (or moves) the selected rows of side From into the other.
    void Transfer(int From, bool Move);
    void DeleteSelected(int Side);
    QStringList SelectedFiles(int Side) const;
};

} // namespace tavlo
