// The signed manifest of an update: its bytes, what it refuses, versions,
// and the installer it vouches for.
#include "schematic/app/UpdateManifest.h"

#include "common/ExternalTools.h"
#include "common/TestSupport.h"
#include "platform/FtpSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Checks the update manifest from its bytes to the installer it describes. One sample, kHash and
// kBytes, serves the writing, reading and signing tests, and most refused forms are edits of it.
// Version strings go through ParseVersion into lists of numbers, which CompareVersions then puts
// in order. The last two tests work on files in temporary folders: one holds an installer against
// the manifest's size and hash, the other signs the sample with openssl, verifies it and parses
// the bytes that were verified.
const QByteArray kHash = QByteArray::fromHex("00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210");

// The SHA256 line spells out kHash in lower-case hex, so the two must change together. 6.0.12,
// 5242880 and the closing 3210 occur once each, so an edit in the refusal test hits just the field
// it names.
const QByteArray kBytes = "TAVLO60-UPDATE 1\n"
                          "Name=Tavlo60(Update).exe\n"
                          "Folder=UPDATE_DE\n"
                          "Version=6.0.12\n"
                          "Size=5242880\n"
                          "SHA256=00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210\n";

TEST(UpdateManifest, WritesAndReadsTheExactBytes)
{
    const TUpdateManifest m{QStringLiteral("Tavlo60(Update).exe"), QStringLiteral("UPDATE_DE"), QStringLiteral("6.0.12"),
                            5242880, kHash};
    // Writer and reader are each held against the literal bytes, not against each other, so a
    // mistake both share can't cancel out.
    EXPECT_EQ(WriteUpdateManifest(m), kBytes);
    TUpdateManifest r;
    ASSERT_TRUE(ReadUpdateManifest(kBytes, r));
    EXPECT_EQ(r.Name, m.Name);
    EXPECT_EQ(r.Folder, m.Folder);
    EXPECT_EQ(r.Version, m.Version);
    EXPECT_EQ(r.Size, m.Size);
    EXPECT_EQ(r.Sha256, m.Sha256);

    // The other folders and the limits of the size.
    for (const char* folder : {"UPDATE_UK", "UPDATE_FR"}) {
        // A fresh copy for each round, because replace() changes the array in place and the next
        // folder needs UPDATE_DE to be there again.
        QByteArray b = kBytes;
        ASSERT_TRUE(ReadUpdateManifest(b.replace("UPDATE_DE", folder), r));
        EXPECT_EQ(r.Folder, QString::fromLatin1(folder));
    }
    // Both ends of the accepted range: 2147483647 is 0x7FFFFFFF, the largest signed 32-bit number.
    // One more, 2147483648, is among the refused forms below, as is 0.
    for (const auto& [text, size] : {std::pair<const char*, qint64>{"1", 1}, {"2147483647", 0x7FFFFFFF}}) {
        QByteArray b = kBytes;
        ASSERT_TRUE(ReadUpdateManifest(b.replace("5242880", text), r));
        EXPECT_EQ(r.Size, size);
    }
}

// Exactly one way to write a manifest: anything else is refused, and
// what was read before stays.
TEST(UpdateManifest, RefusesEveryOtherForm)
{
    // Replaces every occurrence in a copy, so the CR LF case changes all six line ends. If From is
    // no longer found, the result is the valid sample and the case fails because it is read.
    const auto changed = [](const QByteArray& From, const QByteArray& To) { return QByteArray(kBytes).replace(From, To); };
    // Two literals need their odd spelling. The NUL case passes the length 8, since without it the
    // array would end after "Tav". The non-ASCII case splits its string after \xf6, as the hex
    // escape would otherwise take the digits 60 into itself.
    const struct {
        const char* Why;
        QByteArray Bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"CR LF line ends", changed("\n", "\r\n")},
        {"last line without its end", kBytes.chopped(1)},
        {"an empty line after", kBytes + "\n"},
        {"a line more", kBytes + "Date=2008-01-15\n"},
        {"a line missing", changed("Folder=UPDATE_DE\n", "")},
        {"lines in another order", changed("Folder=UPDATE_DE\nVersion=6.0.12\n", "Version=6.0.12\nFolder=UPDATE_DE\n")},
        {"other magic", changed("TAVLO60-UPDATE 1", "TAVLO60-UPDATE 2")},
        {"key in other case", changed("Name=", "name=")},
        {"blank before the value", changed("Name=", "Name= ")},
        {"blank after the value", changed("UPDATE_DE", "UPDATE_DE ")},
        {"a NUL byte", changed("Tavlo60", QByteArray("Tav\0lo60", 8))},
        {"a byte beyond ASCII", changed("Tavlo60", "Tavl\xf6" "60")},
        {"a tab", changed("Name=", "Name=\t")},
        {"empty name", changed("Tavlo60(Update).exe", "")},
        {"name with a folder", changed("Tavlo60(Update).exe", "../Tavlo60(Update).exe")},
        {"name with a backslash", changed("Tavlo60(Update).exe", "x\\Tavlo60(Update).exe")},
        {"name of 256 characters", changed("Tavlo60(Update).exe", QByteArray(256, 'n'))},
        {"unknown folder", changed("UPDATE_DE", "UPDATE_EN")},
        {"folder in lower case", changed("UPDATE_DE", "update_de")},
        {"version empty", changed("6.0.12", "")},
        {"version with an empty part", changed("6.0.12", "6..12")},
        {"version ending in a dot", changed("6.0.12", "6.0.")},
        {"version of five parts", changed("6.0.12", "6.0.12.1.1")},
        {"version part with a leading zero", changed("6.0.12", "6.0.012")},
        {"version part of ten digits", changed("6.0.12", "6.0.1234567890")},
        {"version with a letter", changed("6.0.12", "6.0.12a")},
        {"version with a sign", changed("6.0.12", "+6.0.12")},
        {"size 0", changed("5242880", "0")},
        {"size beyond an Integer", changed("5242880", "2147483648")},
        {"size with a leading zero", changed("5242880", "05242880")},
        {"size with a sign", changed("5242880", "+5242880")},
        {"size of many digits", changed("5242880", "99999999999999999999999")},
        {"hash in capitals", changed("aabbccddeeff", "AABBCCDDEEFF")},
        {"hash of 63 digits", changed("3210\n", "321\n")},
        {"hash of 65 digits", changed("3210\n", "32100\n")},
        {"hash with a non-hex letter", changed("aabb", "aabg")},
    };
    // Values that differ from the sample's, so a reader that fills in fields before it finds the
    // mistake shows up: Name would no longer be "kept", or Size no longer 7.
    const TUpdateManifest before{QStringLiteral("kept"), QStringLiteral("UPDATE_FR"), QStringLiteral("1"), 7, "h"};
    for (const auto& c : cases) {
        // Starts from the kept values in each case, so that one failure doesn't spill into the
        // next.
        TUpdateManifest m = before;
        EXPECT_FALSE(ReadUpdateManifest(c.Bytes, m)) << c.Why;
        EXPECT_EQ(m.Name, before.Name) << c.Why;
        EXPECT_EQ(m.Size, before.Size) << c.Why;
    }
}

TEST(UpdateManifest, VersionsCompareNumberByNumber)
{
    // Sign is the expected order of A against B. Parts count as numbers, so 6.10 is above 6.9
    // although text order says the opposite, and missing parts count as 0, so 6.0 equals 6.0.0.0.
    // 999999999 has nine digits, the longest part tried here that is read; a part of ten is
    // refused above.
    const struct {
        const char *A, *B;
        int Sign;
    } cases[] = {
        {"6.1", "6.0.3", 1},   {"6.0.3", "6.0.3", 0}, {"6.0", "6.0.0.0", 0},   {"6.0.3", "6.0.3.1", -1},
        {"6.10", "6.9", 1},    {"10", "9.999", 1},    {"0", "0.0.0.1", -1},     {"999999999", "999999998.9", 1},
        {"6.0.2", "6.0.10", -1},
    };
    for (const auto& c : cases) {
        std::vector<quint32> a, b;
        ASSERT_TRUE(ParseVersion(QString::fromLatin1(c.A), a)) << c.A;
        ASSERT_TRUE(ParseVersion(QString::fromLatin1(c.B), b)) << c.B;
        const int r = CompareVersions(a, b);
        // Brings the result down to -1, 0 or 1, since just its sign matters and not its size.
        EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.A << " against " << c.B;
        EXPECT_EQ(-((r > 0) - (r < 0)), (CompareVersions(b, a) > 0) - (CompareVersions(b, a) < 0)) << c.A;
    }
    // The build's own version is one the comparison can read.
    std::vector<quint32> build;
    EXPECT_TRUE(ParseVersion(BuildVersion(), build)) << BuildVersion().toStdString();
}

// The table the build's check of TM_PROGRAM_VERSION is run on as well
// (test program_version_rule): a version the build lets through is one
// the parser reads, so that such a build can take an update.
TEST(UpdateManifest, ParserReadsTheVersionsTheBuildAccepts)
{
    std::vector<TRuleValue> table;
    ASSERT_TRUE(ReadRuleTable(TestDataPath(QStringLiteral("updater/program_versions.txt")), table));
    for (const TRuleValue& v : table) {
        const QString value = QString::fromUtf8(v.Value);
        // The 7 is a marker: a refused version must leave it in place, which is checked below.
        std::vector<quint32> parts{7};
        const bool read = ParseVersion(value, parts);
        EXPECT_EQ(read, v.Accept) << '"' << value.toStdString() << '"';
        if (!read) EXPECT_EQ(parts, std::vector<quint32>{7}) << value.toStdString();
    }
    // An empty or cut-off table would let the loop pass without testing much.
    EXPECT_GE(table.size(), 10u);
}

TEST(UpdateManifest, InstallerMustHaveTheSizeAndHash)
{
    QTemporaryDir dir;
    // 70002 bytes in all. The byte changed below, at 69000, lies beyond the first 64 KiB, so
    // hashing just that much would miss it.
    const QByteArray installer = QByteArray("MZ") + QByteArray(70000, '\x90');
    TUpdateManifest m{QStringLiteral("Tavlo60(Update).exe"), QStringLiteral("UPDATE_DE"), QStringLiteral("6.1"),
                      installer.size(), QCryptographicHash::hash(installer, QCryptographicHash::Sha256)};
    const QString file = dir.filePath(QStringLiteral("Tavlo60(Update).exe"));
    // WriteOnly empties the file first, so each case replaces the one before, and f closes on
    // return, before the file is compared. A failed ASSERT_TRUE leaves just this lambda, not the
    // test.
    const auto write = [&](const QByteArray& Bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    };
    QByteArray changed = installer;
    changed[69000] = '\x91';
    // The changed byte keeps the size, so the hash alone can tell that case from the installer.
    const struct {
        const char* Why;
        QByteArray Bytes;
        bool Matches;
    } cases[] = {
        {"the installer", installer, true},
        {"a byte changed", changed, false},
        {"a byte more", installer + "x", false},
        {"a byte less", installer.chopped(1), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        write(c.Bytes);
        EXPECT_EQ(FileMatchesManifest(file, m), c.Matches) << c.Why;
    }
    // A file that can't be opened is a plain mismatch.
    EXPECT_FALSE(FileMatchesManifest(dir.filePath(QStringLiteral("missing.exe")), m));
}

// The maker signs with any plain Ed25519 tool, as the README shows with
// openssl: what it makes verifies here, byte for byte of the manifest.
TEST(UpdateManifest, ManifestSignedWithOpensslVerifies)
{
    const QString openssl = FindTool(QStringLiteral("openssl"));
    if (openssl.isEmpty()) GTEST_SKIP() << "openssl is not installed";
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("update-key.pem"));
    const QString manifest = dir.filePath(QStringLiteral("Tavlo60(Update).manifest"));
    const QString signature = manifest + QStringLiteral(".sig");
    {
        // The block closes the file before openssl reads it; otherwise bytes could still sit in
        // the buffer.
        QFile f(manifest);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kBytes);
    }
    ASSERT_TRUE(RunTool(openssl, {"genpkey", "-algorithm", "ed25519", "-out", key}).Ok());
    const TToolRun pub = RunTool(openssl, {"pkey", "-in", key, "-pubout", "-outform", "DER"});
    ASSERT_TRUE(pub.Ok());
    // The DER form of an Ed25519 public key is a fixed header followed by the 32 raw key bytes, so
    // the key is the tail.
    const QByteArray publicKey = pub.Out.right(32);
    // Ed25519 signs the message itself, so -rawin hands openssl the manifest's bytes and not a
    // digest of them.
    ASSERT_TRUE(RunTool(openssl, {"pkeyutl", "-sign", "-inkey", key, "-rawin", "-in", manifest, "-out", signature}).Ok());
    QByteArray verified;
    ASSERT_TRUE(VerifySignedFile(manifest, signature, publicKey, &verified));
    EXPECT_EQ(verified, kBytes);
    TUpdateManifest m;
    // Parses the bytes the verification handed back and doesn't read the file again, so what is
    // parsed is what was signed.
    EXPECT_TRUE(ReadUpdateManifest(verified, m));
}

} // namespace
