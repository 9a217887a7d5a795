#pragma once
// Detached Ed25519 signatures of downloaded files. A download from the
// internet is run only when it carries a signature made with the maker's
// private key; the matching public key is compiled into the program.
#include <QByteArray>
#include <QString>

// The 32-byte public key set at build time (TM_UPDATE_PUBLIC_KEY, 64 hex
// digits); empty when the build set none, and then nothing verifies.
QByteArray UpdatePublicKey();
// The 32 key bytes of exactly 64 hex digits (either case); empty for
// anything else, so that a key with a stray character reads as none
// rather than as another key.
QByteArray PublicKeyFromHex(const QByteArray& Hex);

// A signature file holds the 64 signature bytes and nothing else.
constexpr qint64 kSignatureFileSize = 64;

// True when Signature is Key's Ed25519 signature of Message; false for
// keys or signatures of the wrong length.
bool VerifyEd25519(const QByteArray& Message, const QByteArray& Signature, const QByteArray& Key);

// Reads both files and verifies; false when either does not read, the
// signature file is not exactly kSignatureFileSize bytes or the
// signature does not match. Verified, when given, receives the bytes that
// verified (read once, so that what is checked is what is used).
bool VerifySignedFile(const QString& File, const QString& SignatureFile, const QByteArray& Key,
                      QByteArray* Verified = nullptr);
