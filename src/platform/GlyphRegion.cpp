// Filling glyph outlines by pixel centres, with the dropout rule that
// keeps thin strokes of small text whole without closing counters or
// joining glyphs.
#include "platform/Region.h"
#include "platform/RegionScan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

using namespace region_scan;

namespace {

// Whether the stretch between edges A and B of a row's centre line Yc
// (lying inside, with no pixel set for it) is the tip of a stroke that ends
// less than half a pixel past that line: A and B are joined along their
// contour by points that all lie that close on one side of it. Such a tip
// sets no pixel of its own (a pointed end would otherwise grow by one).
// Across is true for a scan along the columns: the centre line is then
// a column's, Yc an x.
bool IsStub(const QList<QPolygonF>& Contours, double Yc, const Edge& A, const Edge& B, bool Across = false)
{
    if (A.Contour < 0 || A.Contour != B.Contour) return false;
    const QPolygonF& c = Contours[A.Contour];
    const qsizetype n = c.size();
    auto joined = [&](qsizetype From, qsizetype To) {
        // The points From + 1 .. To (around the contour) join the edge
        // starting at From to the one starting at To.
        int side = 0;
        for (qsizetype k = 1; k <= n; ++k) {
            const qsizetype i = (From + k) % n;
            const double y = Across ? c[i].x() : c[i].y();
            const int s = y > Yc && y < Yc + 0.5 ? 1 : y < Yc && y > Yc - 0.5 ? -1 : 0;
            if (s == 0 || (side != 0 && s != side)) return false;
            side = s;
            if (i == To) return true;
        }
        return false;
    };
    return joined(A.Index, B.Index) || joined(B.Index, A.Index);
}

} // namespace

namespace {

// Sets of contours that make one mark of an outline: a contour and those
// inside it (a letter and its counters).
class TContourSets {
public:
    explicit TContourSets(size_t N) : FParent(N)
    {
        for (size_t i = 0; i < N; ++i) FParent[i] = static_cast<int>(i);
    }
    int Find(int A)
    {
        while (FParent[static_cast<size_t>(A)] != A) {
            int& p = FParent[static_cast<size_t>(A)];
            p = FParent[static_cast<size_t>(p)];
            A = p;
        }
        return A;
    }
    void Join(int A, int B)
    {
        A = Find(A);
        B = Find(B);
        if (A != B) FParent[static_cast<size_t>(std::max(A, B))] = std::min(A, B);
    }

private:
    std::vector<int> FParent;
};

// A span of a pixel row: its pixels X0 <= x < X1, the contour that bounds
// it, and whether the gap rule added it (the centres set the others).
struct TGlyphSpan {
    int X0, X1;
    int Contour;
    bool Added;
};

// Outline boxes up to this many pixels are looked at whole; beyond that
// (glyphs far larger than a stroke thinner than a pixel) only the rows
// and columns within the area are scanned, and the gap rule's pixels are
// kept as it gives them.
constexpr std::int64_t kGlyphCells = std::int64_t(1) << 20;
// Contours beyond this many are each a mark of their own.
constexpr size_t kNestedContours = 4096;

// Whether the point (X, Y) lies inside the edges.
bool InsideEdges(const Edge* Edges, size_t Count, TPolyFillMode Mode, double X, double Y)
{
    int winding = 0;
    for (const Edge* e = Edges; e != Edges + Count; ++e) {
        if ((e->Y0 <= Y) == (e->Y1 <= Y)) continue;
        const double x = e->X0 + (Y - e->Y0) * (e->X1 - e->X0) / (e->Y1 - e->Y0);
        if (x > X) winding += Mode == WINDING ? e->Dir : 1;
    }
    return Mode == WINDING ? winding != 0 : (winding & 1) != 0;
}

// A run of pixels of one row, X0 <= x < X1, with a number (a mark, a
// piece of the white).
struct TRun {
    int X0, X1;
    int Id;
};

// The run of Runs (sorted, apart) holding X, or null.
const TRun* RunAt(const std::vector<TRun>& Runs, int X)
{
    auto it = std::upper_bound(Runs.begin(), Runs.end(), X, [](int V, const TRun& R) { return V < R.X0; });
    if (it == Runs.begin()) return nullptr;
    --it;
    return X < it->X1 ? &*it : nullptr;
}

// An added pixel as KeepGapsThatMend weighs it: row, column, mark.
struct TMendPixel {
    int R, X;
    int Mark;
    enum : std::uint8_t { Open, Gone, Kept } State = Open;
    bool Seen = false;
};

// KeepGapsThatMend's scratch space, kept between calls on each thread: a
// page of small texts comes there once for each.
struct TMendScratch {
    std::vector<std::vector<TRun>> Plain, White;
    std::vector<int> MarkAt, PixelAt, Free, Parent, Size, HoleOf, CounterOf, Areas, Needs;
    std::vector<TMendPixel> Added, Given;
    std::vector<char> HasInk, Reached;
    std::vector<std::pair<qsizetype, QRectF>> Nested;
    std::vector<std::vector<std::vector<std::pair<int, int>>>> CounterRows;
    std::vector<TMendPixel*> PieceItems, Piece;
    std::vector<size_t> PieceStarts, Walk;
    std::vector<std::pair<int, int>> Touched;
};

TMendScratch& MendScratch()
{
    thread_local TMendScratch scratch;
    return scratch;
}

// The gap rule mends strokes that the centres break; it must not change a
// glyph where they break none. Of the pixels it added to Rows (the rows
// Top..Bottom of columns Left..Right), those are kept that join pieces of one
// mark which the centres leave apart, or close a ring of it, or give a
// mark its only pixels; none that touches another mark the centres keep
// apart from it, nor one that fills the last free pixel of a hole the
// centres leave or of a counter of the outline they leave open. A mark
// that still has no pixel gets the one at the middle of its box, where
// that lies inside it. Everything is worked out on runs of pixels, not
// pixel by pixel: a drawing of many small texts is laid out at once.
void KeepGapsThatMend(std::vector<std::vector<TGlyphSpan>>& Rows, int Top, int Bottom, int Left, int Right,
                      const QList<QPolygonF>& Polygons, const std::vector<char>& Nested,
                      const std::vector<Edge>& Edges, TContourSets& Sets, TPolyFillMode Mode)
{
    const int rows = Bottom - Top;
    // The centres' pixels as runs of a row, apart from each other: runs
    // that touch or overlap are one, and their marks are one (the centres
    // join them).
    TMendScratch& z = MendScratch();
    auto& plain = z.Plain;
    auto& white = z.White;
    if (plain.size() < static_cast<size_t>(rows)) plain.resize(static_cast<size_t>(rows));
    if (white.size() < static_cast<size_t>(rows)) white.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        // The centres' spans come from left to right.
        std::vector<TRun>& runs = plain[static_cast<size_t>(r)];
        runs.clear();
        for (const TGlyphSpan& s : Rows[static_cast<size_t>(r)]) {
            if (s.Added || s.X1 <= s.X0) continue;
            if (!runs.empty() && s.X0 <= runs.back().X1) {
                Sets.Join(runs.back().Id, s.Contour);
                runs.back().X1 = std::max(runs.back().X1, s.X1);
            } else {
                runs.push_back({s.X0, s.X1, s.Contour});
            }
        }
    }
    // Runs of neighbouring rows that touch at a side or a corner: joined.
    for (int r = 0; r + 1 < rows; ++r) {
        const std::vector<TRun> &a = plain[static_cast<size_t>(r)], &b = plain[static_cast<size_t>(r + 1)];
        for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
            if (a[i].X1 < b[j].X0) ++i;
            else if (b[j].X1 < a[i].X0) ++j;
            else {
                Sets.Join(a[i].Id, b[j].Id);
                if (a[i].X1 < b[j].X1) ++i;
                else ++j;
            }
        }
    }
    // Which mark's pixel each cell is, and which added pixel, looked up
    // directly (a border of one cell all round).
    const int w = Right - Left + 2;
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(rows + 2);
    auto& markAt = z.MarkAt;
    auto& pixelAt = z.PixelAt;
    markAt.assign(cells, -1);
    pixelAt.assign(cells, -1);
    auto cell = [&](int X, int R) -> std::ptrdiff_t {
        if (X < Left - 1 || X > Right || R < -1 || R > rows) return -1;
        return static_cast<std::ptrdiff_t>(R + 1) * w + (X - Left + 1);
    };
    for (int r = 0; r < rows; ++r)
        for (const TRun& run : plain[static_cast<size_t>(r)])
            for (int x = std::max(run.X0, Left); x < std::min(run.X1, Right); ++x)
                markAt[static_cast<size_t>(cell(x, r))] = run.Id;
    auto plainMark = [&](int X, int R) {
        const std::ptrdiff_t c = cell(X, R);
        return c < 0 ? -1 : markAt[static_cast<size_t>(c)];
    };

    // The added pixels, one each, none on a centre's pixel, in order of
    // rows and columns; and the pixels given to marks that had none.
    using TPixel = TMendPixel;
    auto& added = z.Added;
    added.clear();
    for (int r = 0; r < rows; ++r)
        for (const TGlyphSpan& s : Rows[static_cast<size_t>(r)])
            if (s.Added && s.X0 >= Left && s.X0 < Right && plainMark(s.X0, r) < 0) added.push_back({r, s.X0, s.Contour});
    std::sort(added.begin(), added.end(), [](const TPixel& A, const TPixel& B) { return A.R != B.R ? A.R < B.R : A.X < B.X; });
    added.erase(std::unique(added.begin(), added.end(), [](const TPixel& A, const TPixel& B) { return A.R == B.R && A.X == B.X; }),
                added.end());
    for (size_t i = 0; i < added.size(); ++i) pixelAt[static_cast<size_t>(cell(added[i].X, added[i].R))] = static_cast<int>(i);
    auto addedAt = [&](int X, int R) -> TPixel* {
        const std::ptrdiff_t c = cell(X, R);
        const int i = c < 0 ? -1 : pixelAt[static_cast<size_t>(c)];
        return i < 0 ? nullptr : &added[static_cast<size_t>(i)];
    };
    auto& given = z.Given;
    given.clear();
    auto inkMark = [&](int X, int R) {
        const int m = plainMark(X, R);
        if (m >= 0) return m;
        if (const TPixel* p = addedAt(X, R); p && p->State == TPixel::Kept) return p->Mark;
        for (const TPixel& p : given)
            if (p.X == X && p.R == R) return p.Mark;
        return -1;
    };

    // Nothing to do where nothing was added and every mark has pixels.
    const size_t contours = static_cast<size_t>(Polygons.size());
    auto& hasInk = z.HasInk;
    hasInk.assign(contours, 0);
    for (int r = 0; r < rows; ++r)
        for (const TRun& run : plain[static_cast<size_t>(r)]) hasInk[static_cast<size_t>(Sets.Find(run.Id))] = 1;
    bool bareMarks = false;
    for (size_t k = 0; k < contours && !bareMarks; ++k) bareMarks = !hasInk[static_cast<size_t>(Sets.Find(static_cast<int>(k)))];
    if (added.empty() && !bareMarks) return;

    // What a kept pixel must not fill up: the holes the centres leave
    // (white cells from which no way along sides leads out of the box),
    // and the counters of the outline they leave open (white cells whose
    // centres lie within a contour inside another). Free cells are
    // counted for each. Worked out when first asked.
    auto& free = z.Free;
    auto& parent = z.Parent;
    auto& size = z.Size;
    auto& holeOf = z.HoleOf;   // by white set: its number in free, or -1
    free.clear();
    auto find = [&](int A) {
        while (parent[static_cast<size_t>(A)] != A)
            A = parent[static_cast<size_t>(A)] = parent[static_cast<size_t>(parent[static_cast<size_t>(A)])];
        return A;
    };
    bool areasKnown = false;
    auto knowAreas = [&] {
        areasKnown = true;
        // The white of each row between the centres' runs, one column
        // beyond the box on either side, in sets joined where white runs
        // of neighbouring rows share a column; the set of the columns
        // beyond the box and of the rows above and below it is the outside.
        parent.assign(1, 0);   // white run 0: all around the box
        size.assign(1, 0);
        auto unite = [&](int A, int B) {
            A = find(A);
            B = find(B);
            if (A == B) return;
            if (A > B) std::swap(A, B);
            parent[static_cast<size_t>(B)] = A;
            size[static_cast<size_t>(A)] += size[static_cast<size_t>(B)];
        };
        for (int r = 0; r < rows; ++r) {
            std::vector<TRun>& w = white[static_cast<size_t>(r)];
            w.clear();
            int x = Left - 1;
            for (const TRun& p : plain[static_cast<size_t>(r)]) {
                if (p.X0 > x) w.push_back({x, p.X0, 0});
                x = std::max(x, p.X1);
            }
            if (Right + 1 > x) w.push_back({x, Right + 1, 0});
            for (TRun& run : w) {
                run.Id = static_cast<int>(parent.size());
                parent.push_back(run.Id);
                size.push_back(run.X1 - run.X0);
            }
            if (!w.empty() && w.front().X0 == Left - 1) unite(0, w.front().Id);
            if (!w.empty() && w.back().X1 == Right + 1) unite(0, w.back().Id);
            if (r == 0 || r == rows - 1)
                for (const TRun& run : w) unite(0, run.Id);
            if (r > 0) {
                const std::vector<TRun>& above = white[static_cast<size_t>(r - 1)];
                for (size_t i = 0, j = 0; i < above.size() && j < w.size();) {
                    if (above[i].X1 <= w[j].X0) ++i;
                    else if (w[j].X1 <= above[i].X0) ++j;
                    else {
                        unite(above[i].Id, w[j].Id);
                        if (above[i].X1 < w[j].X1) ++i;
                        else ++j;
                    }
                }
            }
        }
        holeOf.assign(parent.size(), -1);
        const int outside = find(0);
        for (size_t i = 1; i < parent.size(); ++i) {
            const int root = find(static_cast<int>(i));
            if (root == outside || holeOf[static_cast<size_t>(root)] >= 0) continue;
            holeOf[static_cast<size_t>(root)] = static_cast<int>(free.size());
            free.push_back(size[static_cast<size_t>(root)]);
        }
    };
    // Counters: the inside of a contour inside another, by row, with its
    // free cells; worked out for the counters an added pixel lies in.
    auto& nested = z.Nested;
    nested.clear();
    for (qsizetype k = 0; k < Polygons.size(); ++k)
        if (Nested[static_cast<size_t>(k)]) nested.emplace_back(k, Polygons[k].boundingRect());
    auto& counterOf = z.CounterOf;   // its number in free, -1 none, -2 not known yet
    counterOf.assign(nested.size(), -2);
    auto& counterRows = z.CounterRows;
    if (counterRows.size() < nested.size()) counterRows.resize(nested.size());
    auto counterAt = [&](size_t N, int X, int R) {
        const QPointF centre(X + 0.5, Top + R + 0.5);
        if (!nested[N].second.contains(centre)) return -1;
        if (counterOf[N] == -2) {
            std::vector<std::vector<std::pair<int, int>>>& rowsOf = counterRows[N];
            rowsOf.assign(static_cast<size_t>(rows), {});
            int count = 0;
            const TRegion inside = RegionFromPolygons({Polygons[nested[N].first]}, Mode, Top, Top + rows);
            for (const QRect& q : inside.Q())
                for (int y = q.top(); y <= q.bottom(); ++y) {
                    const int r = y - Top;
                    if (r < 0 || r >= rows) continue;
                    rowsOf[static_cast<size_t>(r)].emplace_back(q.left(), q.right() + 1);
                    for (int x = q.left(); x <= q.right(); ++x)
                        if (plainMark(x, r) < 0) ++count;
                }
            counterOf[N] = count > 0 ? static_cast<int>(free.size()) : -1;
            if (count > 0) free.push_back(count);
        }
        if (counterOf[N] < 0) return -1;
        for (const auto& [x0, x1] : counterRows[N][static_cast<size_t>(R)])
            if (X >= x0 && X < x1) return counterOf[N];
        return -1;
    };
    // The holes and counters a white cell lies in.
    auto areasOf = [&](int X, int R, std::vector<int>& Out) {
        if (!areasKnown) knowAreas();
        Out.clear();
        if (R < 0 || R >= rows) return;
        if (const TRun* w = RunAt(white[static_cast<size_t>(R)], X)) {
            const int h = holeOf[static_cast<size_t>(find(w->Id))];
            if (h >= 0) Out.push_back(h);
        }
        for (size_t n = 0; n < nested.size(); ++n)
            if (const int c = counterAt(n, X, R); c >= 0) Out.push_back(c);
    };

    const int steps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    // The added pixels in pieces of one mark each, taken in turn. Those
    // of a piece that touch another mark go, and what is left of it is
    // taken in turn as pieces of its own.
    // The pieces one after the other: piece k is pieceItems[pieceStarts[k]
    // .. pieceStarts[k + 1]).
    auto& pieceItems = z.PieceItems;
    auto& piece = z.Piece;
    auto& pieceStarts = z.PieceStarts;
    pieceItems.clear();
    pieceStarts.assign(1, 0);
    auto collect = [&](TPixel* Start) {
        const int set = Sets.Find(Start->Mark);
        const size_t from = pieceItems.size();
        pieceItems.push_back(Start);
        Start->Seen = true;
        for (size_t i = from; i < pieceItems.size(); ++i)
            for (const auto& d : steps) {
                TPixel* n = addedAt(pieceItems[i]->X + d[0], pieceItems[i]->R + d[1]);
                if (!n || n->Seen || n->State != TPixel::Open || Sets.Find(n->Mark) != set) continue;
                n->Seen = true;
                pieceItems.push_back(n);
            }
        pieceStarts.push_back(pieceItems.size());
    };
    for (TPixel& p : added)
        if (!p.Seen) collect(&p);
    auto& touched = z.Touched;
    auto& reached = z.Reached;
    auto& walk = z.Walk;
    auto& areas = z.Areas;
    auto& needs = z.Needs;
    needs.clear();
    for (size_t k = 0; k + 1 < pieceStarts.size(); ++k) {
        piece.assign(pieceItems.begin() + static_cast<std::ptrdiff_t>(pieceStarts[k]),
                     pieceItems.begin() + static_cast<std::ptrdiff_t>(pieceStarts[k + 1]));
        const int set = Sets.Find(piece.front()->Mark);
        // Pixels next to another mark's.
        bool apart = true;
        for (TPixel* p : piece)
            for (const auto& d : steps) {
                const int m = inkMark(p->X + d[0], p->R + d[1]);
                if (m >= 0 && Sets.Find(m) != set) {
                    p->State = TPixel::Gone;
                    apart = false;
                    break;
                }
            }
        if (!apart) {
            for (TPixel* p : piece) p->Seen = false;
            for (TPixel* p : piece)
                if (p->State == TPixel::Open && !p->Seen) collect(p);
            continue;
        }
        // It mends where the centres' pixels it touches fall into more than
        // one cluster (it joins them, or closes a ring through them), or
        // where it reaches beyond them (a part of the stroke they lost);
        // lying all along one cluster, it would only thicken a stroke.
        // Touching none, it is a stroke of its own the centres lost.
        bool keep = true, beyond = false;
        touched.clear();
        for (const TPixel* p : piece) {
            bool near = false;
            for (const auto& d : steps)
                if (plainMark(p->X + d[0], p->R + d[1]) >= 0) {
                    touched.emplace_back(p->X + d[0], p->R + d[1]);
                    near = true;
                }
            beyond = beyond || !near;
        }
        if (!touched.empty() && !beyond) {
            std::sort(touched.begin(), touched.end());
            touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
            reached.assign(touched.size(), 0);
            walk.assign(1, 0);
            reached[0] = 1;
            size_t cluster = 1;
            while (!walk.empty()) {
                const auto [xi, ri] = touched[walk.back()];
                walk.pop_back();
                for (const auto& d : steps) {
                    const auto it = std::lower_bound(touched.begin(), touched.end(), std::make_pair(xi + d[0], ri + d[1]));
                    if (it == touched.end() || *it != std::make_pair(xi + d[0], ri + d[1])) continue;
                    const size_t j = static_cast<size_t>(it - touched.begin());
                    if (reached[j]) continue;
                    reached[j] = 1;
                    ++cluster;
                    walk.push_back(j);
                }
            }
            keep = cluster < touched.size();
        }
        if (keep) {
            for (const TPixel* p : piece) {
                areasOf(p->X, p->R, areas);
                needs.resize(free.size(), 0);
                for (const int a : areas)
                    if (++needs[static_cast<size_t>(a)] >= free[static_cast<size_t>(a)]) keep = false;
            }
            for (const TPixel* p : piece) {
                areasOf(p->X, p->R, areas);
                for (const int a : areas) needs[static_cast<size_t>(a)] = 0;
            }
        }
        for (TPixel* p : piece) {
            p->State = keep ? TPixel::Kept : TPixel::Gone;
            if (!keep) continue;
            areasOf(p->X, p->R, areas);
            for (const int a : areas) --free[static_cast<size_t>(a)];
        }
    }

    // Marks left without a pixel: the one at the middle of the box, where
    // that lies inside them.
    for (const TPixel& p : added)
        if (p.State == TPixel::Kept) hasInk[static_cast<size_t>(Sets.Find(p.Mark))] = 1;
    // The contours of each set without ink, and their edges (a contour's
    // edges lie together).
    std::vector<std::pair<int, int>> bare;   // set, contour
    for (size_t k = 0; k < contours; ++k) {
        const int set = Sets.Find(static_cast<int>(k));
        if (!hasInk[static_cast<size_t>(set)]) bare.emplace_back(set, static_cast<int>(k));
    }
    if (!bare.empty()) {
        std::sort(bare.begin(), bare.end());
        std::vector<size_t> first(contours, Edges.size());
        for (size_t i = Edges.size(); i-- > 0;)
            if (Edges[i].Contour >= 0 && static_cast<size_t>(Edges[i].Contour) < contours)
                first[static_cast<size_t>(Edges[i].Contour)] = i;
        std::vector<Edge> own;
        for (size_t i = 0; i < bare.size();) {
            const int set = bare[i].first;
            own.clear();
            double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
            for (; i < bare.size() && bare[i].first == set; ++i)
                for (size_t e = first[static_cast<size_t>(bare[i].second)];
                     e < Edges.size() && Edges[e].Contour == bare[i].second; ++e) {
                    const Edge& g = Edges[e];
                    if (!std::isfinite(g.X0) || !std::isfinite(g.Y0) || !std::isfinite(g.X1) || !std::isfinite(g.Y1)) continue;
                    own.push_back(g);
                    x0 = std::min(x0, g.X0), x1 = std::max(x1, g.X0), y0 = std::min(y0, g.Y0), y1 = std::max(y1, g.Y0);
                }
            if (own.empty()) continue;
            const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            if (!InsideEdges(own.data(), own.size(), Mode, cx, cy)) continue;
            const int x = static_cast<int>(std::floor(cx)), r = static_cast<int>(std::floor(cy)) - Top;
            if (x < Left || x >= Right || r < 0 || r >= rows || inkMark(x, r) >= 0) continue;
            bool room = true;
            for (const auto& d : steps)
                if (inkMark(x + d[0], r + d[1]) >= 0) room = false;
            areasOf(x, r, areas);
            for (const int a : areas)
                if (free[static_cast<size_t>(a)] <= 1) room = false;
            if (!room) continue;
            given.push_back({r, x, set});
            for (const int a : areas) --free[static_cast<size_t>(a)];
        }
    }

    for (int r = 0; r < rows; ++r) {
        std::vector<TGlyphSpan>& row = Rows[static_cast<size_t>(r)];
        row.erase(std::remove_if(row.begin(), row.end(), [](const TGlyphSpan& S) { return S.Added; }), row.end());
    }
    for (const TPixel& p : added)
        if (p.State == TPixel::Kept) Rows[static_cast<size_t>(p.R)].push_back({p.X, p.X + 1, p.Mark, true});
    for (const TPixel& p : given) Rows[static_cast<size_t>(p.R)].push_back({p.X, p.X + 1, p.Mark, true});
}

} // namespace

TRegion GlyphRegionFromPolygons(const QList<QPolygonF>& Polygons, TPolyFillMode Mode, const TRect& Area)
{
    std::vector<Edge> edges;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    // Each contour's box, by its finite points.
    std::vector<QRectF> boxes(static_cast<size_t>(Polygons.size()));
    for (qsizetype k = 0; k < Polygons.size(); ++k) {
        AddContour(edges, Polygons[k], static_cast<int>(k));
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const QPointF& p : Polygons[k]) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        if (x0 <= x1) boxes[static_cast<size_t>(k)] = QRectF(QPointF(x0, y0), QPointF(x1, y1));
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    }
    // The rows and columns that can hold a pixel: those of the outline
    // (a gap's pixel lies next to its centre line). An outline with no
    // finite point, or wholly beyond the scan limit, gives an empty range.
    const auto lim = [](double V) { return std::clamp(V, -kScanLimit, kScanLimit); };
    const int outTop = static_cast<int>(std::floor(lim(minY)) - 1);
    const int outBottom = static_cast<int>(std::ceil(lim(maxY)) + 1);
    const int outLeft = static_cast<int>(std::floor(lim(minX)) - 1);
    const int outRight = static_cast<int>(std::ceil(lim(maxX)) + 1);
    // Those within Area.
    const int areaTop = std::max(Area.Top, outTop), areaBottom = std::min(Area.Bottom, outBottom);
    const int areaLeft = std::max(Area.Left, outLeft), areaRight = std::min(Area.Right, outRight);
    if (edges.empty() || areaTop >= areaBottom || areaLeft >= areaRight) return TRegion();
    // Which pixels the gap rule may add depends on the whole of each mark,
    // so that a part of a text repainted alone gets the pixels it has when
    // the whole is painted.
    const bool whole = std::int64_t(outBottom - outTop) * (outRight - outLeft) <= kGlyphCells;
    const int top = whole ? outTop : areaTop, bottom = whole ? outBottom : areaBottom;
    const int left = whole ? outLeft : areaLeft, right = whole ? outRight : areaRight;

    std::vector<char> bounding(static_cast<size_t>(Polygons.size()), 0);   // contours bounding a stretch
    auto meet = [&](const Edge& A, const Edge& B) {
        if (A.Contour >= 0) bounding[static_cast<size_t>(A.Contour)] = 1;
        if (B.Contour >= 0) bounding[static_cast<size_t>(B.Contour)] = 1;
    };
    bool added = false;

    // The pixel a gap [A, B) of a centre line sets, holding no centre: of
    // the two whose centres enclose it, the one holding its middle, unless
    // Has says the other is set already (the stroke has its pixel there).
    auto pick = [](double A, double B, const auto& Has, int& Out) {
        const int after = static_cast<int>(std::ceil(A - 0.5));
        Out = static_cast<int>(std::floor((A + B) / 2));
        return !Has(Out == after ? after - 1 : after);
    };

    // Along the rows: the pixels whose centres lie inside, then the gaps.
    // (Kept between calls on each thread: a page of small texts comes here
    // once for each.)
    thread_local std::vector<std::vector<TGlyphSpan>> rows;
    if (rows.size() < static_cast<size_t>(bottom - top)) rows.resize(static_cast<size_t>(bottom - top));
    for (size_t r = 0; r < static_cast<size_t>(bottom - top); ++r) rows[r].clear();
    auto rowHas = [&](int Y, int X) {
        if (Y < top || Y >= bottom) return false;
        for (const TGlyphSpan& s : rows[static_cast<size_t>(Y - top)])
            if (X >= s.X0 && X < s.X1) return true;
        return false;
    };
    struct TGap {
        double A, B;
        int Contour;
    };
    std::vector<TGap> gaps;
    ScanPolygonRows(
        edges, Mode, top, bottom,
        [&](int Y, std::vector<std::pair<int, int>>&) {
            std::vector<TGlyphSpan>& row = rows[static_cast<size_t>(Y - top)];
            for (const TGap& g : gaps) {
                int x;
                if (pick(g.A, g.B, [&](int X) { return rowHas(Y, X); }, x)) {
                    row.push_back({x, x + 1, g.Contour, true});
                    added = true;
                }
            }
            gaps.clear();
            return true;
        },
        [&](int Y, double A, double B, const Edge& EA, const Edge& EB) {
            meet(EA, EB);
            // The centres inside, as the scan's own spans have them.
            const int pa = static_cast<int>(std::ceil(A - 0.5)), pb = static_cast<int>(std::ceil(B - 0.5));
            if (pb > pa) rows[static_cast<size_t>(Y - top)].push_back({pa, pb, EA.Contour, false});
            else if (!IsStub(Polygons, Y + 0.5, EA, EB)) gaps.push_back({A, B, EA.Contour});
        });

    // Along the columns: a stroke thinner than a pixel that runs across
    // passes between the centres of a column. So does one whose centres
    // there lie on its edge, where the rows took the other side's.
    std::vector<Edge> across;
    across.reserve(edges.size());
    for (const Edge& e : edges) {
        Edge t = e;
        t.X0 = e.Y0, t.Y0 = e.X0, t.X1 = e.Y1, t.Y1 = e.X1;
        t.Dir = t.Y1 > t.Y0 ? 1 : -1;
        across.push_back(t);
    }
    ScanPolygonRows(
        across, Mode, left, right, [](int, std::vector<std::pair<int, int>>&) { return true; },
        [&](int X, double A, double B, const Edge& EA, const Edge& EB) {
            meet(EA, EB);
            const int from = static_cast<int>(std::ceil(A - 0.5)), to = static_cast<int>(std::ceil(B - 0.5));
            for (int y = std::max(from, top); y < std::min(to, bottom); ++y)
                if (rowHas(y, X)) return;
            if (IsStub(Polygons, X + 0.5, EA, EB, true)) return;
            int y;
            if (from < to) y = std::clamp(static_cast<int>(std::floor((A + B) / 2)), from, to - 1);
            else if (!pick(A, B, [&](int Y) { return rowHas(Y, X); }, y)) return;
            if (y >= top && y < bottom) {
                rows[static_cast<size_t>(y - top)].push_back({X, X + 1, EA.Contour, true});
                added = true;
            }
        });

    const bool unmarked = std::find(bounding.begin(), bounding.end(), 0) != bounding.end();
    if (whole && (added || unmarked)) {
        // The marks: a contour and those inside it (the middle of their box
        // inside it, the box within its box). Two glyphs whose outlines
        // overlap are two marks all the same.
        TContourSets sets(static_cast<size_t>(Polygons.size()));
        std::vector<char> nested(boxes.size(), 0);
        // (A text has a few hundred contours at most.)
        const size_t count = boxes.size() <= kNestedContours ? boxes.size() : 0;
        for (size_t a = 0; a < count; ++a)
            for (size_t b = 0; b < count; ++b) {
                const QRectF &in = boxes[b], &out = boxes[a];
                if (a != b && !in.isNull() && !out.isNull() && in.left() >= out.left() && in.right() <= out.right() &&
                    in.top() >= out.top() && in.bottom() <= out.bottom() &&
                    Polygons[static_cast<qsizetype>(a)].containsPoint(in.center(), Qt::WindingFill)) {
                    sets.Join(static_cast<int>(a), static_cast<int>(b));
                    nested[b] = 1;
                }
            }
        KeepGapsThatMend(rows, top, bottom, left, right, Polygons, nested, edges, sets, Mode);
    }

    BandBuilder bands;
    std::vector<std::pair<int, int>> row;
    for (int y = areaTop; y < areaBottom; ++y) {
        row.clear();
        for (const TGlyphSpan& s : rows[static_cast<size_t>(y - top)]) {
            const int a = std::max(s.X0, areaLeft), b = std::min(s.X1, areaRight);
            if (a < b) row.emplace_back(a, b);
        }
        std::sort(row.begin(), row.end());
        bands.AddRow(y, row);
    }
    if (rows.size() > 4096) {
        rows.clear();
        rows.shrink_to_fit();
    }
    return TRegion(bands.Finish());
}
