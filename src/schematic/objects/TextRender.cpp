// The pictures a text keeps of itself for the screen: rendered once at the
// size shown and composed at every paint until the text, its font or the
// zoom changes. All texts share one budget; the oldest pictures go first.
#include "schematic/objects/Text.h"
#include "schematic/objects/TextMask.h"

#include "platform/Codec1252.h"
#include "platform/MeasuringCanvas.h"
#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "shared/Workers.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Boxes larger than this on the screen are rendered afresh at every paint,
// only where they are visible: a text at a high zoom would otherwise keep
// megabytes.
constexpr std::int64_t kMaxMaskPixels = std::int64_t(1) << 20;

struct TMaskList {
    std::mutex Lock;
    TTextMask* First = nullptr;
    TTextMask* Last = nullptr;
    std::int64_t Bytes = 0;
    std::int64_t Budget = std::int64_t(96) << 20;
    std::uint64_t Renders = 0;
    // While set, pictures let go are moved here rather than freed: a pass
    // that keeps thousands of pictures lets as many old ones go, and a
    // thread of its own frees them (see RenderAhead).
    std::vector<QImage>* Released = nullptr;
};

TMaskList& Masks()
{
    static TMaskList* list = new TMaskList;   // outlives every text
    return *list;
}

// List operations; the lock is held.
void Unlink(TMaskList& L, TTextMask* M)
{
    if (M->Prev) M->Prev->Next = M->Next;
    else if (L.First == M) L.First = M->Next;
    if (M->Next) M->Next->Prev = M->Prev;
    else if (L.Last == M) L.Last = M->Prev;
    M->Prev = M->Next = nullptr;
}

void PushFront(TMaskList& L, TTextMask* M)
{
    M->Next = L.First;
    M->Prev = nullptr;
    if (L.First) L.First->Prev = M;
    L.First = M;
    if (!L.Last) L.Last = M;
}

// Lets a picture go; the lock is held.
void Release(TMaskList& L, QImage& Image)
{
    if (L.Released && !Image.isNull()) L.Released->push_back(std::move(Image));
    Image = QImage();
}

void Forget(TMaskList& L, TTextMask* M)
{
    Unlink(L, M);
    L.Bytes -= M->Bytes;
    M->Bytes = 0;
    Release(L, M->Image);
    M->Valid = false;
    Release(L, M->OtherImage);
    M->OtherValid = false;
}

// Whether the picture M keeps was made from Key but for the colour.
bool SameButColour(const TTextMask& M, TTextMaskKey& Key)
{
    const TColor drawn = Key.Font.Color;
    Key.Font.Color = M.Key.Font.Color;
    const bool same = M.Key == Key;
    Key.Font.Color = drawn;
    return same;
}

void Trim(TMaskList& L)
{
    while (L.Bytes > L.Budget && L.Last) Forget(L, L.Last);
}

bool Listed(const TMaskList& L, const TTextMask* M) { return M->Prev || L.First == M; }

// Exchanges the pictures of two masks (their outlines stay), A ending as
// the most recently used; the lock is held.
void SwapPictures(TMaskList& L, TTextMask& A, TTextMask& B)
{
    for (TTextMask* m : {&A, &B})
        if (Listed(L, m)) {
            Unlink(L, m);
            L.Bytes -= m->Bytes;
        }
    std::swap(A.Key, B.Key);
    std::swap(A.Valid, B.Valid);
    std::swap(A.Box, B.Box);
    std::swap(A.Image, B.Image);
    // The picture in the other colour belongs to the key it goes with, and
    // Bytes counts both.
    std::swap(A.OtherImage, B.OtherImage);
    std::swap(A.OtherColor, B.OtherColor);
    std::swap(A.OtherValid, B.OtherValid);
    std::swap(A.Bytes, B.Bytes);
    for (TTextMask* m : {&B, &A})
        if (m->Valid) {
            L.Bytes += m->Bytes;
            PushFront(L, m);
        } else {
            m->Bytes = 0;
            Release(L, m->Image);
            Release(L, m->OtherImage);
            m->OtherValid = false;
        }
    Trim(L);
}

// Quadratic pieces of the outline are walked in as many steps as keep them
// within a small part of a pixel of the curve at the size the text is
// shown: five at 100 pixels (every fifth of the piece), at least two, and
// more for larger texts, so that a text fills the screen without corners.
double OutlineStep(double ScreenHeight)
{
    const double n = std::clamp(std::ceil(ScreenHeight / 20.0), 2.0, 64.0);
    return std::isfinite(n) ? 1.0 / n : 0.2;
}

// The outline a thread lays its texts out in, kept so that laying out a
// text takes no memory of its own.
TDeviceOutline& LaidOut()
{
    thread_local TDeviceOutline outline;
    return outline;
}

// Pictures a text had when it was destroyed, shared with the texts made
// after it: an undo makes every text it restores anew, and those find the
// pictures of the texts it replaced (the pictures of the place and zoom
// before a move among them), without laying their glyphs out. Each is found
// by what shapes it, the key a text keeps its own pictures by.
struct TSharedPicture {
    TTextMaskKey Mask;
    std::uint64_t Hash = 0;
    TRect Box;   // device pixels relative to the drawing origin
    QImage Image;
    std::int64_t Bytes = 0;
};

using TSharedEntry = std::list<TSharedPicture>::iterator;

// The scales a shared picture was rendered at: a zoom step asks for
// thousands of pictures at a scale no shared picture has, and is answered
// without looking each up.
struct TSharedScale {
    double ScaleX, ScaleY, CanvasScale;
    std::size_t Count;
};

struct TSharedPictures {
    std::mutex Lock;
    std::list<TSharedPicture> Used;   // most recently shared or used first
    std::unordered_multimap<std::uint64_t, TSharedEntry> Index;
    std::vector<TSharedScale> Scales;
    std::int64_t Bytes = 0;
    std::int64_t Budget = kSharedPictureBudget;
};

// Counts a shared picture at the scales of Mask in (Change 1) or out (-1).
void CountScale(TSharedPictures& S, const TTextMaskKey& Mask, int Change)
{
    for (auto it = S.Scales.begin(); it != S.Scales.end(); ++it)
        if (it->ScaleX == Mask.ScaleX && it->ScaleY == Mask.ScaleY && it->CanvasScale == Mask.CanvasScale) {
            if (Change > 0) ++it->Count;
            else if (--it->Count == 0) S.Scales.erase(it);
            return;
        }
    if (Change > 0) S.Scales.push_back({Mask.ScaleX, Mask.ScaleY, Mask.CanvasScale, 1});
}

bool HasScale(const TSharedPictures& S, const TTextMaskKey& Mask)
{
    for (const TSharedScale& c : S.Scales)
        if (c.ScaleX == Mask.ScaleX && c.ScaleY == Mask.ScaleY && c.CanvasScale == Mask.CanvasScale) return true;
    return false;
}

TSharedPictures& Shared()
{
    static TSharedPictures* shared = new TSharedPictures;   // outlives every text
    return *shared;
}

void Drop(TSharedPictures& S, TSharedEntry E)
{
    auto [from, to] = S.Index.equal_range(E->Hash);
    for (; from != to; ++from)
        if (from->second == E) {
            S.Index.erase(from);
            break;
        }
    S.Bytes -= E->Bytes;
    CountScale(S, E->Mask, -1);
    S.Used.erase(E);
}

void TrimShared(TSharedPictures& S)
{
    while (S.Bytes > S.Budget && !S.Used.empty()) Drop(S, std::prev(S.Used.end()));
}

class THasher {
public:
    void Add(std::uint64_t V)
    {
        FHash ^= V;
        FHash *= 0xFF51AFD7ED558CCDull;
        FHash ^= FHash >> 29;
    }
    void Add(double V)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &V, sizeof bits);
        Add(bits);
    }
    void Add(const AnsiString& S)
    {
        Add(static_cast<std::uint64_t>(S.size()));
        for (unsigned char c : S) Add(static_cast<std::uint64_t>(c));
    }
    std::uint64_t Value() const { return FHash; }

private:
    std::uint64_t FHash = 0x9E3779B97F4A7C15ull;
};

std::uint64_t HashMask(const TTextMaskKey& K)
{
    THasher h;
    for (const TFloatPoint& c : K.Corners) {
        h.Add(static_cast<double>(c.X));
        h.Add(static_cast<double>(c.Y));
    }
    h.Add(K.ScaleX);
    h.Add(K.ScaleY);
    h.Add(K.CanvasScale);
    h.Add(K.Font.Name);
    h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(K.Font.Height)));
    h.Add(static_cast<std::uint64_t>(K.Font.Style));
    h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(K.Font.Color)));
    h.Add(K.Text);
    h.Add(static_cast<std::uint64_t>(K.LinkTarget) << 1 | static_cast<std::uint64_t>(K.LinkFlag));
    h.Add(static_cast<std::uint64_t>(K.Generation));
    return h.Value();
}

// The shared picture for Mask; the lock is held.
TSharedEntry FindShared(TSharedPictures& S, const TTextMaskKey& Mask, std::uint64_t Hash)
{
    auto [from, to] = S.Index.equal_range(Hash);
    for (; from != to; ++from)
        if (from->second->Mask == Mask) return from->second;
    return S.Used.end();
}

// Shares the picture a destroyed text kept for Mask; the lock is held.
void Share(TSharedPictures& S, const TTextMaskKey& Mask, const TRect& Box, const QImage& Image)
{
    if (Image.isNull()) return;
    const std::uint64_t hash = HashMask(Mask);
    const TSharedEntry old = FindShared(S, Mask, hash);
    if (old != S.Used.end()) Drop(S, old);
    TSharedPicture e;
    e.Bytes = Image.sizeInBytes() +
              static_cast<std::int64_t>(sizeof(TSharedPicture) + Mask.Text.size() + Mask.Font.Name.size());
    if (e.Bytes > S.Budget) return;
    e.Mask = Mask;
    e.Hash = hash;
    e.Box = Box;
    e.Image = Image;
    S.Bytes += e.Bytes;
    CountScale(S, e.Mask, 1);
    S.Used.push_front(std::move(e));
    S.Index.emplace(hash, S.Used.begin());
    TrimShared(S);
}

// The part of a picture whose top-left pixel lies at At that falls into
// the canvas's clip box, laid onto the canvas; the picture is not copied.
void Compose(TCanvas& Canvas, const QImage& Image, const TRect& At)
{
    if (Image.isNull()) return;
    TRect cut;
    if (!IntersectRect(cut, At, Canvas.GetClipBox()) || cut.Width() < 1 || cut.Height() < 1) return;
    if (cut == At) {
        Canvas.Draw(cut.Left, cut.Top, Image);
        return;
    }
    const qsizetype line = Image.bytesPerLine();
    const uchar* first = Image.constBits() + static_cast<qsizetype>(cut.Top - At.Top) * line +
                         static_cast<qsizetype>(cut.Left - At.Left) * 4;
    const QImage view(first, cut.Width(), cut.Height(), line, Image.format());
    Canvas.Draw(cut.Left, cut.Top, view);
}

} // namespace

TTextMask::~TTextMask()
{
    TMaskList& l = Masks();
    std::lock_guard<std::mutex> g(l.Lock);
    if (Listed(l, this)) Forget(l, this);
}

void TText::SetMaskBudget(std::int64_t Bytes)
{
    TMaskList& l = Masks();
    std::lock_guard<std::mutex> g(l.Lock);
    l.Budget = std::max<std::int64_t>(0, Bytes);
    Trim(l);
}

void TText::SetSharedPictureBudget(std::int64_t Bytes)
{
    TSharedPictures& s = Shared();
    std::lock_guard<std::mutex> g(s.Lock);
    s.Budget = std::max<std::int64_t>(0, Bytes);
    TrimShared(s);
}

std::int64_t TText::SharedPictureBytes()
{
    TSharedPictures& s = Shared();
    std::lock_guard<std::mutex> g(s.Lock);
    return s.Bytes;
}

std::int64_t TText::MaskBytes()
{
    TMaskList& l = Masks();
    std::lock_guard<std::mutex> g(l.Lock);
    return l.Bytes;
}

std::uint64_t TText::MaskRenders()
{
    TMaskList& l = Masks();
    std::lock_guard<std::mutex> g(l.Lock);
    return l.Renders;
}

TTextMaskKey TText::PictureKey(double CanvasScale, TColor Rgb) const
{
    TTextMaskKey key;
    key.Corners = Corners;
    key.ScaleX = DrawScaleX;
    key.ScaleY = DrawScaleY;
    key.CanvasScale = CanvasScale;
    key.Font = Font;
    key.Font.Color = Rgb;
    key.Text = DisplayText;
    key.LinkTarget = !LinkTarget.empty();
    key.LinkFlag = LinkFlag != 0;
    key.Generation = TFontService::Generation();
    return key;
}

bool TText::HasPicture(TTextMaskKey& Key) const
{
    if (!FMask || !FMask->Valid) return false;
    if (FMask->Key == Key) return true;
    if (FMask->OtherValid && FMask->OtherColor == Key.Font.Color && SameButColour(*FMask, Key)) return true;
    return FSpare && FSpare->Valid && FSpare->Key == Key;
}

void TText::LayOutOnDevice(TCanvas& Canvas, TDeviceOutline& Device)
{
    const double scaleX = DrawScaleX, scaleY = DrawScaleY;
    const TFont saved = Canvas.Font;
    Canvas.Font.Name = AnsiToQString(Font.Name);
    Canvas.Font.Style = Font.Style;
    Canvas.Font.Height = kMeasureHeight;
    const double s = static_cast<double>(Font.Height) / kMeasureHeight;
    const TFloatPoint& c1 = Corners[0];
    const TFloatPoint& c3 = Corners[2];
    const TFloatPoint& c4 = Corners[3];
    const double b = VectorAngle(c4, c3);
    const double t = VectorAngle(c4, c1) - b - Pi / 2;
    const double q = std::cos(t) * FloatDistance(c1, c4) / Font.Height;
    TEXTMETRIC tm;
    GetTextMetrics(Canvas, tm);
    const double d = s * tm.tmDescent * q;
    const double e = std::tan(t) * d;
    // Flattened for the size on the screen (or the printer).
    const double step = OutlineStep(std::abs(Font.Height * std::max(std::abs(scaleX), std::abs(scaleY))));
    TTextMask& kept = Mask();
    if (OutlineDirty || step != kept.OutlineStep) {
        // A text moved (or measured anew, or its display text set to the
        // same) keeps the polygons it has when they are made of the same.
        MAT2 m;
        GetGlyphMatrix(m);
        auto bits = [](const FIXED& F) {
            return static_cast<std::uint32_t>(static_cast<std::uint16_t>(F.value)) << 16 | F.fract;
        };
        TOutlineSource source{DisplayText, Font.Name, Font.Style, std::abs(Canvas.ScaleY()), TFontService::Generation(),
                              {bits(m.eM11), bits(m.eM12), bits(m.eM21), bits(m.eM22)}, VectorAngle(c4, c3), AWidth, step};
        if (!kept.SourceValid || !(kept.Source == source)) {
            kept.Outline = BuildOutline(Canvas, DisplayText, step, m);
            kept.Source = std::move(source);
            kept.SourceValid = true;
        }
#ifdef TM_CHECKED
        else if (BuildOutline(Canvas, DisplayText, step, m) != kept.Outline) {
            GlyphOutlineStale("A text kept outline polygons that differ from those made now: what they are made of "
                              "misses something that shaped them.");
        }
#endif
        kept.OutlineStep = step;
        OutlineDirty = 0;
    }
    Canvas.Font = saved;

    // Outline points on the device, relative to the drawing origin.
    const double sb = std::sin(b), cb = std::cos(b);
    const double ox = c4.X - sb * d - cb * e, oy = c4.Y - cb * d + sb * e;
    Device.Clear();
    for (const TOutlinePolygon& poly : kept.Outline) {
        if (poly.empty()) continue;
        for (const TFloatPoint& p : poly) Device.Points.emplace_back((ox + p.X * s) * scaleX, (oy - p.Y * s) * scaleY);
        Device.EndPolygon();
    }
}

TRect TText::PictureBox(TCanvas& Canvas)
{
    const double scaleX = DrawScaleX, scaleY = DrawScaleY;
    TFloatRect bounds;
    GetBounds(Canvas, bounds);
    const double ax = bounds.X1 * scaleX, ay = bounds.Y1 * scaleY;
    const double zx = bounds.X2 * scaleX, zy = bounds.Y2 * scaleY;
    return TRect(SaturateToInt(std::floor(std::min(ax, zx))), SaturateToInt(std::floor(std::min(ay, zy))),
                 SaturateToInt(std::ceil(std::max(ax, zx))), SaturateToInt(std::ceil(std::max(ay, zy))));
}

namespace {

bool KeepsPicture(const TRect& Box)
{
    const std::int64_t w = static_cast<std::int64_t>(Box.Right) - Box.Left;
    const std::int64_t h = static_cast<std::int64_t>(Box.Bottom) - Box.Top;
    return w > 0 && h > 0 && w * h <= kMaxMaskPixels;
}

} // namespace

const QImage& TText::StorePicture(TTextMaskKey& Key, const TRect& Box, const TDeviceOutline& Device)
{
    const int w = Box.Right - Box.Left, h = Box.Bottom - Box.Top;
    QImage image = Device.Empty() ? QImage() : FillCoverage(Device, Box.Left, Box.Top, w, h, ToQColor(Key.Font.Color).rgba());
    const std::int64_t bytes = image.sizeInBytes();
    return KeepPicture(Key, Box, std::move(image), bytes, true);
}

void TText::SharePictures()
{
    TSharedPictures& s = Shared();
    std::lock_guard<std::mutex> g(s.Lock);
    if (s.Budget <= 0) return;
    // The least useful first, so that the picture last drawn is kept
    // longest.
    if (FSpare && FSpare->Valid) Share(s, FSpare->Key, FSpare->Box, FSpare->Image);
    if (FMask && FMask->Valid) {
        if (FMask->OtherValid) {
            TTextMaskKey other = FMask->Key;
            other.Font.Color = FMask->OtherColor;
            Share(s, other, FMask->Box, FMask->OtherImage);
        }
        Share(s, FMask->Key, FMask->Box, FMask->Image);
    }
}

bool TText::FindSharedPicture(TTextMaskKey& Key, TCanvas& Canvas, TRect& Box, QImage& Image)
{
    TSharedPictures& s = Shared();
    {
        std::lock_guard<std::mutex> g(s.Lock);
        if (s.Used.empty() || !HasScale(s, Key)) return false;
        const TSharedEntry e = FindShared(s, Key, HashMask(Key));
        if (e == s.Used.end()) return false;
        Box = e->Box;
        Image = e->Image;
        s.Used.splice(s.Used.begin(), s.Used, e);
    }
#ifdef TM_CHECKED
    {
        // What this text renders itself.
        TDeviceOutline& device = LaidOut();
        LayOutOnDevice(Canvas, device);
        const TRect own = PictureBox(Canvas);
        {
            const QImage fresh = device.Empty() ? QImage()
                                                : FillCoverage(device, own.Left, own.Top, own.Right - own.Left,
                                                               own.Bottom - own.Top, ToQColor(Key.Font.Color).rgba());
            if (!(own == Box) || fresh != Image)
                GlyphOutlineStale("A text picture shared by what shapes the text differs from the one rendered now: "
                                  "its key misses something that shapes the text.");
        }
    }
#else
    (void)Canvas;
#endif
    return true;
}

bool TText::AdoptSharedPicture(TTextMaskKey& Key, TCanvas& Canvas)
{
    TRect box;
    QImage image;
    if (!FindSharedPicture(Key, Canvas, box, image)) return false;
    const std::int64_t bytes = image.sizeInBytes();
    KeepPicture(Key, box, std::move(image), bytes, false);
    return true;
}

const QImage& TText::KeepPicture(TTextMaskKey& Key, const TRect& Box, QImage Image, std::int64_t ImageBytes,
                                 bool Rendered)
{
    TMaskList& l = Masks();
    std::lock_guard<std::mutex> g(l.Lock);
    return KeepPictureHeld(Key, Box, std::move(Image), ImageBytes, Rendered);
}

const QImage& TText::KeepPictureHeld(TTextMaskKey& Key, const TRect& Box, QImage Image, std::int64_t ImageBytes,
                                     bool Rendered)
{
    const TColor rgb = Key.Font.Color;
    TTextMask& m = Mask();
    TMaskList& l = Masks();
    // Drawn in another colour only: the old picture stays beside the new
    // one.
    const bool keepOther = m.Valid && m.Key.Font.Color != rgb && SameButColour(m, Key);
    QImage other = keepOther ? m.Image : QImage();
    const TColor otherColor = m.Key.Font.Color;
    // The picture being replaced is kept as the spare.
    if (m.Valid) {
        if (!FSpare) FSpare = std::make_unique<TTextMask>();
        SwapPictures(l, *FSpare, m);
    }
    if (Listed(l, &m)) Forget(l, &m);
    m.Key = std::move(Key);
    m.Box = Box;
    m.Image = std::move(Image);
    m.Valid = true;
    m.Bytes = ImageBytes + other.sizeInBytes();
    m.OtherImage = std::move(other);
    m.OtherColor = otherColor;
    m.OtherValid = keepOther;
    if (Rendered) ++l.Renders;
    l.Bytes += m.Bytes;
    PushFront(l, &m);
    return m.Image;
}

void TText::Render(TCanvas& Canvas)
{
    if (Font.Height == 0) Font.Height = 1;
    const TColor color = Canvas.Font.Color;
    const bool smooth = !PrintRender && !!AntialiasText;
    // Device positions are taken relative to the drawing origin, a whole
    // pixel: what is rendered then only moves when the sheet scrolls.
    const TColor rgb = Canvas.ResolveColor(color);
    TTextMaskKey key;
    if (smooth) {
        key = PictureKey(Canvas.ScaleY(), rgb);
        const bool swap = FMask && FMask->Valid && FMask->OtherValid && FMask->OtherColor == rgb &&
                          FMask->Key.Font.Color != rgb && SameButColour(*FMask, key);
        if (swap) {
            std::swap(FMask->Image, FMask->OtherImage);
            FMask->OtherColor = FMask->Key.Font.Color;
            FMask->Key.Font.Color = rgb;
        }
        const bool kept = FMask && FMask->Valid && FMask->Key == key;
        const bool spare = !kept && FMask && FSpare && FSpare->Valid && FSpare->Key == key;
        if (kept || spare) {
            {
                TMaskList& l = Masks();
                std::lock_guard<std::mutex> g(l.Lock);
                if (kept) {
                    Unlink(l, FMask.get());
                    PushFront(l, FMask.get());
                } else {
                    SwapPictures(l, *FMask, *FSpare);
                }
            }
            const TRect& b = FMask->Box;
            Compose(Canvas, FMask->Image,
                    TRect(SatAdd(b.Left, DrawOriginX), SatAdd(b.Top, DrawOriginY), SatAdd(b.Right, DrawOriginX),
                          SatAdd(b.Bottom, DrawOriginY)));
            return;
        }
        if (AdoptSharedPicture(key, Canvas)) {
            // Drawn from this copy: the budget may let the kept one go.
            const TRect b = FMask->Box;
            const QImage image = FMask->Image;
            {
                TMaskList& l = Masks();
                std::lock_guard<std::mutex> g(l.Lock);
                Trim(l);
            }
            Compose(Canvas, image,
                    TRect(SatAdd(b.Left, DrawOriginX), SatAdd(b.Top, DrawOriginY), SatAdd(b.Right, DrawOriginX),
                          SatAdd(b.Bottom, DrawOriginY)));
            return;
        }
    }

    TDeviceOutline& device = LaidOut();
    LayOutOnDevice(Canvas, device);

    if (!smooth) {
        if (device.Empty()) return;
        std::vector<std::vector<TPoint>> polys;
        polys.reserve(device.Ends.size());
        std::size_t start = 0;
        for (const std::uint32_t end : device.Ends) {
            std::vector<TPoint> pts;
            pts.reserve(end - start);
            for (std::size_t i = start; i < end; ++i) {
                const QPointF& p = device.Points[i];
                pts.emplace_back(SaturateToInt(std::floor(p.x() + DrawOriginX + 0.5)),
                                 SaturateToInt(std::floor(p.y() + DrawOriginY + 0.5)));
            }
            polys.push_back(std::move(pts));
            start = end;
        }
        const TPen pen = Canvas.Pen;
        const TBrush brush = Canvas.Brush;
        const TPolyFillMode mode = Canvas.SetPolyFillMode(WINDING);
        Canvas.Pen.Style = psClear;
        Canvas.Brush.Style = bsSolid;
        Canvas.Brush.Bitmap = QImage();
        Canvas.Brush.Color = color;
        Canvas.GlyphPolyPolygon(polys);
        Canvas.SetPolyFillMode(mode);
        Canvas.Pen = pen;
        Canvas.Brush = brush;
        return;
    }

    // Antialiased: the polygons are filled smoothly into a picture the size
    // of the text's box (partly covered pixels at the edges belong to it),
    // which is kept and laid over the canvas.
    const TRect box = PictureBox(Canvas);
    const TRect at(SatAdd(box.Left, DrawOriginX), SatAdd(box.Top, DrawOriginY), SatAdd(box.Right, DrawOriginX),
                   SatAdd(box.Bottom, DrawOriginY));
    if (KeepsPicture(box)) {
        // Drawn from this copy: keeping it may exceed the budget, and it
        // is then let go at once.
        const QImage image = StorePicture(key, box, device);
        {
            TMaskList& l = Masks();
            std::lock_guard<std::mutex> g(l.Lock);
            Trim(l);
        }
        Compose(Canvas, image, at);
        return;
    }

    // Too large to keep: only the visible part, every time.
    {
        TMaskList& l = Masks();
        std::lock_guard<std::mutex> g(l.Lock);
        if (FMask && Listed(l, FMask.get())) Forget(l, FMask.get());
        if (FMask) FMask->Valid = false;
    }
    if (device.Empty()) return;
    TRect cut;
    if (!IntersectRect(cut, at, Canvas.GetClipBox()) || cut.Width() < 1 || cut.Height() < 1) return;
    {
        TMaskList& l = Masks();
        std::lock_guard<std::mutex> g(l.Lock);
        ++l.Renders;
    }
    const QImage layer = FillCoverage(device, static_cast<double>(cut.Left) - DrawOriginX,
                                      static_cast<double>(cut.Top) - DrawOriginY, cut.Width(), cut.Height(),
                                      ToQColor(rgb).rgba());
    if (!layer.isNull()) Canvas.Draw(cut.Left, cut.Top, layer);
}

namespace {

std::atomic<bool> RenderAheadOn{true};

// The texts Draw of E draws, in its order.
void AddDrawnTexts(TElement* E, std::vector<TText*>& Out)
{
    if (!E->Visible) return;
    switch (E->TypeCode) {
    case etText:
    case etKontakt: Out.push_back(static_cast<TText*>(E)); return;
    case etGruppe:
        for (const auto& c : static_cast<TGruppe*>(E)->Children) AddDrawnTexts(c.get(), Out);
        return;
    case etBauteil: {
        auto* b = static_cast<TBauteil*>(E);
        AddDrawnTexts(b->Symbol.get(), Out);
        if (b->DesignatorShown) AddDrawnTexts(b->DesignatorLabel.get(), Out);
        if (b->ValueShown) AddDrawnTexts(b->ValueLabel.get(), Out);
        return;
    }
    default: return;
    }
}

// A repaint drawing fewer texts than this is not worth handing to other
// threads.
constexpr size_t kAheadMinimum = 48;

// Frees the pictures a pass let go on a thread of its own, while the
// repaint goes on: thousands of small pictures no core has touched for long
// took a millisecond or two to free, on the thread the user waits for, and
// freeing them on the worker threads cost as much again, their frees
// contending for the allocator.
class TPictureReleaser {
public:
    ~TPictureReleaser()
    {
        {
            std::lock_guard<std::mutex> g(FLock);
            FStop = true;
        }
        FWake.notify_one();
        if (FThread.joinable()) FThread.join();
    }
    void Add(std::vector<QImage>&& Pictures)
    {
        if (Pictures.empty()) return;
        std::unique_lock<std::mutex> g(FLock);
        if (!FThread.joinable()) {
            try {
                FThread = std::thread([this] { Loop(); });
            } catch (const std::system_error&) {
                // No thread to be had: freed here, as before.
                g.unlock();
                Pictures.clear();
                return;
            }
        }
        FQueue.push_back(std::move(Pictures));
        g.unlock();
        FWake.notify_one();
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> g(FLock);
        for (;;) {
            FWake.wait(g, [this] { return FStop || !FQueue.empty(); });
            std::vector<std::vector<QImage>> batch;
            batch.swap(FQueue);
            g.unlock();
            batch.clear();
            g.lock();
            if (FStop && FQueue.empty()) return;
        }
    }

    std::mutex FLock;
    std::condition_variable FWake;
    std::vector<std::vector<QImage>> FQueue;
    bool FStop = false;
    std::thread FThread;
};

void ReleaseLater(std::vector<QImage>&& Pictures)
{
    static TPictureReleaser releaser;
    releaser.Add(std::move(Pictures));
}

} // namespace

void TText::SetRenderAhead(bool On) { RenderAheadOn = On; }

void TText::RenderAhead(const std::vector<TElement*>& Drawn, TCanvas& Canvas)
{
    if (PrintRender || !AntialiasText || !RenderAheadOn || WorkerParts() < 2) return;
    std::vector<TText*> texts;
    for (TElement* e : Drawn) AddDrawnTexts(e, texts);
    if (texts.size() < kAheadMinimum) return;
    // What Draw does before it renders (a text's display text may change
    // with it, which only this thread may do), and the colour it renders
    // in: the font's or the selection's.
    struct TJob {
        TText* Text;
        TColor Color;
        TTextMaskKey Key{};
        TRect Box{};
        QImage Image{};
        std::int64_t Bytes = 0;
        bool Keep = false, Rendered = false;
    };
    std::vector<TJob> jobs;
    jobs.reserve(texts.size());
    const int saved = Canvas.SaveDC();
    Canvas.SetMapMode(MM_TEXT);
    Canvas.SetViewportOrgEx(0, 0);
    Canvas.SetWindowOrgEx(0, 0);
    for (TText* t : texts) {
        if (t->HasPlaceholders() || t->DesignatorLabel)
            t->SetTextFont(t->FText, t->Font, Round(t->GetHeight()), t->RightAligned);
        if (t->Font.Height == 0) t->Font.Height = 1;
        jobs.push_back({t, Canvas.ResolveColor(t->Selected ? SelectionColor : t->Font.Color)});
    }
    const double canvasScale = Canvas.ScaleY();
    Canvas.RestoreDC(saved);
    // Glyphs are fetched on a measuring canvas of each thread: only when
    // its scale is the view's do they come out as on the view.
    TMeasuringCanvas measure;
    measure.SetMapMode(MM_TEXT);
    if (std::abs(measure.ScaleY()) != std::abs(canvasScale)) return;
    // The keys, the look for a kept or shared picture and the rendering of
    // the rest on every thread: the keys alone, each a copy of its text
    // and font, took a millisecond and more on this thread. The threads
    // only read what is kept; what they found or rendered is kept below.
    const size_t parts = std::min<size_t>(64, WorkerParts() * 4);
    RunInParts(parts, [&](size_t Part) {
        thread_local TMeasuringCanvas c;
        c.SetMapMode(MM_TEXT);
        TDeviceOutline& device = LaidOut();
        for (size_t i = Part; i < jobs.size(); i += parts) {
            TJob& j = jobs[i];
            j.Key = j.Text->PictureKey(canvasScale, j.Color);
            if (j.Text->HasPicture(j.Key)) continue;
            if (j.Text->FindSharedPicture(j.Key, c, j.Box, j.Image)) {
                j.Keep = true;
                j.Bytes = j.Image.sizeInBytes();
                continue;
            }
            j.Text->LayOutOnDevice(c, device);
            j.Box = j.Text->PictureBox(c);
            if (!KeepsPicture(j.Box)) continue;
            j.Keep = j.Rendered = true;
            if (!device.Empty())
                j.Image = FillCoverage(device, j.Box.Left, j.Box.Top, j.Box.Right - j.Box.Left,
                                       j.Box.Bottom - j.Box.Top, ToQColor(j.Key.Font.Color).rgba());
            j.Bytes = j.Image.sizeInBytes();
        }
    });
    // Kept here, one after the other under one lock: the threads taking
    // the lock of the kept pictures in turn cost more than the keeping.
    // Once the budget is full, each picture kept lets an old one go, and
    // freeing thousands of pictures no core has touched for long is left
    // to a thread of its own.
    TMaskList& l = Masks();
    std::vector<QImage> released;
    {
        std::lock_guard<std::mutex> g(l.Lock);
        struct TReleasing {
            TMaskList& L;
            ~TReleasing() { L.Released = nullptr; }
        } releasing{l};
        l.Released = &released;
        for (TJob& j : jobs)
            if (j.Keep) j.Text->KeepPictureHeld(j.Key, j.Box, std::move(j.Image), j.Bytes, j.Rendered);
        Trim(l);
    }
    ReleaseLater(std::move(released));
}
