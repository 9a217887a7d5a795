#include "platform/FontService.h"

#include "platform/Canvas.h"
#include "platform/Codec1252.h"
#include "platform/Numerics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// The classic symbol font's code page (0x20..0xFF) in Unicode: Greek
// letters, mathematical signs, arrows and bracket pieces. 0 where the code
// page has no character.
constexpr char16_t kSymbolToUnicode[224] = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0x0000, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000,
};

char16_t SymbolCharToUnicode(unsigned char C) { return C < 0x20 ? 0 : kSymbolToUnicode[C - 0x20]; }

// Slant of synthesised italics (x grows by this much per unit of y).
constexpr double kObliqueSlant = 0x366A / 65536.0;

std::mutex& LibraryLock()
{
    static std::mutex m;
    return m;
}

// The FreeType library lives as long as the process: faces may be released
// during static destruction.
FT_Library Library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

double FixedValue(const FIXED& F) { return F.value + F.fract / 65536.0; }

FIXED ToFixed(double V)
{
    const std::int64_t raw = std::clamp<std::int64_t>(Round64(V * 65536.0), INT32_MIN, INT32_MAX);
    const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(raw));
    FIXED f;
    f.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(u >> 16));
    f.fract = static_cast<std::uint16_t>(u & 0xFFFF);
    return f;
}

} // namespace

// ------------------------------------------------------------------ faces

struct TFontFace::TFaceHandle {
    FT_Face Face = nullptr;
    std::mutex Lock;
    ~TFaceHandle()
    {
        std::lock_guard<std::mutex> g(LibraryLock());
        if (Face) FT_Done_Face(Face);
    }
};

namespace {

std::shared_ptr<TFontFace::TFaceHandle> OpenHandle(const QString& Path, int Index);

struct TFileFont {
    QString Path;
    int Index = 0;
    bool Bold = false;
    bool Italic = false;
};

struct TServiceState {
    std::mutex Lock;
    std::multimap<QString, TFileFont> Files;   // by lower-case family
    std::map<QString, std::shared_ptr<TFontFace::TFaceHandle>> Handles;   // by path and index
    std::map<QString, std::shared_ptr<const TFontFace>> Faces;            // by request
};

TServiceState& State()
{
    static TServiceState* s = new TServiceState;   // outlives every static user
    return *s;
}

} // namespace

// The outlines a face keeps, by character, height and matrix.
struct TFontFace::TKeptOutlines {
    struct TKey {
        std::uint64_t Height;   // the bits of the height
        std::array<std::uint32_t, 4> M;
        unsigned char C;
        bool operator==(const TKey& O) const { return Height == O.Height && M == O.M && C == O.C; }
    };
    struct THash {
        size_t operator()(const TKey& K) const
        {
            std::uint64_t h = K.Height * 0x9E3779B97F4A7C15ull ^ K.C;
            for (std::uint32_t m : K.M) h = (h ^ m) * 0xBF58476D1CE4E5B9ull;
            return static_cast<size_t>(h ^ (h >> 31));
        }
    };
    std::mutex Lock;
    std::unordered_map<TKey, TKeptGlyphRef, THash> Map;
    // The glyph images, by character and height (the matrix is always the
    // identity), and the bytes their runs take.
    std::unordered_map<TKey, TKeptGlyphImageRef, THash> Images;
    size_t ImageBytes = 0;
};

namespace {

// Plenty for the characters of a drawing in the shapes its texts take; a
// drawing of texts turned every which way starts afresh when it is reached.
constexpr size_t kKeptOutlinesPerFace = 4096;
// The glyph images of a face take no more than this.
constexpr size_t kKeptImageBytesPerFace = size_t(8) << 20;

std::atomic<bool> KeepOutlines{true};

std::uint32_t FixedBits(const FIXED& F)
{
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(F.value)) << 16 | F.fract;
}

bool SameFixed(const FIXED& A, const FIXED& B) { return A.value == B.value && A.fract == B.fract; }

bool SameOutline(const TGlyphOutline& A, const TGlyphOutline& B)
{
    auto samePoint = [](const POINTFX& P, const POINTFX& Q) { return SameFixed(P.x, Q.x) && SameFixed(P.y, Q.y); };
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i) {
        if (!samePoint(A[i].pfxStart, B[i].pfxStart) || A[i].Curves.size() != B[i].Curves.size()) return false;
        for (size_t k = 0; k < A[i].Curves.size(); ++k) {
            const TTPOLYCURVE &a = A[i].Curves[k], &b = B[i].Curves[k];
            if (a.wType != b.wType || a.apfx.size() != b.apfx.size()) return false;
            for (size_t j = 0; j < a.apfx.size(); ++j)
                if (!samePoint(a.apfx[j], b.apfx[j])) return false;
        }
    }
    return true;
}

bool SameMetrics(const GLYPHMETRICS& A, const GLYPHMETRICS& B)
{
    return A.gmBlackBoxX == B.gmBlackBoxX && A.gmBlackBoxY == B.gmBlackBoxY &&
           A.gmptGlyphOrigin.X == B.gmptGlyphOrigin.X && A.gmptGlyphOrigin.Y == B.gmptGlyphOrigin.Y &&
           A.gmCellIncX == B.gmCellIncX && A.gmCellIncY == B.gmCellIncY;
}

void AbortOnStaleGlyphOutline(const char* Message)
{
    std::fprintf(stderr, "%s\n", Message);
    std::abort();
}

} // namespace

void (*GlyphOutlineStale)(const char* Message) = &AbortOnStaleGlyphOutline;

namespace {

// What the store keeps under Key, or null.
template <class TMap>
typename TMap::mapped_type FindKept(std::mutex& Lock, const TMap& Map, const typename TMap::key_type& Key)
{
    std::lock_guard<std::mutex> g(Lock);
    const auto it = Map.find(Key);
    return it == Map.end() ? nullptr : it->second;
}

#ifdef TM_CHECKED
void ReportStaleKept(const char* What, unsigned char C, const QString& Family)
{
    const std::string message = std::string("The kept ") + What + " of character " + std::to_string(C) + " of " +
                                Family.toStdString() + " differs from the face's own: its key misses what shaped it.";
    GlyphOutlineStale(message.c_str());
}
#endif

} // namespace

TFontFace::TFontFace() : FKept(std::make_unique<TKeptOutlines>()) {}

TFontFace::~TFontFace() = default;

TKeptGlyphRef TFontFace::KeptCharOutline(unsigned char C, double Height, const MAT2& M) const
{
    auto fresh = [&] {
        auto g = std::make_shared<TKeptGlyph>();
        g->Ok = CharOutline(C, Height, M, g->GM, g->Outline);
        return g;
    };
    if (!KeepOutlines.load(std::memory_order_relaxed)) return fresh();
    TKeptOutlines::TKey key{};
    std::memcpy(&key.Height, &Height, sizeof Height);
    key.M = {FixedBits(M.eM11), FixedBits(M.eM12), FixedBits(M.eM21), FixedBits(M.eM22)};
    key.C = C;
    if (TKeptGlyphRef kept = FindKept(FKept->Lock, FKept->Map, key)) {
#ifdef TM_CHECKED
        // Every outline taken from the store is what FreeType gives now:
        // the key holds everything the outline depends on.
        const TKeptGlyphRef now = fresh();
        if (now->Ok != kept->Ok || !SameMetrics(now->GM, kept->GM) || !SameOutline(now->Outline, kept->Outline))
            ReportStaleKept("outline", C, FFamily);
#endif
        return kept;
    }
    TKeptGlyphRef made = fresh();
    std::lock_guard<std::mutex> g(FKept->Lock);
    if (FKept->Map.size() >= kKeptOutlinesPerFace) FKept->Map.clear();
    FKept->Map.emplace(key, made);
    return made;
}

TKeptGlyphImageRef TFontFace::KeptCharImage(unsigned char C, double Height) const
{
    auto fresh = [&] {
        auto g = std::make_shared<TKeptGlyphImage>();
        g->Ok = CharImage(C, Height, g->Runs);
        return g;
    };
    if (!KeepOutlines.load(std::memory_order_relaxed)) return fresh();
    TKeptOutlines::TKey key{};
    std::memcpy(&key.Height, &Height, sizeof Height);
    key.C = C;
    if (TKeptGlyphImageRef kept = FindKept(FKept->Lock, FKept->Images, key)) {
#ifdef TM_CHECKED
        const TKeptGlyphImageRef now = fresh();
        const auto same = [](const TPixelSpan& A, const TPixelSpan& B) {
            return A.Y == B.Y && A.X0 == B.X0 && A.X1 == B.X1;
        };
        if (now->Ok != kept->Ok ||
            !std::equal(now->Runs.begin(), now->Runs.end(), kept->Runs.begin(), kept->Runs.end(), same))
            ReportStaleKept("image", C, FFamily);
#endif
        return kept;
    }
    TKeptGlyphImageRef made = fresh();
    const size_t bytes = sizeof(TKeptGlyphImage) + made->Runs.size() * sizeof(TPixelSpan);
    std::lock_guard<std::mutex> g(FKept->Lock);
    if (FKept->Images.size() >= kKeptOutlinesPerFace || FKept->ImageBytes + bytes > kKeptImageBytesPerFace) {
        FKept->Images.clear();
        FKept->ImageBytes = 0;
    }
    if (FKept->Images.emplace(key, made).second) FKept->ImageBytes += bytes;
    return made;
}

unsigned TFontFace::GlyphOfUnicode(char32_t U) const
{
    if (!FHandle || !FHandle->Face) return 0;
    std::lock_guard<std::mutex> g(FHandle->Lock);
    FT_Face f = FHandle->Face;
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) return 0;
    return FT_Get_Char_Index(f, U);
}

QString TFontFace::GlyphName(unsigned Glyph) const
{
    if (!FHandle || !FHandle->Face) return QString();
    std::lock_guard<std::mutex> g(FHandle->Lock);
    char name[64] = {};
    if (!FT_HAS_GLYPH_NAMES(FHandle->Face) || FT_Get_Glyph_Name(FHandle->Face, Glyph, name, sizeof name) != 0)
        return QString();
    return QString::fromLatin1(name);
}

namespace {

// Loads a glyph unscaled, in 1/64 font units (so that the implied points
// between two control points stay exact), with the synthesised styles
// applied. The face must be locked.
bool LoadScaledOutline(FT_Face F, unsigned Glyph, bool Bold, bool Italic, int UnitsPerEm)
{
    if (FT_Load_Glyph(F, Glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    FT_GlyphSlot s = F->glyph;
    if (s->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline& o = s->outline;
    for (int i = 0; i < o.n_points; ++i) {
        o.points[i].x *= 64;
        o.points[i].y *= 64;
    }
    if (Bold && o.n_contours > 0) FT_Outline_Embolden(&o, static_cast<FT_Pos>(UnitsPerEm) * 64 / 24);
    if (Italic && o.n_contours > 0) {
        FT_Matrix m{0x10000, 0x366A, 0, 0x10000};
        FT_Outline_Transform(&o, &m);
    }
    return true;
}

int BoldStrength(int UnitsPerEm) { return UnitsPerEm / 24; }

// True when the face's character table puts the symbol code page at the
// byte values: its "a" is the glyph named alpha. Selects that table.
bool HasOwnSymbolCodes(FT_Face F, FT_CharMap Map)
{
    if (!FT_HAS_GLYPH_NAMES(F)) return false;
    if (Map) FT_Set_Charmap(F, Map);
    const FT_UInt gi = FT_Get_Char_Index(F, 'a');
    char name[32] = {};
    if (!gi || FT_Get_Glyph_Name(F, gi, name, sizeof name) != 0) return false;
    return std::strcmp(name, "alpha") == 0;
}

} // namespace

void TFontFace::Prepare()
{
    FT_Face f = FHandle->Face;
    std::lock_guard<std::mutex> g(FHandle->Lock);
    FUnitsPerEm = f->units_per_EM > 0 ? f->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        FAscent = os2->usWinAscent;
        FDescent = os2->usWinDescent;
    } else if (f->ascender - f->descender > 0) {
        FAscent = f->ascender;
        FDescent = -f->descender;
    } else {
        FAscent = FUnitsPerEm * 4 / 5;
        FDescent = FUnitsPerEm - FAscent;
    }

    // Underline and strike-out lines: the PostScript table's underline, or
    // a twentieth of the em a tenth of it below the base line.
    FLineThickness = f->underline_thickness > 0 ? f->underline_thickness : std::max(1, FUnitsPerEm / 20);
    FUnderlineOffset = f->underline_position < 0 ? -f->underline_position : std::max(1, FUnitsPerEm / 10);

    FT_CharMap symbolMap = nullptr, unicodeMap = nullptr;
    for (int i = 0; i < f->num_charmaps; ++i) {
        if (f->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL && !symbolMap) symbolMap = f->charmaps[i];
        if (f->charmaps[i]->encoding == FT_ENCODING_UNICODE && !unicodeMap) unicodeMap = f->charmaps[i];
    }
    if (symbolMap && (!unicodeMap || FSymbolByName)) {
        // A font with its own symbol table: the code page bytes sit at
        // 0xF000 + byte (older fonts at the byte itself).
        FSymbol = true;
        FT_Set_Charmap(f, symbolMap);
        for (int c = 0; c < 256; ++c) {
            unsigned gi = FT_Get_Char_Index(f, 0xF000u + c);
            if (!gi) gi = FT_Get_Char_Index(f, c);
            FCharGlyphs[c] = gi;
        }
    } else if (FSymbolByName && HasOwnSymbolCodes(f, unicodeMap)) {
        // A symbol font whose table already holds the symbol code page at
        // the byte values (the Type 1 heritage of symbol fonts).
        FSymbol = true;
        for (int c = 0; c < 256; ++c) FCharGlyphs[c] = FT_Get_Char_Index(f, c);
    } else {
        if (unicodeMap) FT_Set_Charmap(f, unicodeMap);
        FSymbol = FSymbolByName;
        for (int c = 0; c < 256; ++c) {
            const char16_t u = FSymbolByName ? SymbolCharToUnicode(static_cast<unsigned char>(c))
                                             : AnsiCharToUnicode(static_cast<unsigned char>(c));
            FCharGlyphs[c] = (u || c == 0) ? FT_Get_Char_Index(f, u) : 0;
        }
    }

    for (int c = 0; c < 256; ++c) {
        TCharInfo& ci = FCharInfo[c];
        if (!LoadScaledOutline(f, FCharGlyphs[c], FSynthBold, FSynthItalic, FUnitsPerEm)) {
            ci = TCharInfo{};
            continue;
        }
        ci.Advance = static_cast<int>(f->glyph->metrics.horiAdvance) + (FSynthBold ? BoldStrength(FUnitsPerEm) : 0);
        if (f->glyph->outline.n_contours > 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(&f->glyph->outline, &box);
            ci.XMin = static_cast<int>(std::floor(box.xMin / 64.0));
            ci.XMax = static_cast<int>(std::ceil(box.xMax / 64.0));
            ci.Empty = ci.XMax <= ci.XMin;
        } else {
            ci.Empty = true;
        }
    }
}

double TFontFace::EmForHeight(double H) const
{
    if (H > 0) return H * FUnitsPerEm / std::max(1, FAscent + FDescent);
    if (H < 0) return -H;
    return 13.0;   // height 0: the device's default size
}

TEXTMETRIC TFontFace::Metrics(double Height) const
{
    const double em = EmForHeight(Height);
    const double scale = em / FUnitsPerEm;
    TEXTMETRIC tm;
    tm.tmAscent = Round(FAscent * scale);
    if (Height > 0) {
        tm.tmHeight = Round(Height);
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
    } else {
        tm.tmDescent = Round(FDescent * scale);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
    }
    tm.tmInternalLeading = tm.tmHeight - Round(em);
    tm.tmAveCharWidth = CharAdvance('x', Height);
    return tm;
}

int TFontFace::CharAdvance(unsigned char C, double Height) const
{
    return Round(FCharInfo[C].Advance * EmForHeight(Height) / FUnitsPerEm);
}

ABC TFontFace::CharABC(unsigned char C, double Height) const
{
    const TCharInfo& ci = FCharInfo[C];
    const double scale = EmForHeight(Height) / FUnitsPerEm;
    ABC r;
    const int adv = Round(ci.Advance * scale);
    if (ci.Empty) {
        // A blank: all of its advance counts as its width.
        r.abcB = adv;
        return r;
    }
    r.abcA = Round(ci.XMin * scale);
    r.abcB = Round(ci.XMax * scale) - r.abcA;
    r.abcC = adv - r.abcA - r.abcB;
    return r;
}

namespace {

struct TDecomposeState {
    TGlyphOutline* Out = nullptr;
    double Scale = 1;   // pixels per 1/64 font unit
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool Any = false;

    POINTFX Map(const FT_Vector* V)
    {
        const double x = V->x * Scale, y = V->y * Scale;
        const double tx = x * M11 + y * M21, ty = x * M12 + y * M22;
        if (!Any) {
            MinX = MaxX = tx;
            MinY = MaxY = ty;
            Any = true;
        } else {
            MinX = std::min(MinX, tx);
            MaxX = std::max(MaxX, tx);
            MinY = std::min(MinY, ty);
            MaxY = std::max(MaxY, ty);
        }
        return POINTFX{ToFixed(tx), ToFixed(ty)};
    }
    TTPOLYCURVE& Record(int Type)
    {
        auto& curves = Out->back().Curves;
        if (Type != TT_PRIM_QSPLINE && !curves.empty() && curves.back().wType == Type) return curves.back();
        curves.push_back(TTPOLYCURVE{Type, {}});
        return curves.back();
    }
};

int MoveToCb(const FT_Vector* To, void* User)
{
    auto* s = static_cast<TDecomposeState*>(User);
    s->Out->push_back(TTPOLYGON{s->Map(To), {}});
    return 0;
}

int LineToCb(const FT_Vector* To, void* User)
{
    auto* s = static_cast<TDecomposeState*>(User);
    if (s->Out->empty()) return 1;
    s->Record(TT_PRIM_LINE).apfx.push_back(s->Map(To));
    return 0;
}

// One q-spline record per quadratic piece: walking it gives the same piece
// as a record that leaves the on-curve midpoints implied.
int ConicToCb(const FT_Vector* Control, const FT_Vector* To, void* User)
{
    auto* s = static_cast<TDecomposeState*>(User);
    if (s->Out->empty()) return 1;
    TTPOLYCURVE& r = s->Record(TT_PRIM_QSPLINE);
    r.apfx.push_back(s->Map(Control));
    r.apfx.push_back(s->Map(To));
    return 0;
}

int CubicToCb(const FT_Vector* C1, const FT_Vector* C2, const FT_Vector* To, void* User)
{
    auto* s = static_cast<TDecomposeState*>(User);
    if (s->Out->empty()) return 1;
    TTPOLYCURVE& r = s->Record(TT_PRIM_CSPLINE);
    r.apfx.push_back(s->Map(C1));
    r.apfx.push_back(s->Map(C2));
    r.apfx.push_back(s->Map(To));
    return 0;
}

} // namespace

bool TFontFace::CharOutline(unsigned char C, double Height, const MAT2& M, GLYPHMETRICS& GM,
                            TGlyphOutline& Outline) const
{
    Outline.clear();
    GM = GLYPHMETRICS{};
    if (!FHandle || !FHandle->Face) return false;
    const double scale = EmForHeight(Height) / FUnitsPerEm;
    TDecomposeState st;
    st.Out = &Outline;
    st.Scale = scale / 64.0;
    st.M11 = FixedValue(M.eM11);
    st.M12 = FixedValue(M.eM12);
    st.M21 = FixedValue(M.eM21);
    st.M22 = FixedValue(M.eM22);

    std::lock_guard<std::mutex> g(FHandle->Lock);
    FT_Face f = FHandle->Face;
    if (!LoadScaledOutline(f, FCharGlyphs[C], FSynthBold, FSynthItalic, FUnitsPerEm)) return false;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveToCb;
    funcs.line_to = LineToCb;
    funcs.conic_to = ConicToCb;
    funcs.cubic_to = CubicToCb;
    if (f->glyph->outline.n_contours > 0 && FT_Outline_Decompose(&f->glyph->outline, &funcs, &st) != 0) {
        Outline.clear();
        return false;
    }
    const double adv = FCharInfo[C].Advance * scale;
    GM.gmCellIncX = Round(adv * st.M11);
    GM.gmCellIncY = Round(adv * st.M12);
    if (st.Any) {
        const int x0 = static_cast<int>(std::floor(st.MinX)), y1 = static_cast<int>(std::ceil(st.MaxY));
        GM.gmptGlyphOrigin = TPoint(x0, y1);
        GM.gmBlackBoxX = std::max(1, static_cast<int>(std::ceil(st.MaxX)) - x0);
        GM.gmBlackBoxY = std::max(1, y1 - static_cast<int>(std::floor(st.MinY)));
    } else {
        GM.gmBlackBoxX = GM.gmBlackBoxY = 1;
    }
    return true;
}

namespace {

// Loads a glyph hinted for a monochrome device at the face's size, never a
// bitmap the font carries (the synthesised styles apply to the outline),
// and narrows it by Squeeze (1: as it is) about its left edge, then moves
// it by Shift pixels. The face must be locked.
bool LoadMonoOutline(FT_Face F, unsigned Glyph, bool Bold, bool Italic, double Em, double Squeeze = 1,
                     double Shift = 0)
{
    if (FT_Load_Glyph(F, Glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = F->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline& o = slot->outline;
    if (o.n_contours <= 0) return true;
    if (Bold) FT_Outline_Embolden(&o, Round64(Em * 64 / 24));
    if (Italic) {
        FT_Matrix m{0x10000, 0x366A, 0, 0x10000};
        FT_Outline_Transform(&o, &m);
    }
    if (Squeeze != 1 || Shift != 0) {
        FT_BBox box;
        FT_Outline_Get_CBox(&o, &box);
        FT_Outline_Translate(&o, -box.xMin, 0);
        FT_Matrix m{static_cast<FT_Fixed>(Round64(Squeeze * 65536.0)), 0, 0, 0x10000};
        FT_Outline_Transform(&o, &m);
        FT_Outline_Translate(&o, box.xMin + static_cast<FT_Pos>(Round64(Shift * 64)), 0);
    }
    return true;
}

// The loaded outline rasterized without smoothing (by the font's own
// dropout rules), as runs relative to the glyph origin, y down.
bool RenderMonoRuns(FT_GlyphSlot Slot, std::vector<TPixelSpan>& Runs)
{
    Runs.clear();
    if (FT_Render_Glyph(Slot, FT_RENDER_MODE_MONO) != 0) return false;
    const FT_Bitmap& b = Slot->bitmap;
    if (b.rows > 0 && b.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    for (unsigned r = 0; r < b.rows; ++r) {
        // A negative pitch has the rows from the bottom up.
        const unsigned char* line = b.pitch >= 0 ? b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch
                                                 : b.buffer + static_cast<std::ptrdiff_t>(b.rows - 1 - r) * -b.pitch;
        const int y = static_cast<int>(r) - Slot->bitmap_top;
        auto set = [line](unsigned X) { return (line[X >> 3] & (0x80 >> (X & 7))) != 0; };
        for (unsigned x = 0; x < b.width;) {
            if (!set(x)) {
                ++x;
                continue;
            }
            const unsigned from = x;
            while (x < b.width && set(x)) ++x;
            Runs.push_back({y, Slot->bitmap_left + static_cast<int>(from), Slot->bitmap_left + static_cast<int>(x)});
        }
    }
    return true;
}

// The pieces of an image's runs: runs of one row or of two rows next to
// each other that touch at a side or a corner hang together.
int RunPieces(const std::vector<TPixelSpan>& Runs)
{
    std::vector<size_t> parent(Runs.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    auto find = [&](size_t A) {
        while (parent[A] != A) A = parent[A] = parent[parent[A]];
        return A;
    };
    int pieces = static_cast<int>(Runs.size());
    for (size_t i = 0; i < Runs.size(); ++i)
        for (size_t j = i + 1; j < Runs.size(); ++j) {
            const TPixelSpan &a = Runs[i], &b = Runs[j];
            if (std::abs(a.Y - b.Y) > 1 || b.X0 > a.X1 || a.X0 > b.X1) continue;
            if (a.Y == b.Y && (b.X0 == a.X1 || a.X0 == b.X1)) continue;   // one row: only runs that overlap
            const size_t ra = find(i), rb = find(j);
            if (ra != rb) {
                parent[ra] = rb;
                --pieces;
            }
        }
    return pieces;
}

} // namespace

bool TFontFace::CharImage(unsigned char C, double Height, std::vector<TPixelSpan>& Runs) const
{
    Runs.clear();
    if (!FHandle || !FHandle->Face) return false;
    const double em = EmForHeight(Height);
    if (!(em > 0 && em <= kLargestGlyphImage)) return false;
    std::lock_guard<std::mutex> g(FHandle->Lock);
    FT_Face f = FHandle->Face;
    if (FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::max<std::int64_t>(1, Round64(em * 64))), 72, 72) != 0)
        return false;
    const unsigned glyph = FCharGlyphs[C];
    if (!LoadMonoOutline(f, glyph, FSynthBold, FSynthItalic, em) || !RenderMonoRuns(f->glyph, Runs)) return false;

    // A glyph that stands apart from its neighbours (both side bearings
    // positive) keeps the last column of its advance free, so that the next
    // one never touches it: fonts hinted in the vertical only (as most
    // metric-compatible fonts are) rasterize the digits of a small size as
    // wide as their advance. The image is moved by whole pixels where it
    // fits, and rasterized narrower where it does not, unless that would
    // run marks of it together (the dots of an umlaut).
    const TCharInfo& ci = FCharInfo[C];
    const int room = CharAdvance(C, Height) - 1;
    if (Runs.empty() || ci.Empty || ci.XMin <= 0 || ci.XMax >= ci.Advance || room < 1) return true;
    int c0 = Runs.front().X0, c1 = Runs.front().X1;
    for (const TPixelSpan& r : Runs) {
        c0 = std::min(c0, r.X0);
        c1 = std::max(c1, r.X1);
    }
    if (c0 >= 0 && c1 <= room) return true;
    if (c1 - c0 <= room) {
        const int shift = c0 < 0 ? -c0 : room - c1;
        for (TPixelSpan& r : Runs) {
            r.X0 += shift;
            r.X1 += shift;
        }
        return true;
    }
    FT_BBox box;
    if (!LoadMonoOutline(f, glyph, FSynthBold, FSynthItalic, em)) return false;
    FT_Outline_Get_CBox(&f->glyph->outline, &box);
    const double x0 = box.xMin / 64.0, x1 = box.xMax / 64.0;
    if (!(x1 > x0)) return true;
    // The outline's box onto the columns 0 .. room - 1.
    const double squeeze = room / (x1 - x0);
    std::vector<TPixelSpan> narrow;
    if (LoadMonoOutline(f, glyph, FSynthBold, FSynthItalic, em, squeeze, -x0) && RenderMonoRuns(f->glyph, narrow) &&
        RunPieces(narrow) == RunPieces(Runs))
        Runs.swap(narrow);
    return true;
}

// ---------------------------------------------------------------- service

namespace {

std::shared_ptr<TFontFace::TFaceHandle> OpenHandle(const QString& Path, int Index)
{
    TServiceState& st = State();
    const QString key = Path + QLatin1Char('#') + QString::number(Index);
    auto it = st.Handles.find(key);
    if (it != st.Handles.end()) return it->second;
    FT_Library lib = Library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    {
        std::lock_guard<std::mutex> g(LibraryLock());
        if (FT_New_Face(lib, QFile::encodeName(Path).constData(), Index, &face) != 0) return nullptr;
    }
    auto h = std::make_shared<TFontFace::TFaceHandle>();
    h->Face = face;
    if (!FT_IS_SCALABLE(face)) return nullptr;   // bitmap fonts give no outlines
    st.Handles.emplace(key, h);
    return h;
}

bool FontconfigReady()
{
    static const bool ok = FcInit() == FcTrue;
    return ok;
}

// The system font nearest to a family and style.
bool MatchSystemFont(const QString& Family, bool Bold, bool Italic, TFileFont& Out)
{
    if (!FontconfigReady()) return false;
    FcPattern* p = FcPatternCreate();
    if (!p) return false;
    const QByteArray fam = Family.toUtf8();
    if (!fam.isEmpty()) FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.constData()));
    FcPatternAddInteger(p, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_OUTLINE, FcTrue);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, p, &res);
    FcPatternDestroy(p);
    if (!m) return false;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        Out.Path = QFile::decodeName(reinterpret_cast<const char*>(file));
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(m, FC_SLANT, 0, &slant);
        Out.Index = index;
        Out.Bold = weight >= FC_WEIGHT_DEMIBOLD;
        Out.Italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(m);
    return ok;
}

} // namespace

namespace {

// Bumped whenever the fonts a name finds may change (fonts added from files
// or forgotten): every remembered answer is then stale.
std::atomic<unsigned> FaceGeneration{1};

// The last faces each thread asked for, by the family exactly as given:
// drawing and measuring ask for the same few fonts over and over, and the
// answer then costs neither the lock nor a lower-cased key.
struct TRecentFace {
    QString Family;
    unsigned Style = 0;
    unsigned Generation = 0;
    TFontFaceRef Face;
};
constexpr size_t kRecentFaces = 16;
thread_local std::array<TRecentFace, kRecentFaces> RecentFaces;
thread_local size_t RecentNext = 0;

} // namespace

TFontFaceRef TFontService::Find(const QString& Family, bool Bold, bool Italic)
{
    const unsigned style = (Bold ? 1u : 0u) | (Italic ? 2u : 0u);
    const unsigned gen = FaceGeneration.load(std::memory_order_acquire);
    for (const TRecentFace& r : RecentFaces)
        if (r.Generation == gen && r.Style == style && r.Family == Family) return r.Face;
    TFontFaceRef face = FindShared(Family, Bold, Italic);
    TRecentFace& slot = RecentFaces[RecentNext];
    RecentNext = (RecentNext + 1) % kRecentFaces;
    slot.Family = Family;
    slot.Style = style;
    slot.Generation = gen;
    slot.Face = face;
    return face;
}

TFontFaceRef TFontService::FindShared(const QString& Family, bool Bold, bool Italic)
{
    TServiceState& st = State();
    std::lock_guard<std::mutex> g(st.Lock);
    const QString fam = Family.trimmed().toLower();
    const QString key = fam + QChar(0x1F) + QChar(Bold ? u'b' : u'-') + QChar(Italic ? u'i' : u'-');
    auto it = st.Faces.find(key);
    if (it != st.Faces.end()) return it->second;

    // Fonts added from files answer first: the exact style, else the
    // nearest (the missing style is then synthesised).
    TFileFont chosen;
    bool found = false;
    int bestScore = -1;
    auto range = st.Files.equal_range(fam);
    for (auto f = range.first; f != range.second; ++f) {
        const int score = (f->second.Bold == Bold ? 2 : 0) + (f->second.Italic == Italic ? 1 : 0);
        if (score > bestScore) {
            bestScore = score;
            chosen = f->second;
            found = true;
        }
    }
    if (!found) found = MatchSystemFont(Family.trimmed(), Bold, Italic, chosen);
    std::shared_ptr<TFontFace> face;
    if (found) {
        auto h = OpenHandle(chosen.Path, chosen.Index);
        if (h) {
            face.reset(new TFontFace);
            face->FHandle = h;
            face->FFile = chosen.Path;
            face->FFamily = QString::fromUtf8(h->Face->family_name ? h->Face->family_name : "");
            face->FSynthBold = Bold && !chosen.Bold;
            face->FSynthItalic = Italic && !chosen.Italic;
            face->FSymbolByName = fam == QLatin1String("symbol");
            face->Prepare();
        }
    }
    st.Faces.emplace(key, face);
    return face;
}

QString TFontService::AddFontFile(const QString& Path, const QString& Alias)
{
    TServiceState& st = State();
    std::lock_guard<std::mutex> g(st.Lock);
    const QString path = QFileInfo(Path).absoluteFilePath();
    auto h = OpenHandle(path, 0);
    if (!h) return QString();
    const QString family = QString::fromUtf8(h->Face->family_name ? h->Face->family_name : "");
    if (family.isEmpty()) return QString();
    TFileFont f;
    f.Path = path;
    f.Bold = (h->Face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f.Italic = (h->Face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    st.Files.emplace(family.toLower(), f);
    if (!Alias.trimmed().isEmpty() && Alias.trimmed().toLower() != family.toLower())
        st.Files.emplace(Alias.trimmed().toLower(), f);
    st.Faces.clear();
    FaceGeneration.fetch_add(1, std::memory_order_acq_rel);
    return family;
}

unsigned TFontService::Generation() { return FaceGeneration.load(std::memory_order_acquire); }

void TFontService::SetKeepOutlines(bool Keep) { KeepOutlines.store(Keep, std::memory_order_relaxed); }

void TFontService::ClearFontFiles()
{
    TServiceState& st = State();
    std::lock_guard<std::mutex> g(st.Lock);
    st.Files.clear();
    st.Faces.clear();
    FaceGeneration.fetch_add(1, std::memory_order_acq_rel);
}

// ------------------------------------------------------- canvas functions

namespace {

TFontFaceRef CanvasFace(const TCanvas& Canvas, double& DeviceHeight)
{
    DeviceHeight = Canvas.Font.Height * std::abs(Canvas.ScaleY());
    return TFontService::Find(Canvas.Font.Name, Canvas.Font.Style & fsBold, Canvas.Font.Style & fsItalic);
}

// Underline and strike-out of a line of text Advance pixels long, by the
// style bits, in pixels from the pen's start on the base line (y down).
std::vector<QRectF> TextLines(const TFontFace& Face, double Height, unsigned Style, double Advance)
{
    std::vector<QRectF> lines;
    if (!(Style & (fsUnderline | fsStrikeOut)) || Advance <= 0) return lines;
    const double scale = Face.EmForHeight(Height) / Face.UnitsPerEm();
    const double thick = std::max(1, Round(Face.LineThickness() * scale));
    if (Style & fsUnderline) {
        const double y = std::max(1, Round(Face.UnderlineOffset() * scale));
        lines.emplace_back(0, y, Advance, thick);
    }
    if (Style & fsStrikeOut) {
        // A third of the ascent above the base line.
        const double y = -Round(Face.Metrics(Height).tmAscent / 3.0);
        lines.emplace_back(0, y - thick / 2, Advance, thick);
    }
    return lines;
}

} // namespace

bool GetTextMetrics(const TCanvas& Canvas, TEXTMETRIC& TM)
{
    double h = 0;
    const TFontFaceRef face = CanvasFace(Canvas, h);
    if (!face) {
        TM = TEXTMETRIC{};
        return false;
    }
    TM = face->Metrics(h);
    return true;
}

TSize GetTextExtentPoint(const TCanvas& Canvas, const AnsiString& Text)
{
    double h = 0;
    const TFontFaceRef face = CanvasFace(Canvas, h);
    if (!face) return TSize{};
    double w = 0;
    for (unsigned char c : Text) w += face->CharAdvance(c, h);
    const double sx = std::abs(Canvas.ScaleX()), sy = std::abs(Canvas.ScaleY());
    const int cy = face->Metrics(h).tmHeight;
    return TSize{GdiRound(w / (sx > 0 ? sx : 1)), GdiRound(cy / (sy > 0 ? sy : 1))};
}

bool GetCharABCWidths(const TCanvas& Canvas, unsigned char C, ABC& Widths)
{
    double h = 0;
    const TFontFaceRef face = CanvasFace(Canvas, h);
    if (!face) {
        Widths = ABC{};
        return false;
    }
    Widths = face->CharABC(C, h);
    return true;
}

TKeptGlyphRef GetKeptGlyphOutline(const TCanvas& Canvas, unsigned char C, const MAT2& M)
{
    double h = 0;
    const TFontFaceRef face = CanvasFace(Canvas, h);
    return face ? face->KeptCharOutline(C, h, M) : nullptr;
}

bool GetGlyphOutline(const TCanvas& Canvas, unsigned char C, const MAT2& M, GLYPHMETRICS& GM, TGlyphOutline& Outline)
{
    double h = 0;
    const TFontFaceRef face = CanvasFace(Canvas, h);
    if (!face) {
        GM = GLYPHMETRICS{};
        Outline.clear();
        return false;
    }
    return face->CharOutline(C, h, M, GM, Outline);
}

QPainterPath GlyphOutlineToPath(const TGlyphOutline& Outline)
{
    auto pt = [](const POINTFX& P) { return QPointF(FixedValue(P.x), -FixedValue(P.y)); };
    QPainterPath path;
    for (const TTPOLYGON& poly : Outline) {
        path.moveTo(pt(poly.pfxStart));
        for (const TTPOLYCURVE& c : poly.Curves) {
            const size_t n = c.apfx.size();
            if (c.wType == TT_PRIM_LINE) {
                for (const POINTFX& p : c.apfx) path.lineTo(pt(p));
            } else if (c.wType == TT_PRIM_QSPLINE) {
                // Control points; the midpoint of two consecutive ones lies
                // on the curve, the last point ends it.
                for (size_t i = 0; i + 1 < n; ++i) {
                    const QPointF ctl = pt(c.apfx[i]);
                    const QPointF end = i + 2 == n ? pt(c.apfx[i + 1]) : (ctl + pt(c.apfx[i + 1])) / 2;
                    path.quadTo(ctl, end);
                }
            } else {
                for (size_t i = 0; i + 2 < n; i += 3) path.cubicTo(pt(c.apfx[i]), pt(c.apfx[i + 1]), pt(c.apfx[i + 2]));
            }
        }
        path.closeSubpath();
    }
    return path;
}

bool GetTextOutline(const TCanvas& Canvas, const AnsiString& Text, TTextOutline& Out, bool WithPath)
{
    Out = TTextOutline();
    double h = 0;
    const TFontFaceRef face = CanvasFace(Canvas, h);
    if (!face) return false;
    const TEXTMETRIC tm = face->Metrics(h);
    Out.Ascent = tm.tmAscent;
    Out.Descent = tm.tmDescent;
    Out.Path.setFillRule(Qt::WindingFill);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    double pen = 0;
    for (unsigned char c : Text) {
        GLYPHMETRICS gm;
        TGlyphOutline outline;
        if (WithPath && face->CharOutline(c, h, identity, gm, outline) && !outline.empty())
            Out.Path.addPath(GlyphOutlineToPath(outline).translated(pen, 0));
        pen += face->CharAdvance(c, h);
    }
    Out.Advance = SaturateToInt(pen);
    if (WithPath)
        for (const QRectF& r : TextLines(*face, h, Canvas.Font.Style, pen)) Out.Path.addRect(r);
    return true;
}

bool GetTextImage(const TCanvas& Canvas, const AnsiString& Text, int Quarter, TPoint Origin, TRegion& Out)
{
    Out = TRegion();
    double h = 0;
    const TFontFaceRef face = CanvasFace(Canvas, h);
    if (!face) return false;
    std::vector<TPixelSpan> spans;
    // A span of the upright line (pixels X0 <= x < X1 of row Y, from the
    // pen's start) turned counter-clockwise on the screen: a quarter turn
    // takes (x, y) to (y, -x), so the pixel cell [x, x + 1) x [y, y + 1)
    // becomes the cell at (y, -x - 1).
    const int quarter = ((Quarter % 4) + 4) % 4;
    auto put = [&](int Y, int X0, int X1) {
        if (X1 <= X0) return;
        switch (quarter) {
        case 0: spans.push_back({Origin.Y + Y, Origin.X + X0, Origin.X + X1}); break;
        case 1:
            for (int x = X0; x < X1; ++x) spans.push_back({Origin.Y - x - 1, Origin.X + Y, Origin.X + Y + 1});
            break;
        case 2: spans.push_back({Origin.Y - Y - 1, Origin.X - X1, Origin.X - X0}); break;
        default:
            for (int x = X0; x < X1; ++x) spans.push_back({Origin.Y + x, Origin.X - Y - 1, Origin.X - Y});
            break;
        }
    };
    int pen = 0;
    for (unsigned char c : Text) {
        const TKeptGlyphImageRef image = face->KeptCharImage(c, h);
        if (!image || !image->Ok) return false;
        for (const TPixelSpan& r : image->Runs) put(r.Y, SatAdd(r.X0, pen), SatAdd(r.X1, pen));
        pen = SatAdd(pen, face->CharAdvance(c, h));
    }
    // The lines: the pixels whose centres they hold.
    for (const QRectF& r : TextLines(*face, h, Canvas.Font.Style, pen)) {
        const int top = static_cast<int>(std::ceil(r.top() - 0.5)), bottom = static_cast<int>(std::ceil(r.bottom() - 0.5));
        for (int y = top; y < bottom; ++y) put(y, 0, pen);
    }
    Out = RegionFromSpans(std::move(spans));
    return true;
}
