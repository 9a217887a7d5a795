#pragma once
// The document's user variables: name and text pairs that a text uses by
// writing "<name>". They are the rows of the user-variables dialog's grid,
// which is why the model keeps rows (empty ones included) rather than a
// map: the reader fills the grid row by row, relying on the empty last row
// it leaves behind, and the dialog edits rows in place. Row 0 of the grid
// is its header and is not held here; Rows are the data rows, never fewer
// than one.
//
// The container block written with a document, a single sheet or a form
// sheet: an int32 count, then per entry an int32 length L (0 to 250) and a
// short string of L characters, name, "|", value.
#include "platform/Streams.h"
#include "platform/Types.h"

#include <vector>

struct TUserVariableRow {
    AnsiString Name;
    AnsiString Value;
    bool operator==(const TUserVariableRow&) const = default;
};

class TUserVariables {
public:
    // One empty data row, as the dialog starts.
    TUserVariables();

    std::vector<TUserVariableRow> Rows;

    // Clears the grid to one empty data row (before a document is read).
    void ClearVariables();
    // Rows of the grid, the header row included.
    int RowCount() const { return static_cast<int>(Rows.size()) + 1; }

    // Text with every "<name>" of a named row replaced by the row's text,
    // letter case ignored; rows in grid order, each on the result of the
    // one before. The scan runs on after each inserted text, so a value
    // that holds its own placeholder is inserted once.
    AnsiString ExpandVariables(const AnsiString& Text) const;
    // The named rows (name not empty after trimming), sorted by name (then
    // text), as the only rows; one empty row when there is none. Names and
    // texts stay pairs: a text holding a carriage return stays a text.
    void SortVariables();
    // Every name without leading and trailing blanks.
    void TrimNames();
    // The name of the first row of every pair of named rows with equal
    // names (letter case ignored), once per pair, in grid order.
    std::vector<AnsiString> DuplicateNames() const;
    // Removes trailing rows without a name, down to one row.
    void DropTrailingNameless();
    // A new row without a name at the end.
    void AddRow();
    // The rows below Index move up one row; the last row goes, unless it
    // is the only one, which is emptied.
    void DeleteRow(int Index);

    bool operator==(const TUserVariables&) const = default;
};

// A variable as an entry of the file holds it (name before the first "|").
struct TUserVariableEntry {
    AnsiString Name;
    AnsiString Value;
};

// A name may not hold this character: the file splits an entry at the
// first one.
constexpr char UserVariableSeparator = '|';

// Without leading and trailing blanks (control characters included).
AnsiString TrimAnsi(const AnsiString& S);

// Longest entry written (name, bar and value) and longest name or value
// taken from an entry.
constexpr int MaxUserVariableEntry = 250;

// True when no data row is named Name (letter case ignored): the caller
// then adds a row. A row of that name holding another value (compared
// exactly) is offered the new value with a Yes/No question; Yes replaces
// it. Every matching row is asked about.
bool MergeUserVariable(TUserVariables& Grid, const AnsiString& Name, const AnsiString& Value);

// Writes the block: every data row with a name, as name|value cut to 250
// characters.
void WriteUserVariables(TStream& Stream, const TUserVariables& Grid);

// Reads the block and merges it into Grid (nothing is cleared). A count or
// length that the stream cannot hold, or a length outside 0..255, raises
// EReadError; Grid is then unchanged.
void ReadUserVariables(TStream& Stream, TUserVariables& Grid);

// The two halves of ReadUserVariables: reading the entries of the block
// (entries without "|" are skipped), and merging them into the grid row by
// row.
std::vector<TUserVariableEntry> ReadUserVariableEntries(TStream& Stream);
void MergeUserVariableEntries(TUserVariables& Grid, const std::vector<TUserVariableEntry>& Entries);
