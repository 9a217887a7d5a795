// The releases of the selection tool's drags: the change the image showed
// is made to the elements. Each applies its drag only when a move really
// happened (the first move that changed something cleared
// AwaitingFirstMove): a click on a handle changes nothing, and a drag whose
// image automatic scrolling erased still lands.
#include "schematic/editor/Editor.h"
#include "schematic/editor/ToolSelect.h"

#include "schematic/objects/Geometry.h"
#include "schematic/objects/Polyline.h"
#include "schematic/sheet/SheetDamage.h"

#include <algorithm>

void TEditor::FinishMove()
{
    MovingSelection = 0;
    const bool moved = !AwaitingFirstMove;
    PrepareCanvas();
    if (MoveImageShown) DrawMoveImage(DragDelta);
    FImageCopies.clear();
    FOwnerCopies.clear();
    FAttachedCopies.clear();
    if (!moved) {
        EndConnectionLists();
        return;
    }
    // Where each was (painted without it while it moved) and where it is,
    // asked to repaint at once.
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    TSheetDamage damage;
    for (const auto& e : Elements) {
        if (!e->Selected) continue;
        damage.Add(c, e.get());
        e->MoveBy(DragDelta);
        damage.Add(c, e.get());
    }
    if (AttachedOwners)
        for (TElement* o : *AttachedOwners) damage.Add(c, o);
    if (AttachedEnds)
        for (TFloatPoint* p : *AttachedEnds) *p = TFloatPoint(p->X + DragDelta.X, p->Y + DragDelta.Y);
    AttachedEnds.reset();
    if (AttachedOwners) {
        std::vector<TElement*> gone;
        for (TElement* o : *AttachedOwners) {
            damage.Add(c, o);
            auto* p = dynamic_cast<TPolyline*>(o);
            if (!p) continue;
            // A point that now repeats its successor goes; walked from the
            // end, so that removing one never skips or overruns the next.
            for (int i = p->Points.Count() - 2; i >= 0; --i)
                if (SameFloatPoint(p->Points[i], p->Points[i + 1])) p->Points.Delete(i);
            if (p->Points.Count() < 2) gone.push_back(o);
        }
        damage.Invalidate(*this);
        for (TElement* o : gone) {
            const auto at = std::find_if(Elements.begin(), Elements.end(), [o](const auto& E) { return E.get() == o; });
            if (at != Elements.end()) Elements.erase(at);
        }
    }
    damage.Invalidate(*this);
    EndConnectionLists();
    UpdateNow();
}

void TEditor::FinishVertexDrag()
{
    const bool moved = !AwaitingFirstMove;
    if (VertexImageShown) DrawVertexImage(DragDelta);
    FImageCopies.clear();
    TElement* e = FirstSelected(Elements);
    if (moved && e) {
        const TPointPtrList pts = PointsOf(*e);
        const auto v = static_cast<size_t>(DragVertex);
        if (v < pts.size()) {
            InvalidateElement(e);
            *pts[v] = TFloatPoint(pts[v]->X + DragDelta.X, pts[v]->Y + DragDelta.Y);
            e->RecalcGeometry();
            InvalidateElement(e);
            UpdateNow();
        }
    }
    DragVertex = -1;
}

void TEditor::FinishSegmentDrag()
{
    const bool moved = !AwaitingFirstMove;
    if (SegmentImageShown) DrawSegmentImage(DragDelta);
    FImageCopies.clear();
    if (moved && SegmentElement && SegmentStart && SegmentEnd) {
        InvalidateElement(SegmentElement);
        *SegmentStart = TFloatPoint(SegmentStart->X + DragDelta.X, SegmentStart->Y + DragDelta.Y);
        *SegmentEnd = TFloatPoint(SegmentEnd->X + DragDelta.X, SegmentEnd->Y + DragDelta.Y);
        SegmentElement->RecalcGeometry();
        InvalidateElement(SegmentElement);
        UpdateNow();
    }
    DragSegment = -1;
    SegmentStart = SegmentEnd = nullptr;
    SegmentElement = nullptr;
}

void TEditor::FinishHandleDrag()
{
    const bool moved = !AwaitingFirstMove;
    if (HandleImageShown) DrawHandleImage(DragDelta);
    if (RotationMarkShown) DrawRotationMark(RotationMousePoint);
    FImageCopies.clear();
    if (moved) {
        TFloatPoint f;
        if (!RotateMode || EdgeHandle) ComputeHandleFactors(DragDelta, f);
        for (const auto& e : Elements) {
            if (!e->Selected) continue;
            InvalidateElement(e.get());
            if (!RotateMode) e->Scale(AnchorPoint, f.X, f.Y);
            else if (EdgeHandle) e->Shear(AnchorPoint, f.X, f.Y);
            else e->Rotate(RotationCentre, RotationAngle);
            InvalidateElement(e.get());
        }
        UpdateNow();
    }
    DragHandle = -1;
}
