#pragma once
// The text element: one line of text drawn from the outlines of its font's
// glyphs, fitted into a box of four corners so that it stretches, shears,
// turns and mirrors with the drawing like any other shape.
#include "platform/FontService.h"
#include "schematic/objects/CoverageFill.h"
#include "schematic/objects/Element.h"

#include <QImage>
#include <QPointF>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The font of a text element: name (code page bytes), cell height in world
// units (the height of the text's box), style bits as stored (1 bold,
// 2 italic, 4 underline, 8 strike-out) and colour.
struct TTextFont {
    AnsiString Name = "Arial";
    int Height = 1;
    Byte Style = 0;
    TColor Color = 0;
    friend bool operator==(const TTextFont&, const TTextFont&) = default;
};

// The canvas font that renders a text font at a given height.
TFont ToCanvasFont(const TTextFont& F, int Height);
// A font of the settings block as a text font.
TTextFont FromDefaultFont(const TDefaultFont& D);

// 16.16 fixed point of the glyph matrix. The fraction is taken in 1/65535
// (not 1/65536), as texts have always been laid out with it.
FIXED DoubleToFixed(double V);
double FixedToDouble(const FIXED& F);
void PointFXToDouble(const POINTFX& P, double& X, double& Y);
// R = A x B, every entry converted back with DoubleToFixed.
void MultiplyMat2(const MAT2& A, const MAT2& B, MAT2& R);

// The canvas on which texts are measured: device units (MM_TEXT), nothing
// is drawn on it; each thread has its own.
TCanvas& MeasureBox();

// Outline polygons of a text in glyph coordinates (font height 500, y up).
using TOutlinePolygon = std::vector<TFloatPoint>;
using TOutlineCache = std::vector<TOutlinePolygon>;

struct TTextMask;
struct TTextMaskKey;

// The bytes the shared text pictures may take (TText::SetSharedPictureBudget).
constexpr std::int64_t kSharedPictureBudget = std::int64_t(32) << 20;

class TText : public TElement {
public:
    TText();
    // For a reader: no layout of the default caption (see TForReading).
    explicit TText(TForReading);
    ~TText() override;

    // Corners of the box: [0] top-left, [1] top-right, [2] bottom-right,
    // [3] bottom-left of the text cell as read; the base line side is
    // [3]-[2]. Transforms move them freely. Whoever sets them directly
    // marks the outline dirty.
    std::array<TFloatPoint, 4> Corners{};
    // What is drawn: the text with its placeholders expanded by the
    // text-change hook (at most 255 characters).
    AnsiString DisplayText;
    TTextFont Font;
    Byte RightAligned = 0;   // the anchor is corner 2 instead of corner 1
    // Set by the component on its designator label: its display text is
    // stored with it and may carry the page number.
    Byte DesignatorLabel = 0;
    Byte OutlineDirty = 1;
    Byte LinkFlag = 0;       // the text is a link target
    AnsiString LinkTarget;   // the link target this text points to
    // ABC "A" width of the first character of the display text at font
    // height 500, from the last measurement.
    int AWidth = 0;

    const AnsiString& Text() const { return FText; }
    const TOutlineCache& Outline() const;

    // Stores S (at most 255 characters) and reports it through
    // OnTextChange, whose handler sets the display text. A new text shows
    // as typed until the handler expands it; setting the same text again
    // keeps the display text (a stored display text read from a record).
    void SetText(const AnsiString& S);
    // The text holds a "<" and a ">" anywhere.
    bool HasPlaceholders() const;
    // The display text starts with "www." or "http" in any letter case.
    bool IsHyperlink() const;
    // Natural size of the display text (a blank when empty) at the font
    // height, each at least 1.
    void MeasureText(double& W, double& H);
    // An axis-parallel box at its natural size with the anchor at P.
    void SetPosition(const TFloatPoint& P);
    // The same, turned by Q quarter turns counter-clockwise about corner 1.
    void SetPositionQuadrant(const TFloatPoint& P, int Q);
    bool IsMirrored() const;
    // Height of the box perpendicular to its base line.
    double GetHeight() const;
    void ScaleToHeight(double H);
    // Lays the text out anew with a text, a font (name, style, colour) and
    // a height, keeping the anchor side of the box and its stretch.
    void SetTextFont(const AnsiString& S, const TTextFont& F, int Height, bool ARightAligned);
    // The glyph transformation that fits the outlines into the box.
    void GetGlyphMatrix(MAT2& M);
    // Outline polygons of S at the canvas font (height 500), quadratic
    // pieces walked in steps of Step.
    TOutlineCache BuildOutline(TCanvas& Canvas, const AnsiString& S, double Step);
    // The same with the glyph matrix given (GetGlyphMatrix's, which also
    // refreshed the A width).
    TOutlineCache BuildOutline(TCanvas& Canvas, const AnsiString& S, double Step, const MAT2& M);
    void ClearOutline();
    // Draws the display text from the outline cache (canvas in device
    // units). On the screen the text keeps what it rendered, keyed by
    // everything that shapes it (corners, drawing scale, font, display
    // text, colour), so that a repaint of an unchanged text only lays the
    // kept pixels onto the canvas.
    void Render(TCanvas& Canvas);

    // The pictures texts keep for the screen, all texts together: at most
    // this many bytes (the least recently drawn go first); 0 keeps none.
    static void SetMaskBudget(std::int64_t Bytes);
    static std::int64_t MaskBytes();
    // A text destroyed shares the pictures it kept with the texts made
    // after it (an undo makes the texts it restores anew): at most this
    // many bytes for them all, the least recently shared or used going
    // first; 0 shares none.
    static void SetSharedPictureBudget(std::int64_t Bytes);
    static std::int64_t SharedPictureBytes();
    // How many times a text has rendered its glyphs for the screen anew.
    static std::uint64_t MaskRenders();
    // Renders, on the worker threads, the pictures the texts of Drawn (the
    // elements a repaint is about to draw on Canvas, in order) will want
    // and do not have: a zoom step, a document opened or everything moved
    // renders thousands of texts, each on its own. Draw then finds them
    // kept. Does nothing for a few texts, on a printer or without smoothing.
    static void RenderAhead(const std::vector<TElement*>& Drawn, TCanvas& Canvas);
    // Whether RenderAhead renders anything (on by default; tests compare).
    static void SetRenderAhead(bool On);

    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void MoveBy(const TFloatPoint& D) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) override;
    void Scale(const TFloatPoint& C, double FX, double FY) override;
    void Shear(const TFloatPoint& C, double KX, double KY) override;
    void Rotate(const TFloatPoint& C, double Angle) override;
    void MirrorH(const TFloatPoint& C) override;
    void MirrorV(const TFloatPoint& C) override;
    TRegion GetHandleRegion(TCanvas& Canvas) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override;
    void SetColor(TColor Color) override;

    // The corners as the link frame reaches: corners 2 and 3 pushed out
    // for a link target, corners 1 and 4 for a link-target mark. Copies;
    // the box itself stays.
    std::array<TFloatPoint, 4> LinkFrameCorners() const;

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;

private:
    void Init(bool Layout);
    // Rendering for the screen, in steps RenderAhead shares: the key of
    // the picture in a colour on a canvas of a scale, whether one is kept
    // for it (in any of the ways Render finds one), the outline on the
    // device relative to the drawing origin (glyphs fetched on Canvas), the
    // picture's device box, and the picture rendered and kept for Key (the
    // budget is not enforced here).
    TTextMaskKey PictureKey(double CanvasScale, TColor Rgb) const;
    bool HasPicture(TTextMaskKey& Key) const;
    void LayOutOnDevice(TCanvas& Canvas, TDeviceOutline& Device);
    TRect PictureBox(TCanvas& Canvas);
    const QImage& StorePicture(TTextMaskKey& Key, const TRect& Box, const TDeviceOutline& Device);
    // The picture a destroyed text shared for Key and its box, if there is
    // one (the glyphs laid out on Canvas to check it in the checked build);
    // it is not kept.
    bool FindSharedPicture(TTextMaskKey& Key, TCanvas& Canvas, TRect& Box, QImage& Image);
    // Keeps the picture a destroyed text shared for Key, if there is one.
    bool AdoptSharedPicture(TTextMaskKey& Key, TCanvas& Canvas);
    // Keeps Image as the picture for Key, taking Key over (the caller's is
    // left empty); Rendered counts it as rendered.
    // ImageBytes is Image.sizeInBytes(), taken where the picture was made:
    // one rendered on another thread is not in this core's cache.
    const QImage& KeepPicture(TTextMaskKey& Key, const TRect& Box, QImage Image, std::int64_t ImageBytes, bool Rendered);
    // The same, the lock of the kept pictures held by the caller.
    const QImage& KeepPictureHeld(TTextMaskKey& Key, const TRect& Box, QImage Image, std::int64_t ImageBytes,
                                  bool Rendered);
    void SharePictures();
    void DrawLinkFrame(TCanvas& Canvas, TColor Color);
    std::vector<TPoint> LogicalBox() const;

    AnsiString FText;

    // The outline cache and the picture kept for the screen; made when
    // first drawn, so that texts read and not yet shown stay small.
    std::unique_ptr<TTextMask> FMask;
    TTextMask& Mask();
    // The picture of the zoom shown before, so that zooming back and forth
    // composes both instead of rendering every text again at each step.
    std::unique_ptr<TTextMask> FSpare;
};

// Texts shared by the text-like elements.
AnsiString DefaultTextCaption();   // "Text" / "Label" / "Texte"
