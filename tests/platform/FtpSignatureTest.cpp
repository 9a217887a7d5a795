// Detached Ed25519 signatures of downloads, with a key pair made for the
// test.
#include "platform/FtpSignature.h"

#include "common/Ed25519TestKeys.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Write(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

TEST(FtpSignature, VerifiesOnlyTheSignedBytesWithTheRightKey)
{
    const TTestKeys k, other;
    const QByteArray data = QByteArray("MZ installer bytes ") + QByteArray(5000, '\x90');
    const QByteArray sig = k.Sign(data);
    EXPECT_TRUE(VerifyEd25519(data, sig, k.Public));
    EXPECT_FALSE(VerifyEd25519(data, sig, other.Public));
    QByteArray changed = data;
    changed[100] = '\x91';
    EXPECT_FALSE(VerifyEd25519(changed, sig, k.Public));
    EXPECT_FALSE(VerifyEd25519(data, sig.left(63), k.Public));
    EXPECT_FALSE(VerifyEd25519(data, sig, QByteArray()));
    // The library reads only the first 64 bytes of a signature and 32 of
    // a key: a valid one with bytes after it must still be refused.
    EXPECT_FALSE(VerifyEd25519(data, sig + QByteArray(1, '\0'), k.Public));
    EXPECT_FALSE(VerifyEd25519(data, sig + sig, k.Public));
    EXPECT_FALSE(VerifyEd25519(data, sig, k.Public + QByteArray(1, '\0')));
    // The test build sets no key: nothing verifies.
    EXPECT_FALSE(VerifyEd25519(data, sig, UpdatePublicKey()));
}

TEST(FtpSignature, SignatureFileMustHoldExactlyTheSignature)
{
    const TTestKeys k;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tavlo60(Update).exe"));
    const QString sigFile = dir.filePath(QStringLiteral("Tavlo60(Update).sig"));
    const QByteArray data(70000, 'x');
    Write(file, data);
    const QByteArray sig = k.Sign(data);
    Write(sigFile, sig);
    EXPECT_TRUE(VerifySignedFile(file, sigFile, k.Public));
    Write(sigFile, sig + "\n");
    EXPECT_FALSE(VerifySignedFile(file, sigFile, k.Public));
    Write(sigFile, sig.toHex());
    EXPECT_FALSE(VerifySignedFile(file, sigFile, k.Public));
    EXPECT_FALSE(VerifySignedFile(file, dir.filePath(QStringLiteral("missing.sig")), k.Public));
    Write(sigFile, sig);
    EXPECT_FALSE(VerifySignedFile(dir.filePath(QStringLiteral("missing.exe")), sigFile, k.Public));
}

// The table the build's check of TM_UPDATE_PUBLIC_KEY is run on as well
// (test update_public_key_rule): a key the build takes is the key the
// program verifies with, and what it refuses the program reads as none.
TEST(FtpSignature, ProgramReadsTheKeysTheBuildAccepts)
{
    std::vector<TRuleValue> table;
    ASSERT_TRUE(ReadRuleTable(TestDataPath(QStringLiteral("updater/update_public_keys.txt")), table));
    for (const TRuleValue& v : table) {
        const QByteArray key = PublicKeyFromHex(v.Value);
        if (v.Accept && !v.Value.isEmpty())
            EXPECT_EQ(key.toHex(), v.Value.toLower()) << '"' << v.Value.data() << '"';
        else
            EXPECT_TRUE(key.isEmpty()) << '"' << v.Value.data() << '"';
    }
    EXPECT_GE(table.size(), 10u);
}

} // namespace
