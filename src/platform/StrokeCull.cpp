#include "platform/StrokeCull.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The painter draws a path of moves and lines in turn as separate lines,
// not through its stroker, with pixels of their own.
bool SeparateLines(const QPainterPath& Path)
{
    for (int i = 0; i < Path.elementCount(); ++i)
        if (Path.elementAt(i).type != (i % 2 ? QPainterPath::LineToElement : QPainterPath::MoveToElement))
            return false;
    return true;
}

} // namespace

bool CullStrokePath(const QPainterPath& Path, double Reach, const QRectF& Area, QPainterPath& Out)
{
    const int n = Path.elementCount();
    if (n < 3 || !std::isfinite(Reach) || Reach < 0 || Area.isEmpty()) return false;
    const double left = Area.left() - Reach, right = Area.right() + Reach;
    const double top = Area.top() - Reach, bottom = Area.bottom() + Reach;
    // Device values far beyond any view are left to the painter, which has
    // its own ways with them.
    constexpr double limit = 1 << 24;
    thread_local std::vector<QPointF> pts;
    thread_local std::vector<char> near, keep;
    Out.clear();
    bool changed = false;
    for (int i = 0; i < n;) {
        if (Path.elementAt(i).type != QPainterPath::MoveToElement) return false;
        int j = i + 1;
        while (j < n && Path.elementAt(j).type == QPainterPath::LineToElement) ++j;
        if (j < n && Path.elementAt(j).type != QPainterPath::MoveToElement) return false;
        pts.clear();
        for (int k = i; k < j; ++k) {
            const QPainterPath::Element& e = Path.elementAt(k);
            if (!(std::fabs(e.x) < limit) || !(std::fabs(e.y) < limit)) return false;
            pts.emplace_back(e.x, e.y);
        }
        i = j;
        // A move alone strokes nothing.
        const int segs = static_cast<int>(pts.size()) - 1;
        if (segs < 1) continue;
        near.assign(static_cast<size_t>(segs), 0);
        int kept = 0;
        for (int k = 0; k < segs; ++k) {
            const QPointF& a = pts[static_cast<size_t>(k)];
            const QPointF& b = pts[static_cast<size_t>(k) + 1];
            const bool in = std::max(a.x(), b.x()) >= left && std::min(a.x(), b.x()) <= right &&
                            std::max(a.y(), b.y()) >= top && std::min(a.y(), b.y()) <= bottom;
            near[static_cast<size_t>(k)] = in;
            kept += in;
        }
        const bool closed = pts.front().x() == pts.back().x() && pts.front().y() == pts.back().y();
        // A part of a single segment grows by a neighbour: a path of single
        // segments is drawn by the painter as separate lines, not stroked,
        // and its pixels differ from the stroke's.
        if (kept > 0 && kept < segs && segs > 1) {
            keep = near;
            for (int k = 0; k < segs; ++k) {
                if (!near[static_cast<size_t>(k)]) continue;
                const int before = k > 0 ? k - 1 : closed ? segs - 1 : -1;
                const int after = k + 1 < segs ? k + 1 : closed ? 0 : -1;
                const bool alone = (before < 0 || !near[static_cast<size_t>(before)]) &&
                                   (after < 0 || !near[static_cast<size_t>(after)]);
                if (alone) keep[static_cast<size_t>(after >= 0 ? after : before)] = 1;
            }
            near.swap(keep);
            kept = 0;
            for (const char n : near) kept += n;
        }
        if (kept == segs) {
            Out.moveTo(pts[0]);
            for (int k = 1; k <= segs; ++k) Out.lineTo(pts[static_cast<size_t>(k)]);
            continue;
        }
        changed = true;
        if (kept == 0) continue;
        const QPointF& first = pts.front();
        const QPointF& last = pts.back();
        // The stroker closes a figure whose ends meet within its tolerance;
        // only exactly meeting ends are taken round here.
        if (!closed && qFuzzyCompare(first.x(), last.x()) && qFuzzyCompare(first.y(), last.y())) return false;
        if (!closed) {
            for (int k = 0; k < segs;) {
                if (!near[static_cast<size_t>(k)]) {
                    ++k;
                    continue;
                }
                Out.moveTo(pts[static_cast<size_t>(k)]);
                for (; k < segs && near[static_cast<size_t>(k)]; ++k) Out.lineTo(pts[static_cast<size_t>(k) + 1]);
            }
            continue;
        }
        // Round a closed figure from a segment that goes, so that a part
        // running over the first point keeps its join there.
        int gone = 0;
        while (near[static_cast<size_t>(gone)]) ++gone;
        for (int t = 1; t < segs;) {
            const int k = (gone + t) % segs;
            if (!near[static_cast<size_t>(k)]) {
                ++t;
                continue;
            }
            Out.moveTo(pts[static_cast<size_t>(k)]);
            for (; t < segs && near[static_cast<size_t>((gone + t) % segs)]; ++t)
                Out.lineTo(pts[static_cast<size_t>((gone + t) % segs) + 1]);
        }
    }
    // What is left must go the same way through the painter.
    return changed && (Out.isEmpty() || SeparateLines(Out) == SeparateLines(Path));
}
