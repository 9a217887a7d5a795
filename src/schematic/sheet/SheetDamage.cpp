/*
 * Gathers the device rectangles of changed elements and turns them into one repaint request. Both
 * Add overloads feed a count and a running union; Invalidate picks the request by that count and
 * resets for the next batch.
 */
#include "schematic/sheet/SheetDamage.h"

#include "platform/Region.h"
#include "schematic/objects/Element.h"
#include "schematic/objects/Geometry.h"
#include "schematic/sheet/Sheet.h"

void TSheetDamage::Add(TCanvas& Canvas, TElement* E)
{
    TRect r;
    E->GetDeviceRect(Canvas, r);
    Add(r);
}

void TSheetDamage::Add(const TRect& R)
{
    FAdded = true;
    TRect n;
    NormalizeRect(R, n);
    if (n.IsEmpty()) return;
    // Past kSeparate only the count and the union grow: a ninth rectangle makes Invalidate use
    // FUnion.
    if (FCount < kSeparate) FRects[static_cast<size_t>(FCount)] = n;
    UnionRect(FUnion, FUnion, n);
    ++FCount;
}

void TSheetDamage::Invalidate(TSheet& Sheet)
{
    if (FAdded) Sheet.DropPaintIndex();
    FAdded = false;
    if (FCount == 0) return;
    if (FCount > kSeparate) {
        Sheet.InvalidateDeviceRect(FUnion);
    } else {
        TRegion area;
        for (int i = 0; i < FCount; ++i) {
            const TRect& r = FRects[static_cast<size_t>(i)];
            area = area.Combined(CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom), RGN_OR);
        }
        Sheet.InvalidateDeviceRegion(area);
    }
    FCount = 0;
    FUnion = TRect();
}
