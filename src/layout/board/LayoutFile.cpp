#include "layout/board/LayoutFile.h"

#include "layout/board/BoardEdits.h"
#include "layout/board/ObjektPrefetch.h"
#include "platform/Codec1252.h"
#include "platform/FileLoad.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

static_assert(sizeof(TPoint) == 8, "points are read and written as two 32-bit values");

namespace {

[[noreturn]] void Fail(TLayoutFault Fault, const char* What) { throw ELayoutReadError(Fault, What); }

void CheckValue(long long V)
{
    if (V < -MaxFileValue || V > MaxFileValue) Fail(TLayoutFault::ValueOutOfRange, "value out of range");
}

void CheckObjektValues(const TObjekt& O)
{
    for (const std::int32_t v : {O.X, O.Y, O.X2, O.Y2, O.Width, O.Angle, O.Freistanz}) CheckValue(v);
}

void CheckPoints(const TObjekt& O)
{
    for (const TPoint& p : O.Points) {
        CheckValue(p.X);
        CheckValue(p.Y);
    }
}

bool IsPadKind(Byte Kind) { return Kind == okPad || Kind == okSmdPad; }

// Kind and layer of a record are what real files hold: the eight kinds on
// the four layers (old macros also 5 and 6, mapped when read). Anything
// else, a zeroed tail above all, is damage, not an object nobody can see.
void CheckKindAndLayer(const TObjekt& O, int MaxLayer)
{
    if (O.Kind < okLine || O.Kind > okSmdPad) Fail(TLayoutFault::Damaged, "unknown object kind");
    if (O.Layer < lyCopper1 || O.Layer > MaxLayer) Fail(TLayoutFault::Damaged, "unknown layer");
}

// The glyph strokes of a layout text are tracks on one of the four layers.
void CheckChild(const TObjekt& O)
{
    if (O.Kind != okTrack) Fail(TLayoutFault::Damaged, "layout text stroke that is no track");
    CheckKindAndLayer(O, lyPrint2);
}

// ---- pieces of the 32-bit blocks (versions 3 and 4)

// Group count and ids; ids below 1 name no group and are dropped.
void ReadGroups32(TStream& S, TObjekt& O)
{
    const std::int32_t g = S.ReadInt32();
    S.CheckCount(g, 4, "group count");
    O.Groups.resize(static_cast<size_t>(g));
    if (g > 0) S.ReadBuffer(O.Groups.data(), static_cast<std::int64_t>(g) * 4);
    O.Groups.erase(std::remove_if(O.Groups.begin(), O.Groups.end(), [](std::int32_t id) { return id < 1; }),
                   O.Groups.end());
}

void ReadPoints32(TStream& S, TObjekt& O)
{
    const std::int32_t n = S.ReadInt32();
    if (n < 0) Fail(TLayoutFault::Damaged, "negative point count");
    if (O.Kind == okArea && n > MaxAreaPoints) Fail(TLayoutFault::AreaTooLarge, "area with too many points");
    S.CheckCount(n, 8, "point count");
    O.Points.resize(static_cast<size_t>(n));
    if (n > 0) S.ReadBuffer(O.Points.data(), static_cast<std::int64_t>(n) * 8);
    CheckPoints(O);
}

// The links of one block by index, resolved into pointers once the whole
// block is read. Rubber bands are kept only between two different pads,
// once each, and on both ends.
struct TBlockLinks {
    std::vector<std::vector<std::int32_t>> Partners;   // per object
    bool AnyPartners = false;

    // Reads the connection list of object I of the block.
    void ReadPartners(TStream& S, const TObjektList& Block, size_t I, std::vector<std::int32_t>& Seen)
    {
        const std::int32_t k = S.ReadInt32();
        S.CheckCount(k, 4, "connection count");
        const auto n = static_cast<std::int64_t>(Block.size());
        auto& out = Partners[I];
        for (std::int32_t e = 0; e < k; ++e) {
            const std::int32_t j = S.ReadInt32();
            if (j < 0 || j >= n) Fail(TLayoutFault::LinkOutside, "connection outside the block");
            const auto ju = static_cast<size_t>(j);
            if (ju == I || !IsPadKind(Block[ju]->Kind) || Seen[ju] == static_cast<std::int32_t>(I)) continue;
            Seen[ju] = static_cast<std::int32_t>(I);
            out.push_back(j);
            AnyPartners = true;
        }
    }

    // Adds every missing back-link, then hands the lists to the objects.
    void Resolve(TObjektList& Block)
    {
        if (AnyPartners) {
            std::unordered_set<std::uint64_t> edges;
            auto key = [](std::uint64_t A, std::uint64_t B) { return (A << 32) | B; };
            for (size_t i = 0; i < Partners.size(); ++i)
                for (const std::int32_t j : Partners[i]) edges.insert(key(i, static_cast<std::uint64_t>(j)));
            for (size_t i = 0; i < Partners.size(); ++i)
                for (size_t e = 0; e < Partners[i].size(); ++e) {
                    const auto j = static_cast<size_t>(Partners[i][e]);
                    if (edges.insert(key(j, i)).second) Partners[j].push_back(static_cast<std::int32_t>(i));
                }
        }
        for (size_t i = 0; i < Partners.size(); ++i) {
            auto& c = Block[i]->Connections;
            c.clear();
            c.reserve(Partners[i].size());
            for (const std::int32_t j : Partners[i]) c.push_back(Block[static_cast<size_t>(j)].get());
        }
    }
};

// Twins from the stored indices: a negative index names none.
void ResolveTwins(TObjektList& Block)
{
    const auto n = static_cast<std::int64_t>(Block.size());
    for (const auto& o : Block) {
        o->Twin = nullptr;
        if (o->Kind != okPad || o->TwinIndex < 0) continue;
        if (o->TwinIndex >= n) Fail(TLayoutFault::LinkOutside, "twin outside the block");
        o->Twin = Block[static_cast<size_t>(o->TwinIndex)].get();
    }
}

// Resolves the twins of a block and reads the connection lists that follow
// it: of every pad and SMD pad, or (older files) of the through-hole pads.
void ReadTwinsAndConnections(TStream& S, TObjektList& Block, bool SmdPadsToo)
{
    ResolveTwins(Block);
    TBlockLinks links;
    links.Partners.resize(Block.size());
    std::vector<std::int32_t> seen(Block.size(), -1);
    for (size_t i = 0; i < Block.size(); ++i) {
        const Byte kind = Block[i]->Kind;
        if (kind == okPad || (SmdPadsToo && kind == okSmdPad)) links.ReadPartners(S, Block, i, seen);
    }
    links.Resolve(Block);
}

// One route end: -1 is none, another index outside the block is damage, an
// object that is no pad gives none.
TObjekt* RouteEndAt(const TObjektList& Block, std::int32_t I)
{
    if (I == -1) return nullptr;
    if (I < 0 || I >= static_cast<std::int64_t>(Block.size())) Fail(TLayoutFault::LinkOutside, "route end outside the block");
    TObjekt* o = Block[static_cast<size_t>(I)].get();
    return IsPadKind(o->Kind) ? o : nullptr;
}

void AppendBlock(TObjektList& List, TObjektList& Read)
{
    List.reserve(List.size() + Read.size());
    for (auto& o : Read) List.push_back(std::move(o));
}

// ---- board records

void CheckBoardValues(std::int32_t Width, std::int32_t Height, double Raster, double Zoom, std::uint32_t Layer)
{
    if (Width < 0 || Height < 0) Fail(TLayoutFault::ValueOutOfRange, "negative board size");
    CheckValue(Width);
    CheckValue(Height);
    // Grid and zoom divide and scale every coordinate of the view.
    if (!std::isfinite(Raster) || Raster <= 0 || Raster > MaxFileValue) Fail(TLayoutFault::BadBoardRecord, "grid");
    if (!std::isfinite(Zoom) || Zoom <= 0 || Zoom > MaxFileValue) Fail(TLayoutFault::BadBoardRecord, "zoom");
    if (Layer < 1 || Layer > 4) Fail(TLayoutFault::BadBoardRecord, "active layer");
}

// A file ends with its last field. Bytes after it are no part of any
// version: every writer stops there, so a file longer than what it holds
// is damage (a disk that handed back a zeroed file, junk appended) and
// would otherwise open with whatever its zeros read as, quietly short of
// the objects, links and texts that were there. The one exception is a
// block of versions 0 to 2 whose 16-bit count went negative (see
// ReadObjekteV2): its records follow unread.
void CheckEnd(const TStream& S)
{
    if (S.Remaining() != 0) Fail(TLayoutFault::Damaged, "bytes after the end");
}

// Texts typed into an edit (the project information, the lines of a
// macro) never hold a zero byte; one within a text's length is a disk's
// zeros, not a character. (Object texts differ: old records carry zeros
// after a shorter text, and the reader ends them at the first.)
void CheckTypedText(const std::string& Text)
{
    if (Text.find('\0') != std::string::npos) Fail(TLayoutFault::Damaged, "zero byte in a text");
}

AnsiString ReadTypedText(TStream& S, int Width)
{
    AnsiString t = S.ReadShortString(Width);
    CheckTypedText(t);
    return t;
}

// A board of the file: name, record and object block take at least this.
constexpr std::int64_t MinBoardV3 = (MaxBoardName + 1) + PlatineV3FileSize + 4;
constexpr std::int64_t MinBoardV4 = (MaxBoardName + 1) + PlatineFileSize + 4;

// ---- messages

QString ShortName(const QString& FileName) { return QFileInfo(FileName).fileName(); }

void ShowNotLayoutFile(const QString& FileName, int Language)
{
    const QString name = QLatin1Char('"') + ShortName(FileName) + QLatin1Char('"');
    TMessageService::Show(name + LayoutText(Language, " ist keine Mobrik Datei.", " is not a Mobrik file."),
                          LayoutText(Language, "Öffnen", "Open"), mtError, mbOK);
}

void ShowReadError(const QString& FileName, const QString& Reason, int Language)
{
    TMessageService::Show(
        LayoutText(Language, "Die Datei \"%1\" kann nicht gelesen werden.\r%2", "The file \"%1\" cannot be read.\r%2")
            .arg(ShortName(FileName), Reason),
        QStringLiteral("Mobrik"), mtError, mbOK);
}

void ShowSaveError(const QString& FileName, const QString& Reason, int Language)
{
    TMessageService::Show(LayoutText(Language, "Die Datei \"%1\" konnte nicht gespeichert werden.\r%2",
                                     "The file \"%1\" could not be saved.\r%2")
                              .arg(QFileInfo(FileName).absoluteFilePath(), Reason),
                          QStringLiteral("Mobrik"), mtError, mbOK);
}

// The error of a failed read, in the user's language.
void ReportReadFailure(const QString& FileName, const EReadError& E, int Language)
{
    const auto* layout = dynamic_cast<const ELayoutReadError*>(&E);
    const TLayoutFault fault = layout ? layout->Fault : TLayoutFault::Damaged;
    if (fault == TLayoutFault::NotLayoutFile) ShowNotLayoutFile(FileName, Language);
    else ShowReadError(FileName, LayoutFaultText(fault, Language), Language);
}

// The first 4 bytes of a file are a project's or macro's identifier.
bool IsLayoutHead(const QByteArray& Head)
{
    if (Head.size() != 4) return false;
    std::uint32_t id = 0;
    std::memcpy(&id, Head.constData(), 4);
    return LayoutFileVersion(id) >= 0;
}

} // namespace

bool ReadLayoutFileBytes(const QString& FileName, QByteArray& Bytes, int Language)
{
    QString error;
    switch (LoadFileHeadFirst(FileName, 4, IsLayoutHead, MaxDocumentFileBytes, Bytes, &error)) {
    case TFileLoad::Read: return true;
    case TFileLoad::TooLarge:
        ShowReadError(FileName, LayoutFaultText(TLayoutFault::TooLarge, Language), Language);
        return false;
    case TFileLoad::CannotOpen: break;
    }
    TMessageService::Show(LayoutText(Language, "Die Datei \"%1\" kann nicht geöffnet werden.\r%2",
                                     "The file \"%1\" cannot be opened.\r%2")
                              .arg(ShortName(FileName), error),
                          QStringLiteral("Mobrik"), mtError, mbOK);
    return false;
}

QString LayoutFaultText(TLayoutFault Fault, int Language)
{
    switch (Fault) {
    case TLayoutFault::Damaged:
        return LayoutText(Language, "Die Datei ist unvollständig oder beschädigt.", "The file is incomplete or damaged.");
    case TLayoutFault::NotLayoutFile:
        return LayoutText(Language, "Die Datei ist keine Mobrik Datei.", "The file is not a Mobrik file.");
    case TLayoutFault::TextTooLong:
        return LayoutText(Language, "Ein Text ist länger als 255 Zeichen.", "A text is longer than 255 characters.");
    case TLayoutFault::CommentTooLong:
        return LayoutText(Language, "Der Kommentar ist länger als 2000 Zeichen.",
                          "The comment is longer than 2000 characters.");
    case TLayoutFault::AreaTooLarge:
        return LayoutText(Language, "Eine Fläche hat mehr als 241 Punkte.", "An area has more than 241 points.");
    case TLayoutFault::NoBoard:
        return LayoutText(Language, "Die Datei enthält keine Platine.", "The file holds no board.");
    case TLayoutFault::ActiveBoardOutside:
        return LayoutText(Language, "Die aktive Platine ist keine der Platinen der Datei.",
                          "The active board is none of the file's boards.");
    case TLayoutFault::LinkOutside:
        return LayoutText(Language, "Ein Verweis zeigt auf kein Element seiner Platine.",
                          "A link points to no object of its board.");
    case TLayoutFault::ValueOutOfRange:
        return LayoutText(Language, "Eine Koordinate oder Größe liegt außerhalb von ±10.000.000.",
                          "A coordinate or size lies beyond ±10,000,000.");
    case TLayoutFault::BadBoardRecord:
        return LayoutText(Language, "Raster, Zoom oder aktiver Layer einer Platine sind ungültig.",
                          "A board's grid, zoom or active layer is invalid.");
    case TLayoutFault::TooLarge:
        return LayoutText(Language, "Die Datei ist größer als 1 GB. So große Layouts kann Mobrik nicht öffnen.",
                          "The file is larger than 1 GB. Mobrik cannot open layouts that large.");
    }
    return {};
}

int LayoutFileVersion(std::uint32_t Identifier)
{
    const std::uint32_t v = Identifier - FileIdBase;
    return v <= FileVersion ? static_cast<int>(v) : -1;
}

// ---------------------------------------------------------------- blocks

void ReadObjekteV4(TStream& S, TObjektList& List, int MaxLayer)
{
    const std::int32_t n = S.ReadInt32();
    // Record, text length and group count at least.
    S.CheckCount(n, ObjektFileSize + 8, "object count");
    TObjektList block;
    block.reserve(static_cast<size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto o = std::make_unique<TObjekt>();
        ObjektReadFileRecord(S, *o);
        CheckKindAndLayer(*o, MaxLayer);
        CheckObjektValues(*o);
        o->PrintMode = 0;
        const std::int32_t len = S.ReadInt32();
        if (len < 0) Fail(TLayoutFault::Damaged, "negative text length");
        if (len > MaxObjektText) Fail(TLayoutFault::TextTooLong, "text too long");
        if (len > 0) {
            std::string t = S.ReadBytes(len);
            // The text ends at its first zero byte, as a C string does.
            const size_t zero = t.find('\0');
            if (zero != std::string::npos) t.resize(zero);
            o->Text = std::move(t);
        }
        ReadGroups32(S, *o);
        o->Selected = 0;
        o->Closed = 1;
        if (o->Kind == okArea || o->Kind == okTrack) ReadPoints32(S, *o);
        if (o->Kind == okLineText) {
            const std::int32_t c = S.ReadInt32();
            S.CheckCount(c, ObjektFileSize + 4, "child count");
            o->Children.reserve(static_cast<size_t>(c));
            for (std::int32_t k = 0; k < c; ++k) {
                auto child = std::make_unique<TObjekt>();
                ObjektReadFileRecord(S, *child);
                CheckChild(*child);
                CheckObjektValues(*child);
                ReadPoints32(S, *child);
                o->Children.push_back(std::move(child));
            }
        }
        if (o->Kind == okPad) o->TwinIndex = S.ReadInt32();
        block.push_back(std::move(o));
    }

    ReadTwinsAndConnections(S, block, true);
    for (const auto& o : block) {
        if (o->Kind != okTrack || !o->Autorouted) continue;
        const std::int32_t start = S.ReadInt32();
        const std::int32_t end = S.ReadInt32();
        o->RouteStart = RouteEndAt(block, start);
        o->RouteEnd = RouteEndAt(block, end);
    }
    AppendBlock(List, block);
}

void ReadObjekteV3(TStream& S, TObjektList& List, int MaxLayer)
{
    const std::int32_t n = S.ReadInt32();
    S.CheckCount(n, ObjektV3Size + 4, "object count");
    TObjektList block;
    block.reserve(static_cast<size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto o = std::make_unique<TObjekt>();
        ObjektReadV3(S, *o);
        CheckKindAndLayer(*o, MaxLayer);
        CheckObjektValues(*o);
        ReadGroups32(S, *o);
        o->Selected = 0;
        o->Closed = 1;
        if (o->Kind == okArea || o->Kind == okTrack) ReadPoints32(S, *o);
        if (o->Kind == okPad) o->TwinIndex = S.ReadInt32();
        block.push_back(std::move(o));
    }
    // Only through-hole pads had connection lists then.
    ReadTwinsAndConnections(S, block, false);
    SwapCopperLayers(block);
    AppendBlock(List, block);
}

bool ReadObjekteV2(TStream& S, int Version, TObjektList& List, int MaxLayer)
{
    const std::int16_t n = S.ReadInt16();
    TObjektList block;
    if (n > 0) {
        S.CheckCount(n, ObjektV2Size, "object count");
        block.reserve(static_cast<size_t>(n));
    }
    for (std::int16_t i = 0; i < n; ++i) {
        auto o = std::make_unique<TObjekt>();
        ObjektReadV2(S, *o);
        CheckKindAndLayer(*o, MaxLayer);
        if (Version == 2) {
            const std::int16_t g = S.ReadInt16();
            S.CheckCount(g, 2, "group count");
            o->Groups.reserve(static_cast<size_t>(g));
            for (std::int16_t k = 0; k < g; ++k) {
                const std::int16_t id = S.ReadInt16();
                if (id >= 1) o->Groups.push_back(id);
            }
        }
        // Rings of these versions are whole rings.
        if (o->Kind == okRing) {
            o->Angle = 0;
            o->Width = 0;
            o->Filled = 0;
        }
        o->Selected = 0;
        o->Closed = 1;
        if (o->Kind == okArea || o->Kind == okTrack) {
            const std::int16_t p = S.ReadInt16();
            if (p < 0) Fail(TLayoutFault::Damaged, "negative point count");
            if (o->Kind == okArea && p > MaxAreaPoints) Fail(TLayoutFault::AreaTooLarge, "area with too many points");
            S.CheckCount(p, 4, "point count");
            o->Points.reserve(static_cast<size_t>(p));
            for (std::int16_t k = 0; k < p; ++k) {
                const std::int16_t x = S.ReadInt16();
                const std::int16_t y = S.ReadInt16();
                o->Points.emplace_back(x, y);
            }
        }
        o->Freistanz = 40;
        block.push_back(std::move(o));
    }
    SwapCopperLayers(block);
    AppendBlock(List, block);
    return n < 0;
}

namespace {

// Where each written object stands in its block, for the links: open
// addressing over the positions in the block, so that neither a heap node
// per object nor a search per link is needed.
class TBlockIndex {
public:
    explicit TBlockIndex(const std::vector<const TObjekt*>& Objs) : FObjs(Objs)
    {
        int bits = 4;
        while ((std::size_t(1) << bits) < 2 * Objs.size()) ++bits;
        FShift = 64 - bits;
        FSlots.assign(std::size_t(1) << bits, -1);
        FMask = FSlots.size() - 1;
        for (std::size_t i = 0; i < Objs.size(); ++i) {
            std::size_t s = Slot(Objs[i]);
            while (FSlots[s] >= 0) s = (s + 1) & FMask;
            FSlots[s] = static_cast<std::int32_t>(i);
        }
    }
    // The object's position among the written ones, -1 for none or another.
    std::int32_t operator()(const TObjekt* O) const
    {
        if (!O) return -1;
        for (std::size_t s = Slot(O);; s = (s + 1) & FMask) {
            const std::int32_t at = FSlots[s];
            if (at < 0 || FObjs[static_cast<std::size_t>(at)] == O) return at;
        }
    }

private:
    std::size_t Slot(const TObjekt* O) const
    {
        // Heap addresses share their low bits; the multiply spreads the rest.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(O) >> 4) * 0x9E3779B97F4A7C15ull >> FShift);
    }
    const std::vector<const TObjekt*>& FObjs;
    std::vector<std::int32_t> FSlots;
    std::size_t FMask = 0;
    int FShift = 0;
};

char* Put32(char* P, std::int32_t V)
{
    std::memcpy(P, &V, 4);
    return P + 4;
}

char* PutBytes(char* P, const void* From, std::size_t Count)
{
    if (Count) std::memcpy(P, From, Count);
    return P + Count;
}

char* PutPoints(char* P, const TObjekt& O)
{
    P = Put32(P, static_cast<std::int32_t>(O.Points.size()));
    return PutBytes(P, O.Points.data(), O.Points.size() * sizeof(TPoint));
}

// The reader takes a text up to its first zero byte (old records may carry
// zeros after a shorter text), so that is what is written.
std::size_t StoredTextLength(const TObjekt& O)
{
    return std::min<std::size_t>(std::min(O.Text.find('\0'), O.Text.size()), MaxObjektText);
}

// The bytes one object takes in a block: record, text, groups, then by kind
// its points, its glyph tracks or its twin.
std::int64_t BlockEntrySize(const TObjekt& O, std::size_t TextLength)
{
    std::size_t n = ObjektFileSize + 4 + TextLength + 4 + 4 * O.Groups.size();
    if (O.Kind == okArea || O.Kind == okTrack) n += 4 + sizeof(TPoint) * O.Points.size();
    if (O.Kind == okLineText) {
        n += 4;
        for (const auto& child : O.Children) n += ObjektFileSize + 4 + sizeof(TPoint) * child->Points.size();
    }
    if (O.Kind == okPad) n += 4;
    return static_cast<std::int64_t>(n);
}

char* PutBlockEntry(char* P, const TObjekt& O, std::size_t TextLength, std::int32_t Twin)
{
    ObjektPutFileRecord(reinterpret_cast<Byte*>(P), O);
    P += ObjektFileSize;
    P = Put32(P, static_cast<std::int32_t>(TextLength));
    P = PutBytes(P, O.Text.data(), TextLength);
    P = Put32(P, static_cast<std::int32_t>(O.Groups.size()));
    P = PutBytes(P, O.Groups.data(), O.Groups.size() * 4);
    if (O.Kind == okArea || O.Kind == okTrack) P = PutPoints(P, O);
    if (O.Kind == okLineText) {
        P = Put32(P, static_cast<std::int32_t>(O.Children.size()));
        for (const auto& child : O.Children) {
            ObjektPutFileRecord(reinterpret_cast<Byte*>(P), *child);
            P = PutPoints(P + ObjektFileSize, *child);
        }
    }
    if (O.Kind == okPad) P = Put32(P, Twin);
    return P;
}

// Room for Count bytes: straight in the stream's memory where it has
// them, else in Spare, which Commit then writes.
class TEntryRoom {
public:
    TEntryRoom(TStream& S, std::vector<char>& Spare, std::int64_t Count) : FStream(S), FSpare(Spare)
    {
        FAt = S.WriteSpan(Count);
        if (!FAt) {
            FSpare.resize(static_cast<std::size_t>(Count));
            FAt = FSpare.data();
            FSpared = true;
        }
    }
    char* At() const { return FAt; }
    void Commit(std::int64_t Count)
    {
        if (FSpared) FStream.WriteBuffer(FSpare.data(), Count);
        else FStream.CommitSpan(Count);
    }

private:
    TStream& FStream;
    std::vector<char>& FSpare;
    char* FAt = nullptr;
    bool FSpared = false;
};

} // namespace

void WriteObjekteV4(TStream& S, const TObjektList& List, bool SelectedOnly)
{
    std::vector<const TObjekt*> objs;
    objs.reserve(List.size());
    for (const auto& o : List)
        if (!SelectedOnly || o->Selected) objs.push_back(o.get());
    const TBlockIndex indexOf(objs);
    std::vector<char> spare;

    S.WriteInt32(static_cast<std::int32_t>(objs.size()));
    // Each object is put together in place, in one piece. The objects and
    // their lists lie all over the heap: those a few steps ahead are
    // fetched early, their lists once the objects have arrived.
    constexpr std::size_t ahead = 16;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        PrefetchAheadOf(objs, i, ahead);
        const TObjekt* o = objs[i];
        const std::size_t len = StoredTextLength(*o);
        const std::int64_t n = BlockEntrySize(*o, len);
        TEntryRoom room(S, spare, n);
        [[maybe_unused]] char* const end = PutBlockEntry(room.At(), *o, len, o->Kind == okPad ? indexOf(o->Twin) : -1);
#ifdef TM_CHECKED
        if (end - room.At() != n) {
            std::fprintf(stderr, "BlockEntrySize and PutBlockEntry disagree on an object of kind %d\n", o->Kind);
            std::abort();
        }
#endif
        room.Commit(n);
    }
    for (const TObjekt* o : objs) {
        if (!IsPadKind(o->Kind)) continue;
        TEntryRoom room(S, spare, 4 + 4 * static_cast<std::int64_t>(o->Connections.size()));
        char* p = room.At() + 4;
        for (const TObjekt* partner : o->Connections)
            if (const std::int32_t j = indexOf(partner); j >= 0) p = Put32(p, j);
        const std::int64_t n = p - room.At();
        Put32(room.At(), static_cast<std::int32_t>((n - 4) / 4));
        room.Commit(n);
    }
    for (const TObjekt* o : objs) {
        if (o->Kind != okTrack || !o->Autorouted) continue;
        S.WriteInt32(indexOf(o->RouteStart));
        S.WriteInt32(indexOf(o->RouteEnd));
    }
}

// ---------------------------------------------------------------- projects

void ReadLayoutProject(TStream& S, TLayoutProject& P)
{
    P = TLayoutProject();
    const int version = LayoutFileVersion(S.ReadUInt32());
    if (version < 0) Fail(TLayoutFault::NotLayoutFile, "not a layout file");
    P.Version = version;

    bool recordsUnread = false;
    if (version <= 2) {
        auto board = NewPlatine();
        board->Width = S.ReadInt32();
        board->Height = S.ReadInt32();
        CheckBoardValues(board->Width, board->Height, board->Raster, board->Zoom, board->ActiveLayer);
        recordsUnread = ReadObjekteV2(S, version, *board->Objekte);
        if (version == 1) GroupsFromOldNumbers(*board->Objekte);
        P.Boards.push_back(std::move(board));
    } else {
        const std::int32_t count = S.ReadInt32();
        if (count < 1) Fail(TLayoutFault::NoBoard, "no board");
        S.CheckCount(count, version == 3 ? MinBoardV3 : MinBoardV4, "board count");
        P.Boards.reserve(static_cast<size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            auto board = NewPlatine();
            board->Name = S.ReadShortString(MaxBoardName);
            if (version == 3) {
                TPlatineV3 old;
                PlatineV3ReadFileRecord(S, old);
                CheckBoardValues(old.Width, old.Height, old.Raster, old.Zoom, old.ActiveLayer);
                PlatineFromV3(old, *board);
                ReadObjekteV3(S, *board->Objekte);
            } else {
                PlatineReadFileRecord(S, *board);
                CheckBoardValues(board->Width, board->Height, board->Raster, board->Zoom, board->ActiveLayer);
                CheckValue(board->Origin.X);
                CheckValue(board->Origin.Y);
                ReadObjekteV4(S, *board->Objekte);
            }
            P.Boards.push_back(std::move(board));
        }
        const std::int32_t active = S.ReadInt32();
        if (version == 3) {
            // The project's one origin: every board of the file takes it.
            TPoint origin;
            origin.X = S.ReadInt32();
            origin.Y = S.ReadInt32();
            CheckValue(origin.X);
            CheckValue(origin.Y);
            for (auto& b : P.Boards) b->Origin = origin;
        } else {
            P.Info.Title = ReadTypedText(S, MaxInfoText);
            P.Info.Author = ReadTypedText(S, MaxInfoText);
            P.Info.Company = ReadTypedText(S, MaxInfoText);
            const std::int32_t len = S.ReadInt32();
            if (len < 0) Fail(TLayoutFault::Damaged, "negative comment length");
            if (len > MaxComment) Fail(TLayoutFault::CommentTooLong, "comment too long");
            P.Info.Comment = S.ReadBytes(len);
            CheckTypedText(P.Info.Comment);
        }
        if (active < 0 || active >= count) Fail(TLayoutFault::ActiveBoardOutside, "active board outside");
        P.ActiveBoard = active;
    }
    if (!recordsUnread) CheckEnd(S);

    // Links are made to hold on every board, not only the one shown first.
    P.Repaired.reserve(P.Boards.size());
    for (auto& b : P.Boards) {
        const bool twins = CheckTwinLinks(*b->Objekte);
        const bool polys = RemoveDegeneratePolys(*b->Objekte);
        UpdateTwinIndices(*b->Objekte);
        P.Repaired.push_back(twins || polys);
    }
}

void WriteLayoutProject(TStream& S, const TLayoutDocument& Doc)
{
    const auto count = static_cast<std::int32_t>(Doc.Platinen.size());
    S.WriteUInt32(FileIdBase + FileVersion);
    S.WriteInt32(count);
    for (const auto& b : Doc.Platinen) {
        S.WriteShortString(b->Name, MaxBoardName);
        PlatineWriteFileRecord(S, *b);
        WriteObjekteV4(S, *b->Objekte);
    }
    // A file always names one of its boards as the active one.
    S.WriteInt32(count > 0 ? std::clamp(Doc.CurrentBoard, 0, count - 1) : 0);
    S.WriteShortString(Doc.ProjectInfo.Title, MaxInfoText);
    S.WriteShortString(Doc.ProjectInfo.Author, MaxInfoText);
    S.WriteShortString(Doc.ProjectInfo.Company, MaxInfoText);
    const size_t len = std::min<size_t>(Doc.ProjectInfo.Comment.size(), MaxComment);
    S.WriteInt32(static_cast<std::int32_t>(len));
    if (len > 0) S.WriteBuffer(Doc.ProjectInfo.Comment.data(), static_cast<std::int64_t>(len));
}

bool IsLayoutFile(const QString& FileName, int Language)
{
    QByteArray head;
    {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly)) {
            TMessageService::Show(LayoutText(Language, "Die Datei \"%1\" kann nicht geöffnet werden.\r%2",
                                             "The file \"%1\" cannot be opened.\r%2")
                                      .arg(ShortName(FileName), f.errorString()),
                                  LayoutText(Language, "Öffnen", "Open"), mtError, mbOK);
            return false;
        }
        head = f.read(4);
    }
    if (IsLayoutHead(head)) return true;
    ShowNotLayoutFile(FileName, Language);
    return false;
}

namespace {

// Puts the boards of a project that was read completely into the document.
void InstallProject(TLayoutDocument& Doc, TLayoutProject& P, const TLayoutFileHooks& Hooks)
{
    const Byte noRepaint = Doc.NoRepaint;
    Doc.NoRepaint = 1;
    const bool append = Doc.AppendBoards != 0;
    if (P.Version <= 2) P.Boards.front()->Name = QStringToAnsi(LayoutText(Hooks.Language, "Platine 1", "Board 1"));

    const int first = append ? static_cast<int>(Doc.Platinen.size()) : 0;
    if (!append) {
        while (!Doc.Platinen.empty()) Doc.DeleteBoardEntry(0);
        Doc.ProjectInfo = P.Info;
    }
    for (auto& b : P.Boards) Doc.AddBoardEntry(std::move(b));

    // A new project shows its active board; appended boards leave the
    // current one, except the single board of an old file.
    int target = -1;
    if (!append) target = P.ActiveBoard;
    else if (P.Version <= 2) target = first;
    else if (Doc.CurrentBoard < 0) target = first + P.ActiveBoard;   // nothing was current to keep
    if (target >= 0) {
        if (Hooks.SwitchBoard) Hooks.SwitchBoard(target);
        else SwitchBoardSettings(Doc, target);
    }
    Doc.NoRepaint = noRepaint;

    const int shown = Doc.CurrentBoard - first;
    if (shown >= 0 && shown < static_cast<int>(P.Repaired.size()) && P.Repaired[static_cast<size_t>(shown)] &&
        Doc.PaintSurface.Repaint)
        Doc.PaintSurface.Repaint();
}

} // namespace

bool LoadLayoutBytes(TLayoutDocument& Doc, const QByteArray& Bytes, const QString& FileName,
                     const TLayoutFileHooks& Hooks)
{
    TLayoutProject project;
    try {
        TMemoryStream s(Bytes);
        ReadLayoutProject(s, project);
    } catch (const EReadError& e) {
        ReportReadFailure(FileName, e, Hooks.Language);
        return false;
    }
    InstallProject(Doc, project, Hooks);
    if (project.Version <= 2 && Hooks.FitBoard) Hooks.FitBoard();
    CompactGroupIds(Doc);
    Doc.ProjectBytes = (Doc.AppendBoards ? Doc.ProjectBytes : 0) + Bytes.size();
    Doc.Modified = Doc.AppendBoards ? 1 : 0;
    if (Hooks.Installed) Hooks.Installed();
    ConvertFontTexts(Doc, Hooks);
    if (project.Version < FileVersion) ShowLayerSwapNotice(Hooks.Language);
    return true;
}

bool LoadLayoutFile(TLayoutDocument& Doc, const QString& FileName, const TLayoutFileHooks& Hooks)
{
    QByteArray bytes;
    if (!ReadLayoutFileBytes(FileName, bytes, Hooks.Language)) return false;
    return LoadLayoutBytes(Doc, bytes, FileName, Hooks);
}

QByteArray LayoutProjectBytes(TLayoutDocument& Doc, const TLayoutFileHooks& Hooks)
{
    StoreBoardSettings(Doc);
    if (Hooks.StoreBoard) Hooks.StoreBoard();
    TMemoryStream s;
    // A little more than last time, for what was drawn since.
    s.Expect(Doc.ProjectBytes + Doc.ProjectBytes / 8);
    WriteLayoutProject(s, Doc);
    Doc.ProjectBytes = s.Size();
    return s.Data();
}

bool SaveLayoutFile(TLayoutDocument& Doc, const QString& FileName, const TLayoutFileHooks& Hooks)
{
    const QByteArray bytes = LayoutProjectBytes(Doc, Hooks);
    QString error;
    if (!SaveBytesAtomically(FileName, bytes, &error)) {
        ShowSaveError(FileName, error, Hooks.Language);
        return false;
    }
    Doc.SaveDone = 1;
    // The autosave writes a backup copy: the project itself is not saved.
    if (!Doc.AutoSaveRunning) Doc.Modified = 0;
    return true;
}

// ---------------------------------------------------------------- macros

void ReadMakro(TLayoutDocument& Doc, TStream& S, TObjektList& List, AnsiString& Line1, AnsiString& Line2,
               double ScreenPixelsPerInch)
{
    List.clear();
    Line1.clear();
    Line2.clear();
    const int version = LayoutFileVersion(S.ReadUInt32());
    // A file of another kind or a later version holds nothing this reads.
    if (version < 0) return;

    TObjektList read;
    AnsiString l1, l2;
    bool recordsUnread = false;
    if (version <= 2) recordsUnread = ReadObjekteV2(S, version, read, MaxMakroLayer);
    else if (version == 3) ReadObjekteV3(S, read, MaxMakroLayer);
    else {
        ReadObjekteV4(S, read, MaxMakroLayer);
        l1 = ReadTypedText(S, MaxMakroLine);
        l2 = ReadTypedText(S, MaxMakroLine);
    }
    if (!recordsUnread) CheckEnd(S);
    FontTextsToLineTexts(Doc, read, ScreenPixelsPerInch);
    // Layers 5 and 6 of old macros are the copper of side 2 and the print of side 1.
    for (const auto& o : read) {
        if (o->Layer == 5) o->Layer = lyCopper2;
        else if (o->Layer == 6) o->Layer = lyPrint1;
    }
    RemoveDegeneratePolys(read);
    CheckTwinLinks(read);
    UpdateTwinIndices(read);
    List = std::move(read);
    Line1 = std::move(l1);
    Line2 = std::move(l2);
}

bool LoadMakroBytes(TLayoutDocument& Doc, const QByteArray& Bytes, const QString& FileName, AnsiString& Line1,
                    AnsiString& Line2, const TLayoutFileHooks& Hooks)
{
    FreeObjektList(Doc.MakroObjekte);
    TObjektList read;
    try {
        TMemoryStream s(Bytes);
        ReadMakro(Doc, s, read, Line1, Line2, Hooks.ScreenPixelsPerInch);
    } catch (const EReadError& e) {
        Line1.clear();
        Line2.clear();
        ReportReadFailure(FileName, e, Hooks.Language);
        return false;
    }
    Doc.MakroObjekte = std::move(read);
    return true;
}

bool LoadMakroFile(TLayoutDocument& Doc, const QString& FileName, AnsiString& Line1, AnsiString& Line2,
                   const TLayoutFileHooks& Hooks)
{
    QByteArray bytes;
    if (!ReadLayoutFileBytes(FileName, bytes, Hooks.Language)) {
        FreeObjektList(Doc.MakroObjekte);
        Line1.clear();
        Line2.clear();
        return false;
    }
    return LoadMakroBytes(Doc, bytes, FileName, Line1, Line2, Hooks);
}

QByteArray MakroBytes(const TLayoutDocument& Doc, const AnsiString& Line1, const AnsiString& Line2,
                      const TObjektList& List)
{
    TMemoryStream s;
    s.WriteUInt32(FileIdBase + FileVersion);
    WriteObjekteV4(s, List, Doc.MakroSelectionOnly != 0);
    s.WriteShortString(Line1, MaxMakroLine);
    s.WriteShortString(Line2, MaxMakroLine);
    return s.Data();
}

bool SaveMakroFile(TLayoutDocument& Doc, const QString& FileName, const AnsiString& Line1,
                   const AnsiString& Line2, const TObjektList& List, const TLayoutFileHooks& Hooks)
{
    QString error;
    if (!SaveBytesAtomically(FileName, MakroBytes(Doc, Line1, Line2, List), &error)) {
        ShowSaveError(FileName, error, Hooks.Language);
        return false;
    }
    return true;
}
