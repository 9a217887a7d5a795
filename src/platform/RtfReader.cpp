// The RTF reader. One pass over the bytes with a stack of group states;
// every count it keeps is bounded by the limits, and nothing is allocated
// from a number the file gives.
#include "platform/Rtf.h"

#include "platform/Codec1252.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

enum class TDest { Text, FontTable, Skip };

// Copied whole onto the stack at an opening brace and put back at the closing one. What must
// outlive a group, such as the fonts read so far, is kept in TRtfParser instead.
struct TGroupState {
    TDest Dest = TDest::Text;
    TRtfFormat Format;
    int Font = -1;        // font number of the text, -1: the default font
    int UcSkip = 1;       // fallback characters after \u
    int LeftIndent = 0;
    int FirstIndent = 0;
    // In file order, possibly with repeats; Paragraph sorts its own copy and removes duplicates.
    std::vector<int> Tabs;
};

// Destinations whose content is no text of the document.
bool IsSkippedDestination(const QByteArray& W)
{
    static const char* const Words[] = {
        "pict", "object", "objdata", "info", "stylesheet", "colortbl", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "themedata", "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl", "listtable", "listoverridetable", "rsidtbl", "generator",
        "pntext", "pntxta", "pntxtb", "listtext", "revtbl", "nonshppict", "shp", "shpinst", "shppict", "sp",
        "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend", "tc", "xe", "txe", "template", "filetbl",
        "userprops", "docvar", "pgdsctbl", "mmathPr", "wgrffmtfilter", "ftnsep", "ftnsepc", "ftncn", "aftnsep",
        "aftnsepc", "aftncn", "private", "background", "fchars", "lchars", "comment", "author", "title",
        "subject", "operator", "keywords", "doccomm", "company", "creatim", "revtim", "printim", "buptim",
    };
    for (const char* w : Words)
        if (W == w) return true;
    return false;
}

// Gives -1 for anything but a hex digit, which Run turns into Malformed.
int HexValue(char C)
{
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

class TRtfParser {
public:
    TRtfParser(const QByteArray& Bytes, const TRtfLimits& Limits) : B(Bytes), L(Limits) {}
    TRtfError Run(TRtfDocument& Doc);

private:
    const QByteArray& B;
    const TRtfLimits& L;
    qsizetype I = 0;
    std::vector<TGroupState> Stack;
    TGroupState S;
    TRtfDocument Out;
    TRtfParagraph Cur;
    // Runs opened in the whole document, not just in Cur; not lowered when \row removes one.
    long long Runs = 0;
    int DefaultFont = 0;
    std::map<int, QString> Fonts;
    int FontEntry = -1;          // the font table entry being read
    std::string FontName;        // its name so far (code page bytes)
    int PendingSkip = 0;         // \u fallback characters still to skip
    bool GroupStart = false;     // the last token opened a group
    TRtfError Error = TRtfError::None;

    // Keeps the first error and returns false, so that a caller can report and leave in one
    // statement.
    bool Fail(TRtfError E)
    {
        if (Error == TRtfError::None) Error = E;
        return false;
    }
    // A number the table lacks gives Arial. The lookup happens as a character is added, so a font
    // defined later does not change earlier text.
    QString FontNameOf(int Number) const
    {
        const auto f = Fonts.find(Number < 0 ? DefaultFont : Number);
        return f != Fonts.end() ? f->second : QStringLiteral("Arial");
    }
    bool Char(char16_t C);
    bool Byte(unsigned char C);
    bool Paragraph();
    bool ControlWord(const QByteArray& W, bool HasParam, int Param);
    bool ControlSymbol(char C);
};

bool TRtfParser::Byte(unsigned char C)
{
    // \'e4 counts as one fallback character, just like a plain letter. This comes before the
    // destination test, so fallbacks stay out of font names as well.
    if (PendingSkip > 0) {
        --PendingSkip;
        return true;
    }
    if (S.Dest == TDest::FontTable) {
        if (C == ';') {
            // The first definition of a number wins. Fonts beyond MaxFonts are dropped without an
            // error.
            if (FontEntry >= 0 && !Fonts.count(FontEntry) && static_cast<int>(Fonts.size()) < L.MaxFonts) {
                QString name = AnsiToQString(FontName).trimmed();
                Fonts[FontEntry] = name.isEmpty() ? QStringLiteral("Arial") : name;
            }
            FontName.clear();
        } else if (FontName.size() < 255) {
            FontName += static_cast<char>(C);
        }
        return true;
    }
    return Char(AnsiCharToUnicode(C));
}

bool TRtfParser::Char(char16_t C)
{
    if (S.Dest != TDest::Text) return true;
    // Line and paragraph separators and control characters would break a
    // line where the file has none; an object mark stands for nothing here.
    if ((C < 0x20 && C != '\t') || C == 0x2028 || C == 0x2029 || C == 0xFFFC) return true;
    const size_t before = Cur.Runs.size();
    TRtfFormat f = S.Format;
    f.FontName = FontNameOf(S.Font);
    Cur.Add(QString(QChar(C)), f);
    // Add extends the last run when the format is equal, so the size grows only when a run was
    // opened. The limit thus counts format changes, not characters.
    if (Cur.Runs.size() != before && ++Runs > L.MaxRuns) return Fail(TRtfError::TooLarge);
    return true;
}

bool TRtfParser::Paragraph()
{
    if (S.Dest != TDest::Text) return true;
    // Paragraph formats are taken as they stand at the end, so \li after the text but before \par
    // still counts.
    Cur.LeftIndent = S.LeftIndent;
    Cur.FirstIndent = S.FirstIndent;
    Cur.Tabs = S.Tabs;
    std::sort(Cur.Tabs.begin(), Cur.Tabs.end());
    // unique compares neighbours only, hence the sort first: 720, 360, 720 becomes 360, 720.
    Cur.Tabs.erase(std::unique(Cur.Tabs.begin(), Cur.Tabs.end()), Cur.Tabs.end());
    if (static_cast<int>(Out.Paragraphs.size()) >= L.MaxParagraphs) return Fail(TRtfError::TooLarge);
    Out.Paragraphs.push_back(std::move(Cur));
    // A moved-from paragraph has no promised content, so a fresh one takes its place.
    Cur = TRtfParagraph();
    return true;
}

bool TRtfParser::ControlWord(const QByteArray& W, bool HasParam, int Param)
{
    // Read before the flag is cleared: a skipped destination is recognised only directly after the
    // opening brace.
    const bool first = GroupStart;
    GroupStart = false;
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !HasParam || Param != 0;
    // Handled ahead of the Skip test, because raw data inside a skipped picture may contain braces
    // and backslashes that must not be parsed.
    if (W == "bin") {
        // Binary data: its length must lie within what remains.
        if (!HasParam || Param < 0) return Fail(TRtfError::Malformed);
        if (Param > B.size() - I) return Fail(TRtfError::Truncated);
        I += Param;
        return true;
    }
    if (W == "u") {
        if (!HasParam) return true;
        // Values above 32767 are written as negative numbers: -3913 + 65536 = 61623, or 0xF0B7.
        const int u = Param < 0 ? Param + 65536 : Param;
        if (u >= 0 && u <= 0xFFFF && !Char(static_cast<char16_t>(u))) return false;
        PendingSkip = S.UcSkip;
        return true;
    }
    PendingSkip = 0;
    if (first && IsSkippedDestination(W)) {
        S.Dest = TDest::Skip;
        return true;
    }
    // Only the end of the group leaves Skip, when the outer state comes back. Nested groups
    // inherit it through the copy.
    if (S.Dest == TDest::Skip) return true;
    if (W == "fonttbl") {
        S.Dest = TDest::FontTable;
        return true;
    }
    if (S.Dest == TDest::FontTable) {
        // Opens an entry; the bytes that follow build its name until the semicolon.
        if (W == "f" && HasParam) {
            FontEntry = Param;
            FontName.clear();
        }
        return true;
    }
    if (W == "par" || W == "line") return Paragraph();
    if (W == "row") {
        // Each \cell adds a tab, so the one after the last cell is surplus: A\cell B\cell\row
        // gives A, tab, B.
        if (!Cur.Runs.empty() && Cur.Runs.back().Text.endsWith(QLatin1Char('\t'))) {
            Cur.Runs.back().Text.chop(1);
            // Add stores no empty run, and this keeps the finished paragraph free of them too.
            if (Cur.Runs.back().Text.isEmpty()) Cur.Runs.pop_back();
        }
        return Paragraph();
    }
    if (W == "tab" || W == "cell") return Char('\t');
    if (W == "deff" && HasParam) DefaultFont = Param;
    else if (W == "uc" && HasParam) S.UcSkip = std::clamp(Param, 0, 16);
    else if (W == "plain") {
        // Back to 24 half-points, that is 12 points, and to the default font. Indents and tabs
        // stay; \pard resets those and leaves the character formats alone.
        S.Format = TRtfFormat();
        S.Format.HalfPoints = 24;
        S.Font = -1;
    } else if (W == "f" && HasParam) S.Font = Param;
    else if (W == "fs") S.Format.HalfPoints = HasParam ? std::clamp(Param, 1, 3276) : 24;
    else if (W == "b") S.Format.Bold = on;
    else if (W == "i") S.Format.Italic = on;
    else if (W == "ulnone") S.Format.Underline = false;
    else if (W == "ul" || W == "uld" || W == "uldb" || W == "uldash" || W == "uldashd" || W == "uldashdd" ||
             W == "ulw" || W == "ulth" || W == "ulwave" || W == "ulhwave" || W == "ululdbwave" || W == "ulthd")
        S.Format.Underline = on;
    else if (W == "pard") {
        S.LeftIndent = S.FirstIndent = 0;
        S.Tabs.clear();
    } else if (W == "li" && HasParam) S.LeftIndent = Param;
    else if (W == "fi" && HasParam) S.FirstIndent = Param;
    else if (W == "tx" && HasParam) {
        // Stops past the limit are dropped, whereas too many paragraphs or runs end the reading.
        if (static_cast<int>(S.Tabs.size()) < L.MaxTabs) S.Tabs.push_back(Param);
    } else if (W == "emdash") return Char(0x2014);
    else if (W == "endash") return Char(0x2013);
    else if (W == "bullet") return Char(0x2022);
    else if (W == "lquote") return Char(0x2018);
    else if (W == "rquote") return Char(0x2019);
    else if (W == "ldblquote") return Char(0x201C);
    else if (W == "rdblquote") return Char(0x201D);
    return true;
}

bool TRtfParser::ControlSymbol(char C)
{
    const bool first = GroupStart;
    GroupStart = false;
    switch (C) {
    case '\\': case '{': case '}':
        return Byte(static_cast<unsigned char>(C));
    case '*':
        // An ignorable destination: none of them holds text we show.
        if (first) S.Dest = TDest::Skip;
        return true;
    case '~':
        return Byte(0xA0);
    case '_':
        return Byte('-');
    case '\t':
        return Char('\t');
    case '\r': case '\n':
        // A backslash before a line end acts like \par. With CR LF the CR ends the paragraph and
        // the LF is then passed over as a plain byte.
        return Paragraph();
    default:
        // \- (optional hyphen), \: (index entries) and the rest show nothing.
        return true;
    }
}

TRtfError TRtfParser::Run(TRtfDocument& Doc)
{
    if (B.size() > L.MaxBytes) return TRtfError::TooLarge;
    while (I < B.size() && (B[I] == ' ' || B[I] == '\t' || B[I] == '\r' || B[I] == '\n')) ++I;
    if (!B.mid(I, 5).startsWith("{\\rtf")) return TRtfError::NotRtf;
    S.Format.HalfPoints = 24;
    bool opened = false;
    // The results of Byte, Char and the control methods are not looked at below; a failure stops
    // the loop here through Error.
    while (I < B.size() && Error == TRtfError::None) {
        const char c = B[I++];
        if (c == '{') {
            if (static_cast<int>(Stack.size()) >= L.MaxDepth) return TRtfError::TooDeep;
            Stack.push_back(S);
            GroupStart = true;
            PendingSkip = 0;
            opened = true;
            continue;
        }
        if (c == '}') {
            if (Stack.empty()) return TRtfError::Malformed;
            // An entry may have a group of its own, so FontEntry survives that group's end and is
            // forgotten only when the table itself closes.
            if (S.Dest == TDest::FontTable && Stack.back().Dest != TDest::FontTable) FontEntry = -1;
            // The last paragraph takes the formats in effect at the end of
            // the document's group.
            if (Stack.size() == 1 && !Cur.Runs.empty() && !Paragraph()) return Error;
            S = std::move(Stack.back());
            Stack.pop_back();
            GroupStart = false;
            PendingSkip = 0;
            // Whatever follows the document's own group is no part of it.
            if (Stack.empty() && opened) break;
            continue;
        }
        if (c == '\\') {
            if (I >= B.size()) return TRtfError::Truncated;
            const char d = B[I];
            if (d == '\'') {
                if (I + 2 >= B.size()) return TRtfError::Truncated;
                const int h = HexValue(B[I + 1]), l = HexValue(B[I + 2]);
                if (h < 0 || l < 0) return TRtfError::Malformed;
                I += 3;
                GroupStart = false;
                Byte(static_cast<unsigned char>(h * 16 + l));
                continue;
            }
            if (!IsLetter(d)) {
                ++I;
                ControlSymbol(d);
                continue;
            }
            const qsizetype start = I;
            while (I < B.size() && IsLetter(B[I])) {
                if (I - start >= 32) return TRtfError::Malformed;
                ++I;
            }
            const QByteArray word = B.mid(start, I - start);
            bool hasParam = false;
            long long value = 0;
            bool negative = false;
            // A minus counts only with a digit behind it; otherwise it stays in the input as text.
            if (I + 1 < B.size() && B[I] == '-' && IsDigit(B[I + 1])) {
                negative = true;
                ++I;
            }
            while (I < B.size() && IsDigit(B[I])) {
                hasParam = true;
                // Capped at each digit so that a long number cannot overflow; the clamp below then
                // brings 99999999999 down to 2147483647.
                value = std::min<long long>(value * 10 + (B[I] - '0'), 1LL << 40);
                ++I;
            }
            // One space belongs to the word as its delimiter; a second one is text.
            if (I < B.size() && B[I] == ' ') ++I;
            if (negative) value = -value;
            const int param = static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
            ControlWord(word, hasParam, param);
            continue;
        }
        GroupStart = false;
        if (c == '\r' || c == '\n' || c == '\0') continue;
        if (c == '\t') {
            Char('\t');
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20) continue;
        Byte(static_cast<unsigned char>(c));
    }
    if (Error != TRtfError::None) return Error;
    if (!Stack.empty()) return TRtfError::Truncated;
    // Text is left here only when the outer group closed in another destination, where Paragraph
    // stores nothing; it now gets the initial state's paragraph formats.
    if (!Cur.Runs.empty() && !Paragraph()) return Error;
    // Doc is touched only here, so after an error the caller's document is as it was.
    Doc = std::move(Out);
    return TRtfError::None;
}

} // namespace

TRtfError ReadRtf(const QByteArray& Bytes, TRtfDocument& Doc, const TRtfLimits& Limits)
{
    // The parser keeps references to Bytes and Limits, so it must not outlive this call.
    return TRtfParser(Bytes, Limits).Run(Doc);
}

QString RtfErrorText(TRtfError Error, int Language)
{
    const auto pick = [Language](const char* De, const char* En, const char* Fr) {
        // 1 is English, 2 French, and any other number German. The literals must be UTF-8, as
        // fromUtf8 decodes them.
        return QString::fromUtf8(Language == 1 ? En : Language == 2 ? Fr : De);
    };
    switch (Error) {
    case TRtfError::None:
        return QString();
    case TRtfError::NotRtf:
        return pick("Die Datei ist keine RTF-Datei.", "The file is no RTF file.",
                    "Le fichier n'est pas un fichier RTF.");
    case TRtfError::TooLarge:
        return pick("Die RTF-Datei ist zu groß.", "The RTF file is too large.", "Le fichier RTF est trop grand.");
    case TRtfError::TooDeep:
        return pick("Die RTF-Datei ist zu tief verschachtelt.", "The RTF file is nested too deeply.",
                    "Le fichier RTF est trop imbriqué.");
    case TRtfError::Truncated:
        return pick("Die RTF-Datei ist unvollständig.", "The RTF file is incomplete.",
                    "Le fichier RTF est incomplet.");
    case TRtfError::Malformed:
        return pick("Die RTF-Datei ist beschädigt.", "The RTF file is damaged.", "Le fichier RTF est endommagé.");
    }
    return QString();
}
