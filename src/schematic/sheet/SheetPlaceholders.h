#pragma once
// Display texts: a text keeps what was typed and shows it with its
// placeholders expanded ("<TIME>", "<DATE>", "<FILENAME>", "<FILEPATH>",
// "<VERSION>", the user variables, "<PAGECOUNT>", "<PAGENO>",
// "<PAGENAME>"), and a designator may carry the number of its sheet in
// front. The main window computes the display text whenever a sheet
// reports that a text changed; everything it reads is handed in through
// TPlaceholderContext, so this works on sheet models and tests without a
// window.
//
// Finding the sheet of a text: a repaint lays out every designator and
// every text with placeholders again, and each of them asks which sheet it
// is on. Walking all sheets for each would make the repaint of one sheet
// cost as much as the whole document; the context instead remembers per
// sheet where each element lies (its top-level element and that one's
// position) and checks the memory against the list before trusting it.
// The answer stays the one a walk over the lists would give.
#include "schematic/sheet/Sheet.h"
#include "schematic/sheet/UserVariables.h"

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TText;

// True when Element is an item of List or lies inside one of its groups
// (their children) or components (designator label, value label, drawing),
// however deep.
bool ElementInList(const TElement* Element, const TElementList& List);

// Where each element of a sheet lies, remembered between questions.
class TSheetElementIndex {
public:
    // Index in Sheets of the sheet whose element list holds Element, the
    // sheets searched from the last to the first; -1 when none does. Hint
    // is the sheet the element most likely lies on (the one whose hook
    // reported it): it is asked first.
    int SheetIndexOfElement(const TElement* Element, const std::vector<TSheet*>& Sheets,
                            const TSheet* Hint = nullptr);
    // True when Sheet's element list holds Element.
    bool Holds(const TSheet& Sheet, const TElement* Element);
    // Forgets everything (a sheet was freed, say); answers stay right
    // without it, this only frees the memory.
    void Clear() { FSheets.clear(); }

private:
    struct TPlace {
        const TElement* Top;   // the item of Elements that holds the element
        size_t Position;       // where Top was in Elements
    };
    using TPlaces = std::unordered_map<const TElement*, TPlace>;
    std::unordered_map<const TSheet*, TPlaces> FSheets;
    bool Confirmed(const TSheet& Sheet, const TElement* Element, const TPlaces& Places) const;
    void Rebuild(const TSheet& Sheet, TPlaces& Places);
};

// What the expansion reads besides the text. The process-wide settings
// (ComponentsWithPageNumber, LibraryCopyMode, DocumentFileName,
// ComponentPageName) are read where they live.
struct TPlaceholderContext {
    // The sheets of the document in tab order.
    std::vector<TSheet*> Sheets;
    // "<PAGECOUNT>": the number of tabs, or while a document is read the
    // number of sheets of the file.
    int PageCount = 0;
    // Index of the current sheet in Sheets (-1: none); LibraryCopyMode 1
    // puts a text that is on no sheet there.
    int CurrentIndex = -1;
    // In the component editor the page name is ComponentPageName.
    bool IsComponentEditor = false;
    // The user-variable grid (none: no variables).
    const TUserVariables* Variables = nullptr;
    // While a document is read: the sheet being read, not yet one of
    // Sheets, and the index it will have. Its texts see that page.
    const TSheet* LoadingSheet = nullptr;
    int LoadingIndex = -1;
    // The moment "<TIME>" and "<DATE>" show (empty: the system clock) and
    // the locale whose long time and short date formats they use.
    std::function<QDateTime()> Clock;
    QLocale Locale;
    // Where the elements lie, kept between questions.
    TSheetElementIndex Index;
};

// Index in C.Sheets of the sheet whose element list holds Element; -1 when
// none does. While a document is read, a text reported by the sheet being
// read is on C.LoadingIndex.
int SheetIndexOfElement(const TElement* Element, TPlaceholderContext& C, const TSheet* Reporter = nullptr);

// Replaces the placeholders of S, each every time it occurs, letter case
// ignored, in this order: time, date, file name, folder, version, user
// variables, page count; then, when SheetIndex is not -1, page number and
// page name, and a designator label with page numbers on gets the page
// number in front. With SheetIndex -1 "<PAGENO>" and "<PAGENAME>" stay.
void ExpandTextPlaceholders(AnsiString& S, int SheetIndex, const TText& Text, const TPlaceholderContext& C);

// Sets the display text of Text from its text, by LibraryCopyMode: 0
// expands a text on a sheet and shows one on no sheet as typed, 1 puts a
// text on no sheet on the current sheet, 2 (a library component being
// edited) shows every text as typed. At most 255 characters. Reporter: the
// sheet whose hook reported the text, if known.
void UpdateDisplayText(TText& Text, TPlaceholderContext& C, const TSheet* Reporter = nullptr);

// The time and date as the placeholders show them: the locale's long time
// format without the time zone Qt appends to it, its short date format.
QString PlaceholderTime(const QDateTime& At, const QLocale& Locale);
QString PlaceholderDate(const QDateTime& At, const QLocale& Locale);
