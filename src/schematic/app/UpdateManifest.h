#pragma once
// The manifest of an update: what the maker offers (installer name,
// language folder, version, size and SHA-256 of the installer), signed
// as a whole with a detached Ed25519 signature. The signature on the
// manifest is what makes the listed name, version and language
// trustworthy; the hash carries that trust to the installer's bytes.
//
// The text is ASCII, one line per field, each line ended by LF, in this
// order and nothing else:
//
//   TAVLO60-UPDATE 1
//   Name=Tavlo60(Update).exe
//   Folder=UPDATE_DE
//   Version=6.0.1
//   Size=5242880
//   SHA256=<64 lower-case hex digits>
//
// Exactly one way to write each manifest, so that a signed manifest
// means one thing only.
#include <QByteArray>
#include <QString>

#include <vector>

namespace tavlo {

// A manifest is a few hundred bytes; more is refused before it is read.
constexpr qint64 kMaxManifestSize = 1024;

struct TUpdateManifest {
    QString Name;       // the installer's file name, as on the server
    QString Folder;     // "UPDATE_DE", "UPDATE_UK" or "UPDATE_FR"
    QString Version;    // 1 to 4 numbers separated by dots
    qint64 Size = 0;    // 1 .. 2^31 - 1 bytes
    QByteArray Sha256;  // 32 bytes
};

// False, and M left as it was, unless Bytes is a manifest in exactly the
// form above.
bool ReadUpdateManifest(const QByteArray& Bytes, TUpdateManifest& M);
// The bytes of M in that form (M's fields must be valid).
QByteArray WriteUpdateManifest(const TUpdateManifest& M);

// A version's numbers: 1 to 4 parts of 1 to 9 digits, no leading zero
// (but "0"), separated by single dots. False for anything else.
bool ParseVersion(const QString& Text, std::vector<quint32>& Parts);
// A's version against B's, part by part, missing parts counting 0:
// negative, 0 or positive. Both must parse.
int CompareVersions(const std::vector<quint32>& A, const std::vector<quint32>& B);

// This build's version (TM_PROGRAM_VERSION).
QString BuildVersion();

// True when File holds exactly M.Size bytes whose SHA-256 is M.Sha256.
bool FileMatchesManifest(const QString& File, const TUpdateManifest& M);

} // namespace tavlo
