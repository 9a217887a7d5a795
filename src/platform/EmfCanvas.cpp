/*
 * Records drawing calls as enhanced metafile records in memory and joins them into one file image.
 * Each device call turns its shape, picture or text into records that Append adds to FBody, and
 * Finish puts the header in front once the totals are known. A fill is held back until the next
 * call, so that a stroke along the same path can share one record with it. Pens, brushes, fonts,
 * modes and the clip are remembered as last written, and a record goes out only when one of them
 * changes. After Finish the drawing calls add nothing more.
 */
#include "platform/EmfCanvas.h"

#include "platform/Codec1252.h"
#include "platform/FontService.h"
#include "platform/Numerics.h"
#include "platform/Streams.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The reference device: a screen of 96 dots per inch, 1920 by 1440 pixels
// on 508 by 381 mm (sizes that hold 96 dots per inch exactly).
constexpr int RefDpi = 96;
constexpr int RefPixelsX = 1920, RefPixelsY = 1440;
constexpr int RefMillimetersX = 508, RefMillimetersY = 381;
constexpr std::uint32_t EmfSignature = 0x464D4520;   // " EMF"
constexpr int HeaderSize = 108;

// Stock object handles, pen styles, brush styles.
constexpr std::uint32_t PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4;
constexpr std::uint32_t PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200;
constexpr std::uint32_t PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_GEOMETRIC = 0x10000;
constexpr std::uint32_t BS_SOLID = 0, BS_HATCHED = 2;
constexpr std::uint32_t TRANSPARENT_BK = 1;
constexpr std::uint32_t TA_BASELINE_LEFT = 24;
constexpr std::uint32_t GM_COMPATIBLE = 1, GM_ADVANCED = 2;
constexpr std::uint32_t MWT_IDENTITY = 1;
constexpr std::uint32_t RGN_COPY_MODE = 5;
constexpr std::uint32_t SRCCOPY = 0x00CC0020, SRCINVERT = 0x00660046;
constexpr int R2_NOT = 6, R2_COPYPEN = 13;

// One record: type, size, then the fields; the size is filled in and the
// record padded to whole 32-bit words when it is finished.
class TRecord {
public:
    // The second word is a placeholder that Finish overwrites with the size. Code that needs only
    // a run of fields builds a record of type 0 and cuts off these first 8 bytes.
    explicit TRecord(std::uint32_t Type)
    {
        U32(Type);
        U32(0);
    }
    void U32(std::uint32_t V)
    {
        // The bytes are split by hand so the file is little-endian on any host: EmfSignature
        // 0x464D4520 is stored as 20 45 4D 46.
        const char b[4] = {char(V & 0xFF), char((V >> 8) & 0xFF), char((V >> 16) & 0xFF), char((V >> 24) & 0xFF)};
        FData.append(b, 4);
    }
    void I32(std::int32_t V) { U32(static_cast<std::uint32_t>(V)); }
    void U16(std::uint16_t V)
    {
        const char b[2] = {char(V & 0xFF), char(V >> 8)};
        FData.append(b, 2);
    }
    void U8(std::uint8_t V) { FData.append(static_cast<char>(V)); }
    void F32(float V)
    {
        std::uint32_t u;
        // Copies the bit pattern of the float; a cast would convert its value to a whole number
        // instead.
        std::memcpy(&u, &V, 4);
        U32(u);
    }
    void Rect(const TRect& R)
    {
        I32(R.Left);
        I32(R.Top);
        I32(R.Right);
        I32(R.Bottom);
    }
    void Point(const TPoint& P)
    {
        I32(P.X);
        I32(P.Y);
    }
    void Append(const QByteArray& B) { FData.append(B); }
    void Zeros(int N) { FData.append(N, '\0'); }
    qsizetype Size() const { return FData.size(); }
    QByteArray Finish()
    {
        while (FData.size() % 4) FData.append('\0');
        // Taken after the padding, because the size has to include it: 9 bytes of data become 12,
        // and 12 is what goes into bytes 4 to 7. A player steps from record to record by this
        // size.
        const auto n = static_cast<std::uint32_t>(FData.size());
        for (int i = 0; i < 4; ++i) FData[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return FData;
    }

private:
    QByteArray FData;
};

// Red goes in the lowest byte and alpha is dropped, so colours that differ only in alpha count as
// equal in the object keys.
std::uint32_t ColorRef(const QColor& C)
{
    return static_cast<std::uint32_t>(C.red()) | (static_cast<std::uint32_t>(C.green()) << 8) |
           (static_cast<std::uint32_t>(C.blue()) << 16);
}

TPoint Rounded(const QPointF& P) { return TPoint(GdiRound(P.x()), GdiRound(P.y())); }

// Inclusive bounds of points, as poly records carry them.
TRect PointBounds(const std::vector<TPoint>& Points)
{
    // Reads the first point unchecked, so the list must not be empty. WritePath skips empty runs,
    // and a figure from Classify holds at least its starting point.
    TRect r(Points[0].X, Points[0].Y, Points[0].X, Points[0].Y);
    for (const TPoint& p : Points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

// The pen's raster operation as the binary raster codes number them.
int Rop2(TPenMode Mode)
{
    static const int codes[] = {
        1,    // pmBlack
        16,   // pmWhite
        11,   // pmNop
        6,    // pmNot
        13,   // pmCopy
        4,    // pmNotCopy
        14,   // pmMergePenNot
        5,    // pmMaskPenNot
        12,   // pmMergeNotPen
        3,    // pmMaskNotPen
        15,   // pmMerge
        2,    // pmNotMerge
        9,    // pmMask
        8,    // pmNotMask
        7,    // pmXor
        10,   // pmNotXor
    };
    // The table is indexed by the enumerator's value, so its rows must stay in the order of
    // TPenMode. A value outside it draws as a plain copy.
    const int i = static_cast<int>(Mode);
    return i >= 0 && i < 16 ? codes[i] : R2_COPYPEN;
}

// A device-independent bitmap of the picture: info header and 24-bit rows
// bottom-up; transparent parts become white. Empty when it would not fit a
// record.
bool MakeDib(const QImage& Image, QByteArray& Info, QByteArray& Bits)
{
    const int w = Image.width(), h = Image.height();
    // Rows are padded to whole 32-bit words, counted in 64 bits so a wide picture cannot overflow.
    // A width of 3 is 72 bits, which rounds up to 3 words or 12 bytes: 9 of pixels and 3 of
    // padding.
    const qint64 rowBytes = (static_cast<qint64>(w) * 24 + 31) / 32 * 4;
    const qint64 size = rowBytes * h;
    // Tested before anything is allocated. The 1024 bytes held back leave room for the info header
    // and the fields of the record around the bits, whose size must still fit.
    if (w <= 0 || h <= 0 || size > 0x7FFFFFFF - 1024) return false;
    // Premultiplied pixels make blending over white a plain addition in the loop below.
    QImage rgb = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (rgb.isNull()) return false;
    Info.clear();
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) Info.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        Info.append(static_cast<char>(v & 0xFF));
        Info.append(static_cast<char>(v >> 8));
    };
    u32(40);
    u32(static_cast<std::uint32_t>(w));
    // A positive height tells the reader that the rows run from the bottom up, which the copying
    // loop below has to match.
    u32(static_cast<std::uint32_t>(h));
    u16(1);
    u16(24);
    u32(0);   // BI_RGB
    u32(static_cast<std::uint32_t>(size));
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    Bits = QByteArray(static_cast<qsizetype>(size), '\0');
    for (int y = 0; y < h; ++y) {
        // The first stored row is the picture's last line.
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - y));
        char* row = Bits.data() + rowBytes * y;
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            // The share of white that shows through. Half-transparent red with alpha 128 is
            // premultiplied to (128, 0, 0); adding 127 gives (255, 127, 127). No premultiplied
            // channel exceeds its alpha, so the sum stays within 255.
            const int white = 255 - qAlpha(p);
            row[3 * x] = static_cast<char>(qBlue(p) + white);
            row[3 * x + 1] = static_cast<char>(qGreen(p) + white);
            row[3 * x + 2] = static_cast<char>(qRed(p) + white);
        }
    }
    return true;
}

} // namespace

// The frame is in hundredths of a millimetre, 2540 to the inch: a frame 2540 wide at 96 dots per
// inch is 96 pixels. Clamping keeps the frame, the device and the later divisions by FDpi away
// from zero. The handle table starts with slot 0 taken, because a handle of 0 stands for no object
// in the selection slots.
TEmfCanvas::TEmfCanvas(TSize Frame, int Dpi)
    : FFrame{std::max(Frame.cx, 1), std::max(Frame.cy, 1)}, FDpi(std::clamp(Dpi, 1, 100000)), FHandles(1, true)
{
    // The device is the frame at the canvas's resolution.
    FDeviceSize = TSize{std::max(1, GdiRound(FFrame.cx * static_cast<double>(FDpi) / 2540.0)),
                        std::max(1, GdiRound(FFrame.cy * static_cast<double>(FDpi) / 2540.0))};
    // Hatches and dashed lines leave their gaps as they were.
    TRecord bk(EMR_SETBKMODE);
    bk.U32(TRANSPARENT_BK);
    Append(bk.Finish());
    // At another resolution the coordinates are recorded in the canvas's own pixels and the player
    // scales them: at 600 dots per inch, 600 units land on 96 reference pixels. The mapping mode
    // must come first, since the extents are ignored in the default mode.
    if (FDpi != RefDpi) {
        TRecord mode(EMR_SETMAPMODE);
        mode.U32(MM_ANISOTROPIC);
        Append(mode.Finish());
        TRecord window(EMR_SETWINDOWEXTEX);
        window.I32(FDpi);
        window.I32(FDpi);
        Append(window.Finish());
        TRecord viewport(EMR_SETVIEWPORTEXTEX);
        viewport.I32(RefDpi);
        viewport.I32(RefDpi);
        Append(viewport.Finish());
    }
}

TEmfCanvas::~TEmfCanvas() = default;

void TEmfCanvas::Append(const QByteArray& Record)
{
    // The record must already be finished, as its bytes are copied unchanged. FRecords counts the
    // body only; the header is added to the count in Finish.
    FBody.append(Record);
    ++FRecords;
}

// Bounds of what was drawn, inclusive, in device pixels. Points and lines
// without width count too.
void TEmfCanvas::AddBounds(const QRectF& R)
{
    // The edges are sorted because a thin fill, shortened by one pixel, can arrive with a negative
    // width or height. They are merged by hand because QRectF's own union drops a rectangle whose
    // width and height are both zero, and a single pixel is recorded as just that.
    const double x1 = std::min(R.left(), R.right()), x2 = std::max(R.left(), R.right());
    const double y1 = std::min(R.top(), R.bottom()), y2 = std::max(R.top(), R.bottom());
    if (!FHasBounds) {
        FBounds = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        FHasBounds = true;
        return;
    }
    FBounds = QRectF(QPointF(std::min(FBounds.left(), x1), std::min(FBounds.top(), y1)),
                     QPointF(std::max(FBounds.right(), x2), std::max(FBounds.bottom(), y2)));
}

int TEmfCanvas::NewHandle()
{
    // The lowest free number is used again, so the table stays as small as the objects alive at
    // one time. With 1 and 2 in use and 1 then freed, the next object gets 1.
    for (size_t i = 1; i < FHandles.size(); ++i)
        if (!FHandles[i]) {
            FHandles[i] = true;
            return static_cast<int>(i);
        }
    FHandles.push_back(true);
    // Grows only with the table and never shrinks when objects are deleted, since the header must
    // state the largest number of handles needed at any moment.
    FMaxHandle = std::max(FMaxHandle, static_cast<int>(FHandles.size()) - 1);
    return static_cast<int>(FHandles.size()) - 1;
}

// Creates the object unless the slot holds an equal one, selects it and
// deletes the one it replaces.
void TEmfCanvas::Select(TSelected& Slot, const TObjectKey& Key, const QByteArray& Fields, std::uint32_t CreateType)
{
    // The slot may hold an equal object that is not selected, because a stock object took its
    // place. Then a select record is enough; when it is still selected nothing is written.
    if (Slot.Handle != 0 && Slot.Key == Key) {
        if (!Slot.Selected) {
            TRecord select(EMR_SELECTOBJECT);
            select.U32(static_cast<std::uint32_t>(Slot.Handle));
            Append(select.Finish());
            Slot.Selected = true;
            Slot.Stock = -1;
        }
        return;
    }
    const int handle = NewHandle();
    TRecord create(CreateType);
    create.U32(static_cast<std::uint32_t>(handle));
    create.Append(Fields);
    Append(create.Finish());
    TRecord select(EMR_SELECTOBJECT);
    select.U32(static_cast<std::uint32_t>(handle));
    Append(select.Finish());
    // The old object goes only after the new one is selected, because one in use must not be
    // deleted. Both are alive for a moment, so a slot that keeps changing swaps between two
    // numbers, such as 1 and 2.
    if (Slot.Handle != 0) {
        TRecord del(EMR_DELETEOBJECT);
        del.U32(static_cast<std::uint32_t>(Slot.Handle));
        Append(del.Finish());
        FHandles[Slot.Handle] = false;
    }
    Slot.Key = Key;
    Slot.Handle = handle;
    Slot.Selected = true;
    Slot.Stock = -1;
}

void TEmfCanvas::SelectStock(TSelected& Slot, int Stock)
{
    // Only the selection changes here. The slot keeps its own handle and key, so Select can bring
    // that object back later without creating it again.
    if (Slot.Stock == Stock) return;
    TRecord select(EMR_SELECTOBJECT);
    // The high bit marks a stock object, which exists in every player and needs no create or
    // delete record.
    select.U32(0x80000000u | static_cast<std::uint32_t>(Stock));
    Append(select.Finish());
    Slot.Selected = false;
    Slot.Stock = Stock;
}

void TEmfCanvas::SelectPen(const TDevicePen& P)
{
    // The key holds what tells one pen from another; Select compares it with the one in the slot
    // to decide whether a new object is needed.
    TObjectKey key{1, {ColorRef(P.Color), P.Width, P.Style, P.EndCap, P.Join}, {}};
    if (P.Width <= 1) {
        // A cosmetic pen: one device pixel wide, dashed by its style.
        std::uint32_t style = PS_SOLID;
        switch (P.Style) {
        case psDash: style = PS_DASH; break;
        case psDot: style = PS_DOT; break;
        case psDashDot: style = PS_DASHDOT; break;
        case psDashDotDot: style = PS_DASHDOTDOT; break;
        default: break;
        }
        // Caps and joins do not show on a line one pixel wide, so they are left out and pens that
        // differ only in them share one object. Widths of 0 and 1 share one as well.
        key.Values = {ColorRef(P.Color), 0, style};
        // A scratch record that only collects fields. Its first 8 bytes are cut off below, and
        // Select puts the real type, the size and the handle in front of the rest.
        TRecord f(0);
        f.U32(style);
        f.I32(0);   // width (a point whose x is the width)
        f.I32(0);
        f.U32(ColorRef(P.Color));
        Select(FPen, key, f.Finish().mid(8), EMR_CREATEPEN);
        return;
    }
    // A geometric pen with its caps and joins.
    std::uint32_t style = PS_GEOMETRIC | PS_SOLID;
    // Round caps and round joins add no flag, because their style values are zero.
    if (P.EndCap == pecSquare) style |= PS_ENDCAP_SQUARE;
    else if (P.EndCap == pecFlat) style |= PS_ENDCAP_FLAT;
    if (P.Join == pjBevel) style |= PS_JOIN_BEVEL;
    else if (P.Join == pjMiter) style |= PS_JOIN_MITER;
    TRecord f(0);
    f.U32(0);   // no bitmap: offBmi, cbBmi, offBits, cbBits
    f.U32(0);
    f.U32(0);
    f.U32(0);
    f.U32(style);
    f.U32(static_cast<std::uint32_t>(P.Width));
    f.U32(BS_SOLID);
    f.U32(ColorRef(P.Color));
    f.U32(0);   // hatch
    f.U32(0);   // no style entries
    Select(FPen, key, f.Finish().mid(8), EMR_EXTCREATEPEN);
}

void TEmfCanvas::SelectBrush(const TDeviceBrush& B)
{
    if (!B.Bitmap.isNull()) {
        QByteArray info, bits;
        // A picture that cannot be turned into a bitmap falls through to the plain brush below,
        // made from the colour and style.
        if (MakeDib(B.Bitmap, info, bits)) {
            // Qt gives an image a new cache key when its pixels change, so comparing keys stands
            // in for comparing whole pictures.
            const TObjectKey key{2, {static_cast<std::int64_t>(B.Bitmap.cacheKey())}, {}};
            // Fields after the handle: usage, then the offsets and sizes of
            // the info header and the bits, counted from the record's start.
            TRecord f(0);
            f.U32(0);   // DIB_RGB_COLORS
            // The info header starts at byte 32: 8 bytes of type and size, 4 of handle and these
            // five fields of 4 bytes. A field added before it would move both offsets.
            f.U32(32);
            f.U32(static_cast<std::uint32_t>(info.size()));
            f.U32(static_cast<std::uint32_t>(32 + info.size()));
            f.U32(static_cast<std::uint32_t>(bits.size()));
            f.Append(info);
            f.Append(bits);
            Select(FBrush, key, f.Finish().mid(8), EMR_CREATEDIBPATTERNBRUSHPT);
            return;
        }
    }
    std::uint32_t style = BS_SOLID, hatch = 0;
    switch (B.Style) {
    case bsHorizontal: style = BS_HATCHED; hatch = 0; break;
    case bsVertical: style = BS_HATCHED; hatch = 1; break;
    case bsFDiagonal: style = BS_HATCHED; hatch = 2; break;
    case bsBDiagonal: style = BS_HATCHED; hatch = 3; break;
    case bsCross: style = BS_HATCHED; hatch = 4; break;
    case bsDiagCross: style = BS_HATCHED; hatch = 5; break;
    default: break;
    }
    // The style has to be in the key, because a hatch of 0 occurs with solid brushes and with
    // horizontal lines alike.
    const TObjectKey key{2, {ColorRef(B.Color), style, hatch}, {}};
    TRecord f(0);
    f.U32(style);
    f.U32(ColorRef(B.Color));
    f.U32(hatch);
    Select(FBrush, key, f.Finish().mid(8), EMR_CREATEBRUSHINDIRECT);
}

void TEmfCanvas::SelectFont(const TDeviceText& T)
{
    // A height of 0 would ask the player for its default size, so very small text is kept at one
    // unit. The sign is kept too, as a negative height measures the character and a positive one
    // the whole cell.
    const int height = GdiRound(T.Height) != 0 ? GdiRound(T.Height) : (T.Height < 0 ? -1 : 1);
    const bool bold = T.Font.Style & fsBold, italic = T.Font.Style & fsItalic;
    const bool underline = T.Font.Style & fsUnderline, strike = T.Font.Style & fsStrikeOut;
    // The name field holds 32 characters and the last must be zero, so at most 31 are used. The
    // key takes the shortened name, since only that reaches the record.
    const QString name = T.Font.Name.left(31);
    const TObjectKey key{3, {height, T.Font.Escapement, bold, italic, underline, strike, T.Font.Charset}, name};
    // A logical font with the face's panose fields (left empty), the form
    // the window system itself records.
    TRecord f(0);
    f.I32(height);
    f.I32(0);                      // width: the face's own
    f.I32(T.Font.Escapement);
    f.I32(T.Font.Escapement);      // orientation
    f.I32(bold ? 700 : 400);
    f.U8(italic);
    f.U8(underline);
    f.U8(strike);
    f.U8(static_cast<std::uint8_t>(T.Font.Charset));
    f.U8(0);                       // out precision
    f.U8(0);                       // clip precision
    f.U8(0);                       // quality
    f.U8(0);                       // pitch and family
    for (int i = 0; i < 32; ++i) f.U16(i < name.size() ? name.at(i).unicode() : 0);
    // These zeros bring the fields to their fixed length of 320 bytes: 28 of numbers and flags, 64
    // of face name, 192 here and 36 in the next line.
    f.Zeros(128 + 64);             // full name, style
    f.Zeros(4 * 4 + 4 + 4 + 10 + 2);   // version, style size, match, reserved, vendor, culture, panose
    Select(FFont, key, f.Finish().mid(8), EMR_EXTCREATEFONTINDIRECTW);
}

void TEmfCanvas::SetRop(TPenMode Mode)
{
    const int rop = Rop2(Mode);
    // FRop must change only here, together with the record, or a needed record would be left out.
    // SetFillMode keeps FFillMode in the same way.
    if (rop == FRop) return;
    TRecord r(EMR_SETROP2);
    r.U32(static_cast<std::uint32_t>(rop));
    Append(r.Finish());
    FRop = rop;
}

void TEmfCanvas::SetFillMode(Qt::FillRule Rule)
{
    const int mode = Rule == Qt::WindingFill ? WINDING : ALTERNATE;
    if (mode == FFillMode) return;
    TRecord r(EMR_SETPOLYFILLMODE);
    r.U32(static_cast<std::uint32_t>(mode));
    Append(r.Finish());
    FFillMode = mode;
}

// The path's figures between BeginPath and EndPath: a move, then runs of
// lines and of Bezier pieces; a figure that ends where it started is
// closed.
void TEmfCanvas::WritePath(const QPainterPath& Path)
{
    Append(TRecord(EMR_BEGINPATH).Finish());
    // Points gathered for the next record, all of one kind. The starting point is left out,
    // because these records continue from the current position.
    std::vector<TPoint> run;
    bool runIsCurve = false;
    auto flush = [&] {
        if (run.empty()) return;
        TRecord r(runIsCurve ? EMR_POLYBEZIERTO : EMR_POLYLINETO);
        r.Rect(PointBounds(run));
        r.U32(static_cast<std::uint32_t>(run.size()));
        for (const TPoint& p : run) r.Point(p);
        Append(r.Finish());
        run.clear();
    };
    const int n = Path.elementCount();
    int i = 0;
    while (i < n) {
        // One figure: a move and what follows until the next move.
        const TPoint start = Rounded(Path.elementAt(i));
        TRecord move(EMR_MOVETOEX);
        move.Point(start);
        Append(move.Finish());
        int j = i + 1;
        while (j < n && Path.elementAt(j).type != QPainterPath::MoveToElement) ++j;
        // [i + 1, j) are the figure's segments.
        int end = j;
        const int segments = end - (i + 1);
        bool closed = false;
        // Ends are compared after rounding, so a gap smaller than a recorded unit still counts as
        // closed. A square drawn as a move and four lines has its last line dropped: three points
        // are written, and closing the figure draws the fourth side with a proper join.
        if (segments >= 2 && Rounded(Path.elementAt(end - 1)) == start) {
            closed = true;
            // A last straight line back to the start is what closing draws.
            if (Path.elementAt(end - 1).type == QPainterPath::LineToElement) --end;
        }
        for (int k = i + 1; k < end; ++k) {
            const QPainterPath::Element& e = Path.elementAt(k);
            // Qt keeps a Bezier piece as three elements in a row, the first marked as the curve
            // and the other two as its data. All three are taken at once, and the counter skips
            // the two data elements.
            if (e.type == QPainterPath::CurveToElement && k + 2 < j) {
                // A change between lines and curves ends the run, as one record cannot hold both.
                // The kind left over from the previous figure does no harm, because the run is
                // empty by then.
                if (!runIsCurve) flush();
                runIsCurve = true;
                run.push_back(Rounded(e));
                run.push_back(Rounded(Path.elementAt(k + 1)));
                run.push_back(Rounded(Path.elementAt(k + 2)));
                k += 2;
            } else if (e.type == QPainterPath::LineToElement) {
                if (runIsCurve) flush();
                runIsCurve = false;
                run.push_back(Rounded(e));
            }
        }
        // The last run has to be written before the figure is closed, or the closing line would
        // start from the wrong point.
        flush();
        if (closed) Append(TRecord(EMR_CLOSEFIGURE).Finish());
        i = j;
    }
    Append(TRecord(EMR_ENDPATH).Finish());
}

void TEmfCanvas::EndFigure(std::uint32_t Type, const QRectF& DeviceBounds)
{
    // The bounds of these records are in reference pixels, unlike the coordinates of the path. At
    // 600 dots per inch the edges 599 and 601 become 95.84 and 96.16; rounding outwards gives 95
    // and 97, so nothing drawn falls outside.
    const double k = static_cast<double>(RefDpi) / FDpi;
    TRecord r(Type);
    r.Rect(TRect(SaturateToInt(std::floor(DeviceBounds.left() * k)), SaturateToInt(std::floor(DeviceBounds.top() * k)),
                 SaturateToInt(std::ceil(DeviceBounds.right() * k)), SaturateToInt(std::ceil(DeviceBounds.bottom() * k))));
    Append(r.Finish());
}

void TEmfCanvas::FlushFill()
{
    // Writes the held fill without a pen. The other drawing calls, a change of clip and Finish
    // come here before adding records of their own, so the fill keeps its place in the drawing
    // order.
    if (!FPendingFill) return;
    FPendingFill = false;
    const QPainterPath path = FPendingPath;
    FPendingPath = QPainterPath();
    Figure(path, &FPendingBrush, nullptr);
}

namespace {

bool SameElements(const QPainterPath& A, const QPainterPath& B)
{
    // Elements are compared exactly, without rounding. The fill rule is not compared; DeviceStroke
    // goes on with the path of the fill, so the fill's rule is the one that counts.
    if (A.elementCount() != B.elementCount()) return false;
    for (int i = 0; i < A.elementCount(); ++i) {
        const QPainterPath::Element a = A.elementAt(i), b = B.elementAt(i);
        if (a.type != b.type || a.x != b.x || a.y != b.y) return false;
    }
    return true;
}

// What a path is as far as records go: closed polygons of straight lines,
// open polylines, one open chain of Bezier pieces, or anything else.
struct TShape {
    enum TKind { Other, Polygons, Polylines, Bezier } Kind = Other;
    std::vector<std::vector<TPoint>> Figures;
};

TShape Classify(const QPainterPath& Path)
{
    TShape s;
    bool allLines = true, allClosed = true, noneClosed = true, firstCurves = false;
    const int n = Path.elementCount();
    int i = 0;
    while (i < n) {
        int j = i + 1;
        while (j < n && Path.elementAt(j).type != QPainterPath::MoveToElement) ++j;
        // A figure that is only a move has neither lines nor curves. It makes the whole path
        // Other, and so it is written as a path.
        bool lines = j > i + 1, curves = j > i + 1;
        for (int k = i + 1; k < j; ++k) {
            const auto t = Path.elementAt(k).type;
            if (t != QPainterPath::LineToElement) lines = false;
            if (t == QPainterPath::LineToElement) curves = false;
        }
        const TPoint start = Rounded(Path.elementAt(i));
        // Closed by the same test as in WritePath: at least two elements after the move, and a
        // last point that rounds to the first. A single line is never closed.
        const bool closed = j - i - 1 >= 2 && Rounded(Path.elementAt(j - 1)) == start;
        std::vector<TPoint> points;
        // A closed polygon leaves out its repeated first point.
        const int last = closed && lines ? j - 1 : j;
        for (int k = i; k < last; ++k) points.push_back(Rounded(Path.elementAt(k)));
        if (s.Figures.empty()) firstCurves = curves;
        s.Figures.push_back(std::move(points));
        allLines = allLines && lines;
        allClosed = allClosed && closed;
        noneClosed = noneClosed && !closed;
        i = j;
    }
    if (s.Figures.empty()) return s;
    // The kinds are strict because one poly record treats all its figures alike. A path with one
    // closed and one open figure stays Other, and so does a closed curve, which needs the close
    // record of a path to join its ends.
    if (allLines && allClosed) s.Kind = TShape::Polygons;
    else if (allLines && noneClosed) s.Kind = TShape::Polylines;
    else if (s.Figures.size() == 1 && firstCurves && noneClosed) s.Kind = TShape::Bezier;
    return s;
}

} // namespace

// One figure: a polygon, polyline or Bezier record where the path is one,
// else the path itself, filled, stroked or both.
void TEmfCanvas::Figure(const QPainterPath& Path, const TDeviceBrush* Fill, const TDevicePen* Stroke)
{
    const TShape shape = Classify(Path);
    if (shape.Figures.empty()) return;
    // At least one of Fill and Stroke must be given. When both are, the pen's mode is used, as one
    // record draws with a single raster operation.
    SetRop(Stroke ? Stroke->Mode : Fill->Mode);
    if (Fill) SetFillMode(Path.fillRule());
    const double h = Stroke && Stroke->Width > 1 ? Stroke->Width / 2.0 : 0.0;
    const QRectF extent = Path.boundingRect();
    // A fill leaves out its right and bottom edges, so a square from 0 to 10 reaches pixel 9 and
    // its bounds end there. A stroke reaches half its width past the path instead: 2.5 for a pen
    // of width 5.
    const QRectF bounds = Stroke ? extent.adjusted(-h, -h, h, h) : extent.adjusted(0, 0, -1, -1);
    auto polyRecord = [&](std::uint32_t Type, const std::vector<TPoint>& Points) {
        TRecord r(Type);
        r.Rect(PointBounds(Points));
        r.U32(static_cast<std::uint32_t>(Points.size()));
        for (const TPoint& p : Points) r.Point(p);
        Append(r.Finish());
    };
    auto polyPolyRecord = [&](std::uint32_t Type) {
        std::vector<TPoint> all;
        for (const auto& f : shape.Figures) all.insert(all.end(), f.begin(), f.end());
        TRecord r(Type);
        r.Rect(PointBounds(all));
        r.U32(static_cast<std::uint32_t>(shape.Figures.size()));
        r.U32(static_cast<std::uint32_t>(all.size()));
        for (const auto& f : shape.Figures) r.U32(static_cast<std::uint32_t>(f.size()));
        for (const TPoint& p : all) r.Point(p);
        Append(r.Finish());
    };
    if (shape.Kind == TShape::Polygons) {
        // A polygon record always uses both the current brush and the current pen. The missing one
        // is replaced by an empty stock object, or whatever was selected last would be drawn too.
        if (Fill) SelectBrush(*Fill);
        else SelectStock(FBrush, 5);   // NULL_BRUSH
        if (Stroke) SelectPen(*Stroke);
        else SelectStock(FPen, 8);     // NULL_PEN
        if (shape.Figures.size() == 1) polyRecord(EMR_POLYGON, shape.Figures[0]);
        else polyPolyRecord(EMR_POLYPOLYGON);
    } else if (!Fill && shape.Kind == TShape::Polylines) {
        // Polyline and Bezier records draw with the pen alone, so the selected brush can stay as
        // it is.
        SelectPen(*Stroke);
        if (shape.Figures.size() == 1) polyRecord(EMR_POLYLINE, shape.Figures[0]);
        else polyPolyRecord(EMR_POLYPOLYLINE);
    } else if (!Fill && shape.Kind == TShape::Bezier) {
        SelectPen(*Stroke);
        polyRecord(EMR_POLYBEZIER, shape.Figures[0]);
    } else {
        // Open shapes with a fill end up here as well as mixed ones. The closing record says
        // whether to fill, stroke or both, so no stock object is needed for the missing part.
        if (Fill) SelectBrush(*Fill);
        if (Stroke) SelectPen(*Stroke);
        WritePath(Path);
        EndFigure(Fill && Stroke ? EMR_STROKEANDFILLPATH : Fill ? EMR_FILLPATH : EMR_STROKEPATH, bounds);
    }
    AddBounds(bounds);
}

void TEmfCanvas::DeviceStroke(const QPainterPath& Path, const TDevicePen& P)
{
    // Even a stroke that draws nothing ends the waiting time of an earlier fill, which is then
    // written on its own.
    if (FFinished || P.Mode == pmNop || P.Style == psClear || Path.elementCount() == 0) {
        FlushFill();
        return;
    }
    // A wide pen along a path of no length shows its cap alone, as on the
    // screen; players would draw nothing.
    const QRectF extent = Path.boundingRect();
    // Flat caps are left out because they add nothing beyond the ends of a line. The others become
    // a fill in the pen's colour and mode: a round pen of width 10 at (50, 50) gives a circle of
    // radius 5 around that point.
    if (P.Width > 1 && P.EndCap != pecFlat && extent.width() == 0 && extent.height() == 0) {
        FlushFill();
        const double h = P.Width / 2.0;
        QPainterPath cap;
        if (P.EndCap == pecRound) cap.addEllipse(extent.center(), h, h);
        else cap.addRect(QRectF(extent.center() - QPointF(h, h), QSizeF(P.Width, P.Width)));
        TDeviceBrush b;
        b.Color = P.Color;
        b.Mode = P.Mode;
        DeviceFill(cap, b);
        // Written at once, so the next stroke cannot be merged with the cap.
        FlushFill();
        return;
    }
    // The usual outlined shape arrives as a fill and then a stroke along the same path. Joining
    // them gives one record with brush and pen, which stays a single object when the picture is
    // edited.
    if (FPendingFill && SameElements(FPendingPath, Path)) {
        FPendingFill = false;
        const QPainterPath path = FPendingPath;
        FPendingPath = QPainterPath();
        Figure(path, &FPendingBrush, &P);
        return;
    }
    FlushFill();
    Figure(Path, nullptr, &P);
}

void TEmfCanvas::DeviceFill(const QPainterPath& Path, const TDeviceBrush& B)
{
    // Comes before the early return, so an earlier fill is written even when this one draws
    // nothing. The new fill produces no record yet; it waits for the next call or for Finish.
    FlushFill();
    if (FFinished || B.Mode == pmNop || Path.elementCount() == 0) return;
    FPendingFill = true;
    FPendingPath = Path;
    FPendingBrush = B;
}

namespace {
// A region as a path of its rectangles (right and bottom edges outside,
// as a filled path leaves them).
QPainterPath RegionPath(const QRegion& R)
{
    QPainterPath p;
    for (const QRect& r : R) {
        // The far edges come from the width and height because QRect's right() and bottom() name
        // the last pixel inside: for pixels 0 to 9 the edge is at 10.
        const double x1 = r.left(), y1 = r.top(), x2 = r.left() + r.width(), y2 = r.top() + r.height();
        p.moveTo(x1, y1);
        p.lineTo(x2, y1);
        p.lineTo(x2, y2);
        p.lineTo(x1, y2);
        p.closeSubpath();
    }
    return p;
}
} // namespace

void TEmfCanvas::DeviceFillRegion(const TRegion& Rgn, const TDeviceBrush& B)
{
    FlushFill();
    if (FFinished || Rgn.IsEmpty()) return;
    // The rectangles do not overlap: either fill mode fills them alike.
    QPainterPath path = RegionPath(Rgn.Q());
    // Taking over the mode already in force avoids a needless fill mode record.
    path.setFillRule(FFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    DeviceFill(path, B);
    // The fill is not left waiting, so a later stroke along the same rectangles stays a record of
    // its own.
    FlushFill();
}

void TEmfCanvas::DeviceInvertRegion(const TRegion& Rgn)
{
    FlushFill();
    if (FFinished || Rgn.IsEmpty()) return;
    TDeviceBrush b;
    b.Color = Qt::black;
    // This operation flips what is already on the surface, so the colour of the brush has no
    // effect.
    b.Mode = pmNot;
    QPainterPath path = RegionPath(Rgn.Q());
    path.setFillRule(FFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    DeviceFill(path, b);
    FlushFill();
}

void TEmfCanvas::DeviceSetPixel(int X, int Y, const QColor& C)
{
    FlushFill();
    if (FFinished) return;
    TRecord r(EMR_SETPIXELV);
    r.Point(TPoint(X, Y));
    r.U32(ColorRef(C));
    Append(r.Finish());
    // The empty rectangle still counts as one pixel in AddBounds.
    AddBounds(QRectF(X, Y, 0, 0));
}

void TEmfCanvas::DeviceImage(const QPointF Target[3], const QImage& Image, TPenMode Mode)
{
    FlushFill();
    if (FFinished || Mode == pmNop) return;
    QByteArray info, bits;
    // An empty or oversized picture leaves no record at all.
    if (!MakeDib(Image, info, bits)) return;
    const int w = Image.width(), h = Image.height();
    // The three targets are the corners at the picture's top left, top right and bottom left.
    const TPoint a = Rounded(Target[0]), b = Rounded(Target[1]), c = Rounded(Target[2]);
    // Upright pictures (mirrored or not) take their target rectangle;
    // others are drawn into their own pixels under a world transform that
    // maps them onto the parallelogram.
    const bool upright = a.Y == b.Y && a.X == c.X;
    TPoint at = a;
    // A negative size mirrors the picture: with a.X at 100 and b.X at 40 the width is -60, and the
    // picture runs leftwards from 100.
    TSize size{b.X - a.X, c.Y - a.Y};
    if (!upright) {
        // A world transform is accepted only in the advanced graphics mode, so the mode is set
        // first.
        TRecord gm(EMR_SETGRAPHICSMODE);
        gm.U32(GM_ADVANCED);
        Append(gm.Finish());
        // The step on the canvas for one pixel along a row and one pixel down a column. For a
        // picture 50 pixels wide whose top edge runs from (0, 0) to (0, 100), ux is (0, 2), a
        // quarter turn at double size.
        const QPointF ux = (Target[1] - Target[0]) / w, uy = (Target[2] - Target[0]) / h;
        TRecord x(EMR_SETWORLDTRANSFORM);
        x.F32(static_cast<float>(ux.x()));
        x.F32(static_cast<float>(ux.y()));
        x.F32(static_cast<float>(uy.x()));
        x.F32(static_cast<float>(uy.y()));
        x.F32(static_cast<float>(Target[0].x()));
        x.F32(static_cast<float>(Target[0].y()));
        Append(x.Finish());
        at = TPoint(0, 0);
        size = TSize{w, h};
    }
    const QPolygonF corners({Target[0], Target[1], Target[1] + Target[2] - Target[0], Target[2]});
    const QRectF box = corners.boundingRect();
    // Made up of 8 bytes of type and size, 16 of bounds, 8 of target position, 16 of source, 16 of
    // offsets and sizes, 4 of usage, 4 of operation and 8 of target size. It must follow any
    // change to the fields below.
    constexpr int fixed = 80;   // the fields before the info header
    TRecord r(EMR_STRETCHDIBITS);
    r.Rect(TRect(GdiRound(box.left()), GdiRound(box.top()), GdiRound(box.right()) - 1, GdiRound(box.bottom()) - 1));
    r.Point(at);
    r.I32(0);   // source x, y
    r.I32(0);
    r.I32(w);
    r.I32(h);
    r.U32(fixed);
    r.U32(static_cast<std::uint32_t>(info.size()));
    r.U32(static_cast<std::uint32_t>(fixed + info.size()));
    r.U32(static_cast<std::uint32_t>(bits.size()));
    r.U32(0);   // DIB_RGB_COLORS
    // Only the exclusive-or mode has an operation of its own; the other modes copy the picture.
    r.U32(Mode == pmXor ? SRCINVERT : SRCCOPY);
    r.I32(size.cx);
    r.I32(size.cy);
    r.Append(info);
    r.Append(bits);
    Append(r.Finish());
    // The order matters: the compatible mode is refused while the transform is anything but the
    // identity. Without this step all later records would be drawn turned or skewed.
    if (!upright) {
        // Back to the identity and the compatible mode.
        TRecord x(EMR_MODIFYWORLDTRANSFORM);
        x.F32(1);
        x.F32(0);
        x.F32(0);
        x.F32(1);
        x.F32(0);
        x.F32(0);
        x.U32(MWT_IDENTITY);
        Append(x.Finish());
        TRecord gm(EMR_SETGRAPHICSMODE);
        gm.U32(GM_COMPATIBLE);
        Append(gm.Finish());
    }
    AddBounds(box.adjusted(0, 0, -1, -1));
}

void TEmfCanvas::DeviceText(const TDeviceText& T)
{
    FlushFill();
    if (FFinished || T.Text.empty()) return;
    SelectFont(T);
    const std::uint32_t color = ColorRef(T.Color);
    // The colour is state of the player and stays in force, so a run of texts in one colour needs
    // one record.
    if (color != FTextColor) {
        TRecord r(EMR_SETTEXTCOLOR);
        r.U32(color);
        Append(r.Finish());
        FTextColor = color;
    }
    // Each text is placed by the left end of its baseline, so the alignment is written once,
    // before the first text.
    if (!FTextAlignSet) {
        TRecord r(EMR_SETTEXTALIGN);
        r.U32(TA_BASELINE_LEFT);
        Append(r.Finish());
        FTextAlignSet = true;
    }
    SetRop(pmCopy);
    // The advances as this program measures them, so a player whose face
    // differs a little still puts each character where it belongs.
    std::vector<int> dx;
    dx.reserve(T.Text.size());
    int ascent = 0, descent = 0;
    if (const TFontFaceRef face = TFontService::Find(T.Font.Name, T.Font.Style & fsBold, T.Font.Style & fsItalic)) {
        // One advance for each byte of the text. The record wants one for each character, which is
        // the same number in a single-byte code page.
        for (unsigned char ch : T.Text) dx.push_back(face->CharAdvance(ch, T.Height));
        const TEXTMETRIC tm = face->Metrics(T.Height);
        ascent = tm.tmAscent;
        descent = tm.tmDescent;
    } else {
        dx.assign(T.Text.size(), 0);
    }
    const QString text = AnsiToQString(T.Text);
    const auto count = static_cast<std::uint32_t>(text.size());
    double advance = 0;
    for (int d : dx) advance += d;
    // Bounds of the text's cell, turned by the escapement.
    const double angle = -T.Font.Escapement / 10.0 * Pi / 180.0;
    // The escapement counts tenths of a degree counter-clockwise while y grows downwards, hence
    // the negated angle. With 900 the cosine is 0 and the sine -1, so a point at the end of the
    // advance moves to (0, -advance) and the text runs upwards.
    const double ca = std::cos(angle), sa = std::sin(angle);
    auto turned = [&](double x, double y) { return T.Origin + QPointF(x * ca - y * sa, x * sa + y * ca); };
    const QRectF box = QPolygonF({turned(0, -ascent), turned(advance, -ascent), turned(advance, descent),
                                  turned(0, descent)})
                           .boundingRect();
    // Made up of 8 bytes of type and size, 16 of bounds, 4 of mode, 8 of scales, 8 of origin, 12
    // of count, offset and options, 16 of rectangle and 4 for the offset of the advances.
    constexpr int fixed = 76;   // the fields before the characters
    // Characters take two bytes and are padded to whole words so the advances start aligned. Five
    // characters are 10 bytes, stored as 12, and the advances begin at byte 88.
    const std::uint32_t stringBytes = (count * 2 + 3) / 4 * 4;
    TRecord r(EMR_EXTTEXTOUTW);
    r.Rect(TRect(GdiRound(std::floor(box.left())), GdiRound(std::floor(box.top())), GdiRound(std::ceil(box.right())),
                 GdiRound(std::ceil(box.bottom()))));
    r.U32(GM_COMPATIBLE);
    r.F32(0);   // x and y scale: unused in this graphics mode
    r.F32(0);
    r.Point(Rounded(T.Origin));
    r.U32(count);
    r.U32(fixed);
    r.U32(0);   // options
    r.Rect(TRect(0, 0, -1, -1));
    r.U32(fixed + stringBytes);
    for (QChar ch : text) r.U16(ch.unicode());
    // Has to agree with stringBytes, or the advances would not be where their offset says.
    if (count % 2) r.U16(0);
    for (int d : dx) r.I32(d);
    Append(r.Finish());
    AddBounds(box);
}

// A clip of one rectangle goes in logical units (exact at any resolution);
// other regions as region data, which is in the reference device's pixels.
void TEmfCanvas::ClipChanged()
{
    // The held fill was drawn under the old clip and must be recorded before the new one takes
    // effect.
    FlushFill();
    if (FFinished) return;
    const bool clipped = HasClip();
    const QRegion device = clipped ? EffectiveClip().Q() : QRegion();
    // Regions are compared as sets of device pixels, so setting the same clip again writes
    // nothing.
    if (clipped == FClipped && (!clipped || device == FClip)) return;
    FClipped = clipped;
    FClip = device;
    TRecord reset(EMR_EXTSELECTCLIPRGN);
    if (!clipped || device.rectCount() == 1) {
        // Region data of size 0 with the copy mode removes the clip. This is needed before a
        // single rectangle too, because intersecting can only narrow the clip already in force.
        reset.U32(0);
        reset.U32(RGN_COPY_MODE);
        Append(reset.Finish());
        if (!clipped) return;
        const QRect b = device.boundingRect();
        TRecord r(EMR_INTERSECTCLIPRECT);
        r.Rect(TRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height()));
        Append(r.Finish());
        return;
    }
    QRegion region;
    if (FDpi == RefDpi) {
        region = device;
    } else {
        const double k = static_cast<double>(RefDpi) / FDpi;
        for (const QRect& r : device) {
            // Edges are scaled rather than widths, so neighbours still meet: at 600 dots per inch,
            // 0 to 100 and 100 to 200 become 0 to 16 and 16 to 32. Rectangles that shrink to
            // nothing are dropped.
            const int x1 = GdiRound(r.left() * k), y1 = GdiRound(r.top() * k);
            const int x2 = GdiRound((r.left() + r.width()) * k), y2 = GdiRound((r.top() + r.height()) * k);
            if (x2 > x1 && y2 > y1) region += QRect(x1, y1, x2 - x1, y2 - y1);
        }
    }
    const auto count = static_cast<std::uint32_t>(region.rectCount());
    const QRect bound = region.boundingRect();
    TRecord r(EMR_EXTSELECTCLIPRGN);
    // A header of 32 bytes and 16 for each rectangle: three rectangles take 80. An empty clip
    // comes here as well and is recorded with no rectangles, which hides everything drawn under
    // it.
    r.U32(32 + 16 * count);
    r.U32(RGN_COPY_MODE);
    r.U32(32);   // region data header: its size, rectangles, count, their bytes, bounds
    r.U32(1);
    r.U32(count);
    r.U32(16 * count);
    r.Rect(region.isEmpty() ? TRect(0, 0, 0, 0)
                            : TRect(bound.left(), bound.top(), bound.left() + bound.width(),
                                    bound.top() + bound.height()));
    for (const QRect& q : region) r.Rect(TRect(q.left(), q.top(), q.left() + q.width(), q.top() + q.height()));
    Append(r.Finish());
}

QByteArray TEmfCanvas::Finish()
{
    // Later calls return the same bytes, so a canvas can be saved more than once.
    if (FFinished) return FResult;
    // The last fill may still be waiting and has to come before the end record.
    FlushFill();
    FFinished = true;
    TRecord eof(EMR_EOF);
    eof.U32(0);    // no palette entries
    eof.U32(16);   // where they would start
    eof.U32(20);   // this record's size, repeated at its end
    Append(eof.Finish());

    const double k = static_cast<double>(RefDpi) / FDpi;
    // When nothing was drawn this stays as it is: with inclusive edges, a right side of -1 means
    // an empty area.
    TRect bounds(0, 0, -1, -1);
    if (FHasBounds) {
        bounds = TRect(SaturateToInt(std::floor(FBounds.left() * k)), SaturateToInt(std::floor(FBounds.top() * k)),
                       SaturateToInt(std::ceil(FBounds.right() * k)), SaturateToInt(std::ceil(FBounds.bottom() * k)));
    }
    // Built last because it carries totals, yet its own length is fixed at HeaderSize. Adding or
    // removing a field here requires changing that constant, or the total size in the file would
    // be wrong.
    TRecord h(EMR_HEADER);
    h.Rect(bounds);
    h.Rect(TRect(0, 0, FFrame.cx, FFrame.cy));
    h.U32(EmfSignature);
    h.U32(0x10000);
    h.U32(static_cast<std::uint32_t>(HeaderSize + FBody.size()));
    // The extra one is the header itself; the end record is already counted by Append.
    h.U32(static_cast<std::uint32_t>(FRecords + 1));
    // The count includes the reserved number 0, so a highest handle of 3 is stored as 4.
    h.U16(static_cast<std::uint16_t>(std::min(FMaxHandle + 1, 0xFFFF)));
    h.U16(0);
    h.U32(0);   // no description
    h.U32(0);
    h.U32(0);   // no palette
    h.I32(RefPixelsX);
    h.I32(RefPixelsY);
    h.I32(RefMillimetersX);
    h.I32(RefMillimetersY);
    h.U32(0);   // no pixel format
    h.U32(0);
    h.U32(0);   // not OpenGL
    h.I32(RefMillimetersX * 1000);
    h.I32(RefMillimetersY * 1000);
    FResult = h.Finish() + FBody;
    // The result already holds a copy of the records, so the body's memory can go.
    FBody.clear();
    return FResult;
}

bool TEmfCanvas::SaveToFile(const QString& FileName, QString* Error)
{
    // Saving finishes the canvas, so drawing calls made after it no longer change the picture.
    return SaveBytesAtomically(FileName, Finish(), Error);
}
