/*
 * Builds the elements of the special-form tool and lays them into a rectangle. MakeSpecialForm
 * fixes how many points or child elements there are; PlaceSpecialForm then sets coordinates and
 * text sizes, and can do so again on the same element for a new rectangle. Both take their counts
 * from the same limiting helpers, and an element whose counts differ from the settings is left
 * unchanged. A table's children are told apart by their order: vertical lines, horizontal lines,
 * frame, then texts column by column.
 */
#include "schematic/sheet/SheetSpecialForms.h"

#include "platform/Numerics.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Text.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <cmath>
#include <numbers>

namespace {

// Cell texts are never smaller than 0.5 mm.
constexpr int kMinCellTextHeight = 5;

// The settings as the dialog's ranges allow them, so that a set filled
// in by hand cannot ask for an empty or endless element.
int Corners(const TSpecialFormSettings& S) { return std::max(3, S.Ecken); }
int StarPoints(const TSpecialFormSettings& S) { return std::max(3, S.SternZacken); }
int Columns(const TSpecialFormSettings& S) { return std::clamp(S.TabSpalten, 1, 50); }
int Rows(const TSpecialFormSettings& S) { return std::clamp(S.TabZeilen, 1, 50); }
int Waves(const TSpecialFormSettings& S) { return std::clamp(S.SinusSchwingungen, 1, 20); }
// A 1 x 1 table has no inner lines: the frame keeps the group from being
// empty.
bool HasFrame(const TSpecialFormSettings& S) { return S.TabRahmen || (Columns(S) == 1 && Rows(S) == 1); }

TFloatPoint Pt(double X, double Y) { return TFloatPoint(static_cast<float>(X), static_cast<float>(Y)); }

double Rad(double Degrees) { return Degrees * std::numbers::pi / 180.0; }

// The points of the polygon or star, the open line variant closed on its
// first point.
TPointList* RoundPoints(TElement& E, bool Polygon)
{
    if (Polygon) {
        auto* p = dynamic_cast<TPolygon*>(&E);
        return p && E.TypeCode == etPolygon ? &p->Points : nullptr;
    }
    auto* l = dynamic_cast<TPolyline*>(&E);
    return l && E.TypeCode == etPolyline ? &l->Points : nullptr;
}

void PlaceRound(TPointList& P, int Count, bool Closed, const std::function<TFloatPoint(int)>& At)
{
    if (P.Count() != Count + (Closed ? 0 : 1)) return;
    for (int i = 0; i < Count; ++i) P[i] = At(i);
    // Copying the first point makes both ends exactly equal, which computing the angle for a full
    // turn would not ensure.
    if (!Closed) P[Count] = P[0];
}

void SetTwoPoints(TElement& E, const TFloatPoint& A, const TFloatPoint& B)
{
    auto* l = dynamic_cast<TPolyline*>(&E);
    if (!l || l->Points.Count() != 2) return;
    l->Points[0] = A;
    l->Points[1] = B;
}

void PlaceTable(const TSpecialFormSettings& S, TGruppe& G, const TFloatRect& R)
{
    const int c = Columns(S), rows = Rows(S);
    const size_t lines = static_cast<size_t>(c - 1 + rows - 1);
    const size_t frame = HasFrame(S) ? 1 : 0;
    const size_t texts = S.TabText ? static_cast<size_t>(c) * rows : 0;
    // A 3 x 3 table with frame and texts has 2 + 2 + 1 + 9 = 14 children. The check must come
    // before the loops, which index Children without looking at its size.
    if (G.Children.size() != lines + frame + texts) return;
    const double x1 = R.X1, y1 = R.Y1, x2 = R.X2, y2 = R.Y2;
    size_t n = 0;
    for (int j = 0; j < c - 1; ++j) {
        const double x = (x2 - x1) / c * (j + 1) + x1;
        SetTwoPoints(*G.Children[n++], Pt(x, y1), Pt(x, y2));
    }
    for (int k = 0; k < rows - 1; ++k) {
        const double y = (y2 - y1) / rows * (k + 1) + y1;
        SetTwoPoints(*G.Children[n++], Pt(x1, y), Pt(x2, y));
    }
    if (frame) {
        auto* f = dynamic_cast<TPolyline*>(G.Children[n++].get());
        if (f && f->Points.Count() == 5) {
            f->Points[0] = Pt(x1, y1);
            f->Points[1] = Pt(x2, y1);
            f->Points[2] = Pt(x2, y2);
            f->Points[3] = Pt(x1, y2);
            f->Points[4] = Pt(x1, y1);
        }
    }
    if (!texts) return;
    // The texts use absolute cell sizes and start at the smaller coordinates, so that A1 is in the
    // top-left cell whichever way the mouse was dragged.
    const double h = std::abs((y2 - y1) / rows), w = std::abs((x2 - x1) / c);
    const double f = S.TabTextHoehe / 100.0;
    const int height = std::max(kMinCellTextHeight, Round(std::min(h, w) * f));
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    for (int col = 0; col < c; ++col)
        for (int row = 0; row < rows; ++row) {
            auto* t = dynamic_cast<TText*>(G.Children[n++].get());
            if (!t) continue;
            // The text starts a tenth of the cell width in. In a cell 200 wide and 100 high with f
            // = 0.8 it is 80 high and starts 10 below the cell's top, which leaves 10 under it.
            const TFloatPoint at = Pt(left + col * w + 0.1 * w, top + row * h + (1 - f) / 2 * h);
            // Moving by the distance from the present first corner keeps repeated placing from
            // adding up.
            t->MoveBy(TFloatPoint(at.X - t->Corners[0].X, at.Y - t->Corners[0].Y));
            t->SetTextFont(t->Text(), t->Font, height, t->RightAligned != 0);
        }
}

} // namespace

AnsiString TableColumnLetters(int Column)
{
    auto letter = [](int N) { return static_cast<char>('A' + N - 1); };
    if (Column <= 26) return AnsiString(1, letter(std::max(1, Column)));
    // 28 gives 1 and 2, hence "AB". A multiple of 26 has no remainder and needs the case below: 52
    // gives 52 / 26 - 1 = 1, hence "AZ".
    if (Column % 26 != 0) return AnsiString{letter(Column / 26), letter(Column % 26)};
    return AnsiString{letter(Column / 26 - 1), 'Z'};
}

std::unique_ptr<TElement> MakeSpecialForm(const TSpecialFormSettings& S)
{
    switch (S.Page) {
    case 0:
    case 1: {
        const int count = S.Page == 0 ? Corners(S) : 2 * StarPoints(S);
        const bool polygon = S.Page == 0 ? S.VieleckPolygon : S.SternPolygon;
        if (polygon) {
            auto p = std::make_unique<TPolygon>();
            p->Points.Assign(std::vector<TFloatPoint>(static_cast<size_t>(count)));
            return p;
        }
        auto l = std::make_unique<TPolyline>();
        l->Points.Assign(std::vector<TFloatPoint>(static_cast<size_t>(count) + 1));
        return l;
    }
    case 2: {
        auto g = std::make_unique<TGruppe>();
        const int c = Columns(S), rows = Rows(S);
        auto line = [&g](size_t Points) {
            auto l = std::make_unique<TPolyline>();
            l->Points.Assign(std::vector<TFloatPoint>(Points));
            g->Children.push_back(std::move(l));
        };
        for (int i = 0; i < c - 1 + rows - 1; ++i) line(2);
        if (HasFrame(S)) line(5);
        if (S.TabText)
            for (int col = 1; col <= c; ++col)
                for (int row = 1; row <= rows; ++row) {
                    auto t = std::make_unique<TText>();
                    // The cell name, such as "B3", is what counts here; PlaceTable sets the height
                    // once the cell size is known.
                    t->SetTextFont(TableColumnLetters(col) + std::to_string(row), t->Font, Round(t->GetHeight()),
                                   t->RightAligned != 0);
                    g->Children.push_back(std::move(t));
                }
        return g;
    }
    default: {
        auto b = std::make_unique<TBezier>();
        // Six points for each wave after the start point: 7 for one wave, 13 for two.
        b->Points.Assign(std::vector<TFloatPoint>(static_cast<size_t>(6 * Waves(S) + 1)));
        return b;
    }
    }
}

void PlaceSpecialForm(const TSpecialFormSettings& S, TElement& E, const TFloatRect& R)
{
    const double x1 = R.X1, y1 = R.Y1, x2 = R.X2, y2 = R.Y2;
    // Polygon and star sit in the square on the rectangle's top-left
    // corner: only the width counts, and a rectangle dragged to the left
    // gives a negative radius, which mirrors the form through its centre.
    const double r = (x2 - x1) / 2;
    const double mx = x1 + r, my = y1 + r;
    switch (S.Page) {
    case 0: {
        const bool closed = S.VieleckPolygon;
        TPointList* p = RoundPoints(E, closed);
        if (!p) return;
        const int n = Corners(S);
        PlaceRound(*p, n, closed, [&](int I) {
            // The -90 puts the first corner straight above the centre, as y grows downwards; a
            // square then has its next corner on the right.
            const double a = Rad(360.0 / n * I + S.WinkelOffset - 90);
            return Pt(mx + r * std::cos(a), my + r * std::sin(a));
        });
        return;
    }
    case 1: {
        const bool closed = S.SternPolygon;
        TPointList* p = RoundPoints(E, closed);
        if (!p) return;
        const int z = StarPoints(S);
        const double ri = (100 - S.SternZackenTiefe) * r / 100;
        PlaceRound(*p, 2 * z, closed, [&](int I) {
            // The sum is halved, so the offset goes in doubled. The points step by 180 / z degrees
            // from 90, below the centre. With z = 5 and no offset, point 5 is at 270 degrees and
            // odd, so a tip points straight up.
            const double a = Rad((360.0 / z * I + 2.0 * S.SternWinkelOffset + 180) / 2);
            const double radius = I % 2 ? r : ri;
            return Pt(mx + radius * std::cos(a), my + radius * std::sin(a));
        });
        return;
    }
    case 2:
        if (auto* g = dynamic_cast<TGruppe*>(&E); g && E.TypeCode == etGruppe) PlaceTable(S, *g, R);
        return;
    default: {
        auto* b = dynamic_cast<TBezier*>(&E);
        const int w = Waves(S);
        if (!b || b->Points.Count() != 6 * w + 1) return;
        const double cy = (y1 + y2) / 2;
        const double q = (x2 - x1) / (4.0 * w);
        b->Points[0] = Pt(x1, cy);
        // With x1 = 0, a width of 400 and one wave, q is 100 and the points have x = 0, 75, 125,
        // 200, 275, 325 and 400. Those at 0, 200 and 400 lie on the middle line, the pairs between
        // them at y1, then at y2.
        for (int i = 1; i <= 6 * w; ++i) {
            const int m = i % 6;
            const double k = (i / 6) * 4.0;
            TFloatPoint p;
            switch (m) {
            case 0: p = Pt(x1 + k * q, cy); break;
            case 1: p = Pt(x1 + q + k * q - q / 4, y1); break;
            case 2: p = Pt(x1 + q + k * q + q / 4, y1); break;
            case 3: p = Pt(x1 + 2 * q + k * q, cy); break;
            case 4: p = Pt(x1 + 3 * q + k * q - q / 4, y2); break;
            default: p = Pt(x1 + 3 * q + k * q + q / 4, y2); break;
            }
            b->Points[i] = p;
        }
        return;
    }
    }
}
