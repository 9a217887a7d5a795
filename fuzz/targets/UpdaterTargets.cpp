// What the internet updater reads from the update server: a folder
// listing, searched for the installer's line, and the update's manifest.
#include "FuzzTargets.h"

#include "platform/FtpClient.h"
#include "schematic/app/IUpdater.h"
#include "schematic/app/UpdateManifest.h"

std::string FuzzUpdateListing(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const QStringList lines = SplitListing(bytes);
    // The same listing is searched once per name, each time with a fresh result, so nothing found
    // for the first name carries over to the second.
    for (const QString& name : {QStringLiteral("Tavlo60(Update).exe"), QStringLiteral("Tavlo60(Update)_FR.exe")}) {
        tavlo::TListedInstaller found;
        if (!tavlo::FindInstallerInListing(lines, name, found)) continue;
        // Success and this flag exclude each other: an installer whose size does not fit must not
        // be reported as found.
        if (found.SizeTooLarge) return "a listed installer also flagged too large";
        if (!found.Date.isValid() || found.Date.year() < 2000 || found.Date.year() > 2099) return "date outside 2000 to 2099";
        // The upper limit is 2147483647, the largest signed 32-bit value. Zero is allowed here,
        // while a manifest must name at least 1 byte.
        if (found.Size < 0 || found.Size > 0x7FFFFFFF) return "size outside an Integer";
        if (!tavlo::SizeInKB(found.Size).endsWith(QStringLiteral(" kB"))) return "size text without its unit";
    }
    return {};
}

// A refused manifest leaves what was read before; an accepted one holds
// valid fields and is the one way of writing them.
std::string FuzzUpdateManifest(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    // Each field is filled, so a reader that stores some fields and then refuses the file is
    // noticed by the comparison below.
    const tavlo::TUpdateManifest before{QStringLiteral("before"), QStringLiteral("UPDATE_FR"), QStringLiteral("1"), 1,
                                        QByteArray(32, 'h')};
    tavlo::TUpdateManifest m = before;
    if (!tavlo::ReadUpdateManifest(bytes, m)) {
        if (m.Name != before.Name || m.Folder != before.Folder || m.Version != before.Version || m.Size != before.Size
            || m.Sha256 != before.Sha256)
            return "a refused manifest changed what was read before";
        return {};
    }
    std::vector<quint32> version;
    // The version is kept as text, so it is parsed again here: it must give one to four numbers.
    if (!tavlo::ParseVersion(m.Version, version) || version.empty() || version.size() > 4) return "version does not read";
    if (tavlo::CompareVersions(version, version) != 0) return "version differs from itself";
    if (m.Size < 1 || m.Size > 0x7FFFFFFF) return "size outside 1 .. 2^31 - 1";
    if (m.Sha256.size() != 32) return "hash not 32 bytes";
    if (m.Name.isEmpty() || m.Name.contains(QLatin1Char('/')) || m.Name.contains(QLatin1Char('\\')))
        return "name is not a plain file name";
    if (m.Folder != QStringLiteral("UPDATE_DE") && m.Folder != QStringLiteral("UPDATE_UK")
        && m.Folder != QStringLiteral("UPDATE_FR"))
        return "unknown language folder";
    // Compared with the input itself, byte for byte. A file accepted with, say, an extra blank
    // would be written without it and show up as a difference.
    return FirstDifference("manifest", bytes, tavlo::WriteUpdateManifest(m));
}
