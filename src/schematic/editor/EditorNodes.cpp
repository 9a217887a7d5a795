// The vertex menu of polylines and polygons (insert, remove, split) and
// the element commands of the menus: label fonts, colour, line width,
// aligning, nudging, the edited layer and the grid.
#include "schematic/editor/Editor.h"

#include "platform/KeyState.h"
#include "platform/Numerics.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/SheetDamage.h"

#include <QAction>
#include <QMenu>

#include <utility>
#include <vector>

namespace {

// The point list of the clicked polyline or polygon, or null.
TPointList* NodeList(TElement* E)
{
    if (!E) return nullptr;
    if (E->TypeCode == etPolyline) return &static_cast<TPolyline*>(E)->Points;
    if (E->TypeCode == etPolygon) return &static_cast<TPolygon*>(E)->Points;
    return nullptr;
}

} // namespace

bool TEditor::PopupNodeValid() const
{
    // The clicked element must still be on the sheet (an undo in between
    // replaces every element).
    if (!PopupElement || PopupVertex < 0) return false;
    for (const auto& e : Elements)
        if (e.get() == PopupElement) {
            const TPointList* l = NodeList(PopupElement);
            return l && PopupVertex < l->Count();
        }
    return false;
}

TEditor::TNodeMenuState TEditor::NodeMenuState() const
{
    TNodeMenuState s;
    if (!PopupNodeValid()) return s;
    const int n = NodeList(PopupElement)->Count();
    const int i = PopupVertex;
    if (PopupElement->TypeCode == etPolygon) {
        s.Remove = n >= 4;
    } else {
        s.Remove = n >= 3;
        s.Split = n > 2 && i > 0 && i < n - 1;
    }
    return s;
}

void TEditor::EnableNodePopup()
{
    if (!NodePopup) return;
    const TNodeMenuState s = NodeMenuState();
    const QList<QAction*> items = NodePopup->actions();
    const bool enabled[3] = {s.Insert, s.Remove, s.Split};
    for (int k = 0; k < 3 && k < items.size(); ++k) items[k]->setEnabled(enabled[k]);
}

void TEditor::InsertNode()
{
    if (!PopupNodeValid()) {
        PopupVertex = -1;
        return;
    }
    PushUndo();
    if (FrameShown) HideSelectionFrame();
    if (NodeHandlesShown) HideNodeHandles();
    TPointList& l = *NodeList(PopupElement);
    const int i = PopupVertex;
    const int n = l.Count();
    auto mid = [&l](int A, int B) { return TFloatPoint((l[A].X + l[B].X) / 2, (l[A].Y + l[B].Y) / 2); };
    if (i >= 1) l.Insert(i, mid(i - 1, i));
    else if (PopupElement->TypeCode == etPolygon) l.Insert(0, mid(n - 1, 0));
    else if (n >= 2) l.Insert(1, mid(0, 1));
    InvalidateElement(PopupElement);
    UpdateNow();
    ShowSelectionFrame();
    ShowNodeHandles();
    PopupVertex = -1;
}

void TEditor::RemoveNode()
{
    if (PopupNodeValid() && NodeMenuState().Remove) {
        PushUndo();
        if (FrameShown) HideSelectionFrame();
        if (NodeHandlesShown) HideNodeHandles();
        InvalidateElement(PopupElement);
        NodeList(PopupElement)->Delete(PopupVertex);
        InvalidateElement(PopupElement);
        UpdateNow();
        ShowSelectionFrame();
        ShowNodeHandles();
    }
    PopupVertex = -1;
}

void TEditor::SplitAtNode()
{
    // Only at an inner vertex: at an end the split-off line would have a
    // single point.
    if (PopupNodeValid() && NodeMenuState().Split) {
        PushUndo();
        if (FrameShown) HideSelectionFrame();
        if (NodeHandlesShown) HideNodeHandles();
        auto* p = static_cast<TPolyline*>(PopupElement);
        const int i = PopupVertex;
        InvalidateElement(p);
        auto owned = std::make_unique<TPolyline>();
        TPolyline* q = owned.get();
        Elements.push_back(std::move(owned));
        InstallHooks(q);
        // The second part looks like the first and lies on its layer; the
        // line ends stay at the outer ends of the line that was.
        q->LineWidth = p->LineWidth;
        q->LineColor = p->LineColor;
        q->LinePattern = p->LinePattern;
        q->FillColor = p->FillColor;
        q->NoLine = p->NoLine;
        q->NoFill = p->NoFill;
        static_cast<TLineStyle&>(*q) = static_cast<const TLineStyle&>(*p);
        q->StartStyle = 0;
        p->EndStyle = 0;
        q->SetBackground(p->Background != 0);
        for (int k = i; k < p->Points.Count(); ++k) q->Points.Add(p->Points[k]);
        while (p->Points.Count() > i + 1) p->Points.Delete(p->Points.Count() - 1);
        InvalidateElement(p);
        InvalidateElement(q);
        UpdateNow();
        ShowSelectionFrame();
        ShowNodeHandles();
    }
    PopupVertex = -1;
}

void TEditor::ApplyLabelFonts(const TTextFont& IdentFont, const TTextFont& ValueFont, bool OnlySelected)
{
    PushUndo();
    for (TBauteil* k : CollectComponents(Elements)) {
        if (OnlySelected && !k->Selected) continue;
        // Each label keeps its own text: its display text may carry the
        // page prefix, which must not become part of what is stored.
        TText& d = *k->DesignatorLabel;
        d.SetTextFont(d.Text(), IdentFont, IdentFont.Height, d.RightAligned != 0);
        TText& v = *k->ValueLabel;
        v.SetTextFont(v.Text(), ValueFont, ValueFont.Height, v.RightAligned != 0);
    }
    RefreshFrames();
}

void TEditor::RecolourSelection()
{
    if (!HasSelection()) return;
    TCustomColors custom = tavlo::LoadTavloCustomColors();
    TColor c = 0;
    EraseDragFeedback();
    if (!tavlo::ChooseDialogColor(c, custom, this)) return;
    PushUndo();
    if (c < 0) c = 0;
    for (const auto& e : Elements)
        if (e->Selected) {
            e->SetColor(c);
            InvalidateElement(e.get());
        }
    tavlo::SaveTavloCustomColors(custom);
    UpdateNow();
    if (OnChange) OnChange(this);
}

std::int32_t TEditor::ScaledLineWidth(std::int32_t Width, const TLineWidthSettings& S)
{
    if (S.Fixed) return S.Width;
    // Half-way cases go to the even neighbour; the product stays within
    // the stored 32-bit range.
    return Round(static_cast<double>(Width) * S.Percent / 100.0);
}

void TEditor::ApplyLineWidth(const TLineWidthSettings& S)
{
    // Only lines and outlines have a width; when none of the selection
    // changes, no undo step is taken.
    std::vector<TElement*> changed;
    for (TElement* e : CollectElements(Elements, true)) {
        switch (e->TypeCode) {
        case etKreis:
        case etRechteck:
        case etPolyline:
        case etPolygon:
        case etBezier:
            if (ScaledLineWidth(e->LineWidth, S) != e->LineWidth) changed.push_back(e);
            break;
        default: break;
        }
    }
    if (changed.empty()) return;
    PushUndo();
    for (TElement* e : changed) {
        InvalidateElement(e);
        e->LineWidth = ScaledLineWidth(e->LineWidth, S);
        InvalidateElement(e);
    }
    UpdateNow();
}

void TEditor::AlignSelection(int Mode)
{
    // The moves are worked out first: a selection that is aligned already
    // (or holds fewer than two elements) changes nothing and takes no undo
    // step. Each element's bounds are its own, so measuring them all
    // before moving any gives the same moves.
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    bool first = true;
    TFloatRect r;
    std::vector<std::pair<TElement*, TFloatPoint>> moves;
    for (const auto& e : Elements) {
        if (!e->Selected) continue;
        TFloatRect b;
        e->GetBounds(c, b);
        if (first) {
            r = b;
            first = false;
            continue;
        }
        TFloatPoint d;
        switch (Mode) {
        case 1: d.Y = r.Y1 - b.Y1; break;
        case 2: d.Y = r.Y2 - b.Y2; break;
        case 3: d.X = r.X1 - b.X1; break;
        case 4: d.X = r.X2 - b.X2; break;
        case 5: d.X = (r.X1 + r.X2) / 2 - (b.X1 + b.X2) / 2; break;
        case 6: d.Y = (r.Y1 + r.Y2) / 2 - (b.Y1 + b.Y2) / 2; break;
        default: break;
        }
        if (d.X != 0 || d.Y != 0) moves.emplace_back(e.get(), d);
    }
    if (moves.empty()) return;
    PushUndo();
    if (FrameShown) HideSelectionFrame();
    for (const auto& [e, d] : moves) {
        PrepareCanvas();
        InvalidateElement(e);
        e->MoveBy(d);
        InvalidateElement(e);
    }
    PrepareCanvas();
    UpdateNow();
    ShowSelectionFrame();
}

void TEditor::NudgeSelection(int Direction)
{
    // Nothing selected: no step, and no undo step either (holding an arrow
    // key would otherwise wash the history away).
    if (ComputeSelectionFrame() == 0) return;
    const int step = (TKeyState::IsDown(VK_SHIFT) || !GridSnap) ? 1 : GridSize;
    const TFloatRect f = Sizer->Frame;
    TFloatPoint d;
    switch (Direction) {
    case 1:
        if (f.X2 + step > SheetWidth * 10) return;
        d.X = static_cast<float>(step);
        break;
    case 2:
        if (f.X1 - step < 0) return;
        d.X = static_cast<float>(-step);
        break;
    case 3:
        if (f.Y2 + step > SheetHeight * 10) return;
        d.Y = static_cast<float>(step);
        break;
    case 4:
        if (f.Y1 - step < 0) return;
        d.Y = static_cast<float>(-step);
        break;
    default: return;
    }
    PushUndo();
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    TSheetDamage damage;
    for (const auto& e : Elements) {
        if (!e->Selected) continue;
        damage.Add(c, e.get());
        e->MoveBy(d);
        damage.Add(c, e.get());
    }
    damage.Invalidate(*this);
    UpdateNow();
    ShowNodeHandles();
    ShowSelectionFrame();
}

void TEditor::SetEditBackground(bool Background)
{
    MoveBackgroundToFront();
    GridColorIndex = Background ? 0 : 1;
    PaperColorIndex = Background ? 1 : 0;
    EditBackground = Background ? 1 : 0;
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    DeselectAll();
    const TSize c = ClientSize();
    InvalidateDeviceRect(TRect(0, 0, c.cx, c.cy));
    UpdateNow();
    if (OnChange) OnChange(this);
}

void TEditor::SetGrid(int Spacing)
{
    GridSize = Spacing;
    GridVisible = 1;
    EraseDragFeedback();
    const TSize c = ClientSize();
    InvalidateDeviceRect(TRect(0, 0, c.cx, c.cy));
    UpdateNow();
}
