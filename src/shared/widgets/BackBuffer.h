#pragma once
// The back buffer of a view (sheet editor, board, ruler, library panel):
// an image the size of the view's visible area into which the view paints,
// and from which its widget is shown. It keeps the area still to be
// repainted, follows scrolling by moving its pixels and repainting only the
// strips that came into view, and holds the view's inverting feedback
// figures (rubber bands, drag images, crosshair, markers).
//
// Feedback figures. A figure is drawn with an inverting raster operation
// (not-xor, xor, not) and removed by toggling it again. Drawn through
// ToggleFigure, its effect (the bits it flipped) is kept with it and in a
// figure layer: the buffer is always the painted content combined
// (exclusive or) with that layer. So a repaint of any area puts the
// figures back there at once, content drawn straight into the buffer
// (Canvas()) goes under them, and the second toggle of a figure takes its
// kept effect off again, restoring the buffer byte for byte whatever was
// repainted in between, without drawing the figure a second time. The
// registry knows which figures are shown; EraseFigures removes them all
// (before scrolling, a zoom, a dialog) and clears each figure's shown flag.
//
// Rules for a view:
// - paint the content in OnPaint (the canvas's system clip is the area);
// - draw inverting figures only through ToggleFigure, never straight into
//   Canvas();
// - draw content that is not inverting (handles, frames) through Canvas()
//   or by invalidating and repainting;
// - show the buffer from the widget's paint event with Image() after
//   RenderPending().
#include "platform/Canvas.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Which figures are shown on a view. Keys are the figures' owners (any
// address that stays put while the figure is shown); an optional flag of
// the owner follows the figure's state.
class TFeedbackFigures {
public:
    // True when Key is now shown (it was not), false when it was erased.
    bool Flip(const void* Key, std::uint8_t* ShownFlag);
    bool Shown(const void* Key) const { return FShown.count(Key) != 0; }
    int Count() const { return static_cast<int>(FShown.size()); }
    bool Empty() const { return FShown.empty(); }
    // Forgets every figure and clears their flags.
    void Clear();

private:
    std::map<const void*, std::uint8_t*> FShown;
};

class TBackBuffer {
public:
    using TPaintEvent = std::function<void(TCanvas& Canvas)>;
    using TFigureDraw = std::function<void(TCanvas& Canvas)>;

    TBackBuffer();
    ~TBackBuffer();
    TBackBuffer(const TBackBuffer&) = delete;
    TBackBuffer& operator=(const TBackBuffer&) = delete;

    // Paints the view's content into the canvas; its system clip is the area
    // being repainted (device pixels of the visible area).
    TPaintEvent OnPaint;

    // Fits the buffer to the visible area: ClientSize pixels, with the
    // view's content origin at Origin (its device position; it moves by the
    // scroll distance when the view scrolls). A new size repaints
    // everything; a new origin erases the figures, moves the pixels along
    // and leaves the newly visible strips to repaint. Allocates the buffer
    // when it has none.
    void Place(const QSize& ClientSize, const QPoint& Origin);
    // Frees the pixels (the view is no longer shown); figures are gone.
    void Release();
    bool Allocated() const { return !FImage.isNull(); }
    QSize Size() const { return FImage.size(); }
    QPoint Origin() const { return FOrigin; }

    // Marks a device area for repainting.
    void Invalidate(const QRegion& Area);
    void InvalidateAll();
    const QRegion& Pending() const { return FPending; }
    // Paints the pending area now (figures back on top); returns that area.
    QRegion RenderPending();

    // The canvas for content drawn straight into the buffer: pending areas
    // are painted first, and the figures are lifted off until the buffer is
    // next shown or read, so the content goes under them.
    TCanvas& Canvas();
    // The buffer's canvas as it is (mappings, hit tests): nothing rendered.
    TCanvas& RawCanvas();
    // The pixels as shown: content with the figures on top.
    const QImage& Image();

    // Shows a figure (Draw is called once with the buffer's canvas, whose
    // mapping it sets itself), or, when Key is shown, erases it by taking
    // off the effect it had (Draw is not called). ShownFlag, when given,
    // follows the figure's state. Does nothing when no buffer is allocated.
    // Bounds, when not empty, is a device rectangle the figure is clipped
    // to: only there is its effect looked for, so a small figure costs
    // what it covers, not what the buffer holds.
    void ToggleFigure(const void* Key, const TFigureDraw& Draw, std::uint8_t* ShownFlag = nullptr,
                      const QRect& Bounds = QRect());
    // The same for a figure given as the bits it flips (its effect, kept as
    // a picture: a large drag image painted once): Bits' colour bits are
    // laid with its top left corner at device point At, and nothing is
    // drawn. Returns the device rectangle that changed (the figure shown or
    // erased).
    QRect ToggleFigureBits(const void* Key, const QImage& Bits, QPoint At, std::uint8_t* ShownFlag = nullptr);
    bool FigureShown(const void* Key) const { return FFigures.Shown(Key); }
    const TFeedbackFigures& Figures() const { return FFigures; }
    // Erases every shown figure and clears their flags.
    void EraseFigures();

    // Buffers allocated in the process (each view holds at most one).
    static int Alive();

private:
    // The bits a shown figure flipped, row by row: for each row that it
    // touched, the span from its first to its last changed pixel.
    struct TEffect {
        struct TSpan {
            int Y, X, Width;
            size_t At;   // first value in Values
        };
        std::vector<TSpan> Spans;
        std::vector<QRgb> Values;
    };
    // Takes a shown figure off (true), or does nothing (false).
    bool EraseShown(const void* Key, std::uint8_t* ShownFlag, QRect* Changed = nullptr);
    void XorLayer(const QRegion& Area);
    void Capture(const QRect& Area, TEffect& Effect);
    void RemoveEffect(const TEffect& Effect);
    // Empties the layer, first taking the figures' effect off the buffer
    // when TakeOff is set.
    void ClearLayer(bool TakeOff);
    void Settle();

    QImage FImage;
    std::unique_ptr<TPainterCanvas> FCanvas;
    QPoint FOrigin;
    QRegion FPending;
    // Exclusive-or of every shown figure's effect, kept allocated while the
    // size stays; it may differ from zero only within FLayerArea, which is
    // empty when no figure is shown.
    QImage FLayer;
    QRect FLayerArea;
    // The pixels a figure drew over, to find its effect.
    QImage FBefore;
    bool FLifted = false;      // the figures are off the buffer for now
    bool FInFigure = false;
    TFeedbackFigures FFigures;
    std::map<const void*, TEffect> FEffects;
    // An erased figure's storage, reused by the next one drawn: a drag
    // shows and erases its image at every step.
    TEffect FSpare;
};
