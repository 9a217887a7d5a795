/*
 * Moves the window options and working folders between the INI file and a TMobrikSettings. Reading
 * supplies a default for each missing entry and corrects the colour scheme and the macro root;
 * writing stores the values as they are given. Both functions spell out the same section and key
 * names, so a key changed in one must be changed in the other.
 */
#include "layout/app/Settings.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace mobrik {

namespace {
const QString kOptionen = QStringLiteral("Optionen");
const QString kOrdner = QStringLiteral("Ordner");
} // namespace

TMobrikSettings ReadMobrikSettings(const TIniFile& Ini, const QString& ProgramDir, const QString& DocumentsDir)
{
    TMobrikSettings s;
    s.Kurzhilfe = Ini.ReadBool(kOptionen, QStringLiteral("Kurzhilfe"), true);
    // The key "Makro" occurs in both sections: here it is the panel's visibility, under [Ordner]
    // it is the macro root folder.
    s.Makro = Ini.ReadBool(kOptionen, QStringLiteral("Makro"), false);
    s.AutoSave = Ini.ReadBool(kOptionen, QStringLiteral("AutoSave"), false);
    // Read without a range check; AutoSaveInterval bounds the value when the timer is set, so the
    // user's own number is kept in the file.
    s.AutoSaveTime = Ini.ReadInteger(kOptionen, QStringLiteral("AutoSaveTime"), 300000);
    // The main window uses this number as an index into its colour schemes, so it must be within
    // range before it leaves this function.
    s.Farbschema = Ini.ReadInteger(kOptionen, QStringLiteral("Farbschema"), 0);
    // There are four schemes; anything else is the standard one.
    if (s.Farbschema < 0 || s.Farbschema > 3) s.Farbschema = 0;
    s.PlatinenZoom = Ini.ReadBool(kOptionen, QStringLiteral("PlatinenZoom"), true);
    s.RasterMarkierung = Ini.ReadInteger(kOptionen, QStringLiteral("RasterMarkierung"), 4);
    s.RasterSichtbar = Ini.ReadBool(kOptionen, QStringLiteral("RasterSichtbar"), true);

    s.Layout = Ini.ReadString(kOrdner, QStringLiteral("Layout"), DocumentsDir);
    s.Gerber = Ini.ReadString(kOrdner, QStringLiteral("Gerber"), DocumentsDir);
    s.Bitmap = Ini.ReadString(kOrdner, QStringLiteral("Bitmap"), DocumentsDir);
    s.Vorlage = Ini.ReadString(kOrdner, QStringLiteral("Vorlage"), DocumentsDir);
    // "Makros" is appended directly, so ProgramDir must end with a separator.
    s.MakroRoot = Ini.ReadString(kOrdner, QStringLiteral("Makro"), ProgramDir + QStringLiteral("Makros"));
    // This also catches the default when there is no "Makros" folder, and a path that names a
    // file.
    if (s.MakroRoot.isEmpty() || !QFileInfo(s.MakroRoot).isDir()) s.MakroRoot = ProgramDir;
    s.MakroOrdner = Ini.ReadString(kOrdner, QStringLiteral("MakroOrdner"), QStringLiteral("..."));
    return s;
}

bool WriteMobrikSettings(TIniFile& Ini, const TMobrikSettings& S)
{
    Ini.BeginUpdate();
    Ini.WriteBool(kOptionen, QStringLiteral("Kurzhilfe"), S.Kurzhilfe);
    Ini.WriteBool(kOptionen, QStringLiteral("Makro"), S.Makro);
    Ini.WriteBool(kOptionen, QStringLiteral("AutoSave"), S.AutoSave);
    Ini.WriteInteger(kOptionen, QStringLiteral("AutoSaveTime"), S.AutoSaveTime);
    Ini.WriteInteger(kOptionen, QStringLiteral("RasterMarkierung"), S.RasterMarkierung);
    Ini.WriteBool(kOptionen, QStringLiteral("RasterSichtbar"), S.RasterSichtbar);
    Ini.WriteInteger(kOptionen, QStringLiteral("Farbschema"), S.Farbschema);
    Ini.WriteBool(kOptionen, QStringLiteral("PlatinenZoom"), S.PlatinenZoom);
    Ini.WriteString(kOrdner, QStringLiteral("Layout"), S.Layout);
    Ini.WriteString(kOrdner, QStringLiteral("Gerber"), S.Gerber);
    Ini.WriteString(kOrdner, QStringLiteral("Bitmap"), S.Bitmap);
    Ini.WriteString(kOrdner, QStringLiteral("Vorlage"), S.Vorlage);
    Ini.WriteString(kOrdner, QStringLiteral("Makro"), S.MakroRoot);
    Ini.WriteString(kOrdner, QStringLiteral("MakroOrdner"), S.MakroOrdner);
    // The result of the whole write is what EndUpdate returns; the single writes are not checked.
    return Ini.EndUpdate();
}

int AutoSaveInterval(int Milliseconds)
{
    // 0 tells the caller to stop the timer, since a QTimer with interval 0 would fire on every
    // pass of the event loop. So -5 gives 0, 250 gives 1000 and 300000 stays as it is.
    if (Milliseconds <= 0) return 0;
    return Milliseconds < 1000 ? 1000 : Milliseconds;
}

} // namespace mobrik
