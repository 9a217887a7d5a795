// What the schematic editor reads from beside the program at start: its
// settings file TAVLO60.INI and the text constants of USERTEXT.DAT. The
// first byte picks which; the rest is the file.
#include "FuzzTargets.h"

#include "platform/Canvas.h"
#include "platform/IniFile.h"
#include "schematic/app/TavloSettings.h"
#include "schematic/app/UserTexts.h"
#include "schematic/objects/LineStyles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString& Scratch()
{
    // One folder serves both readers of this target. Their file names differ, so neither
    // overwrites the other's file.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tm-tavlo-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/tm-tavlo-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

bool Write(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Scratch() + Name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
}

// Checks that the settings just read are within the ranges the program works with, whatever the
// file said. Returns the first fault found, or an empty string.
std::string Usable(const tavlo::TTavloSettings& S)
{
    using namespace tavlo;
    // Zero is let through apart from the minimum; any other value, a negative one included, must
    // reach it.
    if (S.AutospeichernMin != 0 && S.AutospeichernMin < MinAutoSaveInterval) return "autosave more often than once a second";
    if (S.BiboSpalten < MinBiboColumns || S.BiboSpalten > MaxBiboColumns) return "library columns outside 1 to 10";
    // The upper bound is inclusive here and for the line ends below: a value equal to the count
    // still passes.
    if (S.Line.Stil < 0 || S.Line.Stil > LinePatternCount) return "unknown line pattern";
    if (S.Line.StartStyle > LineEndStyleCount || S.Line.EndStyle > LineEndStyleCount) return "unknown line end";
    if (S.Line.PfeilGroesse < 0 || S.Line.PfeilGroesse > 2) return "unknown line-end size";
    if (S.Shape.Stil > bsDiagCross) return "unknown brush style";
    if (S.MRU.size() > TRecentFiles::Capacity) return "more than four recent files";
    for (const TBiboDirSetting& d : S.BiboDirs)
        if (d.Name.size() > MaxBiboDirName) return "library folder name longer than 30";
    for (const TDefaultFont& f : S.Fonts)
        if (f.Name.size() > MaxFontName) return "font name longer than 255";
    return {};
}

// The numbers and switches read back as written (the texts are the
// settings file's own business: its quoting rules are fuzzed apart).
bool SameValues(const tavlo::TTavloSettings& A, const tavlo::TTavloSettings& B)
{
    // Flattens each font to plain numbers and leaves its name out. Comparing the vectors also
    // compares how many fonts there are.
    auto fonts = [](const tavlo::TTavloSettings& S) {
        std::vector<std::tuple<int, int, int, int>> v;
        for (const TDefaultFont& f : S.Fonts) v.emplace_back(f.Height, f.Bold, f.Italic, f.Color);
        return v;
    };
    // The recent files and library folders enter only by their number, since their texts are not
    // compared. std::tuple copies its values, so the result does not refer back to S.
    auto numbers = [](const tavlo::TTavloSettings& S) {
        return std::tuple(S.WindowMax, S.WindowBounds, S.Lineale, S.Kontrast, S.Autospeichern, S.AutospeichernMin,
                          S.VerzMerken, S.FontMerken, S.WinkelFang, S.DrehWinkelFang, S.RasterFang, S.Gummiband,
                          S.AnschlussFang, S.TextAntiAliasing, S.TextOldStyle, S.MRU.size(), S.BiboW,
                          S.BiboDirs.size(), S.BiboEintragAktiv, S.BiboAktiv, S.BiboSpalten, S.BiboHint);
    };
    auto styles = [](const tavlo::TTavloSettings& S) {
        return std::tuple(S.Line.C1, S.Line.C2, S.Line.Breite, S.Line.Stil, S.Line.Zweifarbig, S.Line.StartStyle,
                          S.Line.EndStyle, S.Line.PfeilGroesse, S.Shape.LC, S.Shape.FC, S.Shape.Breite, S.Shape.Stil,
                          S.Shape.NoLine, S.Shape.NoFill);
    };
    return numbers(A) == numbers(B) && styles(A) == styles(B) && fonts(A) == fonts(B);
}

// Reads the input, checks it, writes it back and reads it again. The comparison is with the
// settings as first read and not with the input, since the reader may have corrected values.
std::string Settings(const QByteArray& Bytes)
{
    if (!Write(QStringLiteral("TAVLO60.INI"), Bytes)) return "scratch file not written";
    const QString file = Scratch() + QStringLiteral("TAVLO60.INI");
    // Declared outside the block because it is needed for the comparison after ini is gone.
    tavlo::TTavloSettings s;
    {
        TIniFile ini(file);
        s = tavlo::ReadTavloSettings(ini, Scratch());
        if (std::string why = Usable(s); !why.empty()) return why;
        // The window writes the folders and fonts it remembers.
        s.VerzMerken = s.FontMerken = true;
        // The two switches were set before this call and are part of SameValues, so they too must
        // come back as true.
        if (!tavlo::WriteTavloSettings(ini, s)) return "settings not written";
    }
    // A new object on the same path, opened after the first was destroyed, so the values come from
    // the file.
    const TIniFile again(file);
    if (!SameValues(tavlo::ReadTavloSettings(again, Scratch()), s)) return "settings read back differently";
    return {};
}

std::string UserTexts(const QByteArray& Bytes)
{
    if (!Write(QStringLiteral("USERTEXT.DAT"), Bytes)) return "scratch file not written";
    const std::vector<AnsiString> rows = tavlo::LoadUserTexts(Scratch() + QStringLiteral("USERTEXT.DAT"));
    // Holds for any input, an empty file included: the caller always gets at least one row.
    if (rows.empty()) return "no row to type in";
    const QByteArray written = tavlo::UserTextFileBytes(rows);
    // Every line ended by CR LF, none empty, no line end inside a text.
    qsizetype at = 0;
    // Steps from line to line: for "AB\r\nC\r\n", at goes 0, 4, 7 and stops at the size of 7. If
    // nothing was written, the loop is skipped and the comparison below still has to hold.
    while (at < written.size()) {
        const qsizetype end = written.indexOf("\r\n", at);
        // One test for two faults: indexOf gives -1 when no CR LF follows, and at itself when the
        // line is empty.
        if (end <= at) return "an empty or unended line written";
        // The search stopped at the first CR LF, so what can turn up here is a lone CR or LF, as
        // in "A\nB\r\n".
        for (qsizetype i = at; i < end; ++i)
            if (written[i] == '\r' || written[i] == '\n') return "a line end inside a text";
        at = end + 2;
    }
    // The parsed lines are sorted before comparing, so LoadUserTexts must already deliver its rows
    // in that same order.
    if (tavlo::SortUserTexts(tavlo::ParseUserTextLines(written)) != rows) return "texts read back differently";
    return {};
}

} // namespace

std::string FuzzSchematicSettings(const std::uint8_t* Data, std::size_t Size)
{
    // Without a first byte there is nothing to choose by. A single byte is enough and stands for
    // an empty file.
    if (Size == 0) return {};
    const QByteArray rest(reinterpret_cast<const char*>(Data + 1), static_cast<qsizetype>(Size - 1));
    // An even first byte picks the settings and an odd one the texts: 6 reads TAVLO60.INI, 7 reads
    // USERTEXT.DAT.
    return Data[0] % 2 == 0 ? Settings(rest) : UserTexts(rest);
}
