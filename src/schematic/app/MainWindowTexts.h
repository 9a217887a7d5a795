#pragma once
// Texts and small rules of the schematic main window that need no window:
// titles, sheet names, questions and messages in the three languages
// (0 German, 1 English, 2 French).
#include "platform/Types.h"

#include <QString>

#include <utility>

namespace tavlo {

// A sheet name holds at most this many characters.
constexpr int MaxSheetNameLength = 30;

// The window title: "Tavlo 6.0", and the document's name as it is on disk
// (lower-cased it would name another file where names keep their case).
QString TitleText(const QString& DocumentFileName);
// The name part of a file name: what follows the last '/', '\' or ':'.
QString FileNamePart(const QString& FileName);

// The sheet made at start-up.
QString StartSheetName(int Language);
AnsiString CutSheetName(const AnsiString& Name);
// The name of a copied sheet, cut to the sheet name's length.
AnsiString CopiedSheetName(const AnsiString& Name, int Language);
// A tab's text: with numbering, the sheet's number from 1, ": " and its name.
QString TabCaption(int Index, const AnsiString& SheetName, bool Numbered);
// The grid label: "Raster: " and the grid in mm with one decimal.
QString GridLabelText(int GridSize, int Language);

// Message texts.
QString SaveQuestionText(const QString& DocumentFileName, int Language);
QString LastSheetText(int Language);
QString DeleteSheetQuestionText(const QString& SheetName, int Language);
QString ColorDepthText(int Language);

// The two hint lines of a tool button (its Tag) in the status line.
std::pair<QString, QString> ToolModeHints(int Tag, int Language);
// The tool mode a tool button's Tag selects; -1 for no button's Tag.
int ToolModeOfTag(int Tag);

// Where a new or copied sheet goes: the choice of the insert-position
// dialog and its page field (counted from 1), for a document of Count
// sheets.
enum class TInsertChoice { First, Last, Before, After };
int InsertTargetIndex(TInsertChoice Choice, int Page, int Count);

} // namespace tavlo
