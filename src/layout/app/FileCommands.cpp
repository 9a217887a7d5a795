// The commands of the layer menu and the layer controls, and of the file
// menu: new, open, import, recent files, autosave options, working folders,
// project information and exit.
#include "layout/app/AppCommon.h"
#include "layout/app/AutoSaveDlg.h"
#include "layout/app/MainForm.h"
#include "layout/app/ProjektInfoDlg.h"
#include "layout/app/VerzeichnisDlg.h"
#include "layout/board/LayoutFile.h"
#include "platform/Messages.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <unordered_map>

namespace mobrik {

namespace {

int OppositeLayer(int Layer)
{
    switch (Layer) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 1;
    case 4: return 2;
    default: return Layer;
    }
}

} // namespace

void FileNotFound(bool WithMark)
{
    TMessageService::Show(WithMark ? Txt("Datei nicht gefunden", "File not found!")
                                   : Txt("Datei nicht gefunden", "File not found"),
                          Txt("Öffnen", "Open"), mtWarning, mbOK, mrOk);
}

// ---------------------------------------------------------------- layers

void TForm1::SB_K1Click(int Layer)
{
    // The active layer is never hidden.
    if (Layer == Doc.ActiveLayer) return;
    // The button clears the whole selection; hidden objects must not stay
    // selected where no one sees them.
    Doc.DeselectAll();
    SetViewLayer(Layer);
    Redraw();
}

void TForm1::SB2Click(int Layer)
{
    if (Layer == Doc.ActiveLayer) return;
    SetViewLayer(Layer);
    Redraw();
}

void TForm1::RB_K1Click(int Layer)
{
    SetActiveLayer(Layer);
    Redraw();
}

void TForm1::B2Click(int Layer)
{
    SetActiveLayer(Layer);
    Redraw();
}

void TForm1::MenuLayerClick()
{
    for (QAction* a : AktiverLayer1->actions()) a->setChecked(Tag(a) == Doc.ActiveLayer);
    for (QAction* a : SichtbareLayer1->actions()) a->setChecked(IsLayerVisible(Tag(a)));
}

void TForm1::Layerwechseln1Click()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    TObjektList& list = *Doc.Objekte;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        TObjekt& o = *list[static_cast<size_t>(i)];
        if (!o.Selected) continue;
        o.Layer = static_cast<Byte>(OppositeLayer(o.Layer));
        Doc.InvalidateObjekt(i, list);
    }
    Redraw();
}

void TForm1::SetzeAufLayerClick(int Target)
{
    if (!Doc.Objekte || Target < 1 || Target > 4) return;
    Doc.SaveUndo();
    TObjektList& list = *Doc.Objekte;
    std::unordered_map<const TObjekt*, int> index;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) index[list[static_cast<size_t>(i)].get()] = i;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        TObjekt& o = *list[static_cast<size_t>(i)];
        if (!o.Selected) continue;
        // The later pad of a through-plated pair goes to the other side, so
        // that the pair stays on opposite sides.
        const auto twin = o.Kind == okPad && o.Twin ? index.find(o.Twin) : index.end();
        const bool later = twin != index.end() && i >= twin->second;
        o.Layer = static_cast<Byte>(later ? OppositeLayer(Target) : Target);
        Doc.InvalidateObjekt(i, list);
    }
    Redraw();
}

// ---------------------------------------------------------------- file dialogs

TFileRequest TForm1::OpenDialog() const
{
    TFileRequest r;
    r.Title = Txt("Öffnen", "Open");
    if (QFileInfo(LayoutDir).isDir()) r.Folder = LayoutDir;
    r.Filter = Txt("Layout-Dateien (*.lay)|*.lay|Alle Dateien (*.*)|*.*",
                   "Layout files (*.lay)|*.LAY|All files (*.*)|*.*");
    r.DefaultExt = QStringLiteral("LAY");
    return r;
}

TFileRequest TForm1::SaveDialog() const
{
    TFileRequest r;
    r.Title = Txt("Speichern unter", "Save as");
    if (QFileInfo(LayoutDir).isDir()) r.Folder = LayoutDir;
    r.Filter = Txt("Layout-Dateien (*.lay)|*.lay|Alle Dateien (*.*)|*.*",
                   "Layout files (*.lay)|*.LAY|All Files (*.*)|*.*");
    r.DefaultExt = QStringLiteral("LAY");
    r.Save = true;
    return r;
}

// ---------------------------------------------------------------- file commands

void TForm1::SB_NeuClick()
{
    // A refused close keeps the document and its modified state.
    if (!CloseDocument()) return;
    Doc.FileName.clear();
    UpdateCaption();
    AddBoard(Txt("Platine 1", "Board 1"));
    EditBoardSize();
    Doc.Modified = 0;
}

void TForm1::SB_LoadClick()
{
    EraseFeedback();
    const QString name = ChooseFile(this, OpenDialog());
    if (name.isEmpty()) return;
    Redraw();
    if (!MayReadProject(name, true)) return;
    // LoadProject reads the file aside first: a file that does not read
    // leaves the open project as it was, without the save question.
    if (Doc.AppendBoards) {
        LoadProject(name);
        return;
    }
    if (!LoadProject(name)) return;
    Doc.FileName = name;
    UpdateCaption();
    LayoutDir = QFileInfo(name).absolutePath() + QLatin1Char('/');
}

void TForm1::Platinennachladen1Click()
{
    Doc.AppendBoards = 1;
    SB_LoadClick();
    Doc.AppendBoards = 0;
}

void TForm1::HistoryClick(int N)
{
    if (N < 1 || N > 4) return;
    const QString name = RecentFiles[static_cast<size_t>(N - 1)];
    if (!MayReadProject(name, false)) return;
    if (!LoadProject(name)) return;
    Doc.FileName = name;
    UpdateCaption();
}

void TForm1::Datei1Click()
{
    for (size_t i = 0; i < 4; ++i) History[i]->setVisible(RecentFiles[i].size() >= 2);
    HistoryTrenner->setVisible(History[0]->isVisible());
}

void TForm1::Beenden1Click() { close(); }

void TForm1::TB_InfoClick()
{
    if (!ProjektInfoDlg) return;
    ProjektInfoDlg->LoadFrom(Doc.ProjectInfo);
    if (ExecDialog(*ProjektInfoDlg) != QDialog::Accepted) return;
    ProjektInfoDlg->StoreInto(Doc.ProjectInfo);
    // OK counts as a change whether or not a text was edited.
    Doc.Modified = 1;
}

void TForm1::Autospeichern1Click()
{
    TAutoSaveDlg dlg(this);
    dlg.RB_AutoSave->setChecked(AutoSaveOn());
    dlg.SE_Zyklus->setValue(AutoSaveMilliseconds() / 60000);
    dlg.UpdateControls();
    if (ExecDialog(dlg) != QDialog::Accepted) return;
    ApplyAutoSaveChoice(dlg.RB_AutoSave->isChecked(), dlg.SE_Zyklus->value());
}

void TForm1::ApplyAutoSaveChoice(bool On, int Minutes) { SetAutoSave(On, Minutes * 60000); }

void TForm1::Arbeitsverzeichnisse1Click()
{
    TVerzeichnisDlg dlg(this);
    dlg.SetFolders({Remembered.Layout, Remembered.Gerber, Remembered.Bitmap, Remembered.Vorlage});
    if (ExecDialog(dlg) != QDialog::Accepted) return;
    ApplyWorkingFolders(dlg.Folders());
}

void TForm1::ApplyWorkingFolders(const std::array<QString, 4>& Folders)
{
    Remembered.Layout = Folders[0];
    Remembered.Gerber = Folders[1];
    Remembered.Bitmap = Folders[2];
    Remembered.Vorlage = Folders[3];
    LayoutDir = Folders[0];
    GerberDir = Folders[1];
    BitmapDir = Folders[2];
    VorlageDir = Folders[3];
}

} // namespace mobrik
