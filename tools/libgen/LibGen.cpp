/*
 * Turns the symbol and package tables into library files held in memory, then saves them below a
 * root folder. GenerateLibraryFiles pairs each file's bytes with a path relative to that root, and
 * WriteLibraryFiles joins the two, so generating touches no output folder.
 */
#include "LibGen.h"

#include "Packages.h"
#include "Symbols.h"

#include "layout/board/LayoutDocument.h"
#include "layout/board/LayoutFile.h"
#include "platform/Codec1252.h"
#include "platform/FontService.h"
#include "platform/Streams.h"
#include "schematic/sheet/DocumentFile.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace libgen {

// Registers the file under the name Arial; an empty answer from the font service counts as
// failure.
bool UseMeasuringFont(const QString& FontFile)
{
    return !TFontService::AddFontFile(FontFile, QStringLiteral("Arial")).isEmpty();
}

QString SymbolFolder() { return QStringLiteral("data/BIBO"); }
QString MakroFolder() { return QStringLiteral("apps/mobrik40/data/Makros"); }

// Pages come first, then macros, each in table order. An overlong description throws, so no
// partial list is returned.
std::vector<TGeneratedFile> GenerateLibraryFiles()
{
    std::vector<TGeneratedFile> out;
    for (const TPageDef& def : SymbolPages()) {
        const auto page = MakeLibraryPage(def);
        TMemoryStream m;
        WriteLibraryPage(m, *page, 0, 0);
        out.push_back({SymbolFolder() + QLatin1Char('/') + QString::fromStdString(def.FileName), m.Data()});
    }
    TLayoutDocument doc;
    for (const TPackageDef& def : Packages()) {
        const TObjektList objects = MakeMakro(def);
        // Length is measured after conversion, in single-byte characters: an umlaut counts once,
        // not as its two UTF-8 bytes.
        const AnsiString line1 = QStringToAnsi(QString::fromStdString(def.Line1));
        const AnsiString line2 = QStringToAnsi(QString::fromStdString(def.Line2));
        // The writer would cut a longer line short without a word.
        if (line1.size() > MaxMakroLine || line2.size() > MaxMakroLine)
            throw std::logic_error("description line too long: " + def.FileName);
        // Folder may be nested: SMD/Chip with 0603.LMK gives
        // apps/mobrik40/data/Makros/SMD/Chip/0603.LMK.
        out.push_back({MakroFolder() + QLatin1Char('/') + QString::fromStdString(def.Folder) + QLatin1Char('/') +
                           QString::fromStdString(def.FileName),
                       MakroBytes(doc, line1, line2, objects)});
    }
    return out;
}

// Stops at the first failure and leaves files already written in place. Error may be null; an
// empty list succeeds.
bool WriteLibraryFiles(const QString& Root, const std::vector<TGeneratedFile>& Files, QString* Error)
{
    for (const TGeneratedFile& f : Files) {
        const QString path = QDir(Root).filePath(f.Path);
        // Creates missing parents too, and succeeds if the folder already exists.
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            if (Error) *Error = QStringLiteral("cannot make the folder of ") + path;
            return false;
        }
        QString why;
        if (!SaveBytesAtomically(path, f.Bytes, &why)) {
            if (Error) *Error = path + QStringLiteral(": ") + why;
            return false;
        }
    }
    return true;
}

} // namespace libgen
