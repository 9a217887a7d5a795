// Detached Ed25519 signatures of downloads, with a key pair made for the
// test.
#include "platform/FtpSignature.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sodium.h>

namespace {

struct TKeyPair {
    QByteArray Public, Secret;
};

TKeyPair MakeKeys()
{
    EXPECT_GE(sodium_init(), 0);
    TKeyPair k;
    k.Public.resize(crypto_sign_PUBLICKEYBYTES);
    k.Secret.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(k.Public.data()), reinterpret_cast<unsigned char*>(k.Secret.data()));
    return k;
}

QByteArray Sign(const QByteArray& Message, const QByteArray& Secret)
{
    QByteArray sig(crypto_sign_BYTES, 0);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(Message.constData()),
                         static_cast<unsigned long long>(Message.size()),
                         reinterpret_cast<const unsigned char*>(Secret.constData()));
    return sig;
}

void Write(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

TEST(FtpSignature, VerifiesOnlyTheSignedBytesWithTheRightKey)
{
    const TKeyPair k = MakeKeys(), other = MakeKeys();
    const QByteArray data = QByteArray("MZ installer bytes ") + QByteArray(5000, '\x90');
    const QByteArray sig = Sign(data, k.Secret);
    EXPECT_TRUE(VerifyEd25519(data, sig, k.Public));
    EXPECT_FALSE(VerifyEd25519(data, sig, other.Public));
    QByteArray changed = data;
    changed[100] = '\x91';
    EXPECT_FALSE(VerifyEd25519(changed, sig, k.Public));
    EXPECT_FALSE(VerifyEd25519(data, sig.left(63), k.Public));
    EXPECT_FALSE(VerifyEd25519(data, sig, QByteArray()));
    // The test build sets no key: nothing verifies.
    EXPECT_FALSE(VerifyEd25519(data, sig, UpdatePublicKey()));
}

TEST(FtpSignature, SignatureFileMustHoldExactlyTheSignature)
{
    const TKeyPair k = MakeKeys();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tavlo60(Update).exe"));
    const QString sigFile = dir.filePath(QStringLiteral("Tavlo60(Update).sig"));
    const QByteArray data(70000, 'x');
    Write(file, data);
    const QByteArray sig = Sign(data, k.Secret);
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

} // namespace
