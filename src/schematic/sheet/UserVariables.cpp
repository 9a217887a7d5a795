/*
 * Keeps name and value rows, replaces their placeholders in texts, and writes and reads them as a
 * block in a stream. Reading parses all entries before the first one is merged, so a stream error
 * leaves the grid as it was. Merging asks the user about a changed value and puts new names into a
 * nameless last row. It takes Rows.back() without a test, so the methods that remove rows leave at
 * least one.
 */
#include "schematic/sheet/UserVariables.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/objects/ElementSettings.h"

#include <algorithm>

TUserVariables::TUserVariables() : Rows(1) {}

void TUserVariables::ClearVariables() { Rows.assign(1, TUserVariableRow{}); }

AnsiString TrimAnsi(const AnsiString& S)
{
    // The bytes are compared as unsigned: where char is signed, accented letters would be negative
    // and count as blanks.
    size_t b = 0, e = S.size();
    while (b < e && static_cast<unsigned char>(S[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(S[e - 1]) <= ' ') --e;
    return S.substr(b, e - b);
}

AnsiString TUserVariables::ExpandVariables(const AnsiString& Text) const
{
    AnsiString out = Text;
    for (const TUserVariableRow& row : Rows) {
        // Without this, a row with no name would replace each "<>" in the text.
        if (row.Name.empty()) continue;
        const AnsiString key = '<' + row.Name + '>';
        size_t at = AnsiPosText(out, key);
        while (at != AnsiString::npos) {
            out.replace(at, key.size(), row.Value);
            // Going on behind the inserted value keeps a row A with the value "<A>" from looping
            // for ever. A later row still replaces placeholders this value brought in; an earlier
            // row does not.
            at = AnsiPosText(out, key, at + row.Value.size());
        }
    }
    return out;
}

void TUserVariables::SortVariables()
{
    std::vector<TUserVariableRow> named;
    for (const TUserVariableRow& row : Rows)
        if (!TrimAnsi(row.Name).empty()) named.push_back(row);
    std::stable_sort(named.begin(), named.end(), [](const TUserVariableRow& A, const TUserVariableRow& B) {
        const int byName = AnsiCompareText(A.Name, B.Name);
        return byName != 0 ? byName < 0 : AnsiCompareText(A.Value, B.Value) < 0;
    });
    if (named.empty()) named.emplace_back();
    Rows = std::move(named);
}

void TUserVariables::TrimNames()
{
    for (TUserVariableRow& row : Rows) row.Name = TrimAnsi(row.Name);
}

std::vector<AnsiString> TUserVariables::DuplicateNames() const
{
    std::vector<AnsiString> out;
    // Three rows of one name make three pairs, so the name is listed three times.
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i].Name.empty()) continue;
        for (size_t j = i + 1; j < Rows.size(); ++j)
            if (AnsiSameText(Rows[i].Name, Rows[j].Name)) out.push_back(Rows[i].Name);
    }
    return out;
}

void TUserVariables::DropTrailingNameless()
{
    while (Rows.size() > 1 && Rows.back().Name.empty()) Rows.pop_back();
}

void TUserVariables::AddRow() { Rows.emplace_back(); }

void TUserVariables::DeleteRow(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Rows.size())) return;
    if (Rows.size() == 1) {
        Rows.front() = {};
        return;
    }
    Rows.erase(Rows.begin() + Index);
}

namespace {

// Names match as the text placeholders do: letter case ignored, accented
// letters included.
bool SameName(const AnsiString& A, const AnsiString& B) { return AnsiSameText(A, B); }

QString ReplaceQuestion(const AnsiString& Name, const AnsiString& Value)
{
    const QString n = AnsiToQString(Name), v = AnsiToQString(Value);
    switch (Language) {
    case 1:
        return QStringLiteral("The variable \"%1\" is already defined.\rReplace with the new content \"%2\" ?").arg(n, v);
    case 2:
        return QStringLiteral("La variable \"%1\" est d\u00e9j\u00e0 d\u00e9finie.\rRemplacer avec la nouvelle valeur \"%2\" ?")
            .arg(n, v);
    default:
        return QStringLiteral("Die Variable \"%1\" ist bereits definiert.\rSoll der neue Inhalt \"%2\" \u00fcbernommen werden?")
            .arg(n, v);
    }
}

} // namespace

bool MergeUserVariable(TUserVariables& Grid, const AnsiString& Name, const AnsiString& Value)
{
    bool found = false;
    for (TUserVariableRow& row : Grid.Rows) {
        if (!SameName(row.Name, Name)) continue;
        // Set before the values are compared, so an equal value or a No still counts as found and
        // the caller adds no second row.
        found = true;
        if (row.Value == Value) continue;
        if (TMessageService::Show(ReplaceQuestion(Name, Value), QStringLiteral("Tavlo"), mtConfirmation, mbYesNo,
                                  mrNo) == mrYes)
            row.Value = Value;
    }
    return !found;
}

void WriteUserVariables(TStream& Stream, const TUserVariables& Grid)
{
    // Collected first because the count, which leaves out the nameless rows, stands before the
    // entries.
    std::vector<AnsiString> entries;
    for (const TUserVariableRow& row : Grid.Rows)
        if (!row.Name.empty()) entries.push_back((row.Name + '|' + row.Value).substr(0, MaxUserVariableEntry));
    Stream.WriteInt32(static_cast<std::int32_t>(entries.size()));
    for (const AnsiString& e : entries) {
        // The length goes out twice, as an int32 and as the short string's own byte: "A|5" takes 4
        // + 1 + 3 = 8 bytes. The cut to 250 makes it fit the byte.
        Stream.WriteInt32(static_cast<std::int32_t>(e.size()));
        Stream.WriteByte(static_cast<std::uint8_t>(e.size()));
        Stream.WriteBytes(e);
    }
}

std::vector<TUserVariableEntry> ReadUserVariableEntries(TStream& Stream)
{
    const std::int32_t count = Stream.ReadInt32();
    // The smallest entry is its length and an empty short string.
    Stream.CheckCount(count, 4 + 1, "user variable count");
    std::vector<TUserVariableEntry> out;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t len = Stream.ReadInt32();
        if (len < 0 || len > 255) throw EReadError("Invalid user variable length in stream");
        // One byte more than len, for the short string's own length byte, which even an empty
        // entry has.
        const std::string raw = Stream.ReadBytes(static_cast<std::int64_t>(len) + 1);
        // The entry holds its own length byte too; neither it nor the
        // stored length may reach beyond the characters that were read.
        const AnsiString text = raw.substr(1, std::min<size_t>(static_cast<unsigned char>(raw[0]), raw.size() - 1));
        // Only the first bar splits: "A|b|c" gives the name "A" and the value "b|c".
        const size_t bar = text.find('|');
        if (bar == AnsiString::npos) continue;
        out.push_back({text.substr(0, std::min<size_t>(bar, MaxUserVariableEntry)),
                       text.substr(bar + 1, MaxUserVariableEntry)});
    }
    return out;
}

void MergeUserVariableEntries(TUserVariables& Grid, const std::vector<TUserVariableEntry>& Entries)
{
    for (const TUserVariableEntry& e : Entries) {
        if (!MergeUserVariable(Grid, e.Name, e.Value)) continue;
        // The new entry takes the nameless last row, and another is added behind it for the next.
        // From one empty row, new entries A and B lead to A, B and an empty row, which is removed
        // at the end.
        if (!Grid.Rows.back().Name.empty()) Grid.Rows.emplace_back();
        Grid.Rows.back() = {e.Name, e.Value};
        Grid.Rows.emplace_back();
    }
    // The empty row the last entry left behind goes, unless it is the only
    // data row.
    if (Grid.Rows.back().Name.empty() && Grid.Rows.size() > 1) Grid.Rows.pop_back();
}

void ReadUserVariables(TStream& Stream, TUserVariables& Grid)
{
    MergeUserVariableEntries(Grid, ReadUserVariableEntries(Stream));
}
