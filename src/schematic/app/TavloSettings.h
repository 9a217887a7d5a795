#pragma once
// TAVLO60.INI without a window: every setting the main window reads at
// start and writes when it closes, as plain values. ReadTavloSettings gives
// the defaults for what the file lacks and makes outside values usable;
// the writers write their keys in one update, so the file is replaced
// whole or not at all.
#include "platform/Types.h"
#include "schematic/objects/ElementSettings.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TIniFile;

namespace tavlo {

// One library folder as the settings keep it.
struct TBiboDirSetting {
    AnsiString Name;   // at most 30 characters
    QString Path;
    bool operator==(const TBiboDirSetting&) const = default;
};

// Left, top, width and height of the window, as stored (any numbers).
struct TWindowBounds {
    int X = 10, Y = 10, W = 600, H = 400;
    bool operator==(const TWindowBounds&) const = default;
};

// The five default fonts in the order of their sections: text, text
// rectangle, pin, value, designator.
enum TDefaultFontIndex { dfText, dfTextRect, dfContact, dfValue, dfDesignator, DefaultFontCount };

struct TTavloSettings {
    // [General]
    bool WindowMax = true;
    TWindowBounds WindowBounds;
    bool Lineale = true;
    bool Kontrast = false;
    bool Autospeichern = false;
    int AutospeichernMin = 300000;   // milliseconds, 0 off
    bool VerzMerken = true;
    bool FontMerken = true;
    QString TVL_Verz, Bitmap_Verz, Export_Verz, Formblatt_Verz;
    int WinkelFang = 450;
    int DrehWinkelFang = 150;
    bool RasterFang = true;
    bool Gummiband = true;
    bool AnschlussFang = true;
    bool TextAntiAliasing = true;
    bool TextOldStyle = false;
    // [MRU]: most recent first.
    QStringList MRU;
    // [BIBO]
    int BiboW = 190;
    std::vector<TBiboDirSetting> BiboDirs;   // empty: none stored
    int BiboEintragAktiv = 0;
    int BiboAktiv = 0;
    int BiboSpalten = 2;
    bool BiboHint = false;
    // [Default]
    TLineDefaults Line;
    TShapeDefaults Shape;
    // The font sections.
    std::array<TDefaultFont, DefaultFontCount> Fonts;

    // Every key at its default; the folders are DocumentsDir (the user's
    // documents folder).
    static TTavloSettings Defaults(const QString& DocumentsDir);
};

// The sections and keys, as the file spells them.
extern const char* const DefaultFontSections[DefaultFontCount];
constexpr int MaxBiboDirName = 30;
constexpr int MaxFontName = 255;
constexpr int MinBiboColumns = 1;
constexpr int MaxBiboColumns = 10;
constexpr int MinAutoSaveInterval = 1000;

// The settings of the file, the defaults where a key is missing. Outside
// values are made usable: an autosave interval of 0 or less is 0 (off),
// one below a second is a second; a column count outside 1..10 is brought
// into it; line patterns, line ends, their size and brush styles the
// drawing does not know take their defaults. Library folders are read
// until the first index whose name or folder is missing.
TTavloSettings ReadTavloSettings(const TIniFile& Ini, const QString& DocumentsDir);

// What WriteIni writes, in its order, as one update: [General] (with the
// three document folders when VerzMerken), [MRU] and [BIBO] anew,
// [Default], and the font sections when FontMerken. False when the file
// could not be written (the file then stays as it was; the settings file
// reports that once).
bool WriteTavloSettings(TIniFile& Ini, const TTavloSettings& S);
// "TVL_Verz", "Export_Verz", "Formblatt_Verz" at once.
bool WriteFolderSettings(TIniFile& Ini, const QString& TvlDir, const QString& ExportDir, const QString& FormDir);
// The five font sections at once.
bool WriteFontSettings(TIniFile& Ini, const std::array<TDefaultFont, DefaultFontCount>& Fonts);

// Stored window bounds that are usable: some part on one of the screens
// and both sides at least 1; otherwise the default 10, 10, 600 x 400.
TWindowBounds UsableWindowBounds(const TWindowBounds& Stored, const QList<QRect>& Screens);

// The recent-file list: at most four names, the most recent first. A name
// that is in it already (letter case ignored) moves to the top.
class TRecentFiles {
public:
    static constexpr int Capacity = 4;
    // Longest caption a menu item shows.
    static constexpr int MaxLength = 30;
    const QStringList& Items() const { return FItems; }
    void Add(const QString& Name);
    void Remove(const QString& Name);
    void Clear() { FItems.clear(); }
    // Name as a menu item shows it: names longer than MaxLength keep their
    // end behind "...".
    static QString Caption(const QString& Name);

private:
    QStringList FItems;
};

} // namespace tavlo
