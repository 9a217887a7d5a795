// The edit commands on the selection: copy, cut, paste and duplicate with
// the editor's own clipboard and a picture on the system clipboard, turning
// and mirroring, aligning, snapping, groups, select all, undo and redo,
// arcs, deleting outside the board and the double click on a text.
#include "layout/app/AppCommon.h"
#include "layout/app/BogenDlg.h"
#include "layout/app/BoardPicture.h"
#include "layout/app/LayerInfo.h"
#include "layout/app/LinienText_Dlg.h"
#include "layout/app/MainForm.h"
#include "layout/app/MouseTools.h"
#include "layout/app/MySpinEdit.h"
#include "layout/app/TXT_Dlg.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/SelectionEdits.h"
#include "platform/Clipboard.h"
#include "platform/Codec1252.h"
#include "platform/EmfCanvas.h"
#include "platform/Numerics.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

namespace mobrik {

namespace {

void InvalidateDevice(TBufferedView* View, const TRect& R)
{
    if (R.Right > R.Left || R.Bottom > R.Top)
        View->InvalidateDevice(QRegion(QRect(QPoint(R.Left, R.Top), QPoint(R.Right, R.Bottom))));
}

// Placing the clipboard (mode 12): the clipboard's objects follow the
// cursor with their snapped centre on it; a press places them.
class TPlaceTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;
    void Move(const TToolEvent& E) override
    {
        F.AutoScroll(E.X, E.Y);
        TBoundsUnion u;
        for (const auto& o : Doc.ClipObjekte) u.Add(ObjektBounds(*o));
        if (!u.Has) return;
        const TRect& b = u.R;
        const long long x = b.Left + (static_cast<long long>(b.Right) - b.Left) / 2;
        const long long y = b.Top + (static_cast<long long>(b.Bottom) - b.Top) / 2;
        if (F.Shown.Move) F.ToggleMoveFigure();
        M.LastPoint = F.SnapToRaster(TPoint(static_cast<int>(x), static_cast<int>(y)));
        M.SelectionRect = b;
        M.CurrentPoint = E.Snapped;
        M.CtrlDown = E.Keys.Ctrl;
        F.ToggleMoveFigure();
        F.PaintBox1->UpdateNow();
    }
    bool Press(const TToolEvent& E) override
    {
        if (!F.Shown.Move) Move(E);
        F.PlaceClipboard();
        return false;
    }
};

} // namespace

std::unique_ptr<TMouseTool> MakePlaceTool(TForm1& Form) { return std::make_unique<TPlaceTool>(Form); }

// ---------------------------------------------------------------- clipboard

void TForm1::ClearClipboard() { FreeObjektList(Doc.ClipObjekte); }

void TForm1::CopySelection()
{
    ClipLayer = Doc.ActiveLayer;
    ::CopySelection(Doc);
    UpdateSelectionState();
}

void TForm1::SB_CopyClick()
{
    CopySelection();
    const QByteArray emf = MakeClipboardPicture(true);
    if (emf.isEmpty()) return;
    // The picture for programs that take no metafile: the selection's box
    // drawn at the screen's scale is enough to recognise it.
    SetClipboardMetafile(emf, QImage());
}

void TForm1::SB_CutClick()
{
    CopySelection();
    DeleteSelection();
}

void TForm1::Duplizieren1Click()
{
    CopySelection();
    StartPaste();
}

void TForm1::StartPaste()
{
    if (Doc.ClipObjekte.empty()) return;
    CurrentTool().Leave();
    Doc.ToolMode = 12;
}

void TForm1::PlaceClipboard()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    if (Shown.Move) ToggleMoveFigure();
    ::PlaceClipboard(Doc, Mouse.MoveOffset, ClipLayer);
    InvalidateDevice(PaintBox1, ConnectionRect());
    SelectEditTool();
    EraseFeedback();
    UpdateSelectionState();
}

QByteArray TForm1::MakeClipboardPicture(bool OnlySelected)
{
    if (!Doc.Objekte) return {};
    TRect r = OnlySelected ? Doc.SelectionBounds() : TRect(0, -Doc.BoardHeight, Doc.BoardWidth, 0);
    NormalizeRect(r);
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    if (w <= 0 || h <= 0) return {};
    TObjektList& list = *Doc.Objekte;
    // The picture shows normal colours: the selection is set aside while it
    // is painted and put back afterwards.
    for (auto& o : list) {
        o->Marked = o->Selected;
        o->Selected = 0;
    }
    QByteArray bytes;
    {
        TEmfCanvas c(TSize{w, h}, 300);
        const TSize device = c.DeviceSize();
        const double zoom = Doc.Zoom;
        Doc.Zoom = static_cast<double>(device.cx) / w;
        // 0.01 mm units with y up, the window's origin at the top left of r.
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(w, -h);
        c.SetViewportExtEx(device.cx, device.cy);
        c.SetWindowOrgEx(r.Left, r.Bottom);
        c.SetViewportOrgEx(0, 0);
        TBoardPaintView v = PaintView();
        v.OnPaintBox = false;
        TBoardPainter p(Doc, v);
        if (!OnlySelected) {
            p.PaintBoardBackground(c);
            p.PaintFreistanz(c);
            p.PaintVorlage(c);
        }
        p.PaintLayers(c, list, OnlySelected);
        Doc.Zoom = zoom;
        bytes = c.Finish();
    }
    for (auto& o : list) {
        o->Selected = o->Marked;
        o->Marked = 0;
    }
    return bytes;
}

// ---------------------------------------------------------------- turning, aligning, snapping

TPoint TForm1::SelectionCentre() const { return ::SelectionCentre(Doc); }

namespace {
void Turn(TForm1& F, TTurn How)
{
    if (!F.Doc.Objekte) return;
    F.Doc.SaveUndo();
    const TRect r = F.ConnectionRect();
    TurnSelection(F.Doc, How);
    F.PaintSelectedConnections();
    InvalidateDevice(F.PaintBox1, r);
    F.PaintBox1->UpdateNow();
}
} // namespace

void TForm1::RotateSelection() { Turn(*this, TTurn::Rotate90); }
void TForm1::SB_HSpiegelnClick() { Turn(*this, TTurn::MirrorX); }
void TForm1::SB_VSpiegelnClick() { Turn(*this, TTurn::MirrorY); }

void TForm1::Ausrichten1Click(int Side)
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    AlignSelection(Doc, Side);
    PaintBox1->UpdateNow();
}

void TForm1::SnapSelectionToGrid()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    const TRect r = ConnectionRect();
    ::SnapSelectionToGrid(Doc);
    PaintSelectedConnections();
    InvalidateDevice(PaintBox1, r);
    PaintBox1->UpdateNow();
}

// ---------------------------------------------------------------- groups, selection, history

void TForm1::SB_GruppierenClick()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    Doc.GroupSelection();
    UpdateSelectionState();
}

void TForm1::SB_GruppeAufloesenClick()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    UngroupSelection(Doc);
    PaintBox1->UpdateNow();
    UpdateSelectionState();
}

void TForm1::SelectAll()
{
    ::SelectAll(Doc, VisibleLayers());
    PaintBox1->update();
    UpdateSelectionState();
}

// The document has repainted the whole view by the time Undo and Redo
// return: a second repaint would make a user on a large board wait twice.
void TForm1::TB_UndoClick()
{
    if (!Doc.Undo()) return;
    EraseFeedback();
    UpdateSelectionState();
}

void TForm1::TB_RedoClick()
{
    if (!Doc.Redo()) return;
    EraseFeedback();
    UpdateSelectionState();
}

// ---------------------------------------------------------------- deleting

void TForm1::DeleteOutsideBoard()
{
    ::DeleteOutsideBoard(Doc);
    UpdateSelectionState();
}

void TForm1::LscheElementeausserhalb1Click()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    DeleteOutsideBoard();
    PaintBox1->UpdateNow();
}

bool TForm1::RemoveTwinPad(int Index, TObjektList& List) { return ::RemoveTwinPad(Doc, Index, List); }

// ---------------------------------------------------------------- arcs and texts

void TForm1::Kreisbogen1Click()
{
    if (!Doc.Objekte) return;
    TBogenDlg dlg(this);
    TObjektList& list = *Doc.Objekte;
    for (const auto& o : list)
        if (o->Selected && o->Kind == okRing) dlg.SetValues(o->Angle, o->Width, o->Filled != 0);
    if (ExecDialog(dlg) != QDialog::Accepted) return;
    // One undo step, so that the change can be taken back and the project
    // counts as changed.
    Doc.SaveUndo();
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& o = *list[i];
        if (!o.Selected || o.Kind != okRing) continue;
        Doc.InvalidateObjekt(static_cast<int>(i), list);
        o.Angle = dlg.StartAngle();
        o.Width = dlg.StopAngle();
        o.Filled = dlg.Filled() ? 1 : 0;
        Doc.InvalidateObjekt(static_cast<int>(i), list);
    }
    PaintBox1->UpdateNow();
}

void TForm1::PaintBox1DblClick()
{
    if (Doc.ToolMode != 0 || !Doc.Objekte) return;
    const QPoint at = PaintBox1->mapFromGlobal(QCursor::pos());
    const int i = ObjektAtPoint(at.x(), at.y(), false);
    if (i < 0) return;
    TObjektList& list = *Doc.Objekte;
    TObjekt& o = *list[static_cast<size_t>(i)];
    if (o.Kind != okFontText && o.Kind != okLineText) return;
    // The double click takes the place of its second press: no press event
    // follows it here. The flag lasts while the properties are open and
    // goes with them, or the next press on the board would be lost.
    SkipNextMouseDown = 1;
    const auto skipped = qScopeGuard([this] { SkipNextMouseDown = 0; });
    if (o.Kind == okFontText) {
        TXT_Dlg->SetValues(o);
        if (ExecDialog(*TXT_Dlg) != QDialog::Accepted) return;
        Doc.SaveUndo();
        Doc.InvalidateObjekt(i, list);
        TXT_Dlg->Apply(o);
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPixelSize(std::max(1, std::abs(o.Width)));
        const TPoint d = FontTextExtent(QFontMetrics(f), o.Text, o.Angle);
        o.X2 = o.X + d.X;
        o.Y2 = o.Y + d.Y;
        Doc.InvalidateObjekt(i, list);
        PaintBox1->UpdateNow();
        return;
    }
    // A placed text holds its running number; the text tool, which reads
    // the same dialog, would number it a second time. The dialog gets back
    // the text the tool had, OK or not.
    const QString toolText = LinienText_Dlg->E_Text->text();
    LinienText_Dlg->SetValues(o);
    const bool accepted = ExecDialog(*LinienText_Dlg) == QDialog::Accepted;
    // The rebuilt text is the one the dialog shows: no running number.
    TLineTextParams params = LinienText_Dlg->Params();
    params.AppendNumber = false;
    LinienText_Dlg->E_Text->setText(toolText);
    if (!accepted) return;
    Doc.SaveUndo();
    Doc.InvalidateObjekt(i, list);
    const TPoint at0(o.X, o.Y);
    const TObjektGroups groups = o.Groups;
    const Byte layer = o.Layer;
    ++Doc.SuppressUndo;
    const int n = ::CreateLineText(Doc, list, at0, params);
    --Doc.SuppressUndo;
    TObjekt& t = *list[static_cast<size_t>(n)];
    t.Groups.insert(t.Groups.end(), groups.begin(), groups.end());
    t.Layer = layer;
    DeleteObjekt(i, list);
    PaintBox1->UpdateNow();
}

TPoint TForm1::FontTextExtent(const QFontMetrics& Metrics, const AnsiString& Text, int Rotation)
{
    const QString s = AnsiToQString(Text) + QLatin1Char(' ');
    const int w = Metrics.horizontalAdvance(s), h = Metrics.height();
    switch (Rotation) {
    case 90: return TPoint(-h, -w);
    case 180: return TPoint(-w, h);
    case 270: return TPoint(h, w);
    default: return TPoint(w, -h);
    }
}

void TForm1::SB_LayerInfoClick()
{
    TLayerInfo dlg(Doc.Farben, this);
    ExecDialog(dlg);
}

// ---------------------------------------------------------------- wiring

void TForm1::ConnectSelectionCommands()
{
    auto on = [this](const char* Name, auto Handler) {
        if (QAction* a = Item(QString::fromLatin1(Name))) connect(a, &QAction::triggered, this, Handler);
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(Name))) connect(b, &QToolButton::clicked, this, Handler);
    };
    const std::pair<std::vector<const char*>, void (TForm1::*)()> commands[] = {
        {{"Lschen1", "Lschen2", "TB_Delete"}, &TForm1::SB_DelClick},
        {{"Kopieren1", "Kopieren2", "TB_Copy"}, &TForm1::SB_CopyClick},
        {{"Ausschneiden1", "Ausschneiden2", "TB_Cut"}, &TForm1::SB_CutClick},
        {{"Einfgen1", "Einfgen2", "TB_Paste"}, &TForm1::SB_InsertClick},
        {{"Duplizieren1", "Duplizieren2", "TB_Duplizieren"}, &TForm1::Duplizieren1Click},
        {{"Rotieren1", "Rotieren2", "TB_Rotieren"}, &TForm1::SB_RotateClick},
        {{"Horizontalspiegeln1", "Horizontalspiegeln2", "TB_HSpiegeln"}, &TForm1::SB_HSpiegelnClick},
        {{"Vertikalspiegeln1", "Vertikalspiegeln2", "TB_VSpiegeln"}, &TForm1::SB_VSpiegelnClick},
        {{"amRasterausrichten1", "TB_AmRasterAusrichten"}, &TForm1::SB_AusrichtenClick},
        {{"Gruppieren1", "Gruppieren2", "TB_Gruppieren"}, &TForm1::SB_GruppierenClick},
        {{"Gruppierungaufheben1", "Gruppierungaufheben2", "TB_GruppeAufloesen"}, &TForm1::SB_GruppeAufloesenClick},
        {{"Allesmarkieren1"}, &TForm1::Allesmarkieren1Click},
        {{"Undo", "TB_Undo"}, &TForm1::TB_UndoClick},
        {{"Redo", "TB_Redo"}, &TForm1::TB_RedoClick},
        {{"Kreisbogen1", "Kreisbogen2"}, &TForm1::Kreisbogen1Click},
        {{"LscheElementeausserhalb1"}, &TForm1::LscheElementeausserhalb1Click},
        {{"SB_LayerInfo"}, &TForm1::SB_LayerInfoClick},
    };
    for (const auto& [names, handler] : commands)
        for (const char* n : names) on(n, handler);
    PaintBox1->OnDoubleClick = [this](QMouseEvent*) { PaintBox1DblClick(); };
    if (AusrichtenPopup)
        for (QAction* a : AusrichtenPopup->actions())
            connect(a, &QAction::triggered, this, [this, a] { Ausrichten1Click(Tag(a)); });
}

} // namespace mobrik
