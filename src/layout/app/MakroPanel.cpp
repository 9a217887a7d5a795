// The macro library panel: the folder menu, the list of a folder's
// macros, the preview with its three switches, the description lines,
// saving and deleting macro files, and dragging a macro onto the board.
#include "layout/app/AppCommon.h"
#include "layout/app/MainForm.h"
#include "layout/board/LayoutFile.h"
#include "layout/board/ObjektGeometry.h"
#include "layout/board/ObjektList.h"
#include "platform/Codec1252.h"
#include "platform/Numerics.h"
#include "platform/Messages.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/DragManager.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>
#include <unordered_map>

namespace mobrik {

namespace {

// What the panel's widgets tell the window: presses that start a drag,
// the preview's paint, the text panel's size.
class TMakroWatcher : public QObject {
public:
    // The form is the watcher's parent as well as its target, so Qt deletes the watcher together
    // with the window and FForm stays valid for as long as the filter runs.
    explicit TMakroWatcher(TForm1* Form) : QObject(Form), FForm(Form)
    {
        Form->PB_Makro->installEventFilter(this);
        // An item view gets its mouse events through its viewport, so a filter on the list itself
        // would not see the presses on its rows.
        Form->LB_Makro->viewport()->installEventFilter(this);
        Form->P_MakroText->installEventFilter(this);
    }

protected:
    // The preview's paint is answered here in full and ends with true. Everything else returns
    // false and goes on to the widget, so a press on a row still selects it after the drag has
    // been announced.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        TForm1& f = *FForm;
        if (Event->type() == QEvent::Paint && Watched == f.PB_Makro) {
            // The new image has undefined pixels; PB_MakroPaint fills the whole area before it
            // does anything else. The inner block ends the canvas before the image is copied to
            // the widget, so that no painter is still open on it.
            QImage image(f.PB_Makro->size(), QImage::Format_RGB32);
            {
                TPainterCanvas c(&image);
                f.PB_MakroPaint(c);
            }
            QPainter(f.PB_Makro).drawImage(0, 0, image);
            return true;
        }
        if (Event->type() == QEvent::Resize && Watched == f.P_MakroText) f.P_MakroTextResize();
        if (Event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(Event);
            if (m->button() == Qt::LeftButton) {
                // A press in the viewport is passed on as the list widget, because
                // PaintBox1DragOver compares the source with PB_Makro and LB_Makro only.
                QWidget* source = Watched == f.PB_Makro ? f.PB_Makro : static_cast<QWidget*>(f.LB_Makro);
                f.BeginMakroDrag(source, m->globalPosition().toPoint());
            }
        }
        return false;
    }

private:
    TForm1* FForm;
};

// Qt menus read a single "&" as the mark of a shortcut letter; doubled, it is shown as a plain
// character. The folder path kept in an action's data is not escaped.
QString EscapeAmpersands(QString Caption) { return Caption.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Sub-folders that the library shows: names starting with "." are hidden.
QStringList SubFolders(const QString& Folder)
{
    QStringList out;
    for (const QString& n : QDir(Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!n.startsWith(QLatin1Char('.'))) out << n;
    return out;
}

// Both captions stand for the root folder and are no path to append. Saving uses this to open its
// dialog in MakroRoot itself.
bool NoMakroFolder(const QString& Caption) { return Caption == QLatin1String("...") || Caption == QLatin1String(".."); }

} // namespace

void TForm1::ConnectMakroPanel()
{
    new TMakroWatcher(this);
    connect(LB_Makro, &QListWidget::currentRowChanged, this, [this](int) { LB_MakroChange(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SB_MakrofensterClick(); });
    // Saving takes the board's objects: a floating text ends first. The
    // panel's other buttons work on the macros, not on the board.
    EndFloatingTextFirst(SB_MakroSave);
    connect(SB_MakroSave, &QToolButton::clicked, this, [this] { Makrospeichern1Click(); });
    connect(SB_MakroDelete, &QToolButton::clicked, this, [this] { B_MakroLoeschenClick(); });
    connect(SB_MakroSpiegeln, &QToolButton::clicked, this, [this] { SB_MakroSpiegelnClick(); });
    connect(SB_MakroLayerChange, &QToolButton::clicked, this, [this] { SB_MakroLayerChangeClick(); });
    connect(SB_MakroDurchkontaktieren, &QToolButton::clicked, this, [this] { SB_MakroDurchkontaktierenClick(); });
    connect(SB_MakroDirSelect, &QToolButton::clicked, this, [this] { MakroVerzeichnis1Click(); });
    // textEdited comes from typing and not from setText, so loading a macro does not count as an
    // edit. Both fields share one handler, as they are written to the file together.
    connect(E_Makrotext1, &QLineEdit::textEdited, this, [this] { E_Makrotext1Change(); });
    connect(E_Makrotext2, &QLineEdit::textEdited, this, [this] { E_Makrotext1Change(); });
}

// ---------------------------------------------------------------- showing the panel

void TForm1::SB_MakrofensterClick()
{
    // isHidden asks for the panel's own state, where isVisible would also depend on the windows
    // around it.
    P_Makro->setVisible(P_Makro->isHidden());
    SizeBoardOverview();
}

void TForm1::P_MakroTextResize()
{
    // The width is held at zero or above, for a panel narrower than 5 pixels: 200 gives 195, 3
    // gives 0.
    for (QLineEdit* e : {E_Makrotext1, E_Makrotext2}) e->setFixedWidth(std::max(0, P_MakroText->width() - 5));
}

// ---------------------------------------------------------------- choosing a macro

void TForm1::FlushMakroTexts()
{
    // Without an edit nothing is written, and a file that has been removed is not created again
    // just to hold its descriptions.
    const bool write = MakroTexteEdited && !MakroFile.isEmpty() && QFileInfo(MakroFile).isFile();
    // Cleared before the early return as well, so that edits whose file is gone are dropped and do
    // not reach the next macro's file.
    MakroTexteEdited = false;
    if (!write) return;
    // The file gets the macro as it was read: the preview's switches are
    // taken back for the write and applied again afterwards.
    const bool plated = MakroThroughPlated;
    // This relies on a checked button meaning that its change is in MakroObjekte at this moment.
    // Any code that alters one without the other would write a mirrored or swapped macro to the
    // file. The two changes touch different things, so the order of undoing them does not matter.
    if (SB_MakroSpiegeln->isChecked()) MirrorMakro(false);
    if (SB_MakroLayerChange->isChecked()) SwapMakroSide(false);
    MakroThroughPlated = false;
    // Makrospeichern1Click can get here through LB_MakroChange while it still holds the flag at 1
    // for its own save. This write is for the whole macro, so the flag is 0 meanwhile and goes
    // back to the caller's value afterwards.
    const Byte selectionOnly = Doc.MakroSelectionOnly;
    Doc.MakroSelectionOnly = 0;
    SaveMakroFile(Doc, MakroFile, QStringToAnsi(E_Makrotext1->text()), QStringToAnsi(E_Makrotext2->text()),
                  Doc.MakroObjekte, FileHooks());
    Doc.MakroSelectionOnly = selectionOnly;
    if (SB_MakroSpiegeln->isChecked()) MirrorMakro(true);
    if (SB_MakroLayerChange->isChecked()) SwapMakroSide(true);
    MakroThroughPlated = plated;
}

void TForm1::LB_MakroChange()
{
    const QListWidgetItem* item = LB_Makro->currentItem();
    // With no current item, as in an emptied list, the macro loaded last stays in place.
    if (!item) return;
    const QString file = QDir(MakroListFolder).filePath(item->text());
    // A file that went away meanwhile is passed over.
    if (!QFileInfo(file).isFile()) return;
    // The flush needs the old MakroFile, the old objects and the old texts, so it has to come
    // before all three are replaced. It also means that choosing the same file again reads back
    // the descriptions just written.
    FlushMakroTexts();
    MakroFile = file;
    Doc.MakroObjekte.clear();
    AnsiString line1, line2;
    LoadMakroFile(Doc, file, line1, line2, FileHooks());
    for (QLineEdit* e : {E_Makrotext1, E_Makrotext2}) e->blockSignals(true);
    E_Makrotext1->setText(AnsiToQString(line1));
    E_Makrotext2->setText(AnsiToQString(line2));
    // A line longer than its field shows its start, where the description
    // begins; setText leaves the cursor, and the view, at its end.
    for (QLineEdit* e : {E_Makrotext1, E_Makrotext2}) {
        e->setCursorPosition(0);
        e->blockSignals(false);
    }
    // The objects fresh from the file carry none of the switches. The flag starts at off and the
    // checked buttons are applied anew, which restores the match between buttons and objects that
    // FlushMakroTexts depends on.
    MakroThroughPlated = false;
    if (SB_MakroSpiegeln->isChecked()) MirrorMakro(true);
    if (SB_MakroLayerChange->isChecked()) SwapMakroSide(true);
    if (SB_MakroDurchkontaktieren->isChecked()) ThroughPlateMakro(true);
    PB_Makro->update();
    MakroTexteEdited = false;
}

void TForm1::E_Makrotext1Change() { MakroTexteEdited = true; }

// ---------------------------------------------------------------- the preview's switches

void TForm1::MirrorMakro(bool)
{
    // Mirroring twice gives the macro back: the same call does and undoes it.
    for (auto& o : Doc.MakroObjekte) ObjektMirrorX(*o, TPoint(0, 0));
    PB_Makro->update();
}

// Layers 1 and 3 change places, and so do 2 and 4; other layers stay as they are. A second call
// restores the first state, which is why the argument is ignored: an object on 2 goes to 4 and
// then back to 2.
void TForm1::SwapMakroSide(bool)
{
    for (auto& o : Doc.MakroObjekte)
        if (o->Layer >= 1 && o->Layer <= 4) o->Layer = static_cast<Byte>(o->Layer <= 2 ? o->Layer + 2 : o->Layer - 2);
    PB_Makro->update();
}

// Unlike the other two switches this one leaves the objects alone. PaintMakro shows the flag as
// red rings, and PaintBox1DragDrop creates the twins on the board.
void TForm1::ThroughPlateMakro(bool On)
{
    // The mark is the panel's flag for the pads without a twin: a pad that
    // named itself as its twin would be a link the board must never see.
    MakroThroughPlated = On;
    PB_Makro->update();
}

// Each call of MirrorMakro or SwapMakroSide flips the macro once, so there must be exactly one
// call per change of the button's state.
void TForm1::SB_MakroSpiegelnClick() { MirrorMakro(SB_MakroSpiegeln->isChecked()); }
void TForm1::SB_MakroLayerChangeClick() { SwapMakroSide(SB_MakroLayerChange->isChecked()); }
void TForm1::SB_MakroDurchkontaktierenClick() { ThroughPlateMakro(SB_MakroDurchkontaktieren->isChecked()); }

// ---------------------------------------------------------------- the preview

TRect TForm1::ListBounds(const TObjektList& List) const
{
    // When no object counts, the union stays without a rectangle and the result is all zeros, so
    // callers need no special case.
    TBoundsUnion u;
    for (const auto& o : List)
        if (!Doc.MakroSelectionOnly || o->Selected) u.Add(ObjektBounds(*o));
    return u.Has ? u.R : TRect(0, 0, 0, 0);
}

void TForm1::PB_MakroPaint(TCanvas& C)
{
    const int w = PB_Makro->width(), h = PB_Makro->height();
    // The background comes before the test for an empty macro, as the image handed in has no
    // defined content of its own.
    C.Brush.Color = Doc.Farben[0];
    C.Brush.Style = bsSolid;
    C.FillRect(TRect(0, 0, w, h));
    if (Doc.MakroObjekte.empty()) return;
    // ListBounds obeys this flag. A repaint while a save holds it at 1 would measure only the
    // macro's selected objects and scale the preview wrongly.
    const Byte selectionOnly = Doc.MakroSelectionOnly;
    Doc.MakroSelectionOnly = 0;
    const TRect b = ListBounds(Doc.MakroObjekte);
    Doc.MakroSelectionOnly = selectionOnly;
    const int bw = std::abs(b.Right - b.Left), bh = std::abs(b.Bottom - b.Top);
    // A flat macro (a line along one axis) scales by its other extent only.
    double scale = 1;
    // The smaller ratio wins, so that both extents fit. A 210 by 110 preview and a macro of 400 by
    // 100 give 200/400 = 0.5 and 100/100 = 1, so 0.5 is used. With both extents zero the scale
    // stays 1.
    if (bw > 0 && bh > 0) scale = std::min((w - 10) / double(bw), (h - 10) / double(bh));
    else if (bw > 0) scale = (w - 10) / double(bw);
    else if (bh > 0) scale = (h - 10) / double(bh);
    // A preview of 10 pixels or less would give a zero or negative scale; the lower limit keeps
    // the mapping valid.
    scale = std::max(scale, 0.01);
    const int top = std::max(b.Top, b.Bottom);
    C.SetMapMode(MM_ISOTROPIC);
    // The negative height turns the Y axis, as board Y grows upwards and pixels grow downwards.
    // Together with the viewport extent below, 1000 board units cover v pixels: scale 0.5 gives v
    // = 500.
    C.SetWindowExtEx(1000, -1000);
    C.SetWindowOrgEx(std::min(b.Left, b.Right) - 10, top + 10);
    const int v = std::max(1, Round(1000 * scale));
    C.SetViewportExtEx(v, v);
    C.SetViewportOrgEx(static_cast<int>((w - bw * scale) / 2), static_cast<int>((h - bh * scale) / 2));
    PaintMakro(C);
}

void TForm1::PaintMakro(TCanvas& C)
{
    // The preview shows the copper and print colours, not the photo view.
    const Byte photo = Doc.RealAnsicht;
    // ObjektDraw works on the document's own state, so the view is switched off there for the loop
    // and put back at the end. A return added in between would leave the board's view changed.
    Doc.RealAnsicht = 0;
    // Later layers cover earlier ones. side2 is side1 with 1 and 3, and 2 and 4, exchanged, just
    // as SwapMakroSide does it. The same objects therefore stay on top in both states: those on
    // layer 2 before the swap are on 4 after it, and are drawn last each time.
    const int side2[4] = {1, 3, 2, 4}, side1[4] = {3, 1, 4, 2};
    const int* order = SB_MakroLayerChange->isChecked() ? side2 : side1;
    for (int k = 0; k < 4; ++k) {
        const int layer = order[k];
        // Within a layer the first pass draws everything but the pads and the second the pads, so
        // that no track covers a pad of its own layer.
        for (int pass = 0; pass < 2; ++pass)
            for (auto& o : Doc.MakroObjekte)
                if (o->Layer == layer && (o->Kind == okPad) == (pass == 1)) Doc.ObjektDraw(*o, C, Doc.ActiveLayer);
    }
    // The white discs wait until all layers are drawn; otherwise the copper of a later layer would
    // fill them again.
    for (auto& o : Doc.MakroObjekte) {
        if (o->Kind != okPad) continue;
        // Pads that already have a twin get no red ring, since the drop makes no further twin for
        // them.
        const bool marked = MakroThroughPlated && !o->Twin;
        C.Pen.Color = marked ? clRed : clWhite;
        C.Pen.Style = marked ? psSolid : psClear;
        C.Pen.Mode = pmCopy;
        C.Pen.Width = 1;
        C.Brush.Color = clWhite;
        C.Brush.Style = bsSolid;
        const int r = o->Y2;
        C.Ellipse(o->X - r, o->Y + r, o->X + r, o->Y - r);
    }
    Doc.RealAnsicht = photo;
}

// ---------------------------------------------------------------- dragging onto the board

void TForm1::BeginMakroDrag(QWidget* Source, QPoint At)
{
    // An empty preview has nothing to drag. A press on the list is let through, because the filter
    // sees it before the list changes its row and loads the macro. PaintBox1DragOver tests for an
    // empty macro again.
    if (Doc.MakroObjekte.empty() && Source == PB_Makro) return;
    TDragManager::Instance().BeginDrag(Source, At, QCursor(Qt::DragCopyCursor), [this](QObject* Target, int, int) {
        // Dropped elsewhere or cancelled (Escape): the figure goes.
        if (!Target) {
            // ToggleMoveFigure draws or removes the figure in turn, so it is called only while
            // Shown.Move says that one is there.
            if (Shown.Move) ToggleMoveFigure();
            Mouse.MakroDragging = 0;
        }
    });
}

void TForm1::DragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    const QPoint p = PaintBox1->mapFrom(this, QPoint(X, Y));
    // X and Y belong to the window. The viewport decides whether the mouse is over the visible
    // board, as the paint box can reach beyond it when scrolled; the paint box gives the position
    // for the drawing.
    const QPoint inArea = ScrollBoxEx1->viewport()->mapFrom(this, QPoint(X, Y));
    if (State == dsDragLeave || !ScrollBoxEx1->viewport()->rect().contains(inArea)) {
        Accept = false;
        // Only the figure goes. MakroDragging stays set, so a mouse that comes back continues with
        // the same rectangle and start point.
        if (Shown.Move && Mouse.MakroDragging) ToggleMoveFigure();
        return;
    }
    PaintBox1DragOver(Source, p.x(), p.y(), Accept);
}

void TForm1::DragDrop(QObject* Source, int X, int Y)
{
    const QPoint p = PaintBox1->mapFrom(this, QPoint(X, Y));
    PaintBox1DragDrop(Source, p.x(), p.y());
}

void TForm1::PaintBox1DragOver(QObject* Source, int X, int Y, bool& Accept)
{
    // A drop needs one of the panel's two sources, a loaded macro and an open board.
    Accept = (Source == PB_Makro || Source == LB_Makro) && !Doc.MakroObjekte.empty() && Doc.Objekte;
    if (!Accept) return;
    if (!Mouse.MakroDragging) {
        // The figure starts at the macro's middle on the grid, so that the
        // macro keeps its own grid as it follows the mouse.
        Doc.MakroSelectionOnly = 0;
        // Done once per drag, while MakroDragging is still 0. A rectangle from 0 to 400 and from 0
        // to 100 has its middle at (200, 50), which is then snapped.
        Mouse.SelectionRect = ListBounds(Doc.MakroObjekte);
        Mouse.LastPoint = SnapToRaster(TPoint((Mouse.SelectionRect.Left + Mouse.SelectionRect.Right) / 2,
                                              (Mouse.SelectionRect.Top + Mouse.SelectionRect.Bottom) / 2));
        Mouse.MakroDragging = 1;
    }
    const TPoint p = ScreenToBoard(X, Y, true);
    // Redrawn only when the snapped point moved.
    if (Shown.Move && p == Mouse.CurrentPoint) return;
    // The old figure has to go while CurrentPoint still holds the place where it was drawn.
    // Changing the point first would leave the old figure standing.
    if (Shown.Move) ToggleMoveFigure();
    Mouse.CurrentPoint = p;
    ToggleMoveFigure();
}

void TForm1::PaintBox1DragDrop(QObject* Source, int X, int Y)
{
    // A drop changes the board as a command does: a floating text ends
    // first (the figure of the drop is drawn again below).
    EndFloatingText();
    bool accept = false;
    // The drag-over step runs once more to test the source again and to bring CurrentPoint and the
    // figure to the place of the drop, even if no move was reported there.
    PaintBox1DragOver(Source, X, Y, accept);
    if (!accept) return;
    // Taken after the drop is accepted and before the first change, so a refused drop leaves no
    // undo step.
    Doc.SaveUndo();
    if (Shown.Move) ToggleMoveFigure();
    const TPoint offset = Mouse.MacroDropOffset;
    Mouse.MakroDragging = 0;

    TObjektList& list = *Doc.Objekte;
    TObjektList& makro = Doc.MakroObjekte;
    // The copy of macro object i lands at list index first + i. The twin pass and both relink
    // calls build on this, so the copy loop must neither skip nor reorder objects.
    const int first = static_cast<int>(list.size());
    // Only the new copies may be selected at the end, as GroupSelection acts on the selection.
    for (int i = 0; i < first; ++i) Doc.SelectObjekt(i, false);
    // Fetched once, so that all copies shift by the same amount and groups within the macro stay
    // together. With an offset of 7, the groups 1 and 2 become 8 and 9.
    const std::int32_t groupOffset = Doc.NextGroupId();
    // Twins by their place in the macro as it is now: the file's stored
    // index is stale once the reader dropped objects.
    std::unordered_map<const TObjekt*, int> place;
    for (int i = 0; i < static_cast<int>(makro.size()); ++i) {
        place[makro[static_cast<size_t>(i)].get()] = i;
        makro[static_cast<size_t>(i)]->Copied = 0;
    }
    for (auto& m : makro) {
        // The board gets copies and the macro stays loaded, so it can be dropped again.
        std::unique_ptr<TObjekt> c = CopyObjekt(*m);
        // A twin must be a pad on the board, not one in the macro. The link stays empty until the
        // second pass can set it.
        c->Twin = nullptr;
        ObjektMove(*c, offset.X, offset.Y);
        Doc.SetSelected(*c, true);
        if (c->Layer == 5) c->Layer = 3;
        if (c->Layer == 6) c->Layer = 2;
        for (std::int32_t& g : c->Groups) g += groupOffset;
        list.push_back(std::move(c));
        Doc.InvalidateObjekt(static_cast<int>(list.size()) - 1, list);
    }
    const int count = static_cast<int>(makro.size());
    // A second pass is needed because a pad's twin may stand later in the macro than the pad
    // itself. The loop counts the macro's objects, so twins added to the list on the way are not
    // visited.
    for (int i = 0; i < count; ++i) {
        const TObjekt& m = *makro[static_cast<size_t>(i)];
        if (m.Kind != okPad) continue;
        if (m.Twin) {
            // With first = 20, macro pads 0 and 3 that are twins become board pads 20 and 23
            // pointing at each other. A twin that is not in the macro leaves the link empty.
            const auto t = place.find(m.Twin);
            if (t != place.end())
                list[static_cast<size_t>(first + i)]->Twin = list[static_cast<size_t>(first + t->second)].get();
        } else if (MakroThroughPlated) {
            MakeTwinPad(first + i, list);
        }
    }
    // Relinking comes after the copy loop, as a link may lead to any of the copies.
    RelinkConnections(makro, list, first);
    RelinkRouteEnds(makro, list, first);
    for (auto& m : makro) m->Copied = 0;
    Doc.GroupSelection();
    UpdateSelectionState();
    LoadToolValuesFromSelection();
    PaintBox1->UpdateNow();
}

// ---------------------------------------------------------------- saving and deleting macros

void TForm1::Makrospeichern1Click()
{
    if (!Doc.Objekte || Doc.Objekte->empty()) {
        TMessageService::Show(Txt("Es befinden sich keine Elemente auf der aktuellen Platine.",
                                  "There are no elements on the board."),
                              Txt("Makro speichern", "Savce macro"), mtWarning, mbOK, mrOk);
        return;
    }
    EraseFeedback();
    const bool any = std::any_of(Doc.Objekte->begin(), Doc.Objekte->end(), [](const auto& o) { return o->Selected; });
    if (!any && TMessageService::Show(Txt("Sie haben keine Elemente markiert.\rSoll die gesamte Platine als Makro "
                                          "gespeichert werden ?",
                                          "No objects selected.\rSave whole layout as macro?"),
                                      Txt("Makro speichern", "Save as macro"), mtConfirmation, mbYesNo, mrNo)
                    != mrYes)
        return;
    // SaveMakroFile is given the board's whole list below; this flag is what limits the file to
    // the selected objects.
    Doc.MakroSelectionOnly = any ? 1 : 0;
    TFileRequest r;
    r.Title = Txt("Makro speichern", "Save as macro");
    r.FileName = QStringLiteral("*.LMK");
    r.Filter = Txt("Layout-Makros (*.lmk)|*.LMK", "Layout-Macros (*.lmk)|*.LMK");
    r.DefaultExt = QStringLiteral("LMK");
    r.Folder = NoMakroFolder(SB_MakroDir->text()) ? MakroRoot : MakroRoot + QLatin1Char('/') + SB_MakroDir->text();
    r.Save = true;
    const QString name = ChooseFile(this, r);
    if (!name.isEmpty()) {
        THourglass wait;
        if (SaveMakroFile(Doc, name, AnsiString(), AnsiString(), *Doc.Objekte, FileHooks())) {
            ListMakroFolder();
            const QString saved = QFileInfo(name).fileName();
            // The names are compared without regard to case, since the listed name may be spelled
            // differently from the typed one. A file saved outside the listed folder may match no
            // row, and the selection is then left alone.
            for (int i = 0; i < LB_Makro->count(); ++i)
                if (LB_Makro->item(i)->text().compare(saved, Qt::CaseInsensitive) == 0) {
                    LB_Makro->setCurrentRow(i);
                    LB_MakroChange();
                    break;
                }
        }
    }
    // Reached after a cancelled dialog and a failed save too. Left at 1, the flag would make
    // ListBounds pass over unselected objects.
    Doc.MakroSelectionOnly = 0;
}

void TForm1::B_MakroLoeschenClick()
{
    const int row = LB_Makro->currentRow();
    if (row < 0) return;
    const QString name = LB_Makro->item(row)->text();
    const QString file = QDir(MakroListFolder).filePath(name);
    if (TMessageService::Show(Txt("Möchten Sie die Datei \"%1\" wirklich löschen?", "Delete file \"%1\" ?").arg(name),
                              MobrikTitle(), mtConfirmation, mbOKCancel, mrCancel)
        != mrOk)
        return;
    if (!QFile::remove(file)) {
        TMessageService::Show(Txt("Die Datei \"%1\" konnte nicht gelöscht werden.", "Could not delete the file \"%1\".")
                                  .arg(QDir::toNativeSeparators(file)),
                              MobrikTitle(), mtError, mbOK, mrOk);
        return;
    }
    // Edits are dropped only if they belong to the deleted file. Both paths are built from the
    // list's folder and the row's text, so comparing the strings is enough.
    if (file == MakroFile) MakroTexteEdited = false;
    ListMakroFolder();
    if (LB_Makro->count() == 0) return;
    // The next file moves up into the row of the deleted one. Deleting the last of five, row 4,
    // leaves four files, and min(4, 3) picks row 3.
    LB_Makro->setCurrentRow(std::min(row, LB_Makro->count() - 1));
    // setCurrentRow signals only a change of row, so the direct call makes sure that the macro is
    // loaded when the row was current already.
    LB_MakroChange();
}

// ---------------------------------------------------------------- the folder menu

void TForm1::RebuildMakroMenu()
{
    MakroPopup->clear();
    BuildMakroFolderMenu(MakroPopup, MakroRoot);
    // Sorting reads the path stored in each action and so has to follow the build.
    SortMakroMenu(MakroPopup);
}

// Calls itself for each folder that has sub-folders. Parent's menu action holds the path relative
// to MakroRoot, and Folder is the same place as a full path; the two must go down together.
void TForm1::BuildMakroFolderMenu(QMenu* Parent, const QString& Folder)
{
    const QString base = Parent->menuAction()->data().toString();
    const QStringList subs = SubFolders(Folder);
    for (int i = 0; i < subs.size(); ++i) {
        if (i == 0) {
            QAction* up = Parent->addAction(QStringLiteral(".."));
            // ".." stands for the folder this menu belongs to, whose path is base. It is the way
            // to the macros of a folder that opens a submenu and so cannot be clicked itself. In
            // the top menu the empty base means the root.
            up->setData(base);
            connect(up, &QAction::triggered, this, [this, up] { MakroFolderClick(up); });
            Parent->addSeparator();
        }
        const QString path = base.isEmpty() ? subs[i] : base + QLatin1Char('/') + subs[i];
        const QString sub = Folder + QLatin1Char('/') + subs[i];
        if (SubFolders(sub).isEmpty()) {
            QAction* a = Parent->addAction(EscapeAmpersands(subs[i]));
            a->setData(path);
            connect(a, &QAction::triggered, this, [this, a] { MakroFolderClick(a); });
        } else {
            QMenu* m = Parent->addMenu(EscapeAmpersands(subs[i]));
            // The path must be set before the recursive call, which reads it back as its base.
            // Base "A" and sub-folder "B" give "A/B".
            m->menuAction()->setData(path);
            BuildMakroFolderMenu(m, sub);
        }
    }
}

void TForm1::SortMakroMenu(QMenu* Menu)
{
    QList<QAction*> items = Menu->actions();
    // A menu with entries starts with ".." and a separator, so up to two actions leave nothing to
    // sort.
    if (items.size() > 2) {
        // ".." and the separator stay in front.
        QList<QAction*> rest = items.mid(2);
        // The names come from the stored path, as the captions carry doubled ampersands. Of "A/B"
        // only "B" is compared, without regard to case.
        std::stable_sort(rest.begin(), rest.end(), [](QAction* A, QAction* B) {
            return QFileInfo(A->data().toString()).fileName().compare(QFileInfo(B->data().toString()).fileName(),
                                                                      Qt::CaseInsensitive)
                   < 0;
        });
        // removeAction takes an entry out of the menu without deleting it, so the same actions,
        // with their data and connections, can be added again in the new order.
        for (QAction* a : rest) Menu->removeAction(a);
        Menu->addActions(rest);
    }
    for (QAction* a : Menu->actions())
        if (a->menu()) SortMakroMenu(a->menu());
}

void TForm1::MakroFolderClick(QAction* Item)
{
    // Descriptions still being edited belong to the folder being left.
    FlushMakroTexts();
    const QString path = Item->data().toString();
    MakroListFolder = path.isEmpty() ? MakroRoot : MakroRoot + QLatin1Char('/') + path;
    // The root is shown as "..", one of the captions NoMakroFolder recognises when a macro is
    // saved.
    SB_MakroDir->setText(path.isEmpty() ? QStringLiteral("..") : path);
    ListMakroFolder();
    if (LB_Makro->count() > 0) {
        LB_Makro->setCurrentRow(0);
        LB_MakroChange();
    }
}

void TForm1::MakroVerzeichnis1Click()
{
    TFileRequest r;
    r.Title = Txt("Makro-Stammverzeichnis wählen.", "Select macro root-directory.");
    r.Text = Txt("Das Makro-Stammverzeichnis sollte alle Makros und ihre Unterverzeichnisse enthalten.",
                 "The macro root-directory schould contains all macros and their subdirectories.");
    r.Folder = MakroRoot;
    r.ChooseFolder = true;
    const QString folder = ChooseFile(this, r);
    if (folder.isEmpty()) return;
    // Pending descriptions are written only once a folder has been chosen; after a cancelled
    // dialog they remain open for editing.
    FlushMakroTexts();
    MakroRoot = folder;
    // The menu is built from MakroRoot, so the new root has to be set first.
    RebuildMakroMenu();
    SB_MakroDir->setText(QStringLiteral(".."));
    MakroListFolder = MakroRoot;
    ListMakroFolder();
}

} // namespace mobrik
