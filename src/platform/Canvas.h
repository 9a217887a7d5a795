#pragma once
// A device context as the drawing code of both programs expects it: pen,
// brush and font; mapping modes with the window system's integer rounding
// and isotropic extent adjustment; paths that can be stroked, filled,
// widened and turned into regions; clipping; and the usual primitives in
// logical coordinates. One drawing routine therefore serves the screen's
// back buffer, printers, bitmaps and the recording canvas that tests read.
//
// The base class does every conversion; a backend only receives finished
// device-space geometry (TPainterCanvas renders it with QPainter,
// TRecordingCanvas keeps a list of the calls).
#include "platform/Colors.h"
#include "platform/Region.h"
#include "platform/Types.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <memory>
#include <vector>

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// Raster operations of the pen and brush (binary ROP2), in the class
// library's order.
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor,
};
enum TPenEndCap { pecRound, pecSquare, pecFlat };
enum TPenJoin { pjRound, pjBevel, pjMiter };
// Numbered as the element records store fill styles.
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

enum TMapMode { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum TBkMode { TRANSPARENT = 1, OPAQUE = 2 };
enum TArcDirection { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum TTextAlignFlags : unsigned {
    TA_LEFT = 0, TA_TOP = 0, TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24,
};

// A pen as CreatePen makes it (round caps and joins) unless EndCap and Join
// are set, as ExtCreatePen does for geometric pens. Width is in logical
// units; 0 draws one device pixel. Dash styles apply to one-pixel pens only.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    TPenEndCap EndCap = pecRound;
    TPenJoin Join = pjRound;
};

// Hatches and pattern bitmaps are aligned to device pixels; hatches have a
// transparent background.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    QImage Bitmap;   // when not null, an 8 x 8 pattern that replaces Style
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Height as the window system has it: negative is the character (em)
// height, positive the cell height (ascent plus descent), in logical units.
struct TFont {
    QString Name = QStringLiteral("Arial");
    int Height = -11;
    unsigned Style = 0;
    TColor Color = clBlack;
    int Escapement = 0;   // tenths of a degree, counter-clockwise on the screen
    int Charset = 1;
};

struct TPalette {
    std::vector<TColor> Entries;
};

// One drawing call as the recording canvas keeps it: device-space points,
// the pen width converted to device pixels.
enum class TDrawOp {
    MoveTo, LineTo, Polyline, PolylineTo, Polygon, PolyPolygon, PolyBezier, PolyBezierTo, Rectangle,
    Ellipse, RoundRect, Arc, Chord, Pie, FillRect, FrameRect, InvertRect, FillRgn, InvertRgn,
    SetPixel, TextOut, DrawImage, StrokePath, FillPath, StrokeAndFillPath, WidenPath,
};
const char* DrawOpName(TDrawOp Op);

struct TDrawCall {
    TDrawOp Op;
    std::vector<TPoint> Points;     // device units
    std::vector<int> Counts;        // per polygon of PolyPolygon, per figure of a path
    TPen Pen;                       // as set, with Width in device pixels
    TBrush Brush;
    TFont Font;
    QString Text;
    bool InPath = false;            // recorded into a path, not drawn
    TPenMode Mode = pmCopy;
};

class TCanvas {
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;

    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Size of the drawing surface in device pixels.
    virtual TSize DeviceSize() const = 0;
    // Pixels per inch of the device (screens 96).
    virtual int LogPixelsX() const { return 96; }
    virtual int LogPixelsY() const { return 96; }

    // Mapping modes.
    int SetMapMode(int Mode);
    int GetMapMode() const { return FMapMode; }
    void SetWindowExtEx(int CX, int CY, TSize* Old = nullptr);
    void SetViewportExtEx(int CX, int CY, TSize* Old = nullptr);
    void SetWindowOrgEx(int X, int Y, TPoint* Old = nullptr);
    void SetViewportOrgEx(int X, int Y, TPoint* Old = nullptr);
    TSize GetWindowExt() const { return FWindowExt; }
    TSize GetViewportExt() const { return FViewportExt; }
    TPoint GetWindowOrg() const { return FWindowOrg; }
    TPoint GetViewportOrg() const { return FViewportOrg; }
    // Device pixels per logical unit (signed).
    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }

    TPoint LPtoDP(const TPoint& P) const;
    TPoint DPtoLP(const TPoint& P) const;
    void LPtoDP(TPoint* Points, int Count) const;
    void DPtoLP(TPoint* Points, int Count) const;
    TRect LPtoDP(const TRect& R) const;
    TRect DPtoLP(const TRect& R) const;

    // State.
    TPolyFillMode SetPolyFillMode(TPolyFillMode Mode);
    TPolyFillMode GetPolyFillMode() const { return FFillMode; }
    unsigned SetTextAlign(unsigned Flags);
    unsigned GetTextAlign() const { return FTextAlign; }
    TBkMode SetBkMode(TBkMode Mode);
    TColor SetBkColor(TColor Color);
    TArcDirection SetArcDirection(TArcDirection Dir);
    // PALETTEINDEX colours resolve through this palette (not owned).
    void SelectPalette(const TPalette* Palette) { FPalette = Palette; }
    const TPalette* GetPalette() const { return FPalette; }
    TColor ResolveColor(TColor C) const;
    // Smooth rendering of the backend (off by default: inverting figures
    // must toggle whole pixels).
    virtual void SetAntialias(bool On) { FAntialias = On; }
    bool Antialias() const { return FAntialias; }
    // Saves and restores pen, brush, font, mapping, clipping and modes.
    int SaveDC();
    void RestoreDC(int Saved);

    // Clipping. The system clip is the area being painted (set by the owner
    // of the canvas); the clip region the program selects intersects it.
    void SetSystemClip(const TRegion* DeviceRegion);
    void SelectClipRgn(const TRegion* DeviceRegion);
    // The clip region the program selected (device units); false, Rgn
    // empty, when none is selected.
    bool GetClipRgn(TRegion& Rgn) const;
    void IntersectClipRect(int Left, int Top, int Right, int Bottom);   // logical
    // The clip box in logical units (the whole surface when nothing clips).
    TRect GetClipBox() const;
    // The effective clip in device units, or nothing when unclipped.
    bool HasClip() const { return FHasSysClip || FHasClip; }
    TRegion EffectiveClip() const;

    // Primitives in logical units.
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    // MoveTo the first point, then LineTo each other one: the same calls
    // are recorded and the same pixels painted. A backend that can stroke
    // all the segments at once, each with the pixels it has when stroked
    // alone, gets them in one call (a wire costs one stroke, not one per
    // segment).
    void LineChain(const TPoint* Points, int Count);
    TPoint PenPos() const { return FPenPos; }
    void Polyline(const TPoint* Points, int Count);
    void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), static_cast<int>(Points.size())); }
    void PolylineTo(const TPoint* Points, int Count);
    void Polygon(const TPoint* Points, int Count);
    void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), static_cast<int>(Points.size())); }
    void PolyPolygon(const std::vector<std::vector<TPoint>>& Polygons);
    // The same for the outlines of glyphs: recorded as PolyPolygon, and
    // filled the way the text is (see DeviceFillGlyphs), so that small and
    // turned texts drawn from their outlines keep their strokes whole.
    void GlyphPolyPolygon(const std::vector<std::vector<TPoint>>& Polygons);
    // 1 + 3n points; PolyBezierTo takes 3n points after the current position.
    void PolyBezier(const TPoint* Points, int Count);
    void PolyBezier(const std::vector<TPoint>& Points) { PolyBezier(Points.data(), static_cast<int>(Points.size())); }
    void PolyBezierTo(const TPoint* Points, int Count);
    // Right and bottom lie outside the figure.
    void Rectangle(int Left, int Top, int Right, int Bottom);
    void Ellipse(int Left, int Top, int Right, int Bottom);
    // W and H are the width and height of the corner ellipse.
    void RoundRect(int Left, int Top, int Right, int Bottom, int W, int H);
    // Elliptic arcs from the ray through (X3, Y3) to the ray through
    // (X4, Y4), counter-clockwise on the device unless the arc direction says
    // otherwise; equal rays give the whole ellipse.
    void Arc(int Left, int Top, int Right, int Bottom, int X3, int Y3, int X4, int Y4);
    void Chord(int Left, int Top, int Right, int Bottom, int X3, int Y3, int X4, int Y4);
    void Pie(int Left, int Top, int Right, int Bottom, int X3, int Y3, int X4, int Y4);
    void FillRect(const TRect& R);          // brush only
    void FrameRect(const TRect& R);         // one-pixel frame with the brush
    void InvertRect(const TRect& R);
    // Regions are in device units.
    void FillRgn(const TRegion& Rgn, const TBrush& With);
    void PaintRgn(const TRegion& Rgn) { FillRgn(Rgn, Brush); }
    void InvertRgn(const TRegion& Rgn);
    void SetPixel(int X, int Y, TColor Color);
    virtual TColor GetPixel(int X, int Y) const { return clWhite; }

    // Text at a logical point, by the text alignment and the font's
    // escapement. Characters the code page cannot hold become "?". Drawn
    // and measured through the font service (glyphs filled with the font
    // colour; an opaque background takes the brush colour unless the brush
    // is clear). Without smoothing, at a whole quarter turn, each glyph is
    // the font's hinted monochrome image at its pen position (the start
    // rounded to a pixel, the advances whole pixels); otherwise the glyph
    // outlines are filled.
    void TextOut(int X, int Y, const QString& Text);
    void TextOutA(int X, int Y, const AnsiString& Text);
    TSize TextExtent(const QString& Text) const;   // logical units
    int TextWidth(const QString& Text) const { return TextExtent(Text).cx; }
    int TextHeight(const QString& Text) const { return TextExtent(Text).cy; }

    // Pictures: stretched into a logical rectangle (mirrored when the
    // rectangle is given right-to-left or bottom-to-top), or onto the
    // parallelogram whose corners are top-left, top-right and bottom-left.
    void StretchDraw(const TRect& Dest, const QImage& Image);
    // Mode pmXor combines the picture with the screen by exclusive or
    // (black pixels then leave the screen as it is).
    void Draw(int X, int Y, const QImage& Image, TPenMode Mode = pmCopy);
    void PlgDraw(const TPoint Corners[3], const QImage& Image);

    // Paths. Between BeginPath and EndPath primitives add figures (in
    // device units) instead of drawing.
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    bool InPath() const { return FInPath; }
    void StrokePath();
    void FillPath();
    void StrokeAndFillPath();
    void WidenPath();
    void FlattenPath();
    // Only the rows near the drawing surface are scanned: a figure far
    // beyond it (a sheet frame at a high zoom, a damaged element) can never
    // be hit, clipped or painted there.
    TRegion PathToRegion();
    // Those rows: RowMin <= y < RowMax in device pixels.
    void RegionRows(int& RowMin, int& RowMax) const;
    const QPainterPath& DevicePath() const { return FPath; }

protected:
    // What a backend receives.
    struct TDevicePen {
        QColor Color;
        int Width = 0;         // device pixels; 0 or 1 is a one-pixel line
        TPenStyle Style = psSolid;
        TPenEndCap EndCap = pecRound;
        TPenJoin Join = pjRound;
        TPenMode Mode = pmCopy;
    };
    struct TDeviceBrush {
        QColor Color;
        TBrushStyle Style = bsSolid;
        QImage Bitmap;
        TPenMode Mode = pmCopy;
    };
    virtual void DeviceStroke(const QPainterPath& Path, const TDevicePen& P) {}
    // An open line through Count device points (no two in a row equal);
    // the same as stroking the path through them.
    virtual void DevicePolyline(const QPointF* Points, int Count, const TDevicePen& P);
    // The segments from each device point to the next (Count >= 3), as
    // many strokes of one segment each would paint them, at once. False,
    // having painted nothing, where the backend cannot promise the same
    // pixels: the segments are then stroked one by one.
    virtual bool DeviceLineChain(const QPointF* Points, int Count, const TDevicePen& P) { return false; }
    // A closed polygon through Count device points, filled / outlined: the
    // same as filling / stroking the closed path through them.
    virtual void DevicePolygonFill(const QPointF* Points, int Count, Qt::FillRule Rule, const TDeviceBrush& B);
    virtual void DevicePolygonStroke(const QPointF* Points, int Count, const TDevicePen& P);
    virtual void DeviceFill(const QPainterPath& Path, const TDeviceBrush& B) {}
    // The filled outlines of text. A backend that sets pixels itself
    // scan-converts them as outline fonts are scan-converted without
    // smoothing (GlyphRegionFromPolygons): a stroke thinner than a pixel
    // still sets its pixels, where filling by pixel centres alone would
    // leave gaps in it; elsewhere the same as DeviceFill.
    virtual void DeviceFillGlyphs(const QPainterPath& Path, const TDeviceBrush& B) { DeviceFill(Path, B); }
    // The same for outlines given as closed device polygons.
    virtual void DeviceFillGlyphPolygons(const QList<QPolygonF>& Polygons, Qt::FillRule Rule, const TDeviceBrush& B);
    // Whether the backend sets whole pixels as given (an image or a window,
    // not smoothed, not transformed): text output at a whole quarter turn
    // then draws the font's hinted glyph images, as the window system draws
    // text without smoothing, and DeviceFillGlyphs scan-converts outlines.
    virtual bool SetsGlyphPixels() const { return false; }
    virtual void DeviceFillRegion(const TRegion& Rgn, const TDeviceBrush& B) {}
    virtual void DeviceInvertRegion(const TRegion& Rgn) {}
    virtual void DeviceSetPixel(int X, int Y, const QColor& C) {}
    // Target is the parallelogram: top-left, top-right, bottom-left.
    virtual void DeviceImage(const QPointF Target[3], const QImage& Image, TPenMode Mode) {}
    // A backend that keeps text as text (a metafile) instead of its filled
    // outlines answers true to KeepsText and receives each line: the device
    // point where its base line starts, the characters as code page bytes,
    // the font with its height in device pixels (the window system's sign).
    struct TDeviceText {
        QPointF Origin;
        AnsiString Text;
        TFont Font;
        double Height = 0;
        QColor Color;
    };
    virtual bool KeepsText() const { return false; }
    virtual void DeviceText(const TDeviceText& Text) {}
    // A small ellipse in Box, filled with B (when given) and then outlined
    // with P (when given), painting what filling and stroking its path
    // would. False, having painted nothing, where the backend cannot
    // promise the same pixels: the path is then filled and stroked.
    virtual bool DeviceSmallEllipse(const QRectF& Box, const TDeviceBrush* B, const TDevicePen* P) { return false; }
    virtual void ClipChanged() {}
    virtual void Record(const TDrawCall& Call) {}

    TDevicePen MakeDevicePen() const;
    TDeviceBrush MakeDeviceBrush(const TBrush& B) const;
    double DevicePenWidth() const;
    // Whether Record wants the calls: building them costs every call on a
    // canvas that only paints.
    bool FRecording = false;

private:
    struct TSavedState;
    void AdjustIsotropic();
    void UpdateScale();
    QPointF ToDevice(int X, int Y) const;
    TDrawCall MakeCall(TDrawOp Op, const TPoint* Points, int Count) const;
    void Emit(TDrawCall&& Call);
    // A finished figure: added to the path being recorded, or drawn.
    void Figure(const QPainterPath& Path, bool Fill, bool Stroke, bool Glyphs = false);
    void Output(const QPainterPath& Path, bool Fill, bool Stroke, bool Glyphs = false);
    QPainterPath PolyPolygonFigure(const std::vector<std::vector<TPoint>>& Polygons);
    void RecordPolyPolygon(const std::vector<std::vector<TPoint>>& Polygons);
    QRectF DeviceBox(int Left, int Top, int Right, int Bottom, bool InsideFrame) const;
    QPainterPath ArcPath(int Kind, int Left, int Top, int Right, int Bottom, int X3, int Y3, int X4, int Y4) const;

    int FMapMode = MM_TEXT;
    double FScaleX = 1.0;
    double FScaleY = 1.0;
    TSize FWindowExt{1, 1};
    TSize FViewportExt{1, 1};
    TPoint FWindowOrg;
    TPoint FViewportOrg;
    TPolyFillMode FFillMode = ALTERNATE;
    unsigned FTextAlign = TA_LEFT | TA_TOP;
    TBkMode FBkMode = OPAQUE;
    TColor FBkColor = clWhite;
    TArcDirection FArcDirection = AD_COUNTERCLOCKWISE;
    const TPalette* FPalette = nullptr;
    bool FAntialias = false;
    TPoint FPenPos;

    bool FHasSysClip = false;
    TRegion FSysClip;
    bool FHasClip = false;
    TRegion FClip;

    bool FInPath = false;
    bool FPathDone = false;
    QPainterPath FPath;

    std::vector<std::unique_ptr<TSavedState>> FSaved;
};

// Renders onto a QImage (back buffers, bitmaps) or any other paint device.
class TPainterCanvas : public TCanvas {
public:
    explicit TPainterCanvas(QImage* Target);
    explicit TPainterCanvas(QPaintDevice* Target, int DpiX = 96, int DpiY = 96);
    ~TPainterCanvas() override;

    TSize DeviceSize() const override;
    int LogPixelsX() const override { return FDpiX; }
    int LogPixelsY() const override { return FDpiY; }
    TColor GetPixel(int X, int Y) const override;
    void SetAntialias(bool On) override;
    // Finishes painting (the target may then be read or resized).
    void End();
    QPainter* Painter() { return FPainter.get(); }
    // Solid device rectangles, each filled in turn as FillRect in device
    // units with a solid brush of its colour would fill it, within the
    // clip. On an image the rows are written one after the other, all the
    // rectangles of a row together: a view's paper and its grid lines (a
    // column of single pixels each) then cost one pass over the pixels.
    struct TSolidFill {
        TRect Rect;
        TColor Color = clWhite;
    };
    void FillSolidRects(const std::vector<TSolidFill>& Fills);

protected:
    void DeviceStroke(const QPainterPath& Path, const TDevicePen& P) override;
    void DevicePolyline(const QPointF* Points, int Count, const TDevicePen& P) override;
    void DevicePolygonFill(const QPointF* Points, int Count, Qt::FillRule Rule, const TDeviceBrush& B) override;
    void DevicePolygonStroke(const QPointF* Points, int Count, const TDevicePen& P) override;
    void DeviceFill(const QPainterPath& Path, const TDeviceBrush& B) override;
    void DeviceFillGlyphs(const QPainterPath& Path, const TDeviceBrush& B) override;
    void DeviceFillGlyphPolygons(const QList<QPolygonF>& Polygons, Qt::FillRule Rule, const TDeviceBrush& B) override;
    bool SetsGlyphPixels() const override;
    void DeviceFillRegion(const TRegion& Rgn, const TDeviceBrush& B) override;
    void DeviceInvertRegion(const TRegion& Rgn) override;
    void DeviceSetPixel(int X, int Y, const QColor& C) override;
    void DeviceImage(const QPointF Target[3], const QImage& Image, TPenMode Mode) override;
    void ClipChanged() override;

private:
    void SetMode(TPenMode Mode, QColor& Color);
    void SetComposition(QPainter::CompositionMode Mode);
    bool PreparePen(const TDevicePen& P);
    bool PrepareBrush(const TDeviceBrush& B);
    void DrawCap(QPointF At, const TDevicePen& P);
    bool CullWidePen(const TDevicePen& P) const;
    void OutlineInBands(const QPointF* Points, int Count, double From, double To);
    bool DeviceLineChain(const QPointF* Points, int Count, const TDevicePen& P) override;
    bool DeviceSmallEllipse(const QRectF& Box, const TDeviceBrush* B, const TDevicePen* P) override;
    void UsePen(const QColor& Color, int Width, Qt::PenStyle Style, const QList<qreal>& Dashes, Qt::PenCapStyle Cap,
                Qt::PenJoinStyle Join);
    // The last pen and plain brush made, reused while they stay the same.
    QPen FPen;
    bool FPenSet = false;
    QColor FPenColor;
    int FPenWidth = 0;
    Qt::PenStyle FPenStyle = Qt::SolidLine;
    QList<qreal> FPenDashes;
    Qt::PenCapStyle FPenCap = Qt::FlatCap;
    Qt::PenJoinStyle FPenJoin = Qt::MiterJoin;
    QBrush FBrush;
    bool FBrushSet = false;
    QColor FBrushColor;
    QImage* FImage = nullptr;
    QPaintDevice* FDevice = nullptr;
    std::unique_ptr<QPainter> FPainter;
    int FDpiX = 96, FDpiY = 96;
    // Where painting can change pixels (the clip's bounds on the device).
    QRect FPaintArea;
    // The clip as its rectangles, in bands from the top (the whole target
    // when nothing is clipped): stamps are written through it.
    std::vector<QRect> FClipRects;
    // Small ellipses as painted once, by their box's size and by pen and
    // brush; the painted pixels are opaque.
    struct TStampKey {
        double W, H;
        QRgb Fill, Pen;
        int PenWidth;
        bool HasFill, HasPen;
        int Cap, Join;
        int FillMode = 0, PenMode = 0;
        bool operator==(const TStampKey&) const = default;
    };
    struct TStamp {
        TStampKey Key;
        QImage Pixels;   // premultiplied, alpha 0 or 255; for bitwise modes the bits set (Z)
        QImage Kept;     // bitwise modes: the bits of a pixel the ellipse leaves as they were
        int Pad = 0;     // the box's corner lies Pad pixels into the stamp
    };
    std::vector<TStamp> FStamps;
    void WriteStamp(const QImage& Stamp, int X, int Y);
    void WriteBitwiseStamp(const TStamp& Stamp, int X, int Y);
};

// Keeps every call for tests; draws nothing.
class TRecordingCanvas : public TCanvas {
public:
    explicit TRecordingCanvas(TSize Size = TSize{2000, 2000}) : FSize(Size) { FRecording = true; }
    TSize DeviceSize() const override { return FSize; }
    std::vector<TDrawCall> Calls;
    // The calls with the given operation.
    std::vector<TDrawCall> CallsOf(TDrawOp Op) const;
    void Clear() { Calls.clear(); }

protected:
    void Record(const TDrawCall& Call) override { Calls.push_back(Call); }

private:
    TSize FSize;
};
