#include "layout/output/Gerber.h"

#include "platform/Numerics.h"
#include "platform/Streams.h"

#include <QDir>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace {

bool Same(const TBlende& B, std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3, TGerberInt S4)
{
    return B.Kind == Kind && B.Size1 == S1 && B.Size2 == S2 && B.Size3 == S3 && B.Size4 == S4;
}

std::size_t Hash(std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3, TGerberInt S4)
{
    std::uint64_t h = Kind;
    for (TGerberInt v : {S1, S2, S3, S4}) h = (h ^ static_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

constexpr std::size_t FirstBlock = 64 * 1024;

// The body buffer of the last export, kept for the next: fresh memory costs
// a page fault per page when first written, which is more than formatting
// the lines. Kept up to a modest size only.
struct TSpareBuffer {
    std::unique_ptr<char[]> Buf;
    std::size_t Cap = 0;
};
thread_local TSpareBuffer Spare;
constexpr std::size_t MaxSpare = std::size_t(8) << 20;

// Decimal digits of V at P, without leading zeros ("-" first for a
// negative value); returns the end. Up to 24 bytes may be stored at P.
// Coordinates are nearly always below 10^8: their eight digits are worked
// out side by side in one 64-bit word, each split halving the width of its
// lanes (two of four digits, four of two, eight of one), and the leading
// zeros are shifted out. Nothing waits on a table or on the digit before.
// Larger values take the library's way.
inline char* PutDecimal(char* P, TGerberInt V)
{
    std::uint64_t m = static_cast<std::uint64_t>(V);
    if (V < 0) {
        *P++ = '-';
        m = 0 - m;
    }
    if (m >= 100000000) return std::to_chars(P, P + 22, m).ptr;
    // The high four digits in the low lane: the lowest byte is written first.
    const auto u = static_cast<std::uint32_t>(m);
    const std::uint32_t high = u / 10000, low = u - high * 10000;
    std::uint64_t v = high | static_cast<std::uint64_t>(low) << 32;
    // Lanes below 10,000 divided by 100, then lanes below 100 by 10: the
    // multipliers are exact in those ranges and no lane carries into the next.
    const std::uint64_t hundreds = (v * 10486 >> 20) & 0x0000007F0000007Full;
    v = hundreds | (v - hundreds * 100) << 16;
    const std::uint64_t tens = (v * 103 >> 10) & 0x000F000F000F000Full;
    v = tens | (v - tens * 10) << 8;
    // Leading zero digits are the low zero bytes; zero itself keeps one.
    const int lead = v ? std::countr_zero(v) >> 3 : 7;
    const std::uint64_t text = (v + 0x3030303030303030ull) >> (8 * lead);
    std::memcpy(P, &text, 8);
    return P + 8 - lead;
}

void AppendInt(std::string& Out, TGerberInt V)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, V);
    Out.append(buf, r.ptr);
}

} // namespace

void AppendHundredths(std::string& Out, TGerberInt V)
{
    // Unsigned magnitude, so that even the most negative value has one.
    std::uint64_t m = V < 0 ? 0 - static_cast<std::uint64_t>(V) : static_cast<std::uint64_t>(V);
    if (V < 0) Out += '-';
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, m / 100);
    Out.append(buf, r.ptr);
    const unsigned cents = static_cast<unsigned>(m % 100);
    Out += '.';
    Out += static_cast<char>('0' + cents / 10);
    Out += static_cast<char>('0' + cents % 10);
}

TGerberFile::TGerberFile()
{
    FPenSlots.fill(-1);
    if (Spare.Buf) {
        FBuf = std::move(Spare.Buf);
        FCap = Spare.Cap;
        Spare.Cap = 0;
    } else {
        FBuf = std::make_unique_for_overwrite<char[]>(FirstBlock);
        FCap = FirstBlock;
    }
}

// An output that was never closed is discarded by QSaveFile; the body file
// removes itself.
TGerberFile::~TGerberFile()
{
    if (FCap <= MaxSpare && FCap > Spare.Cap) {
        Spare.Buf = std::move(FBuf);
        Spare.Cap = FCap;
    }
}

void TGerberFile::Fail(TFailure F, const QString& Detail)
{
    if (FFailure != gfNone) return;   // the first failure is the one to tell
    FFailure = F;
    FFailureDetail = Detail;
}

bool TGerberFile::Open(std::string_view Title)
{
    FOut.reset();
    FBody.reset();
    FLen = 0;
    FSpilled = false;
    FSpilledBytes = 0;
    FHeader.clear();
    FBlenden.clear();
    FIndex.assign(64, -1);
    FSelectLines.clear();
    FPenSlots.fill(-1);
    FLast = -1;
    FFailure = gfNone;
    FFailureDetail.clear();
    FOpen = false;

    // Unbuffered: the header and the body go out as two writes of their
    // own, and a write cut short shows in the write, not only in a flush.
    FOut = std::make_unique<QSaveFile>(Path);
    if (!FOut->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Fail(gfCreateOutput, FOut->errorString());
        FOut.reset();
        return false;
    }
    FNextDCode = 10;
    FHeader = "%FSLAX32Y32*%\r\n%MOMM*%\r\n%LN";
    FHeader.append(Title);
    FHeader += "*%\r\nG71*\r\nG1*\r\n";
    FOpen = true;
    Line("%LPD*%");
    return true;
}

inline void TGerberFile::Put(std::string_view S)
{
    std::memcpy(FBuf.get() + FLen, S.data(), S.size());
    FLen += S.size();
}

inline void TGerberFile::PutInt(TGerberInt V)
{
    FLen = static_cast<std::size_t>(PutDecimal(FBuf.get() + FLen, V) - FBuf.get());
}

inline void TGerberFile::EndLine()
{
    FBuf[FLen++] = '\r';
    FBuf[FLen++] = '\n';
    if (FCap - FLen < LineRoom) MakeRoom();
}

void TGerberFile::Line(std::string_view S)
{
    Put(S);
    EndLine();
}

void TGerberFile::Coord(TGerberInt X, TGerberInt Y, const char (&Tail)[7])
{
    // The most frequent line, put together in one go.
    char* p = FBuf.get() + FLen;
    *p++ = 'X';
    p = PutDecimal(p, OutX(X));
    *p++ = 'Y';
    p = PutDecimal(p, Y);
    std::memcpy(p, Tail, 6);
    p += 6;
    FLen = static_cast<std::size_t>(p - FBuf.get());
    if (FCap - FLen < LineRoom) MakeRoom();
}

void TGerberFile::MakeRoom()
{
    if (!FSpilled && FCap * 2 <= BodyMemory) {
        auto bigger = std::make_unique_for_overwrite<char[]>(FCap * 2);
        std::memcpy(bigger.get(), FBuf.get(), FLen);
        FBuf = std::move(bigger);
        FCap *= 2;
        return;
    }
    SpillBody();
}

// The body file, made when the body first outgrows memory: nearly every
// board fits, and creating and removing a file costs more than formatting
// a few thousand lines. It is a private file of its own in the temporary
// folder, so that two exports at once cannot mix and a read-only working
// folder does no harm. An unusable temporary folder comes back empty, which
// would mean the working folder: then there is no body file, and the export
// fails when it is closed. Unbuffered, as the output: the body goes out in
// large blocks anyway, and a write cut short must show in the write, where
// the next one names the reason, not in a flush that cannot.
bool TGerberFile::CreateBody()
{
    const QString tempDir = QDir::tempPath();
    FBody = std::make_unique<QTemporaryFile>(QDir(tempDir).filePath(QStringLiteral("mobrik-gerber-XXXXXX.tmp")));
    QFile& body = *FBody;
    if (tempDir.isEmpty() || !QDir::isAbsolutePath(tempDir) ||
        !body.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        Fail(gfCreateBody, tempDir.isEmpty() ? QString() : FBody->errorString());
        FBody.reset();
        return false;
    }
    return true;
}

// Hands what the buffer holds to the body file.
void TGerberFile::SpillBody()
{
    if (!FSpilled && FFailure == gfNone) CreateBody();
    FSpilled = true;
    FSpilledBytes += FLen;
    if (FBody && FFailure == gfNone && FLen > 0 && !WriteWhole(*FBody, FBuf.get(), static_cast<qint64>(FLen)))
        Fail(gfWrite, FBody->errorString());
    FLen = 0;
}

void TGerberFile::Flash() { Line("D03*"); }
void TGerberFile::BeginRegion() { Line("G36*"); }
void TGerberFile::EndRegion() { Line("G37*"); }
void TGerberFile::ClearPolarity() { Line("%LPC*%"); }
void TGerberFile::DarkPolarity() { Line("%LPD*%"); }

void TGerberFile::BeginFreistanzen()
{
    Line("%LNAUGENFREISTANZEN*%");
    Line("%LPC*%");
}

const TBlende* TGerberFile::FindBlende(std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3,
                                       TGerberInt S4) const
{
    if (FIndex.empty()) return nullptr;
    const std::size_t mask = FIndex.size() - 1;
    for (std::size_t i = Hash(Kind, S1, S2, S3, S4) & mask;; i = (i + 1) & mask) {
        const std::int32_t at = FIndex[i];
        if (at < 0) return nullptr;
        if (Same(FBlenden[static_cast<std::size_t>(at)], Kind, S1, S2, S3, S4))
            return &FBlenden[static_cast<std::size_t>(at)];
    }
}

std::int32_t TGerberFile::FindOrCreate(std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3,
                                       TGerberInt S4)
{
    if (FLast >= 0 && Same(FBlenden[static_cast<std::size_t>(FLast)], Kind, S1, S2, S3, S4)) return FLast;
    // Pens come in a handful of widths, one asked for per track: a slot
    // per width spares the hash of all five values.
    const bool pen = Kind == bkPen && S1 == 0 && S3 == 0 && S4 == 0;
    std::int32_t* const penSlot = pen ? &FPenSlots[static_cast<std::uint64_t>(S2) % FPenSlots.size()] : nullptr;
    if (penSlot && *penSlot >= 0 && FBlenden[static_cast<std::size_t>(*penSlot)].Size2 == S2)
        return FLast = *penSlot;
    FLast = FindOrCreateHashed(Kind, S1, S2, S3, S4);
    if (penSlot) *penSlot = FLast;
    return FLast;
}

std::int32_t TGerberFile::FindOrCreateHashed(std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3,
                                             TGerberInt S4)
{
    if (FIndex.empty()) FIndex.assign(64, -1);
    std::size_t mask = FIndex.size() - 1;
    std::size_t i = Hash(Kind, S1, S2, S3, S4) & mask;
    for (; FIndex[i] >= 0; i = (i + 1) & mask)
        if (Same(FBlenden[static_cast<std::size_t>(FIndex[i])], Kind, S1, S2, S3, S4)) return FIndex[i];
    const auto at = static_cast<std::int32_t>(FBlenden.size());
    FBlenden.push_back(TBlende{Kind, FNextDCode++, S1, S2, S3, S4});
    // Its selection line, put together once.
    TSelectLine line{};
    char* end = line.Text;
    std::memcpy(end, "G54D", 4);
    end = PutDecimal(end + 4, FBlenden.back().DCode);
    std::memcpy(end, "*\r\n", 3);
    line.Length = static_cast<std::uint8_t>(end + 3 - line.Text);
    FSelectLines.push_back(line);
    FIndex[i] = at;
    if (FBlenden.size() * 2 > FIndex.size()) {
        // Grow and place every aperture again.
        FIndex.assign(FIndex.size() * 2, -1);
        mask = FIndex.size() - 1;
        for (std::size_t k = 0; k < FBlenden.size(); ++k) {
            const TBlende& b = FBlenden[k];
            std::size_t j = Hash(b.Kind, b.Size1, b.Size2, b.Size3, b.Size4) & mask;
            while (FIndex[j] >= 0) j = (j + 1) & mask;
            FIndex[j] = static_cast<std::int32_t>(k);
        }
    }
    return at;
}

void TGerberFile::SelectBlende(const TBlende& B)
{
    Put("G54D");
    PutInt(B.DCode);
    Line("*");
}

void TGerberFile::SetPenwidthFound(TGerberInt D)
{
    const std::int32_t at = FindOrCreate(bkPen, 0, D, 0, 0);
    FPenwidth = D;
    SelectAt(at);
}

void TGerberFile::FlashRound(TGerberInt R1, TGerberInt R2)
{
    SelectAt(FindOrCreate(bkRoundFlash, R1, R2, 0, 0));
    Flash();
}

void TGerberFile::FlashRect(TGerberInt HalfWidth, TGerberInt HalfHeight)
{
    SelectAt(FindOrCreate(bkRectFlash, 0, 0, HalfWidth, HalfHeight));
    Flash();
}

void TGerberFile::Octagon(TGerberPoint C, TGerberInt HW, TGerberInt HH)
{
    const TGerberInt pen = FPenwidth;
    const TGerberInt c = Round64(static_cast<double>(std::min(HW, HH)) * 0.585);
    BeginRegion();
    MoveTo(C.X - HW, C.Y + HH - c);
    LineTo(C.X - HW + c, C.Y + HH);
    LineTo(C.X + HW - c, C.Y + HH);
    LineTo(C.X + HW, C.Y + HH - c);
    LineTo(C.X + HW, C.Y - HH + c);
    LineTo(C.X + HW - c, C.Y - HH);
    LineTo(C.X - HW + c, C.Y - HH);
    LineTo(C.X - HW, C.Y - HH + c);
    EndRegion();
    SetPenwidth(pen);
}

void TGerberFile::RoundRect(TGerberPoint C, TGerberInt HW, TGerberInt HH)
{
    const TGerberInt pen = FPenwidth;
    const TGerberInt d = Round64(static_cast<double>(std::min(HW, HH)) * 1.5);
    const TGerberInt i = d / 2;
    const TGerberInt l = C.X - HW + i, r = C.X + HW - i, b = C.Y - HH + i, t = C.Y + HH - i;
    BeginRegion();
    const std::uint64_t corners = BodyPosition();
    MoveTo(l, b);
    LineTo(r, b);
    LineTo(r, t);
    LineTo(l, t);
    const std::uint64_t cornersEnd = BodyPosition();
    EndRegion();
    // The round pen on the inner rectangle reaches the outer edge exactly and
    // rounds the corners with radius d / 2. It goes through the region's
    // corners again: the same lines.
    SetPenwidth(d);
    if (!RepeatBody(corners, cornersEnd)) {
        MoveTo(l, b);
        LineTo(r, b);
        LineTo(r, t);
        LineTo(l, t);
    }
    LineTo(l, b);
    SetPenwidth(pen);
}

void TGerberFile::Arc(TGerberPoint C, TGerberPoint S, TGerberPoint E, TGerberInt)
{
    TGerberPoint c{OutX(C.X), C.Y}, s{OutX(S.X), S.Y}, e{OutX(E.X), E.Y};
    // The mirror image of a counter-clockwise arc from S to E is the
    // counter-clockwise arc from the mirrored E to the mirrored S.
    if (Mirror) std::swap(s, e);
    Line("G75*");
    Put("G01X");
    PutInt(s.X);
    Put("Y");
    PutInt(s.Y);
    Line("D02*");
    Put("G03X");
    PutInt(e.X);
    Put("Y");
    PutInt(e.Y);
    Put("I");
    PutInt(c.X - s.X);
    Put("J");
    PutInt(c.Y - s.Y);
    Line("D01*");
    Line("G01*");
}

void TGerberFile::WriteBlenden()
{
    for (const TBlende& b : FBlenden) {
        std::string& s = FHeader;
        s += "%ADD";
        AppendInt(s, b.DCode);
        switch (b.Kind) {
        case bkPen:
            s += "C, ";
            AppendHundredths(s, b.Size2);
            break;
        case bkRoundFlash:
            s += "C, ";
            AppendHundredths(s, b.Size2 * 2);
            break;
        default:
            s += "R, ";
            AppendHundredths(s, b.Size3 * 2);
            s += 'X';
            AppendHundredths(s, b.Size4 * 2);
            break;
        }
        s += "*%\r\n";
    }
}

// The body is copied whole, in blocks.
bool TGerberFile::CopyBody()
{
    if (!FSpilled) {
        if (WriteWhole(*FOut, FBuf.get(), static_cast<qint64>(FLen))) return true;
        Fail(gfWrite, FOut->errorString());
        return false;
    }
    SpillBody();
    if (FFailure != gfNone) return false;
    if (!FBody->flush()) {
        Fail(gfWrite, FBody->errorString());
        return false;
    }
    if (!FBody->seek(0)) {
        Fail(gfWrite, FBody->errorString());
        return false;
    }
    std::vector<char> block(FirstBlock);
    for (;;) {
        const qint64 n = FBody->read(block.data(), static_cast<qint64>(block.size()));
        if (n < 0) Fail(gfWrite, FBody->errorString());
        if (n <= 0) return n == 0;
        if (!WriteWhole(*FOut, block.data(), n)) {
            Fail(gfWrite, FOut->errorString());
            return false;
        }
    }
}

bool TGerberFile::Close()
{
    if (!FOpen) return false;
    FOpen = false;
    Line("M02*");
    WriteBlenden();

    if (FFailure == gfNone && !WriteWhole(*FOut, FHeader.data(), static_cast<qint64>(FHeader.size())))
        Fail(gfWrite, FOut->errorString());

    if (FFailure == gfNone) CopyBody();
    FBody.reset();

    bool ok = false;
    if (FFailure == gfNone) {
        ok = FOut->commit();
        if (!ok) Fail(gfCommit, FOut->errorString());
    } else {
        FOut->cancelWriting();
    }
    FOut.reset();
    return ok;
}
