// The selection tool (0): what a left press starts, the right press with
// its pop-up menus, the hint under the mouse, and the release.
#include "schematic/editor/ToolSelect.h"

#include "platform/Codec1252.h"
#include "platform/Numerics.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Text.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

bool IsPolyOrPolygon(const TElement* E)
{
    return E && (E->TypeCode == etPolyline || E->TypeCode == etPolygon);
}

// Press decides what a left press means, trying the reference marker, the handles, a magnet line,
// the element under the mouse and at last the empty sheet. For all but the rubber band it leaves a
// drag object in FDrag, which Move feeds and Release finishes. What was grabbed is kept in the
// editor's Drag fields, where -1 means none.
class TSelectTool : public TEditorTool {
public:
    bool RightClickEndsTool() const override { return false; }

    void Press(TEditor& E, const TMouseInput& M) override
    {
        // A drag left over from an earlier press is dropped here without its Release being run.
        FDrag.reset();
        FPinGrabbed = false;
        E.PrepareCanvas();
        TCanvas& c = E.ActiveCanvas();
        const TPoint q = E.Gesture.Device;
        E.DragVertex = E.DragHandle = E.DragSegment = -1;
        E.DragVLine = E.DragHLine = -1;
        E.EndConnectionLists();
        // The marker is tested first, so it wins over handles and elements lying under it.
        if (E.RefMarkerShown && E.RefMarker) {
            E.RefMarkerGrabbed = E.RefMarker->HitTest(c, q.X, q.Y) ? 1 : 0;
            if (E.RefMarkerGrabbed) {
                if (E.FrameShown) E.HideSelectionFrame();
                if (E.NodeHandlesShown) E.HideNodeHandles();
                FDrag = MakeMarkerDrag();
                E.DragDelta = TFloatPoint();
                return;
            }
        }
        E.PrepareCanvas();
        if (E.NodeHandlesShown) E.DragVertex = E.Changer->HandleAt(c, q.X, q.Y);
        if (E.FrameShown) E.DragHandle = E.Sizer->HandleAt(c, q.X, q.Y, E.RotateMode);
        // A node handle beats a frame handle.
        if (E.DragVertex >= 0 && E.DragHandle >= 0) E.DragHandle = -1;
        // The anchor and the rotation centre are worked out for both frame modes. The centre is
        // put on the grid. Odd handle numbers set EdgeHandle: handle 3 gives 1, handle 4 gives 0.
        if (E.DragHandle >= 0) {
            E.Sizer->GetAnchorPoint(E.DragHandle, E.AnchorPoint);
            E.EdgeHandle = E.DragHandle % 2 == 1 ? 1 : 0;
            TFloatPoint centre;
            E.Sizer->GetCenter(centre);
            E.SnapToGrid(centre, E.RotationCentre);
        }
        if (E.FrameShown) E.HideSelectionFrame();
        if (E.NodeHandlesShown) E.HideNodeHandles();
        if (E.DragHandle >= 0 || E.DragVertex >= 0) {
            // At most one of the two is set by now, since a node handle has already cleared
            // DragHandle.
            FDrag = E.DragHandle >= 0 ? MakeHandleDrag() : MakeVertexDrag();
            E.DragDelta = TFloatPoint();
            return;
        }
        if (E.MagnetLineAt(q.X, q.Y)) {
            E.EraseDragFeedback();
            E.DeselectRecursive(E.Elements);
            FDrag = MakeMagnetLineDrag();
            E.DragDelta = TFloatPoint();
            return;
        }
        E.PrepareCanvas();
        TElement* el = E.ElementAt(q);
        // An element already selected keeps the selection together so that it can be moved as a
        // whole; another element, or none, starts a new selection unless Shift is held.
        if (el && el->Selected) PressSelected(E, M, *el);
        else PressBeside(E, M, el);
        // After a press on the empty sheet neither holds; FDrag stays null and Selector->Active
        // marks the rubber band instead.
        if (E.MovingSelection) FDrag = MakeMoveDrag();
        else if (E.DragSegment >= 0) FDrag = MakeSegmentDrag();
        E.DragDelta = TFloatPoint();
    }

    void Move(TEditor& E, const TMouseInput& M) override
    {
        // The cursor follows what lies under the mouse on every move, a
        // button held or not.
        E.UpdateHoverCursor(M.X, M.Y);
        if (FDrag && E.Busy) FDrag->Move(E, M);
    }

    void Release(TEditor& E, const TMouseInput&) override
    {
        // The marks of the connections go with the press.
        if (E.FigureShown(E.ConnectionMarkers.get()))
            E.DrawFigure(E.ConnectionMarkers.get(), [&E](TCanvas& C) { E.ConnectionMarkers->Draw(C, false); });
        TAnschluss_Marker::ClearPoints(E.ConnectionMarkers->First);
        TAnschluss_Marker::ClearPoints(E.ConnectionMarkers->Second);
        // Read before the drag's own Release runs, which works on the same editor and may change
        // the flag.
        const bool moved = !E.AwaitingFirstMove;
        if (FDrag) {
            // FDrag is emptied before the drag finishes, so no later Move can reach it; the drag
            // object is destroyed at the end of this block.
            auto drag = std::move(FDrag);
            drag->Release(E);
        }
        if (E.LabelGrabbed) {
            // The label or pin goes back to its component, which owns it.
            TElement* l = E.Elements.back().get();
            E.SetElementSelected(l, false);
            (void)E.Elements.back().release();
            E.Elements.pop_back();
            E.LabelGrabbed = 0;
            // A pin moved alone has no undo step, but the document changed.
            if (FPinGrabbed && moved) DocumentModified = 1;
            FPinGrabbed = false;
        }
        if (E.Selector->Active) {
            E.PrepareCanvas();
            if (E.Selector->Drawn)
                E.DrawFigure(E.Selector.get(), [&E](TCanvas& C) { E.Selector->Draw(C); }, &E.Selector->Drawn);
            E.Selector->Drawn = 0;
            E.Selector->Active = 0;
            TFloatRect r;
            // The band starts with both corners at the press point, so they can end up in reverse
            // order: pressed at X 50 and pulled to 20, X1 is 50 and X2 is 20.
            NormalizeFloatRect(E.Selector->Frame, r);
            E.SelectInRect(TRect(Round(r.X1), Round(r.Y1), Round(r.X2), Round(r.Y2)));
        }
        E.EndConnectionLists();
    }

    void RightPress(TEditor& E, const TMouseInput& M) override
    {
        E.PrepareCanvas();
        TCanvas& c = E.ActiveCanvas();
        const TPoint q = E.Gesture.Device;
        bool onNode = false;
        if (E.NodeHandlesShown) {
            // A node counts only while a polyline or polygon is selected. Without one, any stays
            // false and the press goes on to the ordinary menu.
            bool any = false;
            for (const auto& e : E.Elements) {
                if (!e->Selected || !IsPolyOrPolygon(e.get())) continue;
                E.PopupElement = e.get();
                E.DragVertex = E.Changer->HandleAt(c, q.X, q.Y);
                any = true;
            }
            if (any) onNode = E.Changer->HandleAt(c, q.X, q.Y) >= 0;
        }
        TElement* under = nullptr;
        if (!onNode) {
            under = E.ElementAt(q);
            // Only an unselected element replaces the selection. A right press on a selected
            // element or on the empty sheet keeps it, so the menu can act on several elements.
            if (under && !under->Selected) {
                if (E.FrameShown) E.HideSelectionFrame();
                if (E.NodeHandlesShown) E.HideNodeHandles();
                E.DeselectAll();
                E.SetElementSelected(under, true);
                E.ShowSelectionFrame();
                E.ShowNodeHandles();
            }
        }
        E.EraseDragFeedback();
        if (E.OnChange) E.OnChange(&E);
        const QPoint global = E.mapToGlobal(QPoint(M.X, M.Y));
        // Kept in screen coordinates, unlike the device point used for the hit tests above.
        E.RightClickPoint = TPoint(global.x(), global.y());
        if (onNode) {
            // popup returns at once, so the node is handed to PopupVertex for the menu command to
            // find. DragVertex must go back to -1, because Hover does nothing while it is set.
            E.PopupVertex = E.DragVertex;
            E.DragVertex = -1;
            if (E.NodePopup) E.NodePopup->popup(global);
            return;
        }
        if (!E.PopupMenu) return;
        int selected = 0;
        for (const auto& e : E.Elements)
            if (e->Selected) ++selected;
        // The properties command needs one element to work on.
        const QList<QAction*> items = E.PopupMenu->actions();
        // Relies on the properties command being the menu's first action. With three elements
        // selected, it is enabled over an element but disabled over the empty sheet.
        if (!items.isEmpty()) items.first()->setEnabled(under || selected == 1);
        E.PopupMenu->popup(global);
    }

    void Hover(TEditor& E, const TMouseInput& M) override
    {
        // No hints while another tool is active or a gesture is under way.
        if (E.ToolMode != 0 || E.MovingSelection || E.Busy || E.RefMarkerGrabbed || E.Creating) return;
        if (E.DragVertex >= 0 || E.DragHandle >= 0 || E.DragVLine >= 0 || E.DragHLine >= 0 || E.DragSegment >= 0)
            return;
        E.PrepareCanvas();
        // The mouse position less the host's scroll offset gives the device point: X 300 with a
        // scroll of 120 is 180.
        const TPoint q(M.X - E.HostScrollX(), M.Y - E.HostScrollY());
        TElement* el = E.ElementAt(q);
        QString ident, value;
        TColor color = 0;
        // With nothing under the mouse el is null and both casts give null, so no separate test is
        // needed. A component outside the parts list gives no hint.
        if (auto* b = dynamic_cast<TBauteil*>(el); b && b->InPartsList) {
            if (b->DesignatorLabel) ident = AnsiToQString(b->DesignatorLabel->DisplayText);
            if (b->ValueLabel) value = AnsiToQString(b->ValueLabel->DisplayText);
            color = 0x800000;
        } else if (auto* t = dynamic_cast<TText*>(el); t && el->TypeCode == etText && t->LinkFlag) {
            ident = QStringLiteral("Link ->");
            value = AnsiToQString(t->LinkTarget);
            color = 0x000080;
        }
        // Same conditions as in PressSelected, so the cross shows where a press with Ctrl held
        // would take a segment.
        if (el && el->Selected && IsPolyOrPolygon(el) && (M.Shift & ssCtrl) &&
            el->SegmentAt(E.ActiveCanvas(), q) >= 0)
            E.Host().SetCursor(QCursor(Qt::CrossCursor));
        // Also called with empty texts, which lets the receiver clear an earlier hint.
        if (E.OnHintText) E.OnHintText(&E, ident, value, color);
    }

private:
    // A press on a selected element: Shift takes it out of the selection;
    // Ctrl on a polyline or polygon takes the segment under the mouse; a
    // plain click switches the frame between resize and rotate handles.
    void PressSelected(TEditor& E, const TMouseInput& M, TElement& El)
    {
        bool segment = false;
        // Shift is tested first, so with Shift and Ctrl together the element is only deselected
        // and no segment is taken.
        if (M.Shift & ssShift) {
            E.SetElementSelected(&El, false);
        } else {
            if (IsPolyOrPolygon(&El) && (M.Shift & ssCtrl)) {
                const int i = El.SegmentAt(E.ActiveCanvas(), E.Gesture.Device);
                const TPointPtrList pts = PointsOf(El);
                if (i >= 0 && static_cast<size_t>(i) < pts.size() && pts.size() >= 2) {
                    E.DragSegment = i;
                    E.SegmentStart = pts[static_cast<size_t>(i)];
                    // The modulo closes the outline: in a polygon of four points, segment 3 runs
                    // from point 3 back to point 0.
                    E.SegmentEnd = pts[(static_cast<size_t>(i) + 1) % pts.size()];
                    E.SegmentElement = &El;
                    segment = true;
                }
            }
            // Also reached when Ctrl was held but no segment was hit. The switch happens on the
            // press, before it is known whether the mouse will move.
            if (!segment) E.RotateMode = E.RotateMode ? 0 : 1;
        }
        if (!segment) E.MovingSelection = 1;
    }

    // A press beside the selection: a new selection (or one more element
    // with Shift), a component's label or pin grabbed alone, or the rubber
    // band.
    void PressBeside(TEditor& E, const TMouseInput& M, TElement* El)
    {
        if (!(M.Shift & ssShift)) {
            E.DeselectAll();
            // A new selection starts with the resize handles again.
            E.RotateMode = 0;
        }
        const TPoint q = E.Gesture.Device;
        bool grabbed = false;
        if (auto* b = dynamic_cast<TBauteil*>(El)) {
            TCanvas& c = E.ActiveCanvas();
            TText* label = nullptr;
            E.PrepareCanvas();
            // Hidden labels cannot be grabbed. Where both labels lie under the mouse, the
            // designator wins, and pins are tried only when neither label was hit.
            if (b->DesignatorShown && b->DesignatorLabel && b->DesignatorLabel->HitTest(c, q.X, q.Y))
                label = b->DesignatorLabel.get();
            E.PrepareCanvas();
            if (!label && b->ValueShown && b->ValueLabel && b->ValueLabel->HitTest(c, q.X, q.Y))
                label = b->ValueLabel.get();
            if (label) {
                // The undo step is taken while Elements still holds only the sheet's own elements;
                // after Grab the list also contains the borrowed label.
                E.PushUndo();
                Grab(E, label);
                E.ComputeSelectionFrame();
                grabbed = true;
            } else if (b->Symbol) {
                // The first pin hit, in the order of the symbol's children, is taken.
                for (TKontakt* k : CollectKontakte(b->Symbol->Children)) {
                    E.PrepareCanvas();
                    if (!k->HitTest(c, q.X, q.Y)) continue;
                    // No undo step, and the frame stays as it was.
                    Grab(E, k);
                    FPinGrabbed = true;
                    grabbed = true;
                    break;
                }
            }
        }
        // The component as a whole is selected only when none of its labels or pins took the
        // press.
        if (!grabbed && El) {
            E.SetElementSelected(El, true);
            E.ComputeSelectionFrame();
            E.MovingSelection = 1;
        }
        if (!El) {
            TFloatPoint a;
            E.ScreenToWorld(E.DownPoint, a);
            // Starts as an empty rectangle at the press point, in world coordinates.
            E.Selector->Frame = TFloatRect(a.X, a.Y, a.X, a.Y);
            E.Selector->Active = 1;
        }
    }

    // The label or pin is moved as the selection from the end of the list;
    // its component keeps owning it, the release takes it out again.
    static void Grab(TEditor& E, TElement* Part)
    {
        // Until the release, this entry and the component both hold an owning pointer to the same
        // object. Nothing may delete the entry or append behind it meanwhile, since Release
        // detaches whatever is last.
        E.Elements.emplace_back(Part);
        E.SetElementSelected(Part, true);
        E.LabelGrabbed = 1;
        E.MovingSelection = 1;
    }

    // Set by Press for the gesture it starts and null between gestures, so Move has to test it.
    std::unique_ptr<TSelectDrag> FDrag;
    // Tells Release that the part was a pin, which was grabbed without an undo step.
    bool FPinGrabbed = false;
};

// The floating paste follows the mouse as a moved selection; a left press
// places it, a right press takes it away again.
class TFloatingPasteTool : public TEditorTool {
public:
    TEditorCursor Cursor() const override { return TEditorCursor::Unchanged; }
    bool RightClickEndsTool() const override { return false; }
    // Unlike in the selection tool, Busy is not tested: the paste follows the mouse with no button
    // held.
    void Move(TEditor& E, const TMouseInput& M) override { FDrag->Move(E, M); }
    void Press(TEditor& E, const TMouseInput&) override { E.PlaceFloatingPaste(); }
    void RightPress(TEditor& E, const TMouseInput&) override { E.DiscardFloatingPaste(); }

private:
    // Made together with the tool, so Move can use it without a null test.
    std::unique_ptr<TSelectDrag> FDrag = MakeMoveDrag();
};

} // namespace

std::unique_ptr<TEditorTool> MakeSelectTool() { return std::make_unique<TSelectTool>(); }
std::unique_ptr<TEditorTool> MakeFloatingPasteTool() { return std::make_unique<TFloatingPasteTool>(); }

// The points of an element in the order its node handles have them.
TPointPtrList PointsOf(TElement& E)
{
    TPointPtrList l;
    E.GetPoints(l);
    return l;
}

// First in list order, or null when nothing is selected. Only the entries of L itself are tested,
// not elements inside a group. The list keeps ownership.
TElement* FirstSelected(const TElementList& L)
{
    for (const auto& e : L)
        if (e->Selected) return e.get();
    return nullptr;
}
