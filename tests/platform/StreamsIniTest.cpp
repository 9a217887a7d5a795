#include "common/TestSupport.h"
#include "common/FileProbes.h"
#include "common/OpaqueStream.h"
#include "platform/FileLoad.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Streams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {
// A file holding Bytes, written plainly (not what is under test).
void PutFile(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}
} // namespace

TEST(Streams, LittleEndianValuesByteForByte)
{
    TMemoryStream s;
    s.WriteInt32(-2);
    s.WriteByte(7);
    s.WriteSingle(1.5f);
    s.WriteShortString("AB", 4);
    s.WriteLongString("xyz");
    EXPECT_EQ(s.Data(), LE32(-2) + Bytes({7}) + LEFloat(1.5f) + Bytes({2, 'A', 'B', 0, 0}) + LE32(3) +
                            QByteArray("xyz"));
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), -2);
    EXPECT_EQ(s.ReadByte(), 7);
    EXPECT_EQ(s.ReadSingle(), 1.5f);
    EXPECT_EQ(s.ReadShortString(4), "AB");
    EXPECT_EQ(s.ReadLongString(255), "xyz");
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(Streams, ShortAndHostileInputRaisesReadError)
{
    TMemoryStream s(Bytes({1, 2, 3}));
    EXPECT_THROW(s.ReadInt32(), EReadError);
    EXPECT_EQ(s.Position(), 0);   // nothing consumed on a failed read
    EXPECT_THROW(s.ReadBytes(4), EReadError);
    EXPECT_THROW(s.CheckCount(2, 2), EReadError);
    EXPECT_NO_THROW(s.CheckCount(3, 1));
    EXPECT_THROW(s.CheckCount(-1, 1), EReadError);

    TMemoryStream big(LE32(1000000) + QByteArray("abc"));
    EXPECT_THROW(big.ReadLongString(255), EReadError);
    TMemoryStream neg(LE32(-5));
    EXPECT_THROW(neg.ReadLongString(255), EReadError);
}

TEST(Streams, ShortStringLengthAboveWidthIsClamped)
{
    TMemoryStream s(Bytes({200, 'a', 'b', 'c'}));
    EXPECT_EQ(s.ReadShortString(3), "abc");
    EXPECT_EQ(s.Remaining(), 0);
}

namespace {

template <typename TStreamType>
void WriteFields(TStreamType& S, int N)
{
    for (int i = 0; i < N; ++i) {
        S.WriteByte(static_cast<std::uint8_t>(i));
        S.WriteInt32(i * 1000 - 7);
        S.WriteSingle(i / 4.0f);
        S.WriteWord(static_cast<std::uint16_t>(i));
        S.WriteDouble(-i / 8.0);
    }
}

QByteArray ExpectedFields(int N)
{
    QByteArray b;
    for (int i = 0; i < N; ++i) {
        const std::uint16_t w = static_cast<std::uint16_t>(i);
        const double d = -i / 8.0;
        b += Bytes({i & 0xFF}) + LE32(i * 1000 - 7) + LEFloat(i / 4.0f) +
             QByteArray(reinterpret_cast<const char*>(&w), 2) + QByteArray(reinterpret_cast<const char*>(&d), 8);
    }
    return b;
}

} // namespace

// Records are written field by field: the memory stream copies each field
// straight into room it keeps ahead, and gives exactly the bytes that the
// plain virtual calls give, through every growth of its buffer.
TEST(Streams, FieldByFieldWritesAndReadsGiveTheSameBytesInMemoryAndOut)
{
    const int n = 5000;   // 95,000 bytes: many times the first buffer
    TMemoryStream mem;
    TOpaqueStream opaque;
    WriteFields(mem, n);
    WriteFields(opaque, n);
    const QByteArray expected = ExpectedFields(n);
    EXPECT_EQ(mem.Size(), expected.size());
    EXPECT_EQ(mem.Data(), expected);
    EXPECT_EQ(opaque.Bytes, expected);

    for (TStream* s : {static_cast<TStream*>(&mem), static_cast<TStream*>(&opaque)}) {
        s->SetPosition(0);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(s->ReadByte(), i & 0xFF);
            ASSERT_EQ(s->ReadInt32(), i * 1000 - 7);
            ASSERT_EQ(s->ReadSingle(), i / 4.0f);
            ASSERT_EQ(s->ReadWord(), i & 0xFFFF);
            ASSERT_EQ(s->ReadDouble(), -i / 8.0);
        }
        EXPECT_EQ(s->Remaining(), 0);
        EXPECT_THROW(s->ReadByte(), EReadError);
    }
}

TEST(Streams, BytesHandedOutStayAsTheyWere)
{
    TMemoryStream s;
    s.WriteInt32(1);
    const QByteArray first = s.Data();   // shares the stream's buffer
    s.WriteInt32(2);
    s.SetPosition(0);
    s.WriteByte(9);   // overwrites in place
    EXPECT_EQ(first, LE32(1));
    EXPECT_EQ(s.Data(), Bytes({9, 0, 0, 0}) + LE32(2));

    // A stream over given bytes reads them without taking a copy, and
    // writing into it leaves the caller's bytes alone.
    const QByteArray given = LE32(5) + LE32(6);
    TMemoryStream over(given);
    EXPECT_EQ(over.Memory(), given.constData());
    EXPECT_EQ(over.ReadInt32(), 5);
    over.WriteInt32(-1);
    EXPECT_EQ(given, LE32(5) + LE32(6));
    EXPECT_EQ(over.Data(), LE32(5) + LE32(-1));
}

TEST(Streams, GapsAndGrowthReadAsZeros)
{
    TMemoryStream s;
    s.WriteByte(1);
    s.Seek(3, TSeekOrigin::Current);   // beyond the end
    s.WriteByte(2);
    EXPECT_EQ(s.Data(), Bytes({1, 0, 0, 0, 2}));
    s.SetSize(8);
    EXPECT_EQ(s.Data(), Bytes({1, 0, 0, 0, 2, 0, 0, 0}));
    s.SetSize(2);
    EXPECT_EQ(s.Position(), 2);
    s.WriteByte(3);
    EXPECT_EQ(s.Data(), Bytes({1, 0, 3}));
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    s.WriteByte(4);
    EXPECT_EQ(s.Data(), Bytes({4}));
}

TEST(Streams, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("doc.bin");
    TMemoryStream a(QByteArray("old"));
    ASSERT_TRUE(a.SaveToFile(name));
    // The disk fills up part-way through the new contents: a plain
    // truncating write would leave a cut-off file behind. Small contents
    // fail only when the write buffer is flushed.
    for (const int size : {200, 64 * 1024}) {
        TMemoryStream b(QByteArray(size, 'n'));
        QString err;
        bool saved = true;
        {
            TFileSizeLimit full(16);
            saved = b.SaveToFile(name, &err);
        }
        EXPECT_FALSE(saved) << size;
        EXPECT_FALSE(err.isEmpty()) << size;
        TMemoryStream c;
        ASSERT_TRUE(c.LoadFromFile(name));
        EXPECT_EQ(c.Data(), QByteArray("old")) << size;
    }
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"doc.bin"}));
}

// A document file is judged by its head before it is read: a foreign head
// gives only itself, a file of the format up to the limit is read whole,
// one byte more is refused; a device without a size is read no further
// than the limit allows.
TEST(Streams, FilesAreReadHeadFirstUpToTheLimit)
{
    QTemporaryDir dir;
    const auto own = [](const QByteArray& Head) { return Head == "DOC"; };
    const struct {
        const char* Name;
        QByteArray Bytes;
        TFileLoad Result;
        QByteArray Read;
    } cases[] = {
        {"at the limit", "DOC" + QByteArray(97, 'x'), TFileLoad::Read, "DOC" + QByteArray(97, 'x')},
        {"one byte over", "DOC" + QByteArray(98, 'x'), TFileLoad::TooLarge, QByteArray()},
        {"foreign and large", "PK!" + QByteArray(500, 'x'), TFileLoad::Read, "PK!"},
        {"shorter than the head", "DO", TFileLoad::Read, "DO"},
        {"empty", QByteArray(), TFileLoad::Read, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = dir.filePath(QString::fromLatin1(c.Name));
        PutFile(name, c.Bytes);
        QByteArray read("stale");
        EXPECT_EQ(LoadFileHeadFirst(name, 3, own, 100, read), c.Result);
        EXPECT_EQ(read, c.Read);
    }
    QByteArray read;
    QString error;
    EXPECT_EQ(LoadFileHeadFirst(dir.filePath("missing"), 3, own, 100, read, &error), TFileLoad::CannotOpen);
    EXPECT_FALSE(error.isEmpty());
    if (QFile::exists("/dev/zero")) {
        EXPECT_EQ(LoadFileHeadFirst("/dev/zero", 3, [](const QByteArray&) { return true; }, 1 << 20, read),
                  TFileLoad::TooLarge);
    }
}

namespace {

// A valid head "DOC", then zeros: Length bytes in all, or without end when
// Length is negative. As a pipe it has no size; as a file it claims Size,
// which its bytes may outgrow. It counts its reads and the bytes it handed
// out, and notes the most the buffer it is read into (Watched) held at any
// read.
class TScriptedDevice : public QIODevice {
public:
    TScriptedDevice(bool Sequential, qint64 Size, qint64 Length, const QByteArray* Watched = nullptr)
        : FSequential(Sequential), FSize(Size), FLength(Length), FWatched(Watched)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return FSequential; }
    qint64 size() const override { return FSequential ? 0 : FSize; }
    qint64 Reads = 0;
    qint64 Delivered = 0;
    qint64 MostHeld = 0;

protected:
    qint64 readData(char* Data, qint64 Max) override
    {
        ++Reads;
        if (FWatched) MostHeld = std::max<qint64>(MostHeld, FWatched->capacity());
        const qint64 n = FLength < 0 ? Max : std::min(Max, FLength - Delivered);
        for (qint64 i = 0; i < n; ++i) Data[i] = Delivered + i < 3 ? "DOC"[Delivered + i] : '\0';
        Delivered += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool FSequential;
    qint64 FSize;
    qint64 FLength;
    const QByteArray* FWatched;
};

const auto OwnHead = [](const QByteArray& Head) { return Head == "DOC"; };

// A file that counts how often it is read.
class TCountedFile : public QFile {
public:
    using QFile::QFile;
    qint64 Reads = 0;

protected:
    qint64 readData(char* Data, qint64 Max) override
    {
        ++Reads;
        return QFile::readData(Data, Max);
    }
};

} // namespace

// A pipe or device that never ends, or a file that grows while it is read,
// is refused once one byte past the limit has come, and no more is read.
TEST(Streams, EndlessInputIsReadNoFurtherThanTheLimit)
{
    for (const bool sequential : {true, false}) {
        SCOPED_TRACE(sequential ? "a pipe" : "a growing file");
        for (const std::int64_t limit : {std::int64_t{100}, std::int64_t{1} << 20}) {
            TScriptedDevice endless(sequential, 100, -1);
            QByteArray read("stale");
            EXPECT_EQ(LoadDeviceHeadFirst(endless, 3, OwnHead, limit, read), TFileLoad::TooLarge);
            EXPECT_TRUE(read.isEmpty());
            EXPECT_EQ(endless.Delivered, limit + 1);
        }
    }
}

// What a pipe brings is held in a buffer that never grows past the limit
// and one byte, however long the pipe goes on; a pipe within the limit
// comes whole, in a handful of reads.
TEST(Streams, APipeIsHeldInNoMoreThanTheLimit)
{
    const qint64 limit = 300 * 1000;
    QByteArray read;
    TScriptedDevice endless(true, 0, -1, &read);
    EXPECT_EQ(LoadDeviceHeadFirst(endless, 3, OwnHead, limit, read), TFileLoad::TooLarge);
    EXPECT_EQ(endless.Delivered, limit + 1);
    EXPECT_GT(endless.MostHeld, limit);
    EXPECT_LE(endless.MostHeld, limit + 1);

    for (const qint64 length : {qint64{3}, qint64{70000}, limit}) {
        SCOPED_TRACE(length);
        TScriptedDevice pipe(true, 0, length, &read);
        EXPECT_EQ(LoadDeviceHeadFirst(pipe, 3, OwnHead, limit, read), TFileLoad::Read);
        EXPECT_EQ(read, "DOC" + QByteArray(length - 3, '\0'));
        EXPECT_LE(pipe.MostHeld, limit + 1);
        EXPECT_LE(read.capacity(), length + 64 * 1024);
        EXPECT_LE(pipe.Reads, 10);
    }
}

// A pipe or a device is given up once it has sent nothing for a while
// (5 s in the programs): no writer, one that holds the pipe and sends
// nothing, one that sends the head and stalls. One that sends slowly but
// never pauses that long is read to its end. A folder or a missing file
// cannot be opened and says why.
TEST(Streams, APipeIsGivenUpAfterItsSilence)
{
    EXPECT_EQ(PipeSilenceMs(), 5000);
    constexpr int silence = 400;
    const TShortPipeSilence shortened(silence);

    QTemporaryDir dir;
    const QByteArray doc = "DOC" + QByteArray(37, 'x');
    const struct {
        const char* Name;
        QByteArray Head;
        qint64 Total;
        TPipePace Pace;
        TFileLoad Result;
    } cases[] = {
        {"a silent writer", QByteArray(), 0, {.HoldMs = 20 * silence}, TFileLoad::Stalled},
        {"the head, then nothing", doc, 10, {.HoldMs = 20 * silence}, TFileLoad::Stalled},
        {"a slow writer", doc, doc.size(), {.Chunk = 4, .PauseMs = silence / 4}, TFileLoad::Read},
        {"a writer that sends and goes", doc, doc.size(), {}, TFileLoad::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString fifo = dir.filePath(QString::fromLatin1(c.Name));
        TPipeFeed feed(fifo, c.Head, c.Total, c.Pace);
        ASSERT_TRUE(feed.Made());
        QByteArray read("stale");
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(LoadFileHeadFirst(fifo, 3, OwnHead, 1000, read), c.Result);
        // A stalled writer is not waited for to the end of its hold.
        EXPECT_LT(clock.elapsed(), 10 * silence);
        EXPECT_EQ(read, c.Result == TFileLoad::Read ? doc : QByteArray());
    }
    const QString nobody = dir.filePath("nobody.lay");
    ASSERT_EQ(::mkfifo(QFile::encodeName(nobody).constData(), 0600), 0);
    QByteArray read("stale");
    EXPECT_EQ(LoadWholeFile(nobody, 1000, read), TFileLoad::Stalled);
    EXPECT_TRUE(read.isEmpty());

    const struct {
        QString Name;
        int Errno;
    } unopenable[] = {{dir.path(), EISDIR}, {dir.filePath("missing.lay"), ENOENT}};
    for (const auto& u : unopenable) {
        SCOPED_TRACE(u.Name.toStdString());
        QString error;
        EXPECT_EQ(LoadWholeFile(u.Name, 1000, read, &error), TFileLoad::CannotOpen);
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(u.Errno)));
    }
}

// The small head reads (a library's name, the custom colours, a picture's
// resolution) go the same road: a head that came is read without waiting
// for the rest, a writer that sends nothing is given up.
TEST(Streams, AHeadIsReadFromAPipeWithoutWaitingForItsEnd)
{
    constexpr int silence = 400;
    const TShortPipeSilence shortened(silence);
    QTemporaryDir dir;
    const QByteArray doc = "DOC" + QByteArray(37, 'x');
    const struct {
        const char* Name;
        qint64 Total;
        bool Read;
        QByteArray Head;
    } cases[] = {
        {"a silent writer", 0, false, QByteArray()},
        {"the head, then nothing", 10, true, doc.left(10)},
        {"less than the head, then nothing", 2, false, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString fifo = dir.filePath(QString::fromLatin1(c.Name));
        TPipeFeed feed(fifo, doc, c.Total, {.HoldMs = 20 * silence});
        ASSERT_TRUE(feed.Made());
        QByteArray head;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ReadFileHead(fifo, 10, head), c.Read);
        EXPECT_LT(clock.elapsed(), 10 * silence);
        EXPECT_EQ(head, c.Head);
    }
    const QString file = dir.filePath("short.bin");
    PutFile(file, "DOC");
    QByteArray head;
    EXPECT_TRUE(ReadFileHead(file, 10, head));
    EXPECT_EQ(head, "DOC");
    EXPECT_FALSE(ReadFileHead(dir.filePath("missing.bin"), 10, head));
}

// A file that says it is larger than the limit is refused before its
// bytes are read: nothing at all without a head, only the head with one.
TEST(Streams, AFileLargerThanTheLimitIsRefusedUnread)
{
    for (const qint64 head : {qint64{0}, qint64{3}}) {
        SCOPED_TRACE(head);
        TScriptedDevice large(false, 1000, 1000);
        QByteArray read("stale");
        const auto own = [head](const QByteArray& Head) { return head == 0 || OwnHead(Head); };
        EXPECT_EQ(LoadDeviceHeadFirst(large, head, own, 100, read), TFileLoad::TooLarge);
        EXPECT_TRUE(read.isEmpty());
        EXPECT_EQ(large.Delivered, head);
        EXPECT_EQ(large.Reads, head == 0 ? 0 : 1);
    }
    QTemporaryDir dir;
    const QString name = dir.filePath("large.bin");
    ASSERT_TRUE(MakeSparseFile(name, "DOC", 1000));
    const qint64 before = BytesReadSoFar();
    QByteArray read;
    EXPECT_EQ(LoadWholeFile(name, 100, read), TFileLoad::TooLarge);
    if (before >= 0) {
        EXPECT_LE(BytesReadSoFar() - before, 4096);
    }
}

// A file of known size comes in one read after its head, and one more
// that finds its end; a file that grows while it is read comes to its new
// end, within the limit.
TEST(Streams, AFileOfKnownSizeIsReadInOneCall)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("doc.bin");
    QByteArray bytes = "DOC" + QByteArray(1300 * 1000, 'x');
    PutFile(name, bytes);
    TCountedFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QByteArray read;
    EXPECT_EQ(LoadDeviceHeadFirst(f, 3, OwnHead, MaxDocumentFileBytes, read), TFileLoad::Read);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(f.Reads, 3);
    EXPECT_LE(read.capacity(), bytes.size() + 1);

    TScriptedDevice growing(false, 100, 150);
    EXPECT_EQ(LoadDeviceHeadFirst(growing, 3, OwnHead, 1000, read), TFileLoad::Read);
    EXPECT_EQ(read, "DOC" + QByteArray(147, '\0'));
}

TEST(IniFile, ProfileRules)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("SPRACHE.INI");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\n[Sprache]\r\n Sprache = 1 \r\nName=\"quoted \"\r\nHex=$1F\r\nHex2=0x10\r\nBad=12abc\r\n"
                "Neg=-7\r\nUml=\xE4\r\nBig=2147483648\r\nSmall=-2147483649\r\nMax=2147483647\r\n"
                "Min=-2147483648\r\nHexAll=$FFFFFFFF\r\nHexBig=$100000000\r\nHuge=99999999999999999999\r\n");
    }
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadInteger("SPRACHE", "sprache", 0), 1);
    EXPECT_EQ(ini.ReadString("Sprache", "Name", ""), "quoted ");
    EXPECT_EQ(ini.ReadInteger("Sprache", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Sprache", "Hex2", 0), 16);
    EXPECT_EQ(ini.ReadInteger("Sprache", "Bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Sprache", "Neg", 0), -7);
    EXPECT_EQ(ini.ReadInteger("Sprache", "Missing", 9), 9);
    EXPECT_EQ(ini.ReadString("Sprache", "Uml", ""), QString::fromUtf8("ä"));
    EXPECT_TRUE(ini.ReadBool("Sprache", "Sprache", false));
    // Out of the integer range: the default, never a wrapped value.
    const struct { const char* Key; int Expected; } ints[] = {
        {"Big", 5}, {"Small", 5}, {"Max", INT32_MAX}, {"Min", INT32_MIN}, {"HexAll", -1}, {"HexBig", 5}, {"Huge", 5},
    };
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("Sprache", c.Key, 5), c.Expected) << c.Key;
}

// A settings file that is a device without end or a pipe that goes on is
// read no further than a settings file can be, and reads as empty.
TEST(IniFile, EndlessFilesAreReadNoFurtherThanTheLimit)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("TAVLO60.INI");
    // The writer gives up well past the limit, so a reader without one
    // still ends.
    TPipeFeed feed(pipe, "[Sprache]\r\nSprache=1\r\n", MaxSettingsFileBytes + (8 << 20));
    ASSERT_TRUE(feed.Made());
    for (const QString& name : {QStringLiteral("/dev/zero"), pipe}) {
        SCOPED_TRACE(name.toStdString());
        const qint64 before = BytesReadSoFar();
        const TIniFile ini(name);
        EXPECT_LE(BytesReadSoFar() - before, MaxSettingsFileBytes + 1 + 4096);
        EXPECT_TRUE(ini.ReadSections().isEmpty());
    }
}

TEST(IniFile, WritesAndReadsBack)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("T.INI");
    {
        TIniFile ini(name);
        ini.BeginUpdate();
        ini.WriteInteger("A", "X", 42);
        ini.WriteFloat("A", "F", 2.5);
        EXPECT_FALSE(QFile::exists(name));   // collected until the update ends
        ini.WriteString("B", "S", QString::fromUtf8("ä"));
        ASSERT_TRUE(ini.EndUpdate());
        EXPECT_FALSE(ini.Modified());
    }
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[A]\r\nX=42\r\nF=2.5\r\n\r\n[B]\r\nS=\xE4\r\n"));
    TIniFile back(name);
    EXPECT_EQ(back.ReadInteger("a", "x", 0), 42);
    EXPECT_DOUBLE_EQ(back.ReadFloat("A", "F", 0), 2.5);
    EXPECT_EQ(back.ReadSection("A"), QStringList({"X", "F"}));
}

TEST(IniFile, EveryWriteReachesTheFileAtOnce)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("T.INI");
    TIniFile ini(name);
    ASSERT_TRUE(ini.WriteInteger("A", "X", 1));
    EXPECT_EQ(TIniFile(name).ReadInteger("A", "X", 0), 1);
    ASSERT_TRUE(ini.DeleteKey("A", "X"));
    EXPECT_FALSE(TIniFile(name).ValueExists("A", "X"));
    ASSERT_TRUE(ini.WriteBool("B", "Y", true));
    ASSERT_TRUE(ini.EraseSection("B"));
    EXPECT_FALSE(TIniFile(name).SectionExists("B"));
}

// Names match whatever their letter case (accented letters too); a section
// named twice is one, a key named twice keeps its first value; the file is
// written back in the order read, new sections and keys at the end, with
// the letter case they were first given.
TEST(IniFile, DuplicatesCaseAndOrder)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("T.INI");
    PutFile(name, "[Ordner]\r\nLayout=a\r\nlayout=b\r\n[\xC4nderung]\r\n\xDC=1\r\n[ORDNER]\r\nMakro=c\r\nLAYOUT=d\r\n"
                  "[Zwei]\r\nY=2\r\nX=1\r\n");
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("ordner", "LAYOUT", ""), "a");
    // The same rules in a section of many keys.
    ini.BeginUpdate();
    for (int i = 0; i < 40; ++i) ini.WriteInteger("Viele", QStringLiteral("Schl\u00fcssel%1").arg(i), i);
    ini.WriteInteger("VIELE", QStringLiteral("SCHL\u00dcSSEL7"), 70);
    ini.DeleteKey("viele", QStringLiteral("schl\u00fcssel3"));
    EXPECT_EQ(ini.ReadInteger("Viele", QStringLiteral("SCHL\u00dcSSEL7"), -1), 70);
    EXPECT_EQ(ini.ReadInteger("Viele", QStringLiteral("schl\u00fcssel39"), -1), 39);
    EXPECT_FALSE(ini.ValueExists("Viele", QStringLiteral("Schl\u00fcssel3")));
    EXPECT_EQ(ini.ReadSection("Viele").size(), 39);
    EXPECT_EQ(ini.ReadSection("Viele").at(3), QStringLiteral("Schl\u00fcssel4"));
    ini.EraseSection("Viele");
    ini.EndUpdate();
    EXPECT_EQ(ini.ReadString("Ordner", "makro", ""), "c");
    EXPECT_EQ(ini.ReadInteger(QString::fromUtf8("äNDERUNG"), QString::fromUtf8("ü"), 0), 1);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Ordner", QString::fromUtf8("Änderung"), "Zwei"}));
    EXPECT_EQ(ini.ReadSection("ORDNER"), QStringList({"Layout", "Makro"}));

    ini.BeginUpdate();
    ini.WriteString("ordner", "layout", "e");   // keeps the spelling it was read with
    ini.WriteString("zwei", "A", "3");
    ini.WriteString("Neu", "K", "4");
    ini.DeleteKey("ZWEI", "y");
    ini.EraseSection(QString::fromUtf8("ÄNDERUNG"));
    ASSERT_TRUE(ini.EndUpdate());
    // Lookups still find what moved up behind the deleted ones.
    EXPECT_EQ(ini.ReadString("Zwei", "x", ""), "1");
    EXPECT_EQ(ini.ReadString("NEU", "k", ""), "4");
    EXPECT_FALSE(ini.SectionExists(QString::fromUtf8("änderung")));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Ordner]\r\nLayout=e\r\nMakro=c\r\n\r\n[Zwei]\r\nX=1\r\nA=3\r\n\r\n[Neu]\r\nK=4\r\n"));
}

// A damaged settings file of 100,000 sections (1.5 MB) is read at start
// like any other: each name is found by its hash, not by a walk over the
// sections read so far (that took a minute).
TEST(IniFile, HundredThousandSectionsReadInLinearTime)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("BIG.INI");
    constexpr int n = 100000;
    QByteArray text;
    for (int i = 0; i < n; ++i) text += "[Abschnitt" + QByteArray::number(i) + "]\r\nWert=" + QByteArray::number(i) + "\r\n";
    PutFile(name, text + "[abschnitt7]\r\nWert=doppelt\r\nNeu=1\r\n");
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadSections().size(), n);
    EXPECT_EQ(ini.ReadInteger("ABSCHNITT99999", "wert", -1), 99999);
    EXPECT_EQ(ini.ReadString("Abschnitt7", "Wert", ""), "7");
    EXPECT_EQ(ini.ReadInteger("Abschnitt7", "Neu", 0), 1);
    ASSERT_TRUE(ini.EraseSection("Abschnitt0"));
    EXPECT_EQ(ini.ReadInteger("Abschnitt50000", "Wert", -1), 50000);
}

// A settings file that cannot be written is reported once, in the owner's
// language, and the file that was there stays whole; a destructor does not
// hide changes that never reached the disk.
TEST(IniFile, FailedWritesAreReportedNotLost)
{
    QTemporaryDir dir;
    // A folder that cannot hold the file: its name is taken by a file.
    {
        QFile blocker(dir.filePath("Programme"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QString inFile = dir.filePath("Programme/TAVLO60.INI");
    {
        TScriptedMessages messages;
        {
            TIniFile ini(inFile);
            ini.MessageLanguage = 1;
            ini.MessageTitle = "Tavlo";
            EXPECT_FALSE(ini.WriteInteger("General", "Lineale", 1));
            EXPECT_FALSE(ini.LastError().isEmpty());
            EXPECT_FALSE(ini.WriteInteger("General", "Kontrast", 0));   // the same failure: one message
            EXPECT_TRUE(ini.Modified());
        }
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, "The file \"" + inFile + "\" can not be written.");
        EXPECT_EQ(messages.Shown()[0].Title, "Tavlo");
    }
    // The disk fills up: the old file stays as it was, and the changes
    // still pending when the object goes are reported, not dropped.
    const QString name = dir.filePath("MOBRIK40.INI");
    PutFile(name, "[Optionen]\r\nMakro=1\r\n");
    {
        TScriptedMessages messages;
        {
            TFileSizeLimit full(16);
            TIniFile ini(name);
            ini.BeginUpdate();
            ini.WriteString("Ordner", "Layout", QString(200, 'x'));
            EXPECT_FALSE(ini.EndUpdate());
            ASSERT_EQ(messages.Shown().size(), 1u);
            EXPECT_EQ(messages.Shown()[0].Text, "Die Datei \"" + name + "\" kann nicht geschrieben werden.");
        }
        EXPECT_EQ(messages.Shown().size(), 1u);
    }
    {
        TScriptedMessages messages;
        {
            TFileSizeLimit full(16);
            TIniFile ini(name);
            ini.MessageLanguage = 2;
            ini.BeginUpdate();
            ini.WriteString("Ordner", "Layout", QString(200, 'x'));
            ini.EraseSection("Optionen");
            // The update never ends: the destructor's attempt fails and says so.
        }
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text,
                  QString::fromUtf8("Le fichier \"") + name + QString::fromUtf8("\" n´a pas pu être sauvé."));
    }
    EXPECT_EQ(TIniFile(name).ReadInteger("Optionen", "Makro", 0), 1);
}

namespace {

// A device that takes part of the first write and then fails as a full
// disk does: a short write without an error, then the system's reason.
class TFullDisk : public QIODevice {
public:
    explicit TFullDisk(qint64 Room) : FRoom(Room) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QByteArray Taken;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Size) override
    {
        if (FRoom == 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(ENOSPC)));
            return -1;
        }
        const qint64 n = std::min(Size, FRoom);
        Taken.append(Data, n);
        FRoom -= n;
        return n;
    }

private:
    qint64 FRoom;
};

} // namespace

TEST(Streams, AWriteCutShortGivesTheSystemsReason)
{
    TFullDisk disk(10);
    EXPECT_FALSE(WriteWhole(disk, "0123456789abcdef", 16));
    EXPECT_EQ(disk.Taken, "0123456789");
    EXPECT_EQ(disk.errorString(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    TFullDisk room(100);
    EXPECT_TRUE(WriteWhole(room, "0123456789abcdef", 16));
    EXPECT_TRUE(WriteWhole(room, "", 0));
    EXPECT_EQ(room.Taken, "0123456789abcdef");
}
