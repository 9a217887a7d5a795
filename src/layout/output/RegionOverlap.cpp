/*
 * Steps through two sorted rectangle lists with one cursor per region, each standing on a band;
 * the band whose rows end first makes way for its region's next.
 */
#include "layout/output/RegionOverlap.h"

namespace {

// The rectangles from First on that share First's rows.
const QRect* BandEnd(const QRect* First, const QRect* End)
{
    // First may already equal End; then End comes back unread, which stops the walk.
    const QRect* e = First;
    while (e < End && e->top() == First->top()) ++e;
    return e;
}

} // namespace

bool RegionsOverlap(const TRegion& A, const TRegion& B)
{
    const QRegion& ra = A.Q();
    const QRegion& rb = B.Q();
    if (ra.isEmpty() || rb.isEmpty() || !ra.boundingRect().intersects(rb.boundingRect())) return false;
    const QRect *a = ra.begin(), *aEnd = ra.end(), *b = rb.begin(), *bEnd = rb.end();
    const QRect* aBand = BandEnd(a, aEnd);
    const QRect* bBand = BandEnd(b, bEnd);
    while (a < aEnd && b < bEnd) {
        // QRect bottoms are inclusive.
        const int aTop = a->top(), aBottom = a->bottom(), bTop = b->top(), bBottom = b->bottom();
        if (aBottom >= bTop && bBottom >= aTop) {
            for (const QRect *p = a, *q = b; p < aBand && q < bBand;) {
                // The rectangle ending further left cannot meet anything later in the other band.
                if (p->right() < q->left()) ++p;
                else if (q->right() < p->left()) ++q;
                else return true;
            }
        }
        // Move on the band that ends first (both when they end together).
        const bool nextA = aBottom <= bBottom, nextB = bBottom <= aBottom;
        // Rows 0 to 4 against 3 to 9: only A moves on, since B's band may still meet A's next one.
        if (nextA) {
            a = aBand;
            aBand = BandEnd(a, aEnd);
        }
        if (nextB) {
            b = bBand;
            bBand = BandEnd(b, bEnd);
        }
    }
    return false;
}
