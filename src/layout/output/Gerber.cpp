#include "layout/output/Gerber.h"

#include "platform/Numerics.h"

#include <QDir>

#include <algorithm>
#include <charconv>

namespace {

// The body is handed to its file in blocks of this size.
constexpr std::size_t BodyBlock = 64 * 1024;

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

std::size_t TGerberFile::TKeyHash::operator()(const TKey& K) const noexcept
{
    std::uint64_t h = K.Kind;
    for (TGerberInt v : {K.S1, K.S2, K.S3, K.S4}) h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

TGerberFile::TGerberFile() = default;

// An output that was never closed is discarded by QSaveFile; the body file
// removes itself.
TGerberFile::~TGerberFile() = default;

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
    FBuf.clear();
    FHeader.clear();
    FBlenden.clear();
    FIndex.clear();
    FFailure = gfNone;
    FFailureDetail.clear();
    FOpen = false;

    FOut = std::make_unique<QSaveFile>(Path);
    if (!FOut->open(QIODevice::WriteOnly)) {
        Fail(gfCreateOutput, FOut->errorString());
        FOut.reset();
        return false;
    }
    // A private file of its own in the temporary folder: two exports at once
    // cannot mix, and the working folder may be read-only.
    FBody = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("mobrik-gerber-XXXXXX.tmp")));
    if (!FBody->open()) {
        Fail(gfCreateBody, FBody->errorString());
        FBody.reset();
        FOut->cancelWriting();
        FOut.reset();
        return false;
    }
    FBuf.reserve(BodyBlock + 256);
    FNextDCode = 10;
    FHeader.emplace_back("%FSLAX32Y32*%");
    FHeader.emplace_back("%MOMM*%");
    std::string ln = "%LN";
    ln.append(Title);
    ln += "*%";
    FHeader.push_back(std::move(ln));
    FHeader.emplace_back("G71*");
    FHeader.emplace_back("G1*");
    FOpen = true;
    Line("%LPD*%");
    return true;
}

void TGerberFile::Line(std::string_view S)
{
    FBuf.append(S);
    FBuf += "\r\n";
    if (FBuf.size() >= BodyBlock) FlushBody();
}

void TGerberFile::Coord(TGerberInt X, TGerberInt Y, std::string_view Code)
{
    FBuf += 'X';
    AppendInt(FBuf, OutX(X));
    FBuf += 'Y';
    AppendInt(FBuf, Y);
    FBuf.append(Code);
    FBuf += "\r\n";
    if (FBuf.size() >= BodyBlock) FlushBody();
}

void TGerberFile::FlushBody()
{
    if (FBuf.empty()) return;
    if (FBody && FFailure == gfNone) {
        const qint64 n = FBody->write(FBuf.data(), static_cast<qint64>(FBuf.size()));
        if (n != static_cast<qint64>(FBuf.size())) Fail(gfWrite, FBody->errorString());
    }
    FBuf.clear();
}

void TGerberFile::MoveTo(TGerberInt X, TGerberInt Y) { Coord(X, Y, "D02*"); }
void TGerberFile::LineTo(TGerberInt X, TGerberInt Y) { Coord(X, Y, "D01*"); }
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
    const auto it = FIndex.find(TKey{Kind, S1, S2, S3, S4});
    return it == FIndex.end() ? nullptr : &FBlenden[it->second];
}

const TBlende& TGerberFile::FindOrCreate(std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3,
                                         TGerberInt S4)
{
    const auto [it, added] = FIndex.try_emplace(TKey{Kind, S1, S2, S3, S4}, FBlenden.size());
    if (added) FBlenden.push_back(TBlende{Kind, FNextDCode++, S1, S2, S3, S4});
    return FBlenden[it->second];
}

void TGerberFile::SelectBlende(const TBlende& B)
{
    FBuf += "G54D";
    AppendInt(FBuf, B.DCode);
    Line("*");
}

void TGerberFile::SetPenwidth(TGerberInt D)
{
    const TBlende& b = FindOrCreate(bkPen, 0, D, 0, 0);
    FPenwidth = D;
    SelectBlende(b);
}

void TGerberFile::FlashRound(TGerberInt R1, TGerberInt R2)
{
    SelectBlende(FindOrCreate(bkRoundFlash, R1, R2, 0, 0));
    Flash();
}

void TGerberFile::FlashRect(TGerberInt HalfWidth, TGerberInt HalfHeight)
{
    SelectBlende(FindOrCreate(bkRectFlash, 0, 0, HalfWidth, HalfHeight));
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
    MoveTo(l, b);
    LineTo(r, b);
    LineTo(r, t);
    LineTo(l, t);
    EndRegion();
    // The round pen on the inner rectangle reaches the outer edge exactly and
    // rounds the corners with radius d / 2.
    SetPenwidth(d);
    MoveTo(l, b);
    LineTo(r, b);
    LineTo(r, t);
    LineTo(l, t);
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
    FBuf += "G01X";
    AppendInt(FBuf, s.X);
    FBuf += 'Y';
    AppendInt(FBuf, s.Y);
    Line("D02*");
    FBuf += "G03X";
    AppendInt(FBuf, e.X);
    FBuf += 'Y';
    AppendInt(FBuf, e.Y);
    FBuf += 'I';
    AppendInt(FBuf, c.X - s.X);
    FBuf += 'J';
    AppendInt(FBuf, c.Y - s.Y);
    Line("D01*");
    Line("G01*");
}

void TGerberFile::WriteBlenden()
{
    for (const TBlende& b : FBlenden) {
        std::string s = "%ADD";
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
        s += "*%";
        FHeader.push_back(std::move(s));
    }
}

bool TGerberFile::Close()
{
    if (!FOpen) return false;
    FOpen = false;
    Line("M02*");
    FlushBody();
    WriteBlenden();

    std::string head;
    for (const std::string& l : FHeader) {
        head += l;
        head += "\r\n";
    }
    if (FFailure == gfNone && FOut->write(head.data(), static_cast<qint64>(head.size())) !=
                                  static_cast<qint64>(head.size()))
        Fail(gfWrite, FOut->errorString());

    // The body is copied whole, in blocks.
    if (FFailure == gfNone && !FBody->seek(0)) Fail(gfWrite, FBody->errorString());
    std::vector<char> block(BodyBlock);
    while (FFailure == gfNone) {
        const qint64 n = FBody->read(block.data(), static_cast<qint64>(block.size()));
        if (n < 0) Fail(gfWrite, FBody->errorString());
        if (n <= 0) break;
        if (FOut->write(block.data(), n) != n) Fail(gfWrite, FOut->errorString());
    }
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
