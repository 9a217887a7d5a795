// The updater's reading of the server listing and of its settings.
#include "platform/IniFile.h"
#include "platform/Numerics.h"
#include "schematic/app/IUpdater.h"

#include <QFileInfo>

namespace tavlo {

namespace {

// The maker's server when the settings name none. A reserved name that
// never resolves: the real host comes with the settings file the maker
// ships, so that no build sends the account to a guessed address.
const char* const kDefaultHost = "update.tavlo.invalid";

// Digits only: a listing is outside input, and a sign, blanks or letters
// inside a column mean the line is not in the expected form. Digits worth
// more than Limit, however many, are false with Over set.
bool ReadDigits(const QString& Text, qint64 Limit, qint64& Value, bool* Over = nullptr)
{
    if (Text.isEmpty()) return false;
    qint64 v = 0;
    bool over = false;
    for (QChar c : Text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        // Past the limit the value no longer matters, and stops growing.
        if (over) continue;
        v = v * 10 + (c.unicode() - '0');
        over = v > Limit;
    }
    if (over) {
        if (Over) *Over = true;
        return false;
    }
    Value = v;
    return true;
}

} // namespace

TUpdateServer ReadUpdateServer(const TIniFile* Ini)
{
    const QString s = QStringLiteral("Update");
    TUpdateServer r;
    r.Host = QString::fromLatin1(kDefaultHost);
    r.User = QStringLiteral("Software-Update");
    r.Password = QStringLiteral("KELMIR71");
    if (!Ini) return r;
    r.Host = Ini->ReadString(s, QStringLiteral("Host"), r.Host);
    const int port = Ini->ReadInteger(s, QStringLiteral("Port"), 21);
    r.Port = port >= 1 && port <= 65535 ? port : 21;
    r.User = Ini->ReadString(s, QStringLiteral("User"), r.User);
    r.Password = Ini->ReadString(s, QStringLiteral("Password"), r.Password);
    r.CAFile = Ini->ReadString(s, QStringLiteral("CAFile"), QString());
    return r;
}

bool FindInstallerInListing(const QStringList& Lines, const QString& Name, TListedInstaller& Found)
{
    Found.SizeTooLarge = false;
    if (Name.isEmpty()) return false;
    const QString name = Name.toLower();
    for (const QString& line : Lines) {
        const qsizetype p = line.toLower().indexOf(name);
        if (p < 0) continue;
        // Only the first naming line counts, whether it reads or not.
        qint64 month = 0, day = 0, year = 0, size = 0;
        if (line.size() < 8 || !ReadDigits(line.mid(0, 2), 99, month) || !ReadDigits(line.mid(3, 2), 99, day)
            || !ReadDigits(line.mid(6, 2), 99, year))
            return false;
        const QDate date(2000 + static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
        if (!date.isValid()) return false;
        // The size is an Integer in the dialog; a larger one is no update
        // the maker can have signed.
        if (!ReadDigits(line.left(p).mid(24).trimmed(), 0x7FFFFFFF, size, &Found.SizeTooLarge)) return false;
        Found.Date = date;
        Found.Size = size;
        return true;
    }
    return false;
}

QString SizeInKB(qint64 Bytes)
{
    // Exact in a double: the size is an Integer, the divisor a power of two.
    return QString::number(Round64(static_cast<double>(Bytes) / 1024.0)) + QStringLiteral(" kB");
}

QString ManifestName(const QString& InstallerName)
{
    const QString suffix = QFileInfo(InstallerName).suffix();
    const QString base = suffix.isEmpty() ? InstallerName : InstallerName.left(InstallerName.size() - suffix.size() - 1);
    return base + QStringLiteral(".manifest");
}

QString ManifestSignatureName(const QString& InstallerName)
{
    return ManifestName(InstallerName) + QStringLiteral(".sig");
}

} // namespace tavlo
