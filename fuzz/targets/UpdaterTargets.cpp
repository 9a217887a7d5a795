// What the internet updater reads from the update server: a folder
// listing, searched for the installer's line.
#include "FuzzTargets.h"

#include "platform/FtpClient.h"
#include "schematic/app/IUpdater.h"

std::string FuzzUpdateListing(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const QStringList lines = SplitListing(bytes);
    for (const QString& name : {QStringLiteral("Tavlo60(Update).exe"), QStringLiteral("Tavlo60(Update)_FR.exe")}) {
        tavlo::TListedInstaller found;
        if (!tavlo::FindInstallerInListing(lines, name, found)) continue;
        if (!found.Date.isValid() || found.Date.year() < 2000 || found.Date.year() > 2099) return "date outside 2000 to 2099";
        if (found.Size < 0 || found.Size > 0x7FFFFFFF) return "size outside an Integer";
        if (!tavlo::SizeInKB(found.Size).endsWith(QStringLiteral(" kB"))) return "size text without its unit";
    }
    return {};
}
