#include "schematic/sheet/SheetPlaceholders.h"

#include "platform/Codec1252.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Text.h"

#include <algorithm>
#include <string_view>

namespace {

// Element is Item or lies inside it.
bool InElement(const TElement* Element, const TElement& Item)
{
    if (&Item == Element) return true;
    if (Item.TypeCode == etBauteil) {
        const auto& k = static_cast<const TBauteil&>(Item);
        if (k.DesignatorLabel.get() == Element || k.ValueLabel.get() == Element) return true;
        return k.Symbol && ElementInList(Element, k.Symbol->Children);
    }
    if (Item.TypeCode == etGruppe) return ElementInList(Element, static_cast<const TGruppe&>(Item).Children);
    return false;
}

// Every element Item holds, Item included, the way InElement finds them.
template <class F>
void ForEachHeld(const TElement& Item, const F& Visit)
{
    Visit(&Item);
    if (Item.TypeCode == etBauteil) {
        const auto& k = static_cast<const TBauteil&>(Item);
        if (k.DesignatorLabel) Visit(k.DesignatorLabel.get());
        if (k.ValueLabel) Visit(k.ValueLabel.get());
        if (k.Symbol)
            for (const auto& c : k.Symbol->Children) ForEachHeld(*c, Visit);
    } else if (Item.TypeCode == etGruppe) {
        for (const auto& c : static_cast<const TGruppe&>(Item).Children) ForEachHeld(*c, Visit);
    }
}

char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// Position of Tag (lower-case ASCII) in S from From on, letter case
// ignored; npos when it is not there.
size_t FindNoCase(const AnsiString& S, std::string_view Tag, size_t From)
{
    if (Tag.empty() || S.size() < Tag.size()) return AnsiString::npos;
    for (size_t i = From; i + Tag.size() <= S.size(); ++i) {
        size_t k = 0;
        while (k < Tag.size() && AsciiLower(S[i + k]) == Tag[k]) ++k;
        if (k == Tag.size()) return i;
    }
    return AnsiString::npos;
}

// Replaces every Tag of S by the value, scanning on after each inserted
// value. The value is made only when the tag occurs (formatting the time
// for every text drawn would cost more than the rest).
template <class MakeValue>
void ReplaceTag(AnsiString& S, std::string_view Tag, const MakeValue& Value)
{
    size_t at = FindNoCase(S, Tag, 0);
    if (at == AnsiString::npos) return;
    const AnsiString v = Value();
    while (at != AnsiString::npos) {
        S.replace(at, Tag.size(), v);
        at = FindNoCase(S, Tag, at + v.size());
    }
}

AnsiString ToAnsi(QString S)
{
    // Recent locale data separates the time from AM/PM with a narrow
    // no-break space, which the code page cannot hold.
    S.replace(QChar(0x202F), QLatin1Char(' '));
    return QStringToAnsi(S);
}

// The format without its time-zone fields ("t" outside quotes) and the
// blanks before them.
QString WithoutZone(const QString& Format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : Format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

// Where the folder of a file name ends (after the last "/", "\" or ":").

qsizetype FolderEnd(const QString& Name)
{
    const qsizetype cut = std::max({Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\')),
                                    Name.lastIndexOf(QLatin1Char(':'))});
    return cut + 1;
}

AnsiString PageName(int I, const TPlaceholderContext& C)
{
    if (C.IsComponentEditor) return ComponentPageName;
    if (C.LoadingSheet && I == C.LoadingIndex) return C.LoadingSheet->SheetName;
    if (I >= 0 && I < static_cast<int>(C.Sheets.size())) return C.Sheets[static_cast<size_t>(I)]->SheetName;
    return AnsiString();
}

} // namespace

bool ElementInList(const TElement* Element, const TElementList& List)
{
    for (const auto& e : List)
        if (InElement(Element, *e)) return true;
    return false;
}

// ---------------------------------------------------------------- index

bool TSheetElementIndex::Confirmed(const TSheet& Sheet, const TElement* Element, const TPlaces& Places) const
{
    const auto it = Places.find(Element);
    if (it == Places.end()) return false;
    const TPlace& p = it->second;
    // The remembered top-level element must still be at its place, and
    // hold the element: only then is the memory the list's state. Only
    // the live element of the list is looked into.
    if (p.Position >= Sheet.Elements.size() || Sheet.Elements[p.Position].get() != p.Top) return false;
    return InElement(Element, *Sheet.Elements[p.Position]);
}

void TSheetElementIndex::Rebuild(const TSheet& Sheet, TPlaces& Places)
{
    Places.clear();
    Places.reserve(Sheet.Elements.size() * 2);
    for (size_t i = 0; i < Sheet.Elements.size(); ++i) {
        const TElement* top = Sheet.Elements[i].get();
        ForEachHeld(*top, [&](const TElement* E) { Places[E] = TPlace{top, i}; });
    }
}

bool TSheetElementIndex::Holds(const TSheet& Sheet, const TElement* Element)
{
    TPlaces& places = FSheets[&Sheet];
    if (Confirmed(Sheet, Element, places)) return true;
    // Not where it was, or never seen: the list changed since. One look
    // at the list as it is now settles it.
    Rebuild(Sheet, places);
    return places.count(Element) != 0;
}

int TSheetElementIndex::SheetIndexOfElement(const TElement* Element, const std::vector<TSheet*>& Sheets,
                                            const TSheet* Hint)
{
    if (!Element) return -1;
    // What is remembered of sheets that left the document goes with them.
    if (FSheets.size() > Sheets.size())
        std::erase_if(FSheets, [&Sheets](const auto& S) {
            return std::find(Sheets.begin(), Sheets.end(), S.first) == Sheets.end();
        });
    if (Hint) {
        const auto it = std::find(Sheets.begin(), Sheets.end(), Hint);
        if (it == Sheets.end()) {
            // An element reports through the hook of the sheet that made
            // or read it, and sheets take elements from one another only
            // through streams, which make new elements: a sheet outside
            // the document (the library panel) holds what it reports.
            return -1;
        }
        if (Holds(*Hint, Element)) return static_cast<int>(it - Sheets.begin());
    }
    // No hint, or an element its sheet does not hold (one being drawn):
    // every list is looked at.
    for (int i = static_cast<int>(Sheets.size()) - 1; i >= 0; --i)
        if (ElementInList(Element, Sheets[static_cast<size_t>(i)]->Elements)) return i;
    return -1;
}

// ---------------------------------------------------------------- expansion

QString PlaceholderTime(const QDateTime& At, const QLocale& Locale)
{
    return Locale.toString(At.time(), WithoutZone(Locale.timeFormat(QLocale::LongFormat)));
}

QString PlaceholderDate(const QDateTime& At, const QLocale& Locale)
{
    return Locale.toString(At.date(), Locale.dateFormat(QLocale::ShortFormat));
}

int SheetIndexOfElement(const TElement* Element, TPlaceholderContext& C, const TSheet* Reporter)
{
    if (Reporter && Reporter == C.LoadingSheet) return C.LoadingIndex;
    return C.Index.SheetIndexOfElement(Element, C.Sheets, Reporter);
}

void ExpandTextPlaceholders(AnsiString& S, int SheetIndex, const TText& Text, const TPlaceholderContext& C)
{
    // Every placeholder starts with "<"; a value put in holds one only
    // when S held one before.
    if (S.find('<') != AnsiString::npos) {
        const auto now = [&C] { return C.Clock ? C.Clock() : QDateTime::currentDateTime(); };
        ReplaceTag(S, "<time>", [&] { return ToAnsi(PlaceholderTime(now(), C.Locale)); });
        ReplaceTag(S, "<date>", [&] { return ToAnsi(PlaceholderDate(now(), C.Locale)); });
        ReplaceTag(S, "<filename>", [] {
            const QString& n = DocumentFileName;
            return ToAnsi(n.mid(FolderEnd(n)));
        });
        ReplaceTag(S, "<filepath>", [] {
            const QString& n = DocumentFileName;
            return ToAnsi(n.left(FolderEnd(n)));
        });
        ReplaceTag(S, "<version>", [] { return AnsiString("Tavlo 6.0"); });
        if (C.Variables) S = C.Variables->ExpandVariables(S);
        ReplaceTag(S, "<pagecount>", [&C] { return std::to_string(C.PageCount); });
    }
    if (SheetIndex <= -1) return;
    if (S.find('<') != AnsiString::npos) {
        ReplaceTag(S, "<pageno>", [SheetIndex] { return std::to_string(SheetIndex + 1); });
        ReplaceTag(S, "<pagename>", [&] { return PageName(SheetIndex, C); });
    }
    if (ComponentsWithPageNumber && Text.DesignatorLabel) S.insert(0, std::to_string(SheetIndex + 1));
}

void UpdateDisplayText(TText& Text, TPlaceholderContext& C, const TSheet* Reporter)
{
    AnsiString s = Text.Text();
    if (Text.HasPlaceholders() || (ComponentsWithPageNumber && Text.DesignatorLabel)) {
        int i = SheetIndexOfElement(&Text, C, Reporter);
        switch (LibraryCopyMode) {
        case 0:
            // A library entry or an element not yet placed shows what was
            // typed.
            if (i >= 0) ExpandTextPlaceholders(s, i, Text, C);
            break;
        case 1:
            // Copied into the library: the page of the sheet in front.
            if (i == -1) i = C.CurrentIndex;
            ExpandTextPlaceholders(s, i, Text, C);
            break;
        default:
            // A library component being edited shows its placeholders.
            break;
        }
    }
    if (s.size() > 255) s.resize(255);
    Text.DisplayText = std::move(s);
}
