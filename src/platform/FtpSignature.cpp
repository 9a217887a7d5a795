#include "platform/FtpSignature.h"

#include <QFile>

#include <sodium.h>

#ifndef TM_UPDATE_PUBLIC_KEY
#define TM_UPDATE_PUBLIC_KEY ""
#endif

QByteArray UpdatePublicKey()
{
    return PublicKeyFromHex(QByteArray(TM_UPDATE_PUBLIC_KEY));
}

QByteArray PublicKeyFromHex(const QByteArray& Hex)
{
    // fromHex skips what is not a digit: check every character first.
    if (Hex.size() != 2 * crypto_sign_PUBLICKEYBYTES) return {};
    for (char c : Hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return {};
    return QByteArray::fromHex(Hex);
}

bool VerifyEd25519(const QByteArray& Message, const QByteArray& Signature, const QByteArray& Key)
{
    if (sodium_init() < 0) return false;
    if (Signature.size() != crypto_sign_BYTES || Key.size() != crypto_sign_PUBLICKEYBYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(Signature.constData()),
                                       reinterpret_cast<const unsigned char*>(Message.constData()),
                                       static_cast<unsigned long long>(Message.size()),
                                       reinterpret_cast<const unsigned char*>(Key.constData())) == 0;
}

bool VerifySignedFile(const QString& File, const QString& SignatureFile, const QByteArray& Key,
                      QByteArray* Verified)
{
    QFile sig(SignatureFile);
    if (!sig.open(QIODevice::ReadOnly) || sig.size() != kSignatureFileSize) return false;
    const QByteArray signature = sig.readAll();
    // The whole file is signed as one message (plain Ed25519, which any
    // signing tool makes), so it is read whole: callers give small files.
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = f.readAll();
    if (data.size() != f.size() || !VerifyEd25519(data, signature, Key)) return false;
    if (Verified) *Verified = data;
    return true;
}
