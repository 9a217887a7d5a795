/*
 * Turns the settings file into a plain TTavloSettings value and back, and holds the small rules
 * that go with it: which stored window position can be used and how the recent files are ordered.
 * Reading starts from the defaults and replaces them key by key, bringing some values into range
 * on the way. Writing brackets its keys between BeginUpdate and EndUpdate, whose result becomes
 * the writer's own. Reader and writer share section names, numbered keys and the font section
 * table, so a key changed on one side must be changed on the other.
 */
#include "schematic/app/TavloSettings.h"

#include "platform/Canvas.h"
#include "platform/Codec1252.h"
#include "platform/IniFile.h"
#include "schematic/objects/LineStyles.h"

#include <algorithm>

namespace tavlo {

// The position in this table is also the index into kFontHeights and TTavloSettings::Fonts, so the
// three must keep the same order.
const char* const DefaultFontSections[DefaultFontCount] = {"Text-Default", "TextRect-Default", "TextKontakt-Default",
                                                           "TextWert-Default", "TextBez-Default"};

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kMRU = QStringLiteral("MRU");
const QString kBibo = QStringLiteral("BIBO");
const QString kDefault = QStringLiteral("Default");

constexpr int kFontHeights[DefaultFontCount] = {40, 40, 18, 24, 24};

// Numbered keys count from 0: Key("MRU", 2) gives "MRU2".
QString Key(const char* Name, int Index) { return QString::fromLatin1(Name) + QString::number(Index); }

// An index into a table the drawing knows; anything else is the default.
int Known(int Value, int Last, int Default) { return Value >= 0 && Value <= Last ? Value : Default; }

// The limit applies after the conversion, so it counts characters of the AnsiString. Max must not
// be negative, since the cast would turn it into a huge length.
AnsiString Cut(const QString& Text, int Max) { return QStringToAnsi(Text).substr(0, static_cast<size_t>(Max)); }

} // namespace

// Sets what the member initializers in the struct leave open; the other fields keep the values
// given there. An arrow size of 1 is the middle one of 0, 1 and 2.
TTavloSettings TTavloSettings::Defaults(const QString& DocumentsDir)
{
    TTavloSettings s;
    s.TVL_Verz = s.Bitmap_Verz = s.Export_Verz = s.Formblatt_Verz = DocumentsDir;
    s.Line.PfeilGroesse = 1;
    for (int i = 0; i < DefaultFontCount; ++i) s.Fonts[i] = TDefaultFont{"Arial", kFontHeights[i], 0, 0, 0};
    return s;
}

TTavloSettings ReadTavloSettings(const TIniFile& Ini, const QString& DocumentsDir)
{
    // d stays untouched as the source of fallback values while s is filled.
    const TTavloSettings d = TTavloSettings::Defaults(DocumentsDir);
    TTavloSettings s = d;
    auto boolean = [&Ini](const QString& Sec, const char* K, bool Def) { return Ini.ReadBool(Sec, QLatin1String(K), Def); };
    auto integer = [&Ini](const QString& Sec, const char* K, int Def) { return Ini.ReadInteger(Sec, QLatin1String(K), Def); };
    auto text = [&Ini](const QString& Sec, const char* K, const QString& Def) {
        return Ini.ReadString(Sec, QLatin1String(K), Def);
    };

    s.WindowMax = boolean(kGeneral, "WindowMax", d.WindowMax);
    // The numbers are taken as stored, even when they lie off every screen; UsableWindowBounds is
    // the check that needs the list of screens.
    s.WindowBounds = {integer(kGeneral, "WindowX", 10), integer(kGeneral, "WindowY", 10), integer(kGeneral, "WindowW", 600),
                      integer(kGeneral, "WindowH", 400)};
    s.Lineale = boolean(kGeneral, "Lineale", d.Lineale);
    s.Kontrast = boolean(kGeneral, "Kontrast", d.Kontrast);
    s.Autospeichern = boolean(kGeneral, "Autospeichern", d.Autospeichern);
    // A timer firing without pause would keep the program saving: a second
    // at least, and 0 (or less) switches it off.
    const int interval = integer(kGeneral, "AutospeichernMin", d.AutospeichernMin);
    // A stored 400 becomes 1000, -5 becomes 0 and 300000 stays as it is.
    s.AutospeichernMin = interval <= 0 ? 0 : std::max(interval, MinAutoSaveInterval);
    s.VerzMerken = boolean(kGeneral, "VerzMerken", d.VerzMerken);
    s.FontMerken = boolean(kGeneral, "FontMerken", d.FontMerken);
    s.TVL_Verz = text(kGeneral, "TVL_Verz", DocumentsDir);
    s.Bitmap_Verz = text(kGeneral, "Bitmap_Verz", DocumentsDir);
    s.Export_Verz = text(kGeneral, "Export_Verz", DocumentsDir);
    s.Formblatt_Verz = text(kGeneral, "Formblatt_Verz", DocumentsDir);
    s.WinkelFang = integer(kGeneral, "WinkelFang", d.WinkelFang);
    s.DrehWinkelFang = integer(kGeneral, "DrehWinkelFang", d.DrehWinkelFang);
    s.RasterFang = boolean(kGeneral, "RasterFang", d.RasterFang);
    s.Gummiband = boolean(kGeneral, "Gummiband", d.Gummiband);
    s.AnschlussFang = boolean(kGeneral, "AnschlussFang", d.AnschlussFang);
    s.TextAntiAliasing = boolean(kGeneral, "TextAntiAliasing", d.TextAntiAliasing);
    s.TextOldStyle = boolean(kGeneral, "TextOldStyle", d.TextOldStyle);

    // Read from the oldest to the most recent, each added at the top.
    TRecentFiles mru;
    // Add puts each name at the front, so the highest index has to go first: with MRU0=a and
    // MRU1=b, b is added, then a, and the list reads a, b. Missing numbers are skipped. Of two
    // names differing in letter case alone, the one with the lower index stays.
    for (int i = TRecentFiles::Capacity - 1; i >= 0; --i)
        if (Ini.ValueExists(kMRU, Key("MRU", i))) mru.Add(Ini.ReadString(kMRU, Key("MRU", i), QString()));
    s.MRU = mru.Items();

    s.BiboW = integer(kBibo, "BiboW", d.BiboW);
    // Both keys of a pair must exist, and the first gap ends the list: without BIBOPATH1, a
    // complete pair numbered 2 is not reached.
    for (int i = 0; Ini.ValueExists(kBibo, Key("BIBONAME", i)) && Ini.ValueExists(kBibo, Key("BIBOPATH", i)); ++i)
        s.BiboDirs.push_back({Cut(Ini.ReadString(kBibo, Key("BIBONAME", i), QString()), MaxBiboDirName),
                              Ini.ReadString(kBibo, Key("BIBOPATH", i), QString())});
    s.BiboEintragAktiv = integer(kBibo, "BIBOEINTRAGAKTIV", d.BiboEintragAktiv);
    s.BiboAktiv = integer(kBibo, "BIBOAKTIV", d.BiboAktiv);
    // The panel divides its width by the column count.
    s.BiboSpalten = std::clamp(integer(kBibo, "BiboSpalten", d.BiboSpalten), MinBiboColumns, MaxBiboColumns);
    s.BiboHint = boolean(kBibo, "BiboHint", d.BiboHint);

    s.Line.C1 = integer(kDefault, "LD_C1", d.Line.C1);
    s.Line.C2 = integer(kDefault, "LD_C2", d.Line.C2);
    s.Line.Breite = integer(kDefault, "LD_Breite", d.Line.Breite);
    // Known counts its upper bound as valid, so 0 up to and including LinePatternCount is kept.
    s.Line.Stil = Known(integer(kDefault, "LD_Stil", d.Line.Stil), LinePatternCount, d.Line.Stil);
    s.Line.Zweifarbig = boolean(kDefault, "LD_Zweifarbig", d.Line.Zweifarbig) ? 1 : 0;
    // The range is checked on the int, before the cast to Byte: cast first, a stored 256 would
    // turn into 0 and pass as a known style.
    s.Line.StartStyle =
        static_cast<Byte>(Known(integer(kDefault, "LD_StartStyle", d.Line.StartStyle), LineEndStyleCount, d.Line.StartStyle));
    s.Line.EndStyle =
        static_cast<Byte>(Known(integer(kDefault, "LD_EndStyle", d.Line.EndStyle), LineEndStyleCount, d.Line.EndStyle));
    // Small, middle or large.
    s.Line.PfeilGroesse = Known(integer(kDefault, "LD_PfeilGroesse", d.Line.PfeilGroesse), 2, d.Line.PfeilGroesse);
    s.Shape.LC = integer(kDefault, "FD_LC", d.Shape.LC);
    s.Shape.FC = integer(kDefault, "FD_FC", d.Shape.FC);
    s.Shape.Breite = integer(kDefault, "FD_Breite", d.Shape.Breite);
    // bsDiagCross is the highest brush style accepted; as with the line ends, the check precedes
    // the narrowing.
    s.Shape.Stil = static_cast<Byte>(Known(integer(kDefault, "FD_Stil", d.Shape.Stil), bsDiagCross, d.Shape.Stil));
    s.Shape.NoLine = boolean(kDefault, "FD_NoLine", d.Shape.NoLine) ? 1 : 0;
    s.Shape.NoFill = boolean(kDefault, "FD_NoFill", d.Shape.NoFill) ? 1 : 0;

    // Each font falls back key by key, so a section that holds just a height still gets Arial,
    // black-or-other colour 0 and no bold or italic.
    for (int i = 0; i < DefaultFontCount; ++i) {
        const QString sec = QLatin1String(DefaultFontSections[i]);
        TDefaultFont& f = s.Fonts[i];
        f.Name = Cut(Ini.ReadString(sec, QStringLiteral("Name"), QStringLiteral("Arial")), MaxFontName);
        f.Height = Ini.ReadInteger(sec, QStringLiteral("Height"), kFontHeights[i]);
        f.Bold = Ini.ReadBool(sec, QStringLiteral("Bold"), false) ? 1 : 0;
        f.Italic = Ini.ReadBool(sec, QStringLiteral("Italic"), false) ? 1 : 0;
        f.Color = Ini.ReadInteger(sec, QStringLiteral("Color"), 0);
    }
    return s;
}

namespace {

// Opens no update of its own: the callers have one open, so these keys go out together with
// whatever else they write. Bitmap_Verz is not among them; WriteTavloSettings writes it whatever
// VerzMerken says.
void WriteFolders(TIniFile& Ini, const QString& TvlDir, const QString& ExportDir, const QString& FormDir)
{
    Ini.WriteString(kGeneral, QStringLiteral("TVL_Verz"), TvlDir);
    Ini.WriteString(kGeneral, QStringLiteral("Export_Verz"), ExportDir);
    Ini.WriteString(kGeneral, QStringLiteral("Formblatt_Verz"), FormDir);
}

// Like WriteFolders, relies on the caller's open update. The name is cut to the same length as on
// reading, so a stored name comes back unchanged by the limit.
void WriteFonts(TIniFile& Ini, const std::array<TDefaultFont, DefaultFontCount>& Fonts)
{
    for (int i = 0; i < DefaultFontCount; ++i) {
        const QString sec = QLatin1String(DefaultFontSections[i]);
        const TDefaultFont& f = Fonts[i];
        Ini.WriteString(sec, QStringLiteral("Name"), AnsiToQString(f.Name.substr(0, MaxFontName)));
        Ini.WriteInteger(sec, QStringLiteral("Height"), f.Height);
        Ini.WriteBool(sec, QStringLiteral("Bold"), f.Bold != 0);
        Ini.WriteBool(sec, QStringLiteral("Italic"), f.Italic != 0);
        Ini.WriteInteger(sec, QStringLiteral("Color"), f.Color);
    }
}

} // namespace

// Writes the values as they stand in S, without the range checks of ReadTavloSettings; those are
// applied when the file is read again.
bool WriteTavloSettings(TIniFile& Ini, const TTavloSettings& S)
{
    // Whatever is added below must still reach EndUpdate, so an early return in between would
    // leave the update open.
    Ini.BeginUpdate();
    auto boolean = [&Ini](const QString& Sec, const char* K, bool V) { Ini.WriteBool(Sec, QLatin1String(K), V); };
    auto integer = [&Ini](const QString& Sec, const char* K, int V) { Ini.WriteInteger(Sec, QLatin1String(K), V); };
    integer(kGeneral, "WindowX", S.WindowBounds.X);
    integer(kGeneral, "WindowY", S.WindowBounds.Y);
    integer(kGeneral, "WindowW", S.WindowBounds.W);
    integer(kGeneral, "WindowH", S.WindowBounds.H);
    boolean(kGeneral, "WindowMax", S.WindowMax);
    boolean(kGeneral, "Lineale", S.Lineale);
    boolean(kGeneral, "Kontrast", S.Kontrast);
    boolean(kGeneral, "Autospeichern", S.Autospeichern);
    integer(kGeneral, "AutospeichernMin", S.AutospeichernMin);
    integer(kGeneral, "WinkelFang", S.WinkelFang);
    integer(kGeneral, "DrehWinkelFang", S.DrehWinkelFang);
    boolean(kGeneral, "RasterFang", S.RasterFang);
    boolean(kGeneral, "Gummiband", S.Gummiband);
    boolean(kGeneral, "AnschlussFang", S.AnschlussFang);
    boolean(kGeneral, "TextAntiAliasing", S.TextAntiAliasing);
    // The spelling older versions wrote; keys match without letter case.
    boolean(kGeneral, "TextoldStyle", S.TextOldStyle);
    Ini.WriteString(kGeneral, QStringLiteral("Bitmap_Verz"), S.Bitmap_Verz);
    boolean(kGeneral, "VerzMerken", S.VerzMerken);
    boolean(kGeneral, "FontMerken", S.FontMerken);
    // With VerzMerken off, the three folder keys are neither written nor erased, so folders stored
    // earlier remain in the file.
    if (S.VerzMerken) WriteFolders(Ini, S.TVL_Verz, S.Export_Verz, S.Formblatt_Verz);

    // Without the erase a shorter list would leave old entries behind: going from four names to
    // two, MRU2 and MRU3 would stay and be read back at the next start.
    Ini.EraseSection(kMRU);
    for (int i = 0; i < S.MRU.size(); ++i) Ini.WriteString(kMRU, Key("MRU", i), S.MRU[i]);

    // The reader goes on until an index is missing, so leftover pairs of a longer list would come
    // back as folders. The section's single keys must be written after this erase, or they would
    // be lost with it.
    Ini.EraseSection(kBibo);
    for (size_t i = 0; i < S.BiboDirs.size(); ++i) {
        Ini.WriteString(kBibo, Key("BIBONAME", static_cast<int>(i)), AnsiToQString(S.BiboDirs[i].Name));
        Ini.WriteString(kBibo, Key("BIBOPATH", static_cast<int>(i)), S.BiboDirs[i].Path);
    }
    integer(kBibo, "BIBOEINTRAGAKTIV", S.BiboEintragAktiv);
    integer(kBibo, "BIBOAKTIV", S.BiboAktiv);
    integer(kBibo, "BiboSpalten", S.BiboSpalten);
    boolean(kBibo, "BiboHint", S.BiboHint);
    integer(kBibo, "BiboW", S.BiboW);

    integer(kDefault, "LD_C1", S.Line.C1);
    integer(kDefault, "LD_C2", S.Line.C2);
    integer(kDefault, "LD_Breite", S.Line.Breite);
    integer(kDefault, "LD_Stil", S.Line.Stil);
    // The flag is an integer in the struct but a boolean in the file; the reader turns it back
    // into 1 or 0.
    boolean(kDefault, "LD_Zweifarbig", S.Line.Zweifarbig != 0);
    integer(kDefault, "LD_StartStyle", S.Line.StartStyle);
    integer(kDefault, "LD_EndStyle", S.Line.EndStyle);
    integer(kDefault, "LD_PfeilGroesse", S.Line.PfeilGroesse);
    integer(kDefault, "FD_LC", S.Shape.LC);
    integer(kDefault, "FD_FC", S.Shape.FC);
    integer(kDefault, "FD_Breite", S.Shape.Breite);
    integer(kDefault, "FD_Stil", S.Shape.Stil);
    boolean(kDefault, "FD_NoLine", S.Shape.NoLine != 0);
    boolean(kDefault, "FD_NoFill", S.Shape.NoFill != 0);

    // As with the folders, switching FontMerken off leaves font sections already in the file
    // alone.
    if (S.FontMerken) WriteFonts(Ini, S.Fonts);
    return Ini.EndUpdate();
}

// Stores the folders on their own, in a separate update. VerzMerken is not consulted here, so the
// decision to store lies with the caller.
bool WriteFolderSettings(TIniFile& Ini, const QString& TvlDir, const QString& ExportDir, const QString& FormDir)
{
    Ini.BeginUpdate();
    WriteFolders(Ini, TvlDir, ExportDir, FormDir);
    return Ini.EndUpdate();
}

// Stores the fonts on their own; FontMerken is not consulted here either.
bool WriteFontSettings(TIniFile& Ini, const std::array<TDefaultFont, DefaultFontCount>& Fonts)
{
    Ini.BeginUpdate();
    WriteFonts(Ini, Fonts);
    return Ini.EndUpdate();
}

TWindowBounds UsableWindowBounds(const TWindowBounds& Stored, const QList<QRect>& Screens)
{
    // The empty braces give the member defaults of TWindowBounds, 10, 10, 600 and 400.
    if (Stored.W < 1 || Stored.H < 1) return {};
    // In 64 bits: the stored numbers may reach past the integer range when
    // added.
    const std::int64_t left = Stored.X, top = Stored.Y, right = left + Stored.W, bottom = top + Stored.H;
    // Two rectangles overlap when each starts before the other ends, on both axes. Touching edges
    // do not count: on a screen 1920 wide starting at 0, a window with X 1920 fails, while X -599
    // with W 600 has its right edge at 1 and passes. The stored bounds are returned as they are,
    // not moved further into view. An empty screen list leads to the default.
    for (const QRect& screen : Screens)
        if (left < std::int64_t(screen.x()) + screen.width() && right > screen.x() &&
            top < std::int64_t(screen.y()) + screen.height() && bottom > screen.y())
            return Stored;
    return {};
}

void TRecentFiles::Add(const QString& Name)
{
    // Taking the name out first keeps it from standing in the list twice and lets the latest
    // spelling replace the old one.
    Remove(Name);
    FItems.prepend(Name);
    while (FItems.size() > Capacity) FItems.removeLast();
}

void TRecentFiles::Remove(const QString& Name)
{
    // Runs from the end, because removing an item shifts those behind it, which have been visited
    // already.
    for (qsizetype i = FItems.size() - 1; i >= 0; --i)
        if (FItems[i].compare(Name, Qt::CaseInsensitive) == 0) FItems.removeAt(i);
}

QString TRecentFiles::Caption(const QString& Name)
{
    if (Name.size() <= MaxLength) return Name;
    // The dots count towards the limit: a name of 40 characters shows "..." and its last 27, which
    // makes 30.
    return QStringLiteral("...") + Name.right(MaxLength - 3);
}

} // namespace tavlo
