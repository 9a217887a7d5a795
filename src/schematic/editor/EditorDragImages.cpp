// The inverting images of the selection tool's drags, the marks of the
// connections a move would make, and the repaint that leaves the dragged
// elements out.
//
// An image is drawn from copies of the dragged elements made when the drag
// starts. Drawing a figure a second time erases it only when it draws the
// same pixels, so a shown image is erased from its copies as they are, and
// only then are the copies brought to the next displacement. The elements
// themselves are changed only by the release.
#include "schematic/editor/Editor.h"
#include "schematic/editor/ToolSelect.h"

#include "platform/Numerics.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Geometry.h"
#include "schematic/sheet/SheetDamage.h"

#include <algorithm>

namespace {

// Grows U to hold N; the first rectangle, even an empty one, starts it
// (a flat line's marks still count).
void Include(TRect& U, bool& Have, const TRect& N)
{
    if (!Have) U = N;
    else {
        U.Left = std::min(U.Left, N.Left);
        U.Top = std::min(U.Top, N.Top);
        U.Right = std::max(U.Right, N.Right);
        U.Bottom = std::max(U.Bottom, N.Bottom);
    }
    Have = true;
}

// Device area of the elements of the lists; the figure stays within it.
QRect DeviceBounds(TCanvas& C, std::initializer_list<const TElementList*> Lists)
{
    bool have = false;
    TRect u;
    for (const TElementList* l : Lists)
        for (const auto& e : *l) {
            TRect r, n;
            e->GetDeviceRect(C, r);
            NormalizeRect(r, n);
            Include(u, have, n);
        }
    return have ? TEditor::FigureArea(u) : QRect();
}

// Device area of the connection marks at Points: a few squares need not
// cost a look over the whole view.
QRect MarkArea(TCanvas& C, const TPointList& Points)
{
    const int h = MarkerHalfSize(C);
    bool have = false;
    TRect u;
    for (int i = 0; i < Points.Count(); ++i) {
        TPoint q;
        FloatPointToPoint(Points[i], q);
        TRect n;
        NormalizeRect(C.LPtoDP(TRect(q.X - h, q.Y - h, q.X + h, q.Y + h)), n);
        Include(u, have, n);
    }
    return have ? TEditor::FigureArea(u) : QRect();
}

} // namespace

QRect TEditor::FigureArea(const TRect& R)
{
    const int margin = 8;
    return QRect(QPoint(SatAdd(R.Left, -margin), SatAdd(R.Top, -margin)),
                 QPoint(SatAdd(R.Right, margin), SatAdd(R.Bottom, margin)));
}

void TEditor::StartDragImages()
{
    FImageArea = FOwnerArea = QRect();
    FImageCopies.clear();
    FOwnerCopies.clear();
    FAttachedCopies.clear();
    FImageAt = TFloatPoint();
    FImageSource.Clear();
    TElement* only = nullptr;
    if (DragSegment >= 0) only = SegmentElement;
    else if (DragVertex >= 0) only = FirstSelected(Elements);
    auto wanted = [only](const TElement& E) { return only ? &E == only : E.Selected != 0; };
    WriteElementList(FImageSource, Elements, wanted);
    ReloadImageCopies();
    if (!MovingSelection || !AttachedOwners || !AttachedEnds) return;
    for (TElement* owner : *AttachedOwners) {
        TMemoryStream s;
        WriteElementList(s, Elements, [owner](const TElement& E) { return &E == owner; });
        s.SetPosition(0);
        const size_t before = FOwnerCopies.size();
        ReadElementList(s, FOwnerCopies, TextChangeHook(), AfterDrawHook());
        if (FOwnerCopies.size() == before) continue;
        TAttachedCopy a{FOwnerCopies.back().get(), {}};
        const TPointPtrList mine = PointsOf(*owner);
        for (TFloatPoint* p : *AttachedEnds) {
            const auto at = std::find(mine.begin(), mine.end(), p);
            if (at != mine.end()) a.Points.emplace_back(static_cast<int>(at - mine.begin()), *p);
        }
        FAttachedCopies.push_back(std::move(a));
    }
}

void TEditor::ReloadImageCopies()
{
    FImageCopies.clear();
    FImageSource.SetPosition(0);
    if (FImageSource.Size() > 0) ReadElementList(FImageSource, FImageCopies, TextChangeHook(), AfterDrawHook());
    for (const auto& c : FImageCopies) c->SetSelected(true);
}

void TEditor::ApplyAttachedPoints(const TFloatPoint& D)
{
    for (TAttachedCopy& a : FAttachedCopies) {
        const TPointPtrList pts = PointsOf(*a.Copy);
        for (const auto& [i, p] : a.Points)
            if (i < static_cast<int>(pts.size())) *pts[static_cast<size_t>(i)] = TFloatPoint(p.X + D.X, p.Y + D.Y);
    }
}

void TEditor::DrawCopiesFigure(const void* Key, Byte* Shown, const QRect& Known)
{
    PrepareCanvas();
    const QRect bounds = Known.isEmpty() ? DeviceBounds(ActiveCanvas(), {&FImageCopies, &FOwnerCopies}) : Known;
    if (bounds.isEmpty()) return;
    DrawFigure(Key, [this](TCanvas& C) {
        // Each element's draw hook puts the sheet's mapping back.
        for (const TElementList* l : {&FImageCopies, &FOwnerCopies})
            for (const auto& e : *l) {
                C.Pen.Mode = pmNotXor;
                e->Draw(C);
            }
        C.Pen.Mode = pmCopy;
    }, Shown, bounds);
}

void TEditor::DrawMoveImage(const TFloatPoint& D)
{
    if (!MoveImageShown) {
        const TFloatPoint step(D.X - FImageAt.X, D.Y - FImageAt.Y);
        if (step.X != 0 || step.Y != 0)
            for (const auto& c : FImageCopies) c->MoveBy(step);
        FImageAt = D;
        ApplyAttachedPoints(D);
    }
    // The copies' area when the drag started, in pixels of the sheet,
    // shifted with them: a move of a thousand elements need not measure
    // each one twice per step. Ends attached to them stretch between where
    // they were and where they go.
    PrepareCanvas();
    if (FImageArea.isNull()) {
        FImageArea = DeviceBounds(ActiveCanvas(), {&FImageCopies}).translated(HostScrollX(), HostScrollY());
        FOwnerArea = DeviceBounds(ActiveCanvas(), {&FOwnerCopies}).translated(HostScrollX(), HostScrollY());
        FAreaAt = FImageAt;
    }
    const QPoint shift(Round((FImageAt.X - FAreaAt.X) * static_cast<double>(Zoom)),
                       Round((FImageAt.Y - FAreaAt.Y) * static_cast<double>(Zoom)));
    const QPoint view(-HostScrollX(), -HostScrollY());
    QRect area = FImageArea.translated(shift + view).adjusted(-2, -2, 2, 2);
    if (!FOwnerArea.isEmpty())
        area |= (FOwnerArea.translated(view) | FOwnerArea.translated(shift + view)).adjusted(-2, -2, 2, 2);
    if (FImageArea.isEmpty() && FOwnerArea.isEmpty()) return;
    DrawCopiesFigure(&MoveImageShown, &MoveImageShown, area);
}

void TEditor::DrawVertexImage(const TFloatPoint& D)
{
    TElement* real = FirstSelected(Elements);
    if (!VertexImageShown && real && !FImageCopies.empty()) {
        const TPointPtrList from = PointsOf(*real);
        const TPointPtrList to = PointsOf(*FImageCopies.front());
        const auto v = static_cast<size_t>(DragVertex);
        if (v < from.size() && v < to.size()) {
            *to[v] = TFloatPoint(from[v]->X + D.X, from[v]->Y + D.Y);
            FImageCopies.front()->RecalcGeometry();
        }
    }
    DrawCopiesFigure(&VertexImageShown, &VertexImageShown);
    UpdateNow();
}

void TEditor::DrawSegmentImage(const TFloatPoint& D)
{
    if (!SegmentImageShown && SegmentElement && !FImageCopies.empty()) {
        const TPointPtrList from = PointsOf(*SegmentElement);
        const TPointPtrList to = PointsOf(*FImageCopies.front());
        if (!from.empty() && from.size() == to.size()) {
            const auto a = static_cast<size_t>(DragSegment) % from.size();
            const auto b = (a + 1) % from.size();
            *to[a] = TFloatPoint(from[a]->X + D.X, from[a]->Y + D.Y);
            *to[b] = TFloatPoint(from[b]->X + D.X, from[b]->Y + D.Y);
        }
    }
    DrawCopiesFigure(&SegmentImageShown, &SegmentImageShown);
    UpdateNow();
}

void TEditor::DrawHandleImage(const TFloatPoint& D)
{
    if (!HandleImageShown) {
        ComputeHandleFactors(D, HandleFactors);
        // Made afresh from the elements as they were: a scaled and
        // unscaled copy would drift, and a text would lose its height.
        ReloadImageCopies();
        for (const auto& c : FImageCopies) {
            if (!RotateMode) c->Scale(AnchorPoint, HandleFactors.X, HandleFactors.Y);
            else if (EdgeHandle) c->Shear(AnchorPoint, HandleFactors.X, HandleFactors.Y);
            else c->Rotate(RotationCentre, RotationAngle);
        }
    }
    DrawCopiesFigure(&HandleImageShown, &HandleImageShown);
}

void TEditor::DrawRotationMark(const TFloatPoint& P)
{
    PrepareCanvas();
    const TPoint c = WorldToDevicePoint(RotationCentre);
    const TPoint e = WorldToDevicePoint(P);
    const QRect bounds = QRect(QPoint(std::min(c.X - 9, e.X) - 2, std::min(c.Y - 9, e.Y) - 2),
                               QPoint(std::max(c.X + 10, e.X) + 2, std::max(c.Y + 10, e.Y) + 2));
    DrawFigure(&RotationMarkShown, [c, e](TCanvas& C) {
        C.SetMapMode(MM_TEXT);
        C.SetWindowOrgEx(0, 0);
        C.SetViewportOrgEx(0, 0);
        C.Pen.Mode = pmNotXor;
        C.Pen.Style = psSolid;
        C.Pen.Width = 0;
        C.Pen.Color = 0xFF0000;
        C.Brush.Style = bsClear;
        C.Ellipse(c.X - 8, c.Y - 8, c.X + 9, c.Y + 9);
        C.Brush.Style = bsSolid;
        C.Brush.Color = 0xFF0000;
        C.Pen.Style = psClear;
        C.Rectangle(c.X - 1, c.Y - 1, c.X + 3, c.Y + 3);
        C.Pen.Style = psDot;
        C.Pen.Color = 0x808080;
        C.MoveTo(c.X, c.Y);
        C.LineTo(e.X, e.Y);
        C.Pen.Style = psSolid;
        C.Pen.Mode = pmCopy;
        C.Brush.Style = bsSolid;
    }, &RotationMarkShown, bounds);
}

void TEditor::ShowConnectionMarks()
{
    PrepareCanvas();
    TAnschluss_Marker& m = *ConnectionMarkers;
    auto draw = [&m](TCanvas& C) { m.Draw(C, false); };
    if (FigureShown(ConnectionMarkers.get())) DrawFigure(ConnectionMarkers.get(), draw);
    TAnschluss_Marker::CopyPoints(m.Second, m.First);
    if (m.First.Count() > 0 && !DragScrolled) {
        PrepareCanvas();
        DrawFigure(ConnectionMarkers.get(), draw, nullptr, MarkArea(ActiveCanvas(), m.First));
    }
}

void TEditor::HideDraggedElements()
{
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    TSheetDamage damage;
    std::vector<TElement*> hidden;
    auto hide = [&](TElement* E) {
        if (!E->Visible) return;
        E->Visible = 0;
        damage.Add(c, E);
        hidden.push_back(E);
    };
    for (const auto& e : Elements)
        if (e->Selected) hide(e.get());
    if (AttachedOwners)
        for (TElement* e : *AttachedOwners) hide(e);
    damage.Invalidate(*this);
    UpdateNow();
    for (TElement* e : hidden) e->Visible = 1;
}
