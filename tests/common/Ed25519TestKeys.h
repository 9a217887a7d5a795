/*
 * Makes a fresh random key pair on construction and signs messages with its secret half, so that a
 * test can check signatures against Public without a stored key.
 */
#pragma once
// An Ed25519 key pair made for a test, to sign files with.
#include <QByteArray>

#include <sodium.h>

struct TTestKeys {
    QByteArray Public, Secret;
    TTestKeys()
    {
        // A repeated sodium_init returns 1, not an error, so further pairs can be made in the same
        // process.
        if (sodium_init() < 0) return;
        Public.resize(crypto_sign_PUBLICKEYBYTES);
        Secret.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(Public.data()), reinterpret_cast<unsigned char*>(Secret.data()));
    }
    // The detached signature of Message.
    QByteArray Sign(const QByteArray& Message) const
    {
        QByteArray sig(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(Message.constData()),
                             static_cast<unsigned long long>(Message.size()),
                             reinterpret_cast<const unsigned char*>(Secret.constData()));
        return sig;
    }
};
