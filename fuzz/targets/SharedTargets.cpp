// Readers shared by both programs.
#include "FuzzTargets.h"

#include "platform/ProgramFiles.h"
#include "shared/CustomColors.h"
#include "shared/widgets/HelpRequest.h"

std::string FuzzCustomColors(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray text(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    // Starting from the defaults gives each slot a value, so the range check below also covers
    // slots the text does not set.
    TCustomColors colors = DefaultCustomColors();
    const int taken = ParseCustomColors(text, colors);
    if (taken < 0 || taken > 16) return "more than sixteen colour lines taken";
    for (TColor c : colors)
        if (c < 0 || c > 0xFFFFFF) return "a custom colour that is not a colour";
    // What is kept writes and reads back to the same colours.
    const QByteArray written = CustomColorsText(colors);
    TCustomColors again = DefaultCustomColors();
    // The input may give fewer lines, but the writer must always give all of them: after 3 taken
    // lines, the written text still has to read as 16.
    if (ParseCustomColors(written, again) != 16) return "a written colour list does not read whole";
    if (again != colors) return "custom colours read back differently";
    return FirstDifference("custom colours", written, CustomColorsText(again));
}

std::string FuzzHelpMap(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray map(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    // An empty page, the answer for a topic without an entry, passes both checks. A name starting
    // with a dot is refused as well, which covers ".." without any slash.
    for (int topic : {1, 100, 4000, 5700, 6600}) {
        const QString page = HelpMapPage(map, topic);
        if (page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\')) || page.startsWith(QLatin1Char('.')))
            return "a help page outside the help folder";
        if (page != page.trimmed()) return "a help page with spaces around it";
    }
    return {};
}

std::string FuzzShippedList(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    // A QSet has no fixed order, and equal sets may be walked differently. The byte comparison at
    // the end therefore holds only if the writer puts the names in an order of its own.
    const QSet<QString> files = ParseShippedList(bytes);
    // What was read writes and reads back to the same list.
    const QByteArray written = ShippedListBytes(files);
    const QSet<QString> again = ParseShippedList(written);
    if (again != files) return "a shipped-files list reads back differently";
    return FirstDifference("shipped-files list", written, ShippedListBytes(again));
}
