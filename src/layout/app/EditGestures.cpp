// The edit tool (mode 0): a press starts one of three gestures, fixed until
// the release: a selection frame (no object hit), moving the selection, or
// reshaping (a handle of an object that was already selected and is in no
// group). Each gesture is a small class; the tool picks one at the press.
// Also the figures of moving and reshaping, the move itself and the vertex
// commands of the context menu.
#include "layout/app/MouseTools.h"

#include "layout/app/Resources.h"
#include "layout/board/NodeEdits.h"
#include "layout/board/ObjektGeometry.h"
#include "layout/board/ObjektHit.h"
#include "platform/Numerics.h"
#include "platform/PoolThread.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace mobrik {

std::array<Byte, 4> TForm1::VisibleLayers() const
{
    std::array<Byte, 4> v{};
    for (int l = 1; l <= 4; ++l) v[static_cast<size_t>(l - 1)] = IsLayerVisible(l) ? 1 : 0;
    return v;
}

int TForm1::RingAngleAt(const TObjekt& Ring, TPoint P) const { return ::RingAngleAt(Ring, P); }

void TForm1::SelectInRect(TPoint A, TPoint B)
{
    ::SelectInRect(Doc, A, B, VisibleLayers());
    LoadToolValuesFromSelection();
}

namespace {

bool Reshapable(const TObjekt& O) { return O.Kind == okArea || O.Kind == okTrack; }

TObjekt* NodeTarget(TForm1& F)
{
    const TMouseState& m = F.Mouse;
    if (!F.ObjektStillAt(m.NodeObjekt, m.NodeObjektPtr)) return nullptr;
    return (*F.Doc.Objekte)[static_cast<size_t>(m.NodeObjekt)].get();
}

// ---------------------------------------------------------------- gestures

class TGesture {
public:
    explicit TGesture(TForm1& Form) : F(Form), M(Form.Mouse) {}
    virtual ~TGesture() = default;
    virtual void Move(const TToolEvent& E) = 0;
    virtual void Release(const TToolEvent& E) = 0;

protected:
    TForm1& F;
    TMouseState& M;
};

class TFrameGesture : public TGesture {
public:
    using TGesture::TGesture;
    void Move(const TToolEvent& E) override
    {
        if (F.Shown.Frame) F.ToggleFrameFigure();
        M.CurrentPoint = E.Exact;
        F.ToggleFrameFigure();
    }
    void Release(const TToolEvent&) override
    {
        if (!F.Shown.Frame) return;
        F.ToggleFrameFigure();
        // The frame adds to the selection: a press without Shift on empty
        // board cleared it already.
        F.SelectInRect(M.LastPoint, M.CurrentPoint);
        F.PaintBox1->UpdateNow();
    }
};

class TMoveGesture : public TGesture {
public:
    using TGesture::TGesture;
    void Move(const TToolEvent& E) override
    {
        M.NewPoint = E.Snapped;
        if (M.NewPoint == M.CurrentPoint && F.Shown.Move) return;
        if (F.Shown.Move) F.ToggleMoveFigure();
        M.CurrentPoint = M.NewPoint;
        F.ToggleMoveFigure();
    }
    void Release(const TToolEvent&) override
    {
        // A press and release without a change of the snapped point moves
        // nothing and takes no snapshot.
        if (!F.Shown.Move) return;
        F.ToggleMoveFigure();
        if (M.MoveOffset != TPoint()) F.ApplyMove();
        F.DropMovePicture();
    }
};

class TReshapeGesture : public TGesture {
public:
    using TGesture::TGesture;
    void Move(const TToolEvent& E) override
    {
        TObjekt* o = NodeTarget(F);
        if (!o) return;
        if (o->Kind == okRing) {
            TakeSnapshot();
            if (F.Shown.ArcEnd) F.ToggleArcEndFigure();
            const int a = F.RingAngleAt(*o, E.Exact);
            if (M.NodeIndex == 1) o->Width = a;
            else o->Angle = a;
            F.ToggleArcEndFigure();
            return;
        }
        // The vertex moves by whole grid steps from where it was, unless Ctrl.
        TPoint d(E.Exact.X - M.LastPoint.X, E.Exact.Y - M.LastPoint.Y);
        if (!E.Keys.Ctrl) d = F.SnapToRaster(d);
        const TPoint p(M.LastPoint.X + d.X, M.LastPoint.Y + d.Y);
        if (p == M.CurrentPoint) return;
        TakeSnapshot();
        if (F.Shown.Node) F.ToggleNodeFigure();
        M.CurrentPoint = p;
        F.ToggleNodeFigure();
    }
    void Release(const TToolEvent&) override
    {
        TObjekt* o = NodeTarget(F);
        if (!o) return;
        TLayoutDocument& doc = F.Doc;
        doc.InvalidateObjekt(M.NodeObjekt, *doc.Objekte);
        if (o->Kind == okRing) {
            if (F.Shown.ArcEnd) F.ToggleArcEndFigure();
            // The whole ring area once more, whatever the arc was before.
            const int a = o->Angle, w = o->Width;
            o->Angle = o->Width = 0;
            doc.InvalidateObjekt(M.NodeObjekt, *doc.Objekte);
            o->Angle = a;
            o->Width = w;
        } else {
            if (F.Shown.Node) F.ToggleNodeFigure();
            if (M.NodeIndex >= 0 && M.NodeIndex < static_cast<int>(o->Points.size()))
                o->Points[static_cast<size_t>(M.NodeIndex)] = M.CurrentPoint;
        }
        doc.InvalidateObjekt(M.NodeObjekt, *doc.Objekte);
        F.PaintBox1->UpdateNow();
    }

private:
    void TakeSnapshot()
    {
        if (!M.NodeUndoPending) return;
        M.NodeUndoPending = 0;
        F.Doc.SaveUndo();
    }
};

// ---------------------------------------------------------------- the tool

class TEditTool : public TMouseTool {
public:
    explicit TEditTool(TForm1& Form) : TMouseTool(Form), FFrame(Form), FMove(Form), FReshape(Form) {}

    bool Press(const TToolEvent& E) override
    {
        M.CtrlDown = E.Keys.Ctrl;
        F.ConfineCursor();
        const int h = F.ObjektAtPoint(E.X, E.Y, false);
        TObjektList& list = *Doc.Objekte;
        M.NodeEditing = 0;
        if (h < 0) {
            M.MovingSelection = 0;
            if (!E.Keys.Shift) Doc.DeselectAll();
            M.LastPoint = M.CurrentPoint = E.Exact;
            M.DrawingActive = 1;
            FGesture = &FFrame;
            F.PaintBox1->UpdateNow();
            F.LoadToolValuesFromSelection();
            return true;
        }
        TObjekt& o = *list[static_cast<size_t>(h)];
        const bool was = o.Selected != 0;
        M.MovingSelection = 1;
        FGesture = &FMove;
        if (!was && !E.Keys.Shift) Doc.DeselectAll();
        Doc.SelectObjekt(h, E.Keys.Shift ? o.Selected == 0 : true);
        F.PaintBox1->UpdateNow();
        M.SelectionRect = Doc.SelectionBounds();
        const int node = was && o.Groups.empty() ? LiveHandleAt(o, E.Exact, Doc.Zoom) : -1;
        if (node >= 0 && o.Selected) {
            M.NodeUndoPending = 1;
            M.MovingSelection = 0;
            M.NodeEditing = 1;
            M.NodeObjekt = h;
            M.NodeObjektPtr = &o;
            M.NodeIndex = node;
            // For a ring the pair holds its angles; only areas and tracks use it as a point.
            M.LastPoint = M.CurrentPoint =
                o.Kind == okRing ? TPoint(o.Angle, o.Width) : o.Points[static_cast<size_t>(node)];
            M.DrawingActive = 1;
            FGesture = &FReshape;
        }
        // A drag image painted for an earlier gesture shows nothing now.
        F.DropMovePicture();
        F.LoadToolValuesFromSelection();
        return true;
    }

    void Move(const TToolEvent& E) override
    {
        M.CtrlDown = E.Keys.Ctrl;
        if (!M.DrawingActive) {
            // Over a live handle the cursor tells that the press reshapes.
            const int h = F.ObjektAtPoint(E.X, E.Y, false);
            bool handle = false;
            if (h >= 0) handle = LiveHandleAt(*(*Doc.Objekte)[static_cast<size_t>(h)], E.Exact, Doc.Zoom) >= 0;
            if (handle != F.VertexCursorShown) {
                F.VertexCursorShown = handle;
                F.PaintBox1->setCursor(handle ? Cursor(crChanger) : QCursor(Qt::ArrowCursor));
            }
            return;
        }
        if (FGesture) FGesture->Move(E);
    }

    void Release(const TToolEvent& E) override
    {
        M.CtrlDown = E.Keys.Ctrl;
        F.ReleaseCursor();
        if (FGesture) FGesture->Release(E);
        FGesture = nullptr;
        M.DrawingActive = 0;
    }

    bool RightPress(const TToolEvent& E) override
    {
        TObjektList& list = *Doc.Objekte;
        const int h = F.ObjektAtPoint(E.X, E.Y, false);
        if (h >= 0) {
            if (!list[static_cast<size_t>(h)]->Selected) {
                Doc.DeselectAll();
                Doc.SelectObjekt(h, true);
            }
            F.PaintBox1->UpdateNow();
            F.UpdateSelectionState();
        }
        M.NodeEditing = 0;
        M.NodeIndex = -1;
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const TObjekt& o = *list[static_cast<size_t>(i)];
            if (!Reshapable(o)) continue;
            const int n = LiveHandleAt(o, E.Exact, Doc.Zoom);
            if (n < 0) continue;
            M.NodeIndex = n;
            M.NodeObjekt = i;
            M.NodeObjektPtr = &o;
        }
        const QPoint at = F.PaintBox1->mapToGlobal(QPoint(E.X - F.ScrollX(), E.Y - F.ScrollY()));
        if (M.NodeIndex < 0) {
            F.EraseFeedback();
            F.OriginDragPoint = at;
            F.PopupMenuPopup();
            F.PopupMenu->popup(at);
        } else {
            const TObjekt& o = *list[static_cast<size_t>(M.NodeObjekt)];
            F.Item(QStringLiteral("Knotenentfernen1"))->setEnabled(CanRemoveNode(o));
            F.Item(QStringLiteral("Trennen1"))->setEnabled(CanSplitTrack(o, M.NodeIndex));
            F.KnotenPopup->popup(at);
        }
        return true;
    }

private:
    TFrameGesture FFrame;
    TMoveGesture FMove;
    TReshapeGesture FReshape;
    TGesture* FGesture = nullptr;
};

} // namespace

std::unique_ptr<TMouseTool> MakeEditTool(TForm1& Form) { return std::make_unique<TEditTool>(Form); }

void TForm1::PopupMenuPopup() {}

// ---------------------------------------------------------------- figures

namespace {

// The objects the move figure shows: the macro being dragged, the clipboard
// while pasting, else the board's selection.
struct TMoveSource {
    TObjektList* List = nullptr;
    bool All = false;
    bool OnBoard = false;
};

TMoveSource MoveSource(TForm1& F)
{
    if (F.Mouse.MakroDragging) return {&F.Doc.MakroObjekte, true, false};
    if (F.Doc.ToolMode == 12) return {&F.Doc.ClipObjekte, false, false};
    return {F.Doc.Objekte, false, true};
}

TRect Shift(const TRect& R, TPoint D) { return TRect(R.Left + D.X, R.Top + D.Y, R.Right + D.X, R.Bottom + D.Y); }

// A pad's rubber bands as the figure shows them: its own end and every
// moved partner's end shifted, a partner left in place staying put.
void AddBandBounds(TBoundsUnion& U, const TObjekt& O, TPoint D)
{
    const TPoint a(O.X + D.X, O.Y + D.Y);
    for (const TObjekt* p : O.Connections) {
        if (!p) continue;
        const TPoint b = p->Selected ? TPoint(p->X + D.X, p->Y + D.Y) : TPoint(p->X, p->Y);
        TRect band(a.X, a.Y, b.X, b.Y);
        NormalizeRect(band);
        U.Add(band);
    }
}

void Ink(TCanvas& C, TColor Colour)
{
    C.Pen.Color = Colour;
    C.Pen.Mode = pmNotXor;
    C.Brush.Bitmap = QImage();
    C.Brush.Color = Colour;
    C.Brush.Style = bsSolid;
}

// One object of the move figure at offset D, in black unless its kind
// says otherwise. The painters are handed the object unselected, so that
// no handles come with the ghost. Away from where it lies (D not zero) the
// object itself is only read: the picture of a large selection is painted
// by several threads at once. Connections: whether a pad's rubber bands
// come with it.
void DrawMoved(TForm1& F, TObjekt& O, TCanvas& C, TPoint D, bool Shape,
               TBoardPainter::TBands Bands = TBoardPainter::TBands::All, bool Connections = true)
{
    TLayoutDocument& doc = F.Doc;
    Ink(C, clBlack);
    const bool inPlace = D.X == 0 && D.Y == 0;
    // A ring, an SMD pad or a font text is drawn from a moved copy of its
    // fields (and text).
    const auto movedCopy = [&O, D](TObjekt& Copy) -> TObjekt& {
        static_cast<TObjektFields&>(Copy) = O;
        ObjektMove(Copy, D.X, D.Y);
        Copy.Selected = 0;
        return Copy;
    };
    switch (O.Kind) {
    case okLine:
        C.Pen.Width = O.Width;
        C.Pen.Style = psSolid;
        C.MoveTo(O.X + D.X, O.Y + D.Y);
        C.LineTo(O.X2 + D.X, O.Y2 + D.Y);
        break;
    case okPad:
        if (Shape) doc.DrawPadShape(O, C, clBlack, true, 0, O.Form, O.Y2, O.X2, TPoint(O.X + D.X, O.Y + D.Y), clBlack);
        Ink(C, clBlack);
        if (Connections) F.PaintConnections(C, O, D.X, D.Y, Bands);
        break;
    case okFontText: {
        // In the copper colour: a text in black would not read as the text
        // it is. Taking the figure off puts the area back as it was.
        Ink(C, doc.Farben[2]);
        TObjekt copy;
        copy.Text = O.Text;
        doc.DrawFontText(movedCopy(copy), C);
        break;
    }
    case okArea:
    case okTrack:
    case okLineText: {
        // Handles are drawn only in place: there the selection byte is
        // taken off for the drawing.
        const Byte selected = O.Selected;
        if (inPlace) O.Selected = 0;
        if (O.Kind == okArea) doc.DrawArea(O, C, D.X, D.Y);
        else if (O.Kind == okTrack) doc.DrawTrack(O, C, D.X, D.Y);
        else doc.DrawLineText(O, C, D.X, D.Y);
        if (inPlace) O.Selected = selected;
        break;
    }
    case okRing:
    case okSmdPad: {
        TObjekt copy;
        if (O.Kind == okRing) doc.DrawRing(movedCopy(copy), C);
        else doc.DrawSmdPad(movedCopy(copy), C, false);
        if (O.Kind == okSmdPad && Connections) {
            Ink(C, clBlack);
            F.PaintConnections(C, O, D.X, D.Y, Bands);
        }
        break;
    }
    default: break;
    }
    Ink(C, clBlack);
}

} // namespace

// The drag image of a large selection: painted once as the bits it flips
// (the inverting pens leave the bits of every primitive exclusive-ored,
// whatever lies under them), over the view and half a view round it, and
// laid at each step's offset moved by whole pixels; the rubber bands to
// pads left in place stretch and are drawn at every step. At a zoom where
// the offset maps to no whole number of pixels, things may lie a pixel off
// from where a drawing at that offset puts them. A picture serves one
// gesture: a press and a release drop it, and it is painted anew when the
// view, the objects or their bounds are other than it shows, or when the
// offset reaches past it.
struct TMovePicture {
    QImage Bits;             // RGB32, over Area
    QRect Area;              // where Bits lay when painted (view pixels)
    QRect Figure;            // the whole image's device bounds then
    TPoint Offset;           // the move offset it shows
    double Zoom = 0;
    QPoint Origin;           // the view's content origin then
    std::uint64_t Signature = 0;
    std::vector<TObjekt*> Stretching;   // pads with bands to pads left in place
    bool Laid = false;       // the shown image is this picture
    std::uint8_t BandsShown = 0;
};

void TForm1::DropMovePicture() { MovePicture.reset(); }

namespace {

QRect DeviceRect(const TCanvas& Mapping, const TRect& Board)
{
    TRect d = Mapping.LPtoDP(Board);
    NormalizeRect(d);
    // A few pixels more for pens of one pixel and rounding at the edges.
    return QRect(QPoint(d.Left - 3, d.Top - 3), QPoint(d.Right + 3, d.Bottom + 3));
}

// The picture of the objects at offset D over Area of the view.
// Painted on threads of Qt's pool: the picture of a whole board is
// thousands of inverting fills, each large one otherwise shared out to the
// pool's threads and waited for. Every primitive flips the bits it covers,
// in whatever order they come, so a large selection is painted in parts at
// once, each part's objects on a picture of its own, and the pictures are
// then laid over each other by exclusive or. The rubber bands (which look
// pads up in the board index) are all drawn by one part.
QImage PaintMovePicture(TForm1& F, const std::vector<std::pair<TObjekt*, bool>>& Drawn, TPoint D, const QRect& Area,
                        int Parts)
{
    // One part when objects in place may have their selection byte taken
    // off while they are drawn, and for the font texts of old files: their
    // glyphs are blended, not flipped, so what lies under them counts.
    const int cores = std::clamp(QThread::idealThreadCount(), 1, 8);
    int parts = D.X == 0 && D.Y == 0 ? 1 : std::clamp(Parts > 0 ? Parts : cores, 1, 8);
    if (parts > 1 && std::any_of(Drawn.begin(), Drawn.end(), [](const auto& E) { return E.first->Kind == okFontText; }))
        parts = 1;
    // Each part's picture is as large as the whole one (up to four views
    // zoomed in): no more parts than about 64 MB of pictures hold.
    constexpr long long kPartsBytes = 64LL << 20;
    const long long bytes = std::max(1LL, static_cast<long long>(Area.width()) * Area.height() * 4);
    parts = static_cast<int>(std::clamp<long long>(kPartsBytes / bytes, 1, parts));
    std::vector<QImage> pictures(static_cast<size_t>(parts));
    // Looked up now, so that the part drawing the bands finds it current.
    if (F.Doc.Objekte) F.Doc.SpatialIndex();
    const size_t n = Drawn.size();
    RunOnPoolThreads(parts, [&](int Part) {
        QImage& picture = pictures[static_cast<size_t>(Part)];
        picture = QImage(Area.size(), QImage::Format_RGB32);
        picture.fill(0u);
        TPainterCanvas c(&picture);
        c.SetAntialias(false);
        F.Doc.SetViewMapping(c);
        const TPoint o = c.GetViewportOrg();
        c.SetViewportOrgEx(o.X - Area.left(), o.Y - Area.top());
        const bool last = Part == parts - 1;
        const size_t from = n * static_cast<size_t>(Part) / parts, to = n * static_cast<size_t>(Part + 1) / parts;
        for (size_t k = from; k < to; ++k)
            DrawMoved(F, *Drawn[k].first, c, D, Drawn[k].second, TBoardPainter::TBands::Moving, parts == 1);
        if (parts > 1 && last)
            for (const auto& [o2, shape] : Drawn)
                if (o2->Kind == okPad || o2->Kind == okSmdPad) {
                    Ink(c, clBlack);
                    F.PaintConnections(c, *o2, D.X, D.Y, TBoardPainter::TBands::Moving);
                }
        c.End();
    });
    QImage& bits = pictures[0];
    if (parts > 1) {
        // The parts' pictures onto the first, a stretch of rows each.
        // Row addresses are taken here: a QImage is not to be detached on
        // several threads at once.
        const int h = bits.height(), w = bits.width();
        uchar* const first = bits.bits();
        std::vector<const uchar*> others;
        for (size_t k = 1; k < pictures.size(); ++k) others.push_back(pictures[k].constBits());
        const qsizetype line = bits.bytesPerLine();
        RunOnPoolThreads(parts, [&](int Part) {
            for (int y = h * Part / parts; y < h * (Part + 1) / parts; ++y) {
                auto* to = reinterpret_cast<QRgb*>(first + y * line);
                for (const uchar* other : others) {
                    const auto* from = reinterpret_cast<const QRgb*>(other + y * line);
                    for (int x = 0; x < w; ++x) to[x] ^= from[x];
                }
            }
        });
    }
    return std::move(bits);
}

} // namespace

void TForm1::ToggleMoveFigure()
{
    TMouseState& m = Mouse;
    // Drawn with the Ctrl state it was drawn with, so that taking it off
    // meets the same pixels.
    const bool ctrl = Shown.Move ? m.MoveCtrlHeld != 0 : m.CtrlDown;
    const TPoint raw(m.CurrentPoint.X - m.LastPoint.X, m.CurrentPoint.Y - m.LastPoint.Y);
    const TPoint d = MoveOffsetFor(raw, m.SelectionRect, Doc.BoardWidth, Doc.BoardHeight, Doc.Raster, ctrl);
    m.MoveCtrlHeld = ctrl ? 1 : 0;
    m.MoveOffset = d;
    const TMoveSource src = MoveSource(*this);
    if (src.All) m.MacroDropOffset = d;
    if (!src.List) return;
    if (Shown.Move && MovePicture && MovePicture->Laid) {
        // The picture goes as it came, and the stretching bands with it.
        MovePicture->Laid = false;
        PaintBox1->ToggleFigureBits(&Shown.Move, QImage(), QPoint(), &Shown.Move);
        if (MovePicture->BandsShown)
            PaintBox1->ToggleFigureBits(&MovePicture->BandsShown, QImage(), QPoint(), &MovePicture->BandsShown);
        return;
    }
    TObjektList& list = *src.List;
    // Of a through-plated pair only the later one's shape is drawn: the pair
    // is one drill, and drawing it twice would take it off again. The
    // earlier one's rubber bands still follow (a twin made from a pad
    // starts with no bands of its own, so the pair's bands sit on one).
    std::unordered_map<const TObjekt*, size_t> padAt;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Kind == okPad && list[i]->Twin) padAt.emplace(list[i].get(), i);
    std::vector<std::pair<TObjekt*, bool>> drawn;
    TBoundsUnion u;
    std::uint64_t signature = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt* o = list[i].get();
        if (!src.All && !o->Selected) continue;
        bool shape = true;
        if (o->Kind == okPad && o->Twin && (src.All || o->Twin->Selected)) {
            const auto twin = padAt.find(o->Twin);
            shape = twin == padAt.end() || twin->second < i;
        }
        drawn.emplace_back(o, shape);
        const TRect b = src.OnBoard ? Doc.IndexedBounds(static_cast<int>(i)) : ObjektBounds(*o);
        u.Add(Shift(b, d));
        if (o->Kind == okPad || o->Kind == okSmdPad) AddBandBounds(u, *o, d);
        for (const std::uint64_t v : {static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(b.Left) << 32 ^ static_cast<std::uint32_t>(b.Top),
                                       static_cast<std::uint64_t>(b.Right) << 32 ^ static_cast<std::uint32_t>(b.Bottom)})
            signature = (signature ^ v) * 0x100000001B3ull;
    }
    if (!Shown.Move && src.OnBoard && drawn.size() >= MovePictureFrom && LayMovePicture(drawn, u.R, d, signature))
        return;
    if (MovePicture) MovePicture->Laid = false;
    TForm1& self = *this;
    ToggleBoardFigure(*this, &Shown.Move, u.R, [&self, drawn, d](TCanvas& C) {
        for (const auto& [o, shape] : drawn) DrawMoved(self, *o, C, d, shape);
    });
}

bool TForm1::LayMovePicture(const std::vector<std::pair<TObjekt*, bool>>& Drawn, const TRect& Box, TPoint D,
                            std::uint64_t Signature)
{
    if (!PaintBox1->PlaceBuffer()) return false;
    TRecordingCanvas mapping(TSize{1, 1});
    Doc.SetViewMapping(mapping);
    const QSize client = ClientSize();
    const QRect view(QPoint(0, 0), client);
    const QPoint origin = PaintBox1->ContentOrigin();
    const QRect figure = DeviceRect(mapping, Box);
    const TPoint at = Mouse.LastPoint;
    TMovePicture* p = MovePicture.get();
    QPoint shift;
    bool fits = p && p->Zoom == Doc.Zoom && p->Origin == origin && p->Signature == Signature;
    if (fits) {
        // The shift from the picture's offset, in whole pixels where the
        // press point goes.
        const TPoint a = mapping.LPtoDP(TPoint(SatAdd(at.X, p->Offset.X), SatAdd(at.Y, p->Offset.Y)));
        const TPoint b = mapping.LPtoDP(TPoint(SatAdd(at.X, D.X), SatAdd(at.Y, D.Y)));
        shift = QPoint(b.X - a.X, b.Y - a.Y);
        // What the view shows of the image must lie within the picture.
        const QRect needed = p->Figure.translated(shift).intersected(view);
        fits = needed.isEmpty() || p->Area.translated(shift).contains(needed);
    }
    if (!fits) {
        MovePicture = std::make_shared<TMovePicture>();
        p = MovePicture.get();
        p->Zoom = Doc.Zoom;
        p->Origin = origin;
        p->Signature = Signature;
        p->Offset = D;
        p->Figure = figure;
        const int mx = client.width() / 2, my = client.height() / 2;
        p->Area = figure.intersected(view.adjusted(-mx, -my, mx, my));
        if (!p->Area.isEmpty()) p->Bits = PaintMovePicture(*this, Drawn, D, p->Area, MovePictureParts);
        for (const auto& [o, shape] : Drawn)
            if (o->Kind == okPad || o->Kind == okSmdPad)
                for (const TObjekt* partner : o->Connections)
                    if (partner && !partner->Selected) {
                        p->Stretching.push_back(o);
                        break;
                    }
        shift = QPoint();
    }
#ifdef TM_CHECKED
    // Where the offset moves every point by the same whole number of
    // pixels, the picture laid there is what painting at the offset gives,
    // but for the odd pixel a wide pen's outline rounds otherwise.
    const long long v = std::max(1, Round(10000 * Doc.Zoom));
    if ((static_cast<long long>(D.X - p->Offset.X) * v) % 10000 == 0 &&
        (static_cast<long long>(D.Y - p->Offset.Y) * v) % 10000 == 0 && !p->Area.isEmpty()) {
        const QImage fresh = PaintMovePicture(*this, Drawn, D, p->Area.translated(shift), MovePictureParts);
        long long painted = 0, differing = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x) {
                painted += (fresh.pixel(x, y) & 0xFFFFFFu) != 0;
                differing += (fresh.pixel(x, y) & 0xFFFFFFu) != (p->Bits.pixel(x, y) & 0xFFFFFFu);
            }
        if (differing > 16 + painted / 100) {
            std::fprintf(stderr, "The drag picture differs from the drag image painted at its offset in %lld of %lld pixels\n",
                         differing, painted);
            std::abort();
        }
    }
#endif
    PaintBox1->ToggleFigureBits(&Shown.Move, p->Bits, p->Area.topLeft() + shift, &Shown.Move);
    p->Laid = true;
    if (!p->Stretching.empty()) {
        TBoundsUnion bands;
        for (const TObjekt* o : p->Stretching) AddBandBounds(bands, *o, D);
        TForm1& self = *this;
        const std::vector<TObjekt*>& pads = p->Stretching;
        ToggleBoardFigure(*this, &p->BandsShown, bands.R, [&self, &pads, D](TCanvas& C) {
            Ink(C, clBlack);
            for (TObjekt* o : pads) self.PaintConnections(C, *o, D.X, D.Y, TBoardPainter::TBands::Stretching);
        });
    }
    return true;
}

void TForm1::ToggleNodeFigure()
{
    TObjekt* o = NodeTarget(*this);
    if (!o || Mouse.NodeIndex < 0 || Mouse.NodeIndex >= static_cast<int>(o->Points.size())) {
        Shown.Node ^= 1;
        return;
    }
    TPoint& v = o->Points[static_cast<size_t>(Mouse.NodeIndex)];
    const TPoint kept = v;
    v = Mouse.CurrentPoint;
    TBoundsUnion b;
    b.Add(ObjektBounds(*o));
    v = kept;
    b.Add(ObjektBounds(*o));
    const TPoint at = Mouse.CurrentPoint;
    const int node = Mouse.NodeIndex;
    TLayoutDocument& doc = Doc;
    ToggleBoardFigure(*this, &Shown.Node, b.R, [&doc, o, at, node](TCanvas& C) {
        TPoint& p = o->Points[static_cast<size_t>(node)];
        const TPoint k = p;
        p = at;
        C.Pen.Mode = pmNotXor;
        doc.ObjektDrawColor(*o, C, clBlack, false);
        p = k;
    });
}

void TForm1::ToggleArcEndFigure()
{
    TObjekt* o = NodeTarget(*this);
    if (!o) {
        Shown.ArcEnd ^= 1;
        return;
    }
    TLayoutDocument& doc = Doc;
    // The ring's whole box: the arc's own box changes with its angles.
    const int a = o->Angle, w = o->Width;
    o->Angle = o->Width = 0;
    const TRect box = ObjektBounds(*o);
    o->Angle = a;
    o->Width = w;
    ToggleBoardFigure(*this, &Shown.ArcEnd, box, [&doc, o](TCanvas& C) {
        C.Pen.Mode = pmNotXor;
        doc.ObjektDrawColor(*o, C, clBlack, false);
    });
}

// ---------------------------------------------------------------- moving

void TForm1::ApplyMove()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    const TRect before = ConnectionRect();
    TObjektList& list = *Doc.Objekte;
    const TPoint d = Mouse.MoveOffset;
    {
        TLayoutDocument::TRepaintBatch batch(Doc);
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            TObjekt& o = *list[static_cast<size_t>(i)];
            if (!o.Selected) continue;
            Doc.InvalidateObjekt(i, list);
            ObjektMove(o, d.X, d.Y);
            Doc.InvalidateObjekt(i, list);
        }
    }
    PaintSelectedConnections();
    // The rubber bands at their old place.
    if (!before.IsEmpty()) PaintBox1->InvalidateDevice(QRegion(QRect(QPoint(before.Left, before.Top), QPoint(before.Right, before.Bottom))));
    PaintBox1->UpdateNow();
}

void TForm1::PaintSelectedConnections()
{
    // The board's painter draws the rubber bands with the objects: their
    // rectangle at the new place is repainted.
    const TRect r = ConnectionRect();
    if (!r.IsEmpty()) PaintBox1->InvalidateDevice(QRegion(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom))));
}

// ---------------------------------------------------------------- vertex commands

void TForm1::Knotenentfernen1Click()
{
    if (NodeTarget(*this)) RemoveNode(Doc, Mouse.NodeObjekt, Mouse.NodeIndex);
    PaintBox1->UpdateNow();
}

void TForm1::NeuerKnoten1Click()
{
    if (NodeTarget(*this)) InsertNode(Doc, Mouse.NodeObjekt, Mouse.NodeIndex);
    PaintBox1->UpdateNow();
}

void TForm1::AmRasterausrichten2Click()
{
    if (NodeTarget(*this)) SnapNode(Doc, Mouse.NodeObjekt, Mouse.NodeIndex);
    PaintBox1->UpdateNow();
}

void TForm1::Trennen1Click()
{
    if (NodeTarget(*this)) SplitTrack(Doc, Mouse.NodeObjekt, Mouse.NodeIndex);
    PaintBox1->UpdateNow();
    UpdateSelectionState();
}

void TForm1::ConnectEditTool()
{
    ConnectViewport();
    const std::pair<const char*, void (TForm1::*)()> items[] = {
        {"Knotenentfernen1", &TForm1::Knotenentfernen1Click},
        {"NeuerKnoten1", &TForm1::NeuerKnoten1Click},
        {"AmRasterausrichten2", &TForm1::AmRasterausrichten2Click},
        {"Trennen1", &TForm1::Trennen1Click},
    };
    for (const auto& [name, handler] : items)
        if (QAction* a = Item(QString::fromLatin1(name))) connect(a, &QAction::triggered, this, handler);
}

} // namespace mobrik
