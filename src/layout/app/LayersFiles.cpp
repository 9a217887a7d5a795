// Active and visible layers, saving the project, reading a project into the
// window, the recent files and the autosave.
#include "layout/app/AppCommon.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"
#include "layout/board/LayoutFile.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Streams.h"
#include "shared/BackupName.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace mobrik {

// ---------------------------------------------------------------- layers

static QToolButton* LayerButton(const TForm1& F, int Layer)
{
    switch (Layer) {
    case 1: return F.SB_K1;
    case 2: return F.SB_B1;
    case 3: return F.SB_K2;
    case 4: return F.SB_B2;
    default: return nullptr;
    }
}

bool TForm1::IsLayerVisible(int Layer) const
{
    // The layers of old macros always count as visible.
    if (Layer == 5 || Layer == 6) return true;
    const QToolButton* b = LayerButton(*this, Layer);
    return b && b->font().bold();
}

void TForm1::SetViewLayer(int Layer)
{
    if (Layer == Doc.ActiveLayer) return;
    if (Doc.Objekte)
        for (int i = 0; i < static_cast<int>(Doc.Objekte->size()); ++i)
            if ((*Doc.Objekte)[static_cast<size_t>(i)]->Layer == Layer) Doc.SelectObjekt(i, false);
    if (QToolButton* b = LayerButton(*this, Layer)) {
        QFont f = b->font();
        f.setBold(!f.bold());
        b->setFont(f);
    }
}

void TForm1::SetActiveLayer(int Layer)
{
    if (Layer < 1 || Layer > 4 || Layer == Doc.ActiveLayer) return;
    if (!IsLayerVisible(Layer)) SetViewLayer(Layer);
    Doc.ActiveLayer = static_cast<Byte>(Layer);
    ApplyActiveLayer();
}

void TForm1::ApplyActiveLayer()
{
    const int layer = Doc.ActiveLayer;
    QRadioButton* radios[4] = {RB_K1, RB_B1, RB_K2, RB_B2};
    if (layer >= 1 && layer <= 4 && !radios[layer - 1]->isChecked()) radios[layer - 1]->setChecked(true);
    SB_AutoMasse->setChecked(GroundPlaneOn(layer) != 0);
    ShowGroundPlaneControls();
    UpdateSelectionState();
    // A macro dragged onto side 2 arrives mirrored with its layers exchanged.
    const bool side2 = IsSide2Layer(layer);
    if (side2 != SB_MakroSpiegeln->isChecked()) {
        MirrorMakro(side2);
        SB_MakroSpiegeln->setChecked(side2);
    }
    if (side2 != SB_MakroLayerChange->isChecked()) {
        SwapMakroSide(side2);
        SB_MakroLayerChange->setChecked(side2);
    }
}

Byte TForm1::GroundPlaneOn(int Layer) const { return IsSide1Layer(Layer) ? Doc.AutoMasse1 : Doc.AutoMasse2; }

void TForm1::ShowGroundPlaneControls()
{
    const bool on = SB_AutoMasse->isChecked();
    SE_FreistanzOffset->setVisible(on);
    SB_Sperrflaeche->setVisible(on);
    // Status panel 3 holds the clearance and the keep-out button only while
    // they are shown.
    if (P_AutoMasse) P_AutoMasse->setFixedWidth(on ? 90 : 47);
}

void TForm1::UpdateLayerButtonColors()
{
    QPalette p = P_LayerBK->palette();
    p.setColor(QPalette::Window, ToQColor(Doc.Farben[0]));
    P_LayerBK->setPalette(p);
    QToolButton* buttons[4] = {SB_K1, SB_B1, SB_K2, SB_B2};
    for (int i = 0; i < 4; ++i) {
        QPalette b = buttons[i]->palette();
        b.setColor(QPalette::ButtonText, ToQColor(Doc.Farben[static_cast<size_t>(i + 2)]));
        buttons[i]->setPalette(b);
    }
}

// ---------------------------------------------------------------- saving

TLayoutFileHooks TForm1::FileHooks()
{
    TLayoutFileHooks h;
    h.Language = Language;
    h.ScreenPixelsPerInch = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    h.SwitchBoard = [this](int Index) {
        SyncTabs();
        SwitchBoard(Index);
    };
    h.StoreBoard = [this] { StoreBoard(); };
    h.Installed = [this] {
        SyncTabs();
        ShowBoardSize();
        // The board switch ran while nothing was painted: the rulers still
        // show the previous board.
        RepaintRuler(true);
        RepaintRuler(false);
    };
    h.FitBoard = [this] { ZoomBoard(); };
    return h;
}

void TForm1::SB_SaveClick()
{
    if (Doc.FileName.isEmpty()) {
        SaveLayoutAs();
        return;
    }
    THourglass wait;
    SaveLayoutFile(Doc, Doc.FileName, FileHooks());
}

void TForm1::SaveLayoutAs()
{
    EraseFeedback();
    const QString name = ChooseFile(this, SaveDialog());
    // A cancelled chooser leaves SaveDone clear: a close that waits for the save stops.
    if (name.isEmpty()) return;
    THourglass wait;
    // The project takes the new name only once it was written there.
    if (!SaveLayoutFile(Doc, name, FileHooks())) return;
    Doc.FileName = name;
    UpdateCaption();
    LayoutDir = QFileInfo(name).absolutePath() + QLatin1Char('/');
    // A project saved under a new name is one the user will want back.
    AddToHistory(name);
}

bool TForm1::MayReadProject(const QString& FileName, bool WithMark)
{
    const QFileInfo info(FileName);
    if (!info.exists() || info.isDir()) {
        FileNotFound(WithMark);
        return false;
    }
    // The open check would take the first bytes of a pipe for itself.
    return !info.isFile() || IsLayoutFile(FileName, Language);
}

bool TForm1::LoadProject(const QString& FileName)
{
    // The busy cursor while a project is read, never over a question or a
    // message: it goes once the boards are in the window.
    std::optional<THourglass> busy;
    TLayoutFileHooks hooks = FileHooks();
    hooks.Installed = [this, FileName, &busy, installed = hooks.Installed] {
        installed();
        AddToHistory(FileName);
        ResetPrintPosition();
        busy.reset();
    };
    QByteArray bytes;
    if (!ReadLayoutFileBytes(FileName, bytes, hooks.Language)) return false;
    busy.emplace();
    // The file is read once aside: only a file that reads is worth closing
    // the open document for. One that does not gets its message and leaves
    // the document as it was.
    try {
        TLayoutProject probe;
        TMemoryStream s(bytes);
        ReadLayoutProject(s, probe);
    } catch (const EReadError&) {
        busy.reset();
        return LoadLayoutBytes(Doc, bytes, FileName, hooks);
    }
    busy.reset();
    if (!Doc.AppendBoards && !CloseDocument()) return false;
    busy.emplace();
    const bool ok = LoadLayoutBytes(Doc, bytes, FileName, hooks);
    if (Doc.Platinen.empty()) AddBoard(Txt("Platine 1", "Board 1"));
    return ok;
}

// ---------------------------------------------------------------- recent files

void TForm1::AddToHistory(const QString& FileName)
{
    if (QFileInfo(FileName).suffix().toLower() == QLatin1String("bak")) return;
    for (const QString& e : RecentFiles)
        if (e.compare(FileName, Qt::CaseInsensitive) == 0) return;
    for (size_t i = 3; i > 0; --i) RecentFiles[i] = RecentFiles[i - 1];
    RecentFiles[0] = FileName;
    WriteHistory();
}

// ---------------------------------------------------------------- autosave

bool TForm1::AutoSaveMustWait() const
{
    // Qt timers also fire inside modal dialogs and during a gesture; a
    // backup taken then would catch a half-made change. A floating text is
    // one too; the timer must not take it off the cursor, so it waits.
    return Mouse.DrawingActive || Mouse.MakroDragging || FCursorConfined || TextFloats()
           || QApplication::activeModalWidget() || QApplication::activePopupWidget()
           || QApplication::mouseButtons() != Qt::NoButton;
}

void TForm1::AutoSaveTimerTimer()
{
    const QString backup = BackupFileName(Doc.FileName);
    if (backup.isEmpty() || AutoSaveMustWait()) return;
    THourglass wait;
    const QString previous = L_Hilfetext->text();
    L_Hilfetext->setText(QStringLiteral("Autosave..."));
    L_Hilfetext->repaint();
    // The backup is a copy: the project's own state (Modified, SaveDone,
    // name, undo, recent files) stays as it was.
    Doc.AutoSaveRunning = 1;
    const QByteArray bytes = LayoutProjectBytes(Doc, FileHooks());
    Doc.AutoSaveRunning = 0;
    QString error;
    const bool ok = SaveBytesAtomically(backup, bytes, &error);
    L_Hilfetext->setText(previous);
    L_Hilfetext->repaint();
    if (ok) {
        AutoSaveFailed = false;
        return;
    }
    // Said once: a message at every interval would bury the window.
    if (AutoSaveFailed) return;
    AutoSaveFailed = true;
    TMessageService::Show(Txt("Die Sicherungskopie \"%1\" konnte nicht geschrieben werden.\r%2",
                              "The backup copy \"%1\" could not be written.\r%2")
                              .arg(QDir::toNativeSeparators(backup), error),
                          MobrikTitle(), mtError, mbOK, mrOk);
}

} // namespace mobrik
