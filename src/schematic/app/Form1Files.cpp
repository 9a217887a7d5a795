// The file and form commands: new, open, save, save as, the recent files,
// single sheets and form sheets, and the form layer's editing switch.
//
// The document's name, title and recent list change only once a file has
// been read or written: a refused open or a failed save leaves the window
// as it was, so the changes the user still has are never lost. The name
// keeps the letter case the user chose, so that every later save and
// backup writes that file, and title, recent files and questions show it so.
#include "schematic/app/Form1.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/app/MainWindowTexts.h"
#include "schematic/app/UserVariablenDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace tavlo {

namespace {

QString NewDocumentSheetName(int Lang) { return Lang == 0 ? QStringLiteral("Blatt 1") : QStringLiteral("Page 1"); }

QString RemoveFormQuestion(int Lang)
{
    if (Lang == 1) return QStringLiteral("Remove form?");
    if (Lang == 2) return QStringLiteral("Enlever formulaire?");
    return QStringLiteral("Soll das Formblatt wirklich vom Schaltplan entfernt werden?");
}

// Runs a handler on a double click of the watched widget.
class TDoubleClickFilter : public QObject {
public:
    TDoubleClickFilter(QObject* Parent, std::function<void()> Handler) : QObject(Parent), FHandler(std::move(Handler))
    {
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::MouseButtonDblClick) {
            FHandler();
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FHandler;
};

} // namespace

void TForm1::ConnectFileHandlers()
{
    auto onClick = [this](QAction* A, auto F) { connect(A, &QAction::triggered, this, F); };
    onClick(Neu1, [this] { Neu1Click(); });
    onClick(Oeffnen, [this] { OeffnenClick(); });
    onClick(Speichern, [this] { SpeichernClick(); });
    onClick(Speichernunter, [this] { SpeichernunterClick(); });
    onClick(AutoSpeichern1, [this] { AutoSpeichern1Click(); });
    onClick(Beenden1, [this] { Beenden1Click(); });
    onClick(Blattladen1, [this] { Blattladen1Click(); });
    onClick(Blattspeichernunter1, [this] { Blattspeichernunter1Click(); });
    onClick(Hintergrundbearbeiten, [this] { HintergrundbearbeitenClick(); });
    onClick(Hintergrundladen1, [this] { Hintergrundladen1Click(); });
    onClick(Hintergrundspeichern1, [this] { Hintergrundspeichern1Click(); });
    onClick(Formblattentfernen1, [this] { Formblattentfernen1Click(); });
    connect(TB_Neu, &QToolButton::clicked, this, [this] { Neu1Click(); });
    connect(TB_Open, &QToolButton::clicked, this, [this] { OeffnenClick(); });
    connect(TB_Save, &QToolButton::clicked, this, [this] { SpeichernClick(); });
    connect(Datei1, &QMenu::aboutToShow, this, [this] { Datei1Click(); });
    connect(AutoSaveTimer, &QTimer::timeout, this, [this] { AutoSaveTimerTimer(); });
    Panel_Formblatt->installEventFilter(new TDoubleClickFilter(Panel_Formblatt, [this] { Panel_FormblattDblClick(); }));
}

// ---------------------------------------------------------------- documents

void TForm1::Neu1Click()
{
    if (!WillsteNeu()) return;
    ScrollBox_Editor->hide();
    while (!Sheets.empty()) DeleteSheet(0);
    AddSheet(QStringToAnsi(NewDocumentSheetName(Language)));
    SelectStandardTool();
    DocumentFileName.clear();
    DocumentModified = 0;
    UpdateTitleBar();
    ScrollBox_Editor->show();
    if (UserVariablenDlg) UserVariablenDlg->ClearVariables();
    else UserVariables.ClearVariables();
}

bool TForm1::OpenDocument(const QString& FileName)
{
    // Texts read with the document see their file's name.
    const QString before = DocumentFileName;
    DocumentFileName = FileName;
    if (!LoadDocumentFile(FileName, false, false, false)) {
        DocumentFileName = before;
        return false;
    }
    // Only now are the old document's changes gone.
    DocumentModified = 0;
    UpdateTitleBar();
    return true;
}

bool TForm1::OpenAndRemember(const QString& FileName)
{
    if (!OpenDocument(FileName)) return false;
    MRUList.Add(FileName);
    UpdateMRUMenu();
    return true;
}

void TForm1::OeffnenClick()
{
    if (CurrentSheet) CurrentSheet->EraseDragFeedback();
    if (WillsteNeu()) {
        const QString name = RunFileDialog(OpenDialog, DocumentDir, this);
        if (!name.isEmpty()) OpenAndRemember(name);
    }
    if (CurrentSheet) CurrentSheet->UpdateNow();
}

bool TForm1::SpeichernClick()
{
    if (DocumentFileName.isEmpty()) return SpeichernunterClick();
    return SaveDocumentFile(DocumentFileName, false, false, false);
}

bool TForm1::SaveChanges() { return SpeichernClick(); }

bool TForm1::SpeichernunterClick()
{
    if (CurrentSheet) CurrentSheet->EraseDragFeedback();
    const QString name = RunFileDialog(SaveDialog, DocumentDir, this, FileNamePart(DocumentFileName));
    bool saved = false;
    if (!name.isEmpty() && SaveDocumentFile(name, false, false, false)) {
        saved = true;
        DocumentFileName = name;
        UpdateTitleBar();
        MRUList.Add(name);
        UpdateMRUMenu();
    }
    if (CurrentSheet) CurrentSheet->UpdateNow();
    return saved;
}

void TForm1::MRUListClick(const QString& FileName)
{
    if (QFileInfo(FileName).isFile() && WillsteNeu()) {
        OpenDocument(FileName);
        if (TEditor* s = TabSheet()) UpdateMenuState(s);
    }
    MRUList.Add(FileName);
    // Later: the clicked item is one of those the rebuild replaces.
    QTimer::singleShot(0, this, [this] { UpdateMRUMenu(); });
}

void TForm1::Datei1Click()
{
    const QStringList names = MRUList.Items();
    bool removed = false;
    for (const QString& name : names) {
        if (QFileInfo(name).isFile()) continue;
        MRUList.Remove(name);
        removed = true;
    }
    if (removed) UpdateMRUMenu();
}

void TForm1::Beenden1Click() { close(); }

// ---------------------------------------------------------------- single sheets

void TForm1::Blattspeichernunter1Click()
{
    const QString name = RunFileDialog(SaveDialog_Blatt, DocumentDir, this);
    if (!name.isEmpty()) SaveDocumentFile(name, false, true, false);
}

void TForm1::Blattladen1Click()
{
    const int count = static_cast<int>(Sheets.size());
    const int target = AskInsertPosition();
    if (target < 0) return;
    const QString name = RunFileDialog(OpenDialog_Blatt, DocumentDir, this);
    if (name.isEmpty()) return;
    // A refused file added no sheet: then nothing moves either.
    if (!LoadDocumentFile(name, false, true, false) || static_cast<int>(Sheets.size()) <= count) return;
    const int last = static_cast<int>(Sheets.size()) - 1;
    MoveSheet(last, target);
    SetTabIndex(target);
    UpdateTabCaptions();
    if (target == last && CurrentSheet) CurrentSheet->update();
}

// ---------------------------------------------------------------- form sheets

void TForm1::Hintergrundspeichern1Click()
{
    const QString name = RunFileDialog(SaveDialog_BK, FormSheetDir, this);
    if (!name.isEmpty()) SaveDocumentFile(name, false, true, true);
}

void TForm1::Hintergrundladen1Click()
{
    const QString name = RunFileDialog(OpenDialog_BK, FormSheetDir, this);
    if (name.isEmpty() || !CurrentSheet) return;
    // The reader takes the old form away only once the new one has read,
    // so a refused file leaves the sheet's form in place.
    LoadDocumentFile(name, false, true, true);
    UpdateMenuState(CurrentSheet);
}

void TForm1::Formblattentfernen1Click()
{
    if (!CurrentSheet) return;
    if (TMessageService::Show(RemoveFormQuestion(Language), QStringLiteral("Tavlo"), mtConfirmation, mbYesNo) !=
        mrYes)
        return;
    CurrentSheet->DeleteBackgroundElements();
    UpdateMenuState(CurrentSheet);
}

void TForm1::HintergrundbearbeitenClick()
{
    if (!CurrentSheet) return;
    // The menu item has ticked itself before this runs: the sheet's own
    // state says what to switch from.
    const bool on = !CurrentSheet->EditBackground;
    Panel_Formblatt->setVisible(on);
    CurrentSheet->SetEditBackground(on);
    // The bar sits above the rulers.
    if (Panel_Formblatt->isVisible()) Panel_Formblatt->raise();
    Hintergrundbearbeiten->setChecked(CurrentSheet->EditBackground != 0);
}

void TForm1::Panel_FormblattDblClick() { HintergrundbearbeitenClick(); }

} // namespace tavlo
