#pragma once
// Makes every file of the shipped libraries: the symbol pages of the
// schematic editor (data/BIBO) and the footprint macros of the layout
// editor (apps/mobrik40/data/Makros), through the programs' own writers.
// The output depends on nothing but the tables and the measuring font, so
// that the committed files can be made again byte for byte.
#include <QByteArray>
#include <QString>

#include <vector>

namespace libgen {

struct TGeneratedFile {
    QString Path;   // relative to the repository's root, with "/"
    QByteArray Bytes;
};

// Texts are measured in this font file, taken for "Arial" (the font the
// symbols name); a machine's own fonts would give other label boxes.
bool UseMeasuringFont(const QString& FontFile);

// The library folders as written by the programs: every page, then every
// macro, each in a fixed order.
std::vector<TGeneratedFile> GenerateLibraryFiles();

// The folders the generator writes into, relative to the repository's root.
QString SymbolFolder();   // "data/BIBO"
QString MakroFolder();    // "apps/mobrik40/data/Makros"

// Writes the files below Root, making the folders; false with a reason
// when one cannot be written.
bool WriteLibraryFiles(const QString& Root, const std::vector<TGeneratedFile>& Files, QString* Error);

} // namespace libgen
