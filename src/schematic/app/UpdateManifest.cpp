/*
 * Reads and writes the update manifest in its one permitted form, compares version numbers and
 * checks a file against the size and hash a manifest lists. ReadUpdateManifest settles the outer
 * form first, then the fields in order, using the small validators and ParseVersion. The parsing
 * functions fill local values and hand them over at the end, so a refused input leaves the
 * caller's variable alone. No signature is checked here.
 */
#include "schematic/app/UpdateManifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>

#ifndef TM_PROGRAM_VERSION
#define TM_PROGRAM_VERSION ""
#endif

namespace tavlo {

namespace {

const char* const kMagic = "TAVLO60-UPDATE 1";
// The order is that of the lines in the text, and the values arrays in ReadUpdateManifest and
// WriteUpdateManifest are indexed by it.
const char* const kKeys[] = {"Name", "Folder", "Version", "Size", "SHA256"};
const char* const kFolders[] = {"UPDATE_DE", "UPDATE_UK", "UPDATE_FR"};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Decimal digits without a leading zero (but "0"), at most MaxDigits.
bool ReadNumber(const QByteArray& Text, int MaxDigits, quint64& Value)
{
    // Refusing leading zeros leaves one spelling per number: "7" passes, "07" does not. The
    // callers' limits of 9 and 10 digits also keep the sum far below the 64-bit range.
    if (Text.isEmpty() || Text.size() > MaxDigits || (Text.size() > 1 && Text[0] == '0')) return false;
    quint64 v = 0;
    for (char c : Text) {
        if (!IsDigit(c)) return false;
        v = v * 10 + static_cast<quint64>(c - '0');
    }
    Value = v;
    return true;
}

// A plain file name: no folder, nothing the shell or a path could read
// otherwise.
bool ValidName(const QByteArray& Name)
{
    if (Name.isEmpty() || Name.size() > 255 || Name == "." || Name == ".." || Name.front() == ' '
        || Name.back() == ' ')
        return false;
    for (char c : Name)
        if (c == '/' || c == '\\' || c == ':') return false;
    return true;
}

bool ValidSha256(const QByteArray& Hex)
{
    if (Hex.size() != 64) return false;
    for (char c : Hex)
        if (!IsDigit(c) && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

} // namespace

bool ParseVersion(const QString& Text, std::vector<quint32>& Parts)
{
    if (Text.isEmpty() || Text.size() > 4 * 10) return false;
    const QByteArray latin = Text.toLatin1();
    // Characters outside Latin-1 do not survive the way there and back, so a text holding them is
    // refused.
    if (QString::fromLatin1(latin) != Text) return false;
    // An empty field, as in "1..2" or "1.", is kept by split and then refused by ReadNumber.
    const QList<QByteArray> fields = latin.split('.');
    if (fields.size() > 4) return false;
    std::vector<quint32> parts;
    for (const QByteArray& f : fields) {
        quint64 v = 0;
        // Nine digits reach 999999999 at most, which fits quint32, so the cast below loses
        // nothing.
        if (!ReadNumber(f, 9, v)) return false;
        parts.push_back(static_cast<quint32>(v));
    }
    Parts = std::move(parts);
    return true;
}

int CompareVersions(const std::vector<quint32>& A, const std::vector<quint32>& B)
{
    // Parts compare as numbers, so 6.10 is above 6.9, and 6.0 equals 6.0.0.
    for (size_t i = 0; i < std::max(A.size(), B.size()); ++i) {
        const quint32 a = i < A.size() ? A[i] : 0, b = i < B.size() ? B[i] : 0;
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

bool ReadUpdateManifest(const QByteArray& Bytes, TUpdateManifest& M)
{
    if (Bytes.size() > kMaxManifestSize || !Bytes.endsWith('\n')) return false;
    // LF is the one control character allowed, so lines ended by CR LF are refused.
    for (char c : Bytes)
        if (c != '\n' && (c < 0x20 || c > 0x7E)) return false;
    // The last LF is dropped before splitting, as it would otherwise yield an empty extra line and
    // upset the exact count below.
    const QList<QByteArray> lines = Bytes.left(Bytes.size() - 1).split('\n');
    if (lines.size() != 1 + static_cast<qsizetype>(std::size(kKeys)) || lines[0] != kMagic) return false;
    QByteArray values[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const QByteArray prefix = QByteArray(kKeys[i]) + '=';
        if (!lines[static_cast<qsizetype>(i) + 1].startsWith(prefix)) return false;
        values[i] = lines[static_cast<qsizetype>(i) + 1].mid(prefix.size());
    }
    TUpdateManifest m;
    if (!ValidName(values[0])) return false;
    m.Name = QString::fromLatin1(values[0]);
    if (std::find(std::begin(kFolders), std::end(kFolders), values[1]) == std::end(kFolders)) return false;
    m.Folder = QString::fromLatin1(values[1]);
    std::vector<quint32> version;
    m.Version = QString::fromLatin1(values[2]);
    if (!ParseVersion(m.Version, version)) return false;
    quint64 size = 0;
    // Ten digits are needed for 2147483647 but also allow 9999999999, hence the separate upper
    // bound.
    if (!ReadNumber(values[3], 10, size) || size < 1 || size > 0x7FFFFFFF) return false;
    m.Size = static_cast<qint64>(size);
    if (!ValidSha256(values[4])) return false;
    m.Sha256 = QByteArray::fromHex(values[4]);
    M = std::move(m);
    return true;
}

QByteArray WriteUpdateManifest(const TUpdateManifest& M)
{
    const QByteArray values[] = {M.Name.toLatin1(), M.Folder.toLatin1(), M.Version.toLatin1(),
                                 QByteArray::number(M.Size), M.Sha256.toHex()};
    QByteArray out = QByteArray(kMagic) + '\n';
    for (size_t i = 0; i < std::size(kKeys); ++i) out += QByteArray(kKeys[i]) + '=' + values[i] + '\n';
    return out;
}

QString BuildVersion()
{
    return QStringLiteral(TM_PROGRAM_VERSION);
}

bool FileMatchesManifest(const QString& File, const TUpdateManifest& M)
{
    QFile f(File);
    // A wrong size is refused before any hashing.
    if (!f.open(QIODevice::ReadOnly) || f.size() != M.Size) return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The position after hashing shows how many bytes were really read, which catches a file whose
    // length changed after the size check.
    if (!hash.addData(&f) || f.pos() != M.Size) return false;
    return hash.result() == M.Sha256;
}

} // namespace tavlo
