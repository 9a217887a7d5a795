/*
 * Carries out each operation on a group by running it over the children in list order, so nested
 * groups are reached by recursion. Hit tests and snapping stop at the first child that answers,
 * while regions and boxes are merged from all of them. The selection and background flags are kept
 * on the group and handed down as well, and loading has to rebuild the children before it can
 * derive the group's layer from them.
 */
#include "schematic/objects/Gruppe.h"

#include "schematic/objects/Geometry.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Kontakt.h"

#include <algorithm>

TGruppe::TGruppe() { TypeCode = etGruppe; }

bool TGruppe::HitTest(TCanvas& Canvas, int X, int Y)
{
    // The list is in painting order, so where children overlap, the one painted first answers.
    for (auto& c : Children)
        if (c->HitTest(Canvas, X, Y)) return true;
    return false;
}

TRegion TGruppe::GetRegion(TCanvas& Canvas, bool Wide)
{
    TRegion rgn;
    for (auto& c : Children) rgn = rgn.Combined(c->GetRegion(Canvas, Wide), RGN_OR);
    return rgn;
}

void TGruppe::Draw(TCanvas& Canvas)
{
    // A hidden group hides its children whatever their own flags say.
    if (!Visible) return;
    for (auto& c : Children) c->Draw(Canvas);
}

void TGruppe::MoveBy(const TFloatPoint& D)
{
    for (auto& c : Children) c->MoveBy(D);
}

void TGruppe::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    R = TFloatRect();
    // Lets the first child set R, so the zero rectangle counts only for a group without children.
    bool have = false;
    for (auto& c : Children) {
        TFloatRect b;
        c->GetBounds(Canvas, b);
        UniteFloatRect(R, have, b);
    }
}

void TGruppe::GetDeviceRect(TCanvas& Canvas, TRect& R)
{
    R = TRect();
    for (auto& c : Children) {
        TRect d;
        c->GetDeviceRect(Canvas, d);
        TRect u;
        UnionRect(u, R, d);
        R = u;
    }
}

void TGruppe::Scale(const TFloatPoint& C, double FX, double FY)
{
    // The children share the one centre C, which keeps their arrangement; the same holds for
    // shearing, rotating and mirroring.
    for (auto& c : Children) c->Scale(C, FX, FY);
}

void TGruppe::Shear(const TFloatPoint& C, double KX, double KY)
{
    for (auto& c : Children) c->Shear(C, KX, KY);
}

void TGruppe::Rotate(const TFloatPoint& C, double Angle)
{
    for (auto& c : Children) c->Rotate(C, Angle);
}

void TGruppe::MirrorH(const TFloatPoint& C)
{
    for (auto& c : Children) c->MirrorH(C);
}

void TGruppe::MirrorV(const TFloatPoint& C)
{
    for (auto& c : Children) c->MirrorV(C);
}

void TGruppe::SaveToStream(TStream& Stream) { WriteElementList(Stream, Children); }

void TGruppe::LoadFromStream(TStream& Stream)
{
    Children.clear();
    ReadElementList(Stream, Children, OnTextChange, OnAfterDraw);
    // The record stores no flag of the group's own. Its children were
    // written with the layer they belong to, so the group takes the layer
    // of its first child (as a component takes that of its designator
    // label) before passing it on; keeping the unset flag here would move
    // every background group to the drawing layer on each reload and undo.
    const bool background = !Children.empty() && Children.front()->Background != 0;
    // SetBackground also sets the flag of each child, so later children follow the first one's
    // layer. A group without children gets false.
    SetBackground(background);
}

void TGruppe::SetSelected(bool Value)
{
    TElement::SetSelected(Value);
    for (auto& c : Children) c->SetSelected(Value);
}

void TGruppe::SetBackground(bool Value)
{
    TElement::SetBackground(Value);
    for (auto& c : Children) c->SetBackground(Value);
}

void TGruppe::SetColor(TColor Color)
{
    for (auto& c : Children) c->SetColor(Color);
}

void TGruppe::GetRefPoint(TFloatPoint& P)
{
    // With child points (10, 10), (12, 5) and (8, 6) the result is (8, 6): the second lies further
    // right and is passed over. A later point must be strictly higher to win; being further left
    // at the same height is not enough.
    if (Children.empty()) return;
    Children.front()->GetRefPoint(P);
    for (size_t i = 1; i < Children.size(); ++i) {
        // Starts from P so that an empty child group, which leaves its argument alone, cannot win
        // the comparison.
        TFloatPoint p = P;
        Children[i]->GetRefPoint(p);
        if (p.X <= P.X && p.Y < P.Y) P = p;
    }
}

bool TGruppe::SnapToPoint(TFloatPoint& P)
{
    for (auto& c : Children)
        if (c->SnapToPoint(P)) return true;
    return false;
}

void TGruppe::GetConnectionPoints(TPointPtrList& List)
{
    for (auto& c : Children) c->GetConnectionPoints(List);
}

TElement* TGruppe::ElementAt(TCanvas& Canvas, int X, int Y)
{
    for (auto& c : Children) {
        // A child group is searched instead of tested, so the result is never a group itself. If
        // nothing inside it is hit, the search goes on with the next child.
        if (auto* g = dynamic_cast<TGruppe*>(c.get())) {
            if (TElement* hit = g->ElementAt(Canvas, X, Y)) return hit;
        } else if (c->HitTest(Canvas, X, Y)) {
            return c.get();
        }
    }
    return nullptr;
}

void TGruppe::GetComponentOffset(TFloatPoint& P)
{
    P = TFloatPoint(0, 0);
    for (auto& c : Children) {
        auto* b = dynamic_cast<TBauteil*>(c.get());
        if (!b) continue;
        TFloatPoint own, ref;
        GetRefPoint(own);
        b->GetRefPoint(ref);
        // With the group at (10, 20), the component at (30, 40) and RefOffset (-5, 0), the
        // insertion point is (25, 40) and P becomes (-15, -20).
        P = TFloatPoint(own.X - (ref.X + b->RefOffset.X), own.Y - (ref.Y + b->RefOffset.Y));
        return;
    }
}

std::vector<TKontakt*> CollectKontakte(const TElementList& List)
{
    std::vector<TKontakt*> out;
    for (const auto& e : List) {
        if (auto* k = dynamic_cast<TKontakt*>(e.get())) out.push_back(k);
        else if (auto* g = dynamic_cast<TGruppe*>(e.get())) {
            // The pins of a nested group take the group's place in the order of the list.
            const std::vector<TKontakt*> inner = CollectKontakte(g->Children);
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}
