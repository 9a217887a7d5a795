// What the layout editor's main window reads from beside the program: its
// settings file, the user colour schemes, the header of a template
// picture and the help folder's topic map. The first byte picks which; the
// rest is the file.
#include "FuzzTargets.h"

#include "layout/app/ColorSchemes.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/Settings.h"
#include "layout/app/VorlageDlg.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

const QString& Scratch()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tm-mobrik-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/tm-mobrik-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

bool Write(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Scratch() + Name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
}

bool SameSettings(const mobrik::TMobrikSettings& A, const mobrik::TMobrikSettings& B)
{
    return A.Kurzhilfe == B.Kurzhilfe && A.Makro == B.Makro && A.AutoSave == B.AutoSave &&
           A.AutoSaveTime == B.AutoSaveTime && A.Farbschema == B.Farbschema && A.PlatinenZoom == B.PlatinenZoom &&
           A.RasterMarkierung == B.RasterMarkierung && A.RasterSichtbar == B.RasterSichtbar &&
           A.MakroRoot == B.MakroRoot;
}

std::string Settings(const QByteArray& Bytes)
{
    if (!Write(QStringLiteral("MOBRIK40.INI"), Bytes)) return "scratch file not written";
    TIniFile ini(Scratch() + QStringLiteral("MOBRIK40.INI"));
    const mobrik::TMobrikSettings s = mobrik::ReadMobrikSettings(ini, Scratch(), Scratch());
    if (s.Farbschema < 0 || s.Farbschema > 3) return "colour scheme outside 0 to 3";
    if (!QFileInfo(s.MakroRoot).isDir()) return "macro root is no folder";
    const int interval = mobrik::AutoSaveInterval(s.AutoSaveTime);
    if (interval != 0 && interval < 1000) return "autosave more often than once a second";
    // What the window writes back reads as it was (the texts are the
    // settings file's own business: its quoting rules are fuzzed apart).
    if (!mobrik::WriteMobrikSettings(ini, s)) return "settings not written";
    const TIniFile again(Scratch() + QStringLiteral("MOBRIK40.INI"));
    if (!SameSettings(mobrik::ReadMobrikSettings(again, Scratch(), Scratch()), s)) return "settings read back differently";
    return {};
}

std::string Scheme(const QByteArray& Bytes)
{
    mobrik::TFarbTabelle t{};
    if (!mobrik::ReadSchemeBytes(Bytes, t)) return Bytes.size() == mobrik::SchemeFileSize ? "a scheme file refused" : "";
    if (Bytes.size() != mobrik::SchemeFileSize) return "a scheme of the wrong size accepted";
    QByteArray expected = Bytes;
    for (int i = 0; i < 9; ++i) {
        if (t[static_cast<size_t>(i)] < 0) return "a negative colour";
        if (qFromLittleEndian<std::int32_t>(expected.constData() + 4 * i) < 0)
            qToLittleEndian<std::int32_t>(0, expected.data() + 4 * i);
    }
    if (mobrik::SchemeBytes(t) != expected) return "scheme bytes differ when written";
    return {};
}

std::string TemplateHeader(const QByteArray& Bytes)
{
    if (!Write(QStringLiteral("VORLAGE.BMP"), Bytes)) return "scratch file not written";
    // Any header gives some number; the resolution field keeps it in range.
    (void)mobrik::TVorlageDlg::GetBitmapDpi(Scratch() + QStringLiteral("VORLAGE.BMP"));
    return {};
}

std::string HelpMap(const QByteArray& Bytes)
{
    if (!Write(QStringLiteral("MOBRIK40.MAP"), Bytes)) return "scratch file not written";
    Write(QStringLiteral("page.html"), "<html/>");
    const QString folder = QDir(Scratch()).absolutePath();
    for (int topic : {1, 4000, 25000, 35300, -1}) {
        const QString page = mobrik::HelpPage(Scratch(), topic);
        // A page opens only from inside the help folder.
        if (!page.isEmpty() && QFileInfo(page).absolutePath() != folder) return "a help page outside the folder";
    }
    return {};
}

} // namespace

std::string FuzzLayoutSettings(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0) return {};
    const QByteArray rest(reinterpret_cast<const char*>(Data + 1), static_cast<qsizetype>(Size - 1));
    switch (Data[0] % 4) {
    case 0: return Settings(rest);
    case 1: return Scheme(rest);
    case 2: return TemplateHeader(rest);
    default: return HelpMap(rest);
    }
}
