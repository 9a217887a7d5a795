// The parts list's lines and the rows and bytes of its export.
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/sheet/PartsList.h"

#include <gtest/gtest.h>

namespace {

// Components as a sheet holds them; Fixed, when given, is a designator
// typed without automatic numbering.
class TParts {
public:
    // Builds a part with its number first and a Fixed text last, so the typed designator is what
    // the label ends up with. Returns a plain pointer so a test can still change the part, as the
    // one with InPartsList = 0 does.
    TBauteil* Add(const std::string& Prefix, int Number, const std::string& Value, const std::string& Text = "",
                  const std::string& Fixed = "")
    {
        auto b = std::make_unique<TBauteil>();
        b->Symbol->Children.push_back(std::make_unique<TLPunkt>());
        b->Prefix = Prefix;
        b->AutoNumber = Fixed.empty() ? 1 : 0;
        b->SetNumber(Number);
        if (!Fixed.empty()) b->DesignatorLabel->SetText(Fixed);
        b->ValueLabel->SetText(Value);
        b->PartsListText = Text;
        // The pointer has to be taken before the move: afterwards b is null and List would hold a
        // null entry.
        List.push_back(b.get());
        FOwned.push_back(std::move(b));
        return List.back();
    }
    // In the order of adding, not owned. The pointers stay good while this TParts lives, since
    // growing FOwned moves the unique_ptrs and not the parts.
    std::vector<TBauteil*> List;

private:
    std::vector<std::unique_ptr<TBauteil>> FOwned;
};

// Gives the lines of a single prefix, without title or separator lines. A tab stands between the
// designators and the "= " before the value.
std::vector<AnsiString> Group(const TParts& P, const AnsiString& Prefix, bool Combine)
{
    std::vector<AnsiString> lines;
    PartsListGroupLines(Prefix, Combine, lines, P.List);
    return lines;
}

// Date, time and file name are constants, so that header lines can be compared word for word.
TPartsListOptions Options(bool Combine, bool ByFrequency, bool FileData = false, int Language = 0)
{
    TPartsListOptions o;
    o.Combine = Combine;
    o.ByFrequency = ByFrequency;
    o.FileData = FileData;
    o.Language = Language;
    o.Date = QStringLiteral("15.12.26");
    o.Time = QStringLiteral("05:30");
    o.FileName = QStringLiteral("/tmp/plan.tvl");
    return o;
}

} // namespace

TEST(PartsList, CombinesEqualValuesSortedByDesignator)
{
    TParts p;
    p.Add("R", 10, "10k");
    p.Add("R", 3, "22k");
    p.Add("R", 2, "10k");
    p.Add("R", 1, "10k");
    // Numbers sort as numbers, so R2 comes before R10. The three 10k parts share one line, which
    // stands where its lowest designator, R1, belongs, ahead of R3.
    EXPECT_EQ(Group(p, "R", true), (std::vector<AnsiString>{"R1,R2,R10\t= 3 x 10k", "R3\t= 1 x 22k"}));
    EXPECT_EQ(Group(p, "R", false),
              (std::vector<AnsiString>{"R1\t= 10k", "R2\t= 10k", "R3\t= 22k", "R10\t= 10k"}));
}

TEST(PartsList, WrapsLongDesignatorListsAfterAComma)
{
    TParts p;
    for (int n = 1; n <= 12; ++n) p.Add("R", n, "1k");
    // The first line is 15 characters long with its comma. The second stops at 12, as "R10," would
    // make it 16. Count and value follow only the last piece, so a reader of these lines has to
    // join the pieces first.
    EXPECT_EQ(Group(p, "R", true),
              (std::vector<AnsiString>{"R1,R2,R3,R4,R5,", "R6,R7,R8,R9,", "R10,R11,R12\t= 12 x 1k"}));
    // Without a comma early enough the line stays whole.
    TParts q;
    // Ten letters and six digits put the first comma at character 17, too late for a break.
    q.Add("LONGPREFIX", 100000, "x");
    q.Add("LONGPREFIX", 100001, "x");
    EXPECT_EQ(Group(q, "LONGPREFIX", true),
              (std::vector<AnsiString>{"LONGPREFIX100000,LONGPREFIX100001\t= 2 x x"}));
}

TEST(PartsList, CountsPrefixesOfTheListedComponentsOnly)
{
    TParts p;
    p.Add("R", 1, "1k");
    p.Add("C", 1, "1n");
    p.Add("r", 2, "1k");
    p.Add("", 0, "a", "", "12");   // a designator of digits only: no prefix
    p.Add("R", 2, "1k");
    p.Add("R", 3, "1k")->InPartsList = 0;
    // Prefixes come in order of first appearance and differ by case, so "r" is not counted with
    // "R". R gives 2 and not 3 because the part with InPartsList = 0 is left out.
    EXPECT_EQ(CountDesignatorPrefixes(p.List),
              (std::vector<TPrefixCount>{{"R", 2}, {"C", 1}, {"r", 1}, {"", 1}}));
    EXPECT_EQ(Group(p, "R", false), (std::vector<AnsiString>{"R1\t= 1k", "R2\t= 1k"}));
}

TEST(PartsList, OrdersGroupsByFrequencyOrAlphabet)
{
    TParts p;
    p.Add("C", 1, "1n");
    p.Add("", 0, "x", "", "7");
    p.Add("R", 1, "1k");
    p.Add("R", 2, "2k");
    p.Add("IC", 1, "74HC00", "DIL14");
    // Frequency: R (2) first, then C and IC as they came; no empty prefix.
    EXPECT_EQ(PartsListDocument(p.List, {}, Options(false, true)).Lines(),
              (QStringList{QString::fromUtf8("Stückliste"), " ", "R1\t= 1k", "R2\t= 2k", " ", "C1\t= 1n", " ",
                           "IC1\t= 74HC00 (DIL14)"}));
    // Alphabetical: the empty prefix first.
    EXPECT_EQ(PartsListDocument(p.List, {}, Options(false, false, false, 1)).Lines(),
              (QStringList{"Component list", " ", "7\t= x", " ", "C1\t= 1n", " ", "IC1\t= 74HC00 (DIL14)", " ",
                           "R1\t= 1k", "R2\t= 2k"}));
}

TEST(PartsList, DocumentHeaderFormatsTabsAndIndents)
{
    TParts p;
    p.Add("R", 1, "1k");
    const std::vector<AnsiString> sheets{"Blatt 1", "Netzteil"};
    struct TCase {
        int Language;
        QStringList Header;
    };
    // With two sheets the header has six lines: title, empty line, date, file and one line per
    // sheet. The checks below split the document at index 6.
    const TCase cases[] = {
        {0, {QString::fromUtf8("Stückliste"), "", "Vom:\t15.12.26 um 05:30 Uhr", "Datei:\t/tmp/plan.tvl",
             "Blatt:\t\"Blatt 1\"", "Blatt:\t\"Netzteil\""}},
        {1, {"Component list", "", "Date:\t15.12.26 Time: 05:30", "File:\t/tmp/plan.tvl", "Page:\t\"Blatt 1\"",
             "Page:\t\"Netzteil\""}},
        {2, {"Liste composants", "", "Date:\t15.12.26 Heure: 05:30", "File:\t/tmp/plan.tvl", "Page:\t\"Blatt 1\"",
             "Page:\t\"Netzteil\""}},
    };
    for (const TCase& c : cases) {
        const TRtfDocument d = PartsListDocument(p.List, sheets, Options(true, false, true, c.Language));
        EXPECT_EQ(d.Lines().mid(0, 6), c.Header) << c.Language;
        EXPECT_EQ(d.Lines().mid(6), (QStringList{" ", "R1\t= 1 x 1k"}));
    }
    TRtfDocument d = PartsListDocument(p.List, sheets, Options(true, false, true));
    TRtfFormat title;
    // Half points: 28 is a 14 point title.
    title.HalfPoints = 28;
    title.Bold = title.Italic = title.Underline = true;
    EXPECT_EQ(d.Paragraphs[0].Runs.at(0).Format, title);
    EXPECT_EQ(d.Paragraphs[2].Runs.at(0).Format, TRtfFormat());
    EXPECT_TRUE(d.Paragraphs[2].Tabs.empty());
    // Paragraph 7 is the first parts line, after six header lines and the separator. Measures are
    // in twips, 20 to the point: the tab stands at 70 points, and the indents of 80 and -80 cancel
    // out, so the first line starts at the margin and wrapped text hangs.
    EXPECT_EQ(d.Paragraphs[7].Tabs, std::vector<int>{70 * 20});
    EXPECT_EQ(d.Paragraphs[7].LeftIndent, 80 * 20);
    EXPECT_EQ(d.Paragraphs[7].FirstIndent, -80 * 20);
    d = PartsListDocument(p.List, sheets, Options(false, false));
    // Without file data only the title and a separator come first, so the part is paragraph 2.
    // Uncombined lines use a nearer tab and a smaller indent.
    EXPECT_EQ(d.Paragraphs[2].Tabs, std::vector<int>{40 * 20});
    EXPECT_EQ(d.Paragraphs[2].LeftIndent, 50 * 20);
}

// ---------------------------------------------------------------- export

namespace {

// FileData and Combine must match the options the lines were made with, as they tell the export
// how much header to skip and which columns to read.
std::vector<TPartsListExportRow> Rows(const QStringList& Lines, bool FileData, bool Combine, bool FieldNames = false,
                             bool EmptyLines = false)
{
    TPartsListExportOptions o;
    o.FileData = FileData;
    o.Combine = Combine;
    o.FieldNames = FieldNames;
    o.EmptyLines = EmptyLines;
    return PartsListExportRows(Lines, o);
}

} // namespace

TEST(PartsListExport, SkipsTheWholeHeaderAndReadsCombinedLines)
{
    TParts p;
    for (int n = 1; n <= 9; ++n) p.Add("R", n, "10k");
    p.Add("Qx", 1, "BC547");
    p.Add("Qx", 2, "BC547");
    const QStringList lines =
        PartsListDocument(p.List, {"Blatt 1", "Blatt 2", "Blatt 3"}, Options(true, false, true)).Lines();
    // The other two lines are the separators before Qx and before R. Three sheets make the header
    // longer than in the tests above, and the wrapped R list must come back as one row.
    ASSERT_EQ(lines.size(), 12);   // 7 header lines, R in two lines, Qx in one
    EXPECT_EQ(Rows(lines, true, true),
              (std::vector<TPartsListExportRow>{{"Bezeichner", "Anzahl", "Wert"},
                                       {"Qx1,Qx2", "2", "BC547"},
                                       {"R1,R2,R3,R4,R5,R6,R7,R8,R9", "9", "10k"}}));
}

TEST(PartsListExport, PutsValueAndTextInTheirColumns)
{
    TParts p;
    p.Add("R", 1, "10k", "1%");
    p.Add("R", 2, "4k7");
    p.Add("C", 1, "100n");
    const QStringList lines = PartsListDocument(p.List, {}, Options(false, false)).Lines();
    // The brackets around a part's text are taken off: "10k (1%)" becomes "10k" and "1%". A part
    // without text keeps an empty third field.
    EXPECT_EQ(Rows(lines, false, false),
              (std::vector<TPartsListExportRow>{{"Bezeichner", "Wert", "Kommentar"},
                                       {"C1", "100n", ""},
                                       {"R1", "10k", "1%"},
                                       {"R2", "4k7", ""}}));
    // Field names and empty lines; the empty row at the end goes.
    const std::vector<TPartsListExportRow> rows = Rows(lines, false, false, true, true);
    // The separator between C1 and R1 becomes the row ";;" here. The second argument chooses the
    // delimiter, false for semicolons and true for tabs.
    EXPECT_EQ(PartsListExportBytes(rows, false),
              "Bezeichner;Wert;Kommentar\r\nC1;100n;\r\n;;\r\nR1;10k;1%\r\nR2;4k7;\r\n");
    EXPECT_EQ(PartsListExportBytes(rows, true),
              "Bezeichner\tWert\tKommentar\r\nC1\t100n\t\r\n\t\t\r\nR1\t10k\t1%\r\nR2\t4k7\t\r\n");
    // An empty list writes one empty row; the text goes out in code page 1252.
    EXPECT_EQ(PartsListExportBytes(Rows({QString::fromUtf8("Stückliste")}, false, false), false), ";;\r\n");
    TPartsListExportOptions fr;
    fr.Combine = true;
    fr.FieldNames = true;
    fr.Language = 2;
    // In code page 1252 é is the single byte E9, where UTF-8 would need two. With the field names
    // written, no empty row is added for the missing parts.
    EXPECT_EQ(PartsListExportBytes(PartsListExportRows({}, fr), false), "Identificateur;Quantit\xe9;Valeur\r\n");
}

// A part without a value (a ground symbol) keeps the count and the value in
// their columns; every line has three fields, whatever is empty.
TEST(PartsListExport, EmptyValuesKeepEveryColumnInPlace)
{
    TParts p;
    p.Add("GND", 1, "");
    p.Add("GND", 2, "");
    p.Add("X", 1, "", "Stecker");
    p.Add("Rx", 1, "10k");
    // Passes the same Combine to the document and to the export, so lines are read back in the
    // layout they were written in.
    const auto bytes = [&p](bool Combine) {
        const QStringList lines = PartsListDocument(p.List, {}, Options(Combine, false)).Lines();
        return PartsListExportBytes(Rows(lines, false, Combine), false);
    };
    // Two empty values count as equal, so the GND parts merge with count 2. The combined columns
    // are designators, count and value, and "Stecker" does not appear in them.
    EXPECT_EQ(bytes(true), QByteArray("GND1,GND2;2;\r\nRx1;1;10k\r\nX1;1;\r\n"));
    // X1 has a text but no value: the second field stays empty and the text must not slip into it.
    EXPECT_EQ(bytes(false), QByteArray("GND1;;\r\nGND2;;\r\nRx1;10k;\r\nX1;;Stecker\r\n"));
}
