#include "shared/widgets/BackBuffer.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {
int& AliveCount()
{
    static int n = 0;
    return n;
}

constexpr QRgb kColourBits = 0x00FFFFFF;
// Unchanged pixels a span of a figure's effect runs on through: a span
// costs as much to keep as a few pixels.
constexpr int kSpanGap = 8;
} // namespace

// ---------------------------------------------------------------- registry

bool TFeedbackFigures::Flip(const void* Key, std::uint8_t* ShownFlag)
{
    const auto it = FShown.find(Key);
    if (it != FShown.end()) {
        if (it->second) *it->second = 0;
        if (ShownFlag) *ShownFlag = 0;
        FShown.erase(it);
        return false;
    }
    FShown.emplace(Key, ShownFlag);
    if (ShownFlag) *ShownFlag = 1;
    return true;
}

void TFeedbackFigures::Clear()
{
    for (auto& [key, flag] : FShown)
        if (flag) *flag = 0;
    FShown.clear();
}

// ---------------------------------------------------------------- buffer

TBackBuffer::TBackBuffer() = default;

TBackBuffer::~TBackBuffer()
{
    // The figures' owners may be gone already: their flags are not touched.
    FCanvas.reset();
    if (!FImage.isNull()) --AliveCount();
}

int TBackBuffer::Alive() { return AliveCount(); }

void TBackBuffer::Place(const QSize& ClientSize, const QPoint& Origin)
{
    const QSize size(std::max(1, ClientSize.width()), std::max(1, ClientSize.height()));
    if (FImage.isNull() || FImage.size() != size) {
        const bool had = !FImage.isNull();
        FFigures.Clear();
        FEffects.clear();
        FLayer = QImage();
        FLayerArea = QRect();
        FBefore = QImage();
        FLifted = false;
        FCanvas.reset();
        FImage = QImage(size, QImage::Format_RGB32);
        FImage.fill(Qt::white);
        FCanvas = std::make_unique<TPainterCanvas>(&FImage);
        if (!had) ++AliveCount();
        FOrigin = Origin;
        FPending = QRegion(FImage.rect());
        return;
    }
    if (Origin == FOrigin) return;
    // Scrolled: the figures go (their owners draw them anew), the pixels
    // move along and only the strips that came into view are repainted.
    EraseFigures();
    if (FPending == QRegion(FImage.rect())) {
        // All of it is repainted anyway (a zoom): no pixels to move.
        FOrigin = Origin;
        return;
    }
    const QPoint delta = Origin - FOrigin;
    const QImage old = FImage.copy();
    QPainter* p = FCanvas->Painter();
    p->save();
    p->setClipping(false);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(delta, old);
    p->restore();
    const QRegion all(FImage.rect());
    FPending = FPending.translated(delta).intersected(all) + (all - all.translated(delta));
    FOrigin = Origin;
}

void TBackBuffer::Release()
{
    if (FImage.isNull()) return;
    FFigures.Clear();
    FEffects.clear();
    FCanvas.reset();
    FImage = QImage();
    FLayer = QImage();
    FLayerArea = QRect();
    FBefore = QImage();
    FLifted = false;
    FPending = QRegion();
    --AliveCount();
}

void TBackBuffer::Invalidate(const QRegion& Area)
{
    if (FImage.isNull()) return;
    FPending += Area.intersected(QRegion(FImage.rect()));
}

void TBackBuffer::InvalidateAll()
{
    if (!FImage.isNull()) FPending = QRegion(FImage.rect());
}

namespace {

// The area a repaint of Pending covers. The raster engine clips to one
// rectangle at little cost, but to a region of many rectangles span by span
// for every primitive: a region that fills most of its box (the damage of a
// large selection, say) is repainted as that box, which is quicker than the
// pixels it spares.
QRegion RepaintArea(const QRegion& Pending)
{
    if (Pending.rectCount() < 2) return Pending;
    const QRect box = Pending.boundingRect();
    long long covered = 0;
    for (const QRect& r : Pending) covered += static_cast<long long>(r.width()) * r.height();
    const long long boxArea = static_cast<long long>(box.width()) * box.height();
    return covered * 4 >= boxArea * 3 ? QRegion(box) : Pending;
}

} // namespace

QRegion TBackBuffer::RenderPending()
{
    if (FImage.isNull() || FPending.isEmpty()) return QRegion();
    const QRegion area = RepaintArea(FPending);
    FPending = QRegion();
    const TRegion clip(area);
    FCanvas->SetSystemClip(&clip);
    if (OnPaint) OnPaint(*FCanvas);
    FCanvas->SetSystemClip(nullptr);
    // The repaint covered the figures there: they come back from the layer.
    if (!FLayerArea.isEmpty() && !FLifted) XorLayer(area);
    return area;
}

TCanvas& TBackBuffer::Canvas()
{
    RenderPending();
    if (!FLayerArea.isEmpty() && !FLifted && !FInFigure) {
        XorLayer(QRegion(FImage.rect()));
        FLifted = true;
    }
    return *FCanvas;
}

TCanvas& TBackBuffer::RawCanvas() { return *FCanvas; }

const QImage& TBackBuffer::Image()
{
    Settle();
    return FImage;
}

void TBackBuffer::Settle()
{
    if (!FLifted) return;
    FLifted = false;
    XorLayer(QRegion(FImage.rect()));
}

void TBackBuffer::XorLayer(const QRegion& Area)
{
    if (FLayer.isNull() || FLayerArea.isEmpty()) return;
    for (const QRect& r : Area.intersected(QRegion(FLayerArea))) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* b = reinterpret_cast<QRgb*>(FImage.scanLine(y));
            const auto* l = reinterpret_cast<const QRgb*>(FLayer.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) b[x] ^= l[x] & kColourBits;
        }
    }
}

void TBackBuffer::ToggleFigure(const void* Key, const TFigureDraw& Draw, std::uint8_t* ShownFlag, const QRect& Bounds)
{
    if (FImage.isNull()) return;
    RenderPending();
    Settle();
    if (EraseShown(Key, ShownFlag)) return;
    if (FLayer.isNull()) {
        FLayer = QImage(FImage.size(), QImage::Format_RGB32);
        FLayer.fill(0u);
    }
    if (FBefore.isNull()) FBefore = QImage(FImage.size(), QImage::Format_RGB32);
    const QRect area = Bounds.isEmpty() ? FImage.rect() : Bounds.intersected(FImage.rect());
    TEffect effect = std::move(FSpare);
    FSpare = TEffect();
    effect.Spans.clear();
    effect.Values.clear();
    if (area.isEmpty()) {
        // Wholly off the view: shown, with nothing to show.
        FEffects.emplace(Key, std::move(effect));
        FFigures.Flip(Key, ShownFlag);
        return;
    }
    // Whatever the figure changes is its effect: kept in the layer, it is
    // what a repaint puts back, and kept with the figure, what its erasure
    // takes away.
    const size_t segment = static_cast<size_t>(std::max(0, area.width())) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(FBefore.scanLine(y) + area.left() * sizeof(QRgb), FImage.constScanLine(y) + area.left() * sizeof(QRgb),
                    segment);
    // The figure's pen, brush and mapping do not outlive it: the next
    // repaint must not inherit an inverting pen. It draws only where its
    // effect is looked for, so that nothing of it is left outside.
    const int saved = FCanvas->SaveDC();
    const bool clipped = area != FImage.rect();
    if (clipped) {
        const TRegion clip{QRegion(area)};
        FCanvas->SetSystemClip(&clip);
    }
    FInFigure = true;
    Draw(*FCanvas);
    FInFigure = false;
    if (clipped) FCanvas->SetSystemClip(nullptr);
    FCanvas->RestoreDC(saved);
    FCanvas->Painter()->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Capture(area, effect);
    FLayerArea |= area;
    FEffects.emplace(Key, std::move(effect));
    FFigures.Flip(Key, ShownFlag);
}

bool TBackBuffer::EraseShown(const void* Key, std::uint8_t* ShownFlag, QRect* Changed)
{
    const auto shown = FEffects.find(Key);
    if (shown == FEffects.end()) return false;
    // The figure goes as it came, whatever its owner would draw now:
    // drawing it again would cost a second drawing and would leave the
    // rest behind if its geometry had changed meanwhile.
    RemoveEffect(shown->second);
    if (Changed) {
        QRect r;
        for (const TEffect::TSpan& s : shown->second.Spans) r |= QRect(s.X, s.Y, s.Width, 1);
        *Changed = r;
    }
    FSpare = std::move(shown->second);
    FEffects.erase(shown);
    FFigures.Flip(Key, ShownFlag);
    // Every effect has come off the layer again: it holds nothing.
    if (FFigures.Empty()) FLayerArea = QRect();
    return true;
}

QRect TBackBuffer::ToggleFigureBits(const void* Key, const QImage& Bits, QPoint At, std::uint8_t* ShownFlag)
{
    if (FImage.isNull()) return QRect();
    RenderPending();
    Settle();
    QRect changed;
    if (EraseShown(Key, ShownFlag, &changed)) return changed;
    if (FLayer.isNull()) {
        FLayer = QImage(FImage.size(), QImage::Format_RGB32);
        FLayer.fill(0u);
    }
    TEffect effect = std::move(FSpare);
    FSpare = TEffect();
    effect.Spans.clear();
    effect.Values.clear();
    const QRect area = QRect(At, Bits.size()).intersected(FImage.rect());
    const bool bits = Bits.format() == QImage::Format_RGB32 || Bits.format() == QImage::Format_ARGB32 ||
                      Bits.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = area.top(); bits && y <= area.bottom(); ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(Bits.constScanLine(y - At.y())) + (area.left() - At.x());
        const int w = area.width();
        int first = 0, last = w - 1;
        while (first < w && (b[first] & kColourBits) == 0) ++first;
        if (first == w) continue;
        while ((b[last] & kColourBits) == 0) --last;
        auto* to = reinterpret_cast<QRgb*>(FImage.scanLine(y)) + area.left();
        auto* l = reinterpret_cast<QRgb*>(FLayer.scanLine(y)) + area.left();
        const size_t at = effect.Values.size();
        effect.Values.resize(at + static_cast<size_t>(last - first + 1));
        QRgb* v = effect.Values.data() + at;
        for (int x = first; x <= last; ++x) {
            const QRgb d = b[x] & kColourBits;
            *v++ = d;
            to[x] ^= d;
            l[x] ^= d;
        }
        effect.Spans.push_back({y, area.left() + first, last - first + 1, at});
        changed |= QRect(area.left() + first, y, last - first + 1, 1);
    }
    FLayerArea |= changed;
    FEffects.emplace(Key, std::move(effect));
    FFigures.Flip(Key, ShownFlag);
    return changed;
}

// The pixels of Area that differ from FBefore: their colour bits go into
// the layer and are added to Effect.
void TBackBuffer::Capture(const QRect& Area, TEffect& Effect)
{
    const int w = Area.width();
    const size_t segment = static_cast<size_t>(std::max(0, w)) * sizeof(QRgb);
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(FBefore.constScanLine(y)) + Area.left();
        const auto* b = reinterpret_cast<const QRgb*>(FImage.constScanLine(y)) + Area.left();
        if (std::memcmp(a, b, segment) == 0) continue;   // most rows hold nothing of a figure
        auto changed = [&](int X) { return ((a[X] ^ b[X]) & kColourBits) != 0; };
        int last = w - 1;
        while (last >= 0 && !changed(last)) --last;
        auto* l = reinterpret_cast<QRgb*>(FLayer.scanLine(y)) + Area.left();
        // A span for each run of changed pixels: the outline of a large
        // frame changes two pixels of most rows, and a span from its left
        // edge to its right held (and took off again) every pixel between.
        // Short gaps stay in a span, cheaper than a span of their own.
        for (int x = 0; x <= last;) {
            // Unchanged stretches eight pixels at a time: most of a row of
            // a frame's outline.
            while (x + 8 <= last) {
                QRgb any = 0;
                for (int k = 0; k < 8; ++k) any |= a[x + k] ^ b[x + k];
                if (any & kColourBits) break;
                x += 8;
            }
            if (!changed(x)) {
                ++x;
                continue;
            }
            int end = x;
            for (int k = x + 1; k <= last && k - end <= kSpanGap; ++k)
                if (changed(k)) end = k;
            const size_t at = Effect.Values.size();
            Effect.Values.resize(at + static_cast<size_t>(end - x + 1));
            QRgb* v = Effect.Values.data() + at;
            for (int k = x; k <= end; ++k) {
                const QRgb d = (a[k] ^ b[k]) & kColourBits;
                *v++ = d;
                l[k] ^= d;
            }
            Effect.Spans.push_back({y, Area.left() + x, end - x + 1, at});
            x = end + 1;
        }
    }
}

void TBackBuffer::RemoveEffect(const TEffect& Effect)
{
    for (const TEffect::TSpan& s : Effect.Spans) {
        auto* b = reinterpret_cast<QRgb*>(FImage.scanLine(s.Y)) + s.X;
        auto* l = reinterpret_cast<QRgb*>(FLayer.scanLine(s.Y)) + s.X;
        const QRgb* v = Effect.Values.data() + s.At;
        for (int x = 0; x < s.Width; ++x) {
            b[x] ^= v[x];
            l[x] ^= v[x];
        }
    }
}

void TBackBuffer::ClearLayer(bool TakeOff)
{
    if (TakeOff) XorLayer(QRegion(FLayerArea));
    const size_t segment = static_cast<size_t>(FLayerArea.width()) * sizeof(QRgb);
    for (int y = FLayerArea.top(); y <= FLayerArea.bottom(); ++y)
        std::memset(FLayer.scanLine(y) + FLayerArea.left() * sizeof(QRgb), 0, segment);
    FLayerArea = QRect();
}

void TBackBuffer::EraseFigures()
{
    // Lifted figures are off the buffer already.
    if (!FLayerArea.isEmpty()) ClearLayer(!FLifted);
    FLifted = false;
    FFigures.Clear();
    FEffects.clear();
}
