// Pictures and settings files.
#include "FuzzTargets.h"

#include "platform/BmpFile.h"
#include "platform/IniFile.h"
#include "platform/JpegCodec.h"
#include "shared/Language.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// What every decoded picture must satisfy.
std::string CheckPicture(const TDecodedPicture& P)
{
    // A refusal is an acceptable outcome as long as no image comes with it. The empty string means
    // "nothing wrong" here, as in the targets below.
    if (!P.Ok()) return P.Image.isNull() ? std::string() : "a refused picture carries an image";
    if (P.Image.isNull()) return "an accepted picture has no image";
    if (P.Image.width() != P.Width || P.Image.height() != P.Height) return "picture size differs from its image";
    // Asked of the same limit function with the sizes the decoder reports, which the line before
    // has tied to the real image.
    if (!PictureSizeAllowed(P.Width, P.Height)) return "picture beyond the size limits";
    return {};
}

// A private folder for the settings files, in memory where the system has one.
const QString& ScratchDir()
{
    // Made on the first call and kept for the whole process, so all inputs reuse one folder.
    // QTemporaryDir removes it when the static is destroyed at exit.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tm-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/tm-fuzz-XXXXXX"));
    // Built after dir, since it takes its path from it. The trailing slash lets callers simply
    // append a file name.
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

bool WriteScratch(const QString& Name, const std::uint8_t* Data, std::size_t Size)
{
    QFile f(ScratchDir() + Name);
    // Truncating matters because the same name is written for input after input: 10 bytes written
    // over an earlier 50 would otherwise leave 40 old ones behind.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // QFile::write gives -1 on an error and may write less than asked; both differ from Size and
    // count as failure.
    return f.write(reinterpret_cast<const char*>(Data), static_cast<qint64>(Size)) == static_cast<qint64>(Size);
}

} // namespace

std::string FuzzBmp(const std::uint8_t* Data, std::size_t Size)
{
    // Both routes below get these same bytes, so one input tests the disk reader and the record
    // reader.
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    // As a file from disk.
    if (std::string e = CheckPicture(DecodeBmp(bytes, true)); !e.empty()) return e;
    // As a picture stored inside a record: exactly the bytes its headers name.
    TMemoryStream s(bytes);
    QByteArray stored;
    // EReadError is how the stream route refuses its input, and that ends the run without a
    // finding. Any other exception is not caught here and leaves the target.
    try {
        stored = ReadBmpImage(s);
    } catch (const EReadError&) {
        return {};
    }
    // The stream may hold more after the picture. Only the part read counts, so Position must
    // equal the length of what was returned.
    if (stored.size() != s.Position()) return "stored picture size differs from the bytes taken";
    return CheckPicture(DecodeBmp(stored, false));
}

std::string FuzzJpeg(const std::uint8_t* Data, std::size_t Size)
{
    return CheckPicture(DecodeJpeg(QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size))));
}

std::string FuzzIniFile(const std::uint8_t* Data, std::size_t Size)
{
    if (!WriteScratch(QStringLiteral("FUZZ.INI"), Data, Size)) return "scratch file not written";
    TIniFile ini(ScratchDir() + QStringLiteral("FUZZ.INI"));
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section)) {
            // The listing and the lookup must agree on names, however odd the section or key in
            // the input is.
            if (!ini.ValueExists(section, key)) return "a listed key does not exist";
            (void)ini.ReadString(section, key, QString());
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadFloat(section, key, 0.0);
            (void)ini.ReadBool(section, key, false);
        }
    // A value written and the file written back read again as written.
    ini.WriteInteger(QStringLiteral("Fuzz"), QStringLiteral("Wert"), 4711);
    if (!ini.UpdateFile()) return "settings file not written";
    const TIniFile again(ScratchDir() + QStringLiteral("FUZZ.INI"));
    // The default of 0 differs from 4711, so a lost entry cannot pass as a kept one. An input that
    // already has this key must give the new value too.
    if (again.ReadInteger(QStringLiteral("Fuzz"), QStringLiteral("Wert"), 0) != 4711) return "written value lost";
    return {};
}

std::string FuzzLanguageFile(const std::uint8_t* Data, std::size_t Size)
{
    if (!WriteScratch(QStringLiteral("SPRACHE.INI"), Data, Size)) return "scratch file not written";
    // The reader gets the folder and not a file path, so the name written above has to be the one
    // it looks for.
    const int language = ReadLanguageFrom(ScratchDir());
    if (language < 0 || language > 2) return "language byte outside 0 to 2";
    return {};
}
