// Element lists: sheets, groups, the clipboard and library drags all read
// through this one reader. The first input byte picks the file version the
// records are read as; the rest is the stream.
#include "FuzzTargets.h"

#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Rechteck.h"

#include <array>

namespace {

// Versions at which the records change their layout, and the current one.
constexpr std::array<int, 9> Versions = {40, 49, 50, 54, 55, 58, 59, 60, 62};

// Reads a list after one element already there; a refused stream must add
// nothing. Returns how many elements were read and the bytes the current
// version writes of them, or sets Error.
QByteArray ReadAndWrite(const QByteArray& Bytes, std::string& Error, bool& Refused, size_t& Count)
{
    TMemoryStream s(Bytes);
    TElementList list;
    list.push_back(std::make_unique<TRechteck>());
    Refused = false;
    try {
        ReadElementList(s, list, {}, {});
    } catch (const EReadError&) {
        Refused = true;
        if (list.size() != 1) Error = "a refused element list added elements";
        return {};
    }
    list.erase(list.begin());
    Count = list.size();
    TMemoryStream out;
    WriteElementList(out, list);
    return out.Data();
}

} // namespace

std::string FuzzElementList(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0) return {};
    SchematicFileVersion = Versions[Data[0] % Versions.size()];
    std::string error;
    bool refused = false;
    size_t count = 0, again = 0;
    const QByteArray first = ReadAndWrite(QByteArray(reinterpret_cast<const char*>(Data + 1), static_cast<qsizetype>(Size - 1)),
                                          error, refused, count);
    SchematicFileVersion = 62;
    if (!error.empty() || refused) return error;

    // What the current version writes must read again, every element of it.
    // (Not necessarily to the same bytes: texts recompute their box from
    // the font when they are written.)
    ReadAndWrite(first, error, refused, again);
    if (refused) return "a written element list does not read";
    if (!error.empty()) return error;
    if (again != count) return "a written element list reads back with another number of elements";
    return {};
}
