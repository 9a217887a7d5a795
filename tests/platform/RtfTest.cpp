// The RTF writer and reader: exact bytes, round trips, what other
// programs' files hold, hostile input, and our files read by LibreOffice
// and unrtf.
#include "common/ExternalTools.h"
#include "platform/Rtf.h"
#include "platform/RtfDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Sizes are in half points, as in RTF's \fs, so 28 means 14 point.
TRtfFormat Format(int HalfPoints, bool B = false, bool I = false, bool U = false, const char* Font = "Arial")
{
    TRtfFormat f;
    f.FontName = QString::fromUtf8(Font);
    f.HalfPoints = HalfPoints;
    f.Bold = B;
    f.Italic = I;
    f.Underline = U;
    return f;
}

// A list as the parts list window shows it: a title, an empty line, two
// lines with a tab stop and a hanging indent.
TRtfDocument SampleList()
{
    // Paragraph 1 is never filled and so stays without runs; it is the empty line under the title.
    TRtfDocument d;
    d.Paragraphs.resize(4);
    d.Paragraphs[0].Add(QString::fromUtf8("Stückliste"), Format(28, true, true, true));
    TRtfParagraph& a = d.Paragraphs[2];
    a.Add(QStringLiteral("R1,R2,R10\t= 3 x 10k"), Format(16));
    a.Tabs = {1400};
    // The indents cancel out for the first line, which starts at 1600 - 1600 = 0, while wrapped
    // lines start at 1600.
    a.LeftIndent = 1600;
    a.FirstIndent = -1600;
    TRtfParagraph& b = d.Paragraphs[3];
    // Covers each way a character can be written: braces and backslash need escaping, the euro
    // sign is in code page 1252, and the omega is not.
    b.Add(QString::fromUtf8("C1\t= 100n {x} \\ 5€ Ω"), Format(16));
    b.Tabs = {1400};
    return d;
}

// A file that can't be opened gives empty bytes, which ReadRtf refuses, so a missing file fails
// the test that reads it.
QByteArray Read(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if every byte was accepted. The file is closed on return, so another program can read
// it straight away.
bool Write(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

} // namespace

TEST(Rtf, WritesCodePageBytesFormatsTabsAndIndents)
{
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
        "\\pard\\plain\\f0\\fs28\\b\\i\\ul St\\'fcckliste\\par\r\n"
        "\\pard\\par\r\n"
        "\\pard\\li1600\\fi-1600\\tx1400\\plain\\f0\\fs16 R1,R2,R10\\tab = 3 x 10k\\par\r\n"
        "\\pard\\tx1400\\plain\\f0\\fs16 C1\\tab = 100n \\{x\\} \\\\ 5\\'80 \\u937?\r\n"
        "}";
    EXPECT_EQ(WriteRtf(SampleList()), expected);
}

// Round trips compare whole documents, so fonts, sizes, tabs and indents must survive as well as
// the text.
TEST(Rtf, ReadsBackWhatItWrites)
{
    TRtfDocument twoFonts;
    twoFonts.Paragraphs.resize(2);
    twoFonts.Paragraphs[0].Add(QStringLiteral("a"), Format(20, false, true, false, "Courier New"));
    twoFonts.Paragraphs[0].Add(QStringLiteral("b"), Format(20, true));
    // A run holding nothing but a tab must come back as a run with its own format.
    twoFonts.Paragraphs[1].Add(QStringLiteral("\t"), Format(16, false, false, true, "Courier New"));
    TRtfDocument emptyLast = SampleList();
    // The hard case for paragraph ends: the empty last paragraph has to survive although a
    // trailing \par adds no line when read. The default document, with no paragraphs, must stay
    // without any.
    emptyLast.Paragraphs.emplace_back();
    for (const TRtfDocument& d : {SampleList(), twoFonts, emptyLast, TRtfDocument()}) {
        TRtfDocument back;
        ASSERT_EQ(ReadRtf(WriteRtf(d), back), TRtfError::None);
        EXPECT_EQ(back, d) << WriteRtf(d).constData();
    }
}

TEST(Rtf, ReadsTheWordsOfOtherWriters)
{
    struct TCase {
        const char* Rtf;
        QStringList Lines;
    };
    const TCase cases[] = {
        // \u with its fallback, \uc0, \' and named characters.
        {"{\\rtf1 a\\u937?b\\uc2\\u8364\\'80\\'80c\\uc0\\u8364 d\\'e4\\~\\emdash\\bullet}",
         {QString::fromUtf8("aΩb€c€dä\u00a0\u2014\u2022")}},
        // Pictures, objects, ignorable and unknown destinations; \bin inside.
        {"{\\rtf1{\\info{\\title T}}{\\*\\unknown x{y}}{\\pict\\wmetafile8 0a0b\\bin3 }}{x}A{\\object{\\*\\objdata 00}"
         "{\\result R}}\\par B}",
         {QStringLiteral("A"), QStringLiteral("B")}},
        // Line breaks and table rows as lines, cells as tabs.
        {"{\\rtf1 a\\line b\\par\r\nc\\cell d\\cell\\row e}",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c\td"), QStringLiteral("e")}},
        // Escaped braces and backslash; a trailing \par adds no line.
        {"{\\rtf1 \\{\\}\\\\\\par}", {QStringLiteral("{}\\")}},
        // A control symbol of CR LF is a paragraph; a field's result shows.
        {"{\\rtf1 x\\\ny{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt z}}}", {QStringLiteral("x"), QStringLiteral("yz")}},
    };
    for (const TCase& c : cases) {
        TRtfDocument d;
        ASSERT_EQ(ReadRtf(QByteArray(c.Rtf), d), TRtfError::None) << c.Rtf;
        EXPECT_EQ(d.Lines(), c.Lines) << c.Rtf;
    }
}

// A group inherits the format around it and its closing brace restores what was there before, so c
// is bold at size 30 through its parent, and d is back to plain Times.
TEST(Rtf, FormatsFollowTheGroups)
{
    TRtfDocument d;
    // \deff1 makes Times the font of text that names none. The fonts stand in the table without
    // groups of their own, and the alternative name in \falt must not become part of "Times".
    ASSERT_EQ(ReadRtf("{\\rtf1\\deff1{\\fonttbl\\f0\\fswiss Arial;\\f1 Times{\\*\\falt X};}"
                      "\\pard\\li200\\fi-100\\tx700\\tx300 a{\\b\\fs30 b{\\i\\f0 c}}\\ul d\\ulnone e\\b\\b0 f\\par}",
                      d),
              TRtfError::None);
    ASSERT_EQ(d.Paragraphs.size(), 1u);
    const TRtfParagraph& p = d.Paragraphs[0];
    EXPECT_EQ(p.LeftIndent, 200);
    EXPECT_EQ(p.FirstIndent, -100);
    // The stops come as 700 and then 300 in the input and are kept in ascending order.
    EXPECT_EQ(p.Tabs, (std::vector<int>{300, 700}));
    // Six letters give five runs: \b\b0 between e and f changes nothing in the end, so both join
    // one run.
    ASSERT_EQ(p.Runs.size(), 5u);
    // The size of 24 half points is the default, as the input sets no \fs before this text.
    EXPECT_EQ(p.Runs[0], (TRtfRun{QStringLiteral("a"), Format(24, false, false, false, "Times")}));
    EXPECT_EQ(p.Runs[1], (TRtfRun{QStringLiteral("b"), Format(30, true, false, false, "Times")}));
    EXPECT_EQ(p.Runs[2], (TRtfRun{QStringLiteral("c"), Format(30, true, true, false, "Arial")}));
    EXPECT_EQ(p.Runs[3], (TRtfRun{QStringLiteral("d"), Format(24, false, false, true, "Times")}));
    EXPECT_EQ(p.Runs[4], (TRtfRun{QStringLiteral("ef"), Format(24, false, false, false, "Times")}));
}

TEST(Rtf, RefusesHostileInput)
{
    // Low limits let short inputs go over them; the nesting depth keeps its default.
    TRtfLimits small;
    small.MaxBytes = 1000;
    small.MaxParagraphs = 10;
    small.MaxRuns = 10;
    struct TCase {
        QByteArray Rtf;
        TRtfError Error;
    };
    // Each input breaks one rule. The 200 nested braces take 408 bytes, below MaxBytes, so depth
    // is what stops them. The 1000 letters make 1008 bytes with their frame, eleven \par exceed
    // ten paragraphs, and six repeats of a plain and a bold letter give twelve runs where ten are
    // allowed. A \bin count beyond the remaining input is reported as truncated, a negative one as
    // malformed.
    const TCase cases[] = {
        {"plain text", TRtfError::NotRtf},
        {"{\\rtf1 " + QByteArray(200, '{') + QByteArray(200, '}') + "}", TRtfError::TooDeep},
        {"{\\rtf1 {\\pict\\bin999999999 ab}}", TRtfError::Truncated},
        {"{\\rtf1 {\\pict\\bin-5 ab}}", TRtfError::Malformed},
        {"{\\rtf1 a", TRtfError::Truncated},
        {"{\\rtf1 a\\", TRtfError::Truncated},
        {"{\\rtf1 a\\'4", TRtfError::Truncated},
        {"{\\rtf1 a\\'zz}", TRtfError::Malformed},
        {"{\\rtf1 \\" + QByteArray(40, 'a') + " x}", TRtfError::Malformed},
        {"{\\rtf1 " + QByteArray(1000, 'a') + "}", TRtfError::TooLarge},
        {"{\\rtf1 " + QByteArray("a\\par ").repeated(11) + "}", TRtfError::TooLarge},
        {"{\\rtf1 " + QByteArray("a\\b b\\b0 ").repeated(6) + "}", TRtfError::TooLarge},
    };
    for (const TCase& c : cases) {
        TRtfDocument d;
        // One paragraph is put in beforehand, so that a reader which clears or fills the document
        // before failing is noticed.
        d.Paragraphs.resize(1);
        EXPECT_EQ(ReadRtf(c.Rtf, d, small), c.Error) << c.Rtf.left(60).constData();
        EXPECT_EQ(d.Paragraphs.size(), 1u) << "a refused file leaves the document alone";
    }
    // Every cut of a whole file is refused, none crashes.
    const QByteArray whole = WriteRtf(SampleList());
    // The loop stops short of the full size. Even the longest cut lacks the closing brace, which
    // is the last byte, and the shortest is empty input.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        TRtfDocument d;
        EXPECT_NE(ReadRtf(whole.left(n), d), TRtfError::None) << n;
    }
    // Numbers beyond 32 bits are clamped, not overflowed.
    TRtfDocument d;
    EXPECT_EQ(ReadRtf("{\\rtf1\\fs99999999999999999999\\li-99999999999999 x}", d), TRtfError::None);
    // The size ends at the reader's own ceiling of 3276 half points, far below the 32-bit limit.
    EXPECT_EQ(d.Paragraphs.at(0).Runs.at(0).Format.HalfPoints, 3276);
}

TEST(Rtf, ReadsAFileLibreOfficeWrote)
{
    TRtfDocument d;
    // TM_TEST_DATA is a string literal defined by the build and is joined to the path at compile
    // time.
    ASSERT_EQ(ReadRtf(Read(QStringLiteral(TM_TEST_DATA "/rtf/libreoffice.rtf")), d), TRtfError::None);
    EXPECT_EQ(d.Lines(), (QStringList{QStringLiteral("Bold plain italic under"), QString::fromUtf8("Grüße € Ω"),
                                      QStringLiteral("Second line")}));
    const std::vector<TRtfRun>& runs = d.Paragraphs.at(0).Runs;
    // The count is asserted first because the indices below rely on it. Runs 0, 2 and 4 are the
    // bold, italic and underlined words.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_TRUE(runs[0].Format.Bold);
    EXPECT_FALSE(runs[1].Format.Bold);
    EXPECT_TRUE(runs[2].Format.Italic);
    EXPECT_TRUE(runs[4].Format.Underline);
    EXPECT_EQ(runs[0].Format.FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(runs[0].Format.HalfPoints, 24);
}

TEST(Rtf, TextDocumentKeepsTheModel)
{
    QTextDocument doc;
    RtfToTextDocument(SampleList(), doc);
    // Each paragraph becomes one text block, the empty one included, so block 2 is the first parts
    // line with its tab intact.
    EXPECT_EQ(doc.blockCount(), 4);
    EXPECT_EQ(doc.findBlockByNumber(2).text(), QStringLiteral("R1,R2,R10\t= 3 x 10k"));
    EXPECT_EQ(RtfFromTextDocument(doc), SampleList());
    // Qt's empty document still has one empty block; the conversion must give no paragraphs for
    // it, not one empty paragraph.
    QTextDocument empty;
    EXPECT_TRUE(RtfFromTextDocument(empty).Paragraphs.empty());
}

// ---------------------------------------------------------------- other programs

namespace {

// Converts Files with LibreOffice (one run for all) into Dir; false when it
// is not installed.
bool Soffice(const QTemporaryDir& Dir, const QStringList& Args, const QStringList& Files)
{
    const QString soffice = FindTool(QStringLiteral("soffice"));
    if (soffice.isEmpty()) return false;
    // The profile lies in the temporary folder, so the run neither depends on the user's own
    // LibreOffice settings nor changes them.
    QStringList args{QStringLiteral("-env:UserInstallation=file://") + Dir.filePath(QStringLiteral("profile")),
                     QStringLiteral("--headless")};
    args << Args << QStringLiteral("--outdir") << Dir.path() << Files;
    const TToolRun run = RunTool(soffice, args, 240000);
    // A failed conversion is recorded as a test failure but still returns true; false means only
    // that the program wasn't found.
    EXPECT_TRUE(run.Ok()) << run.Err.constData();
    return true;
}

} // namespace

TEST(RtfWithOtherPrograms, LibreOfficeReadsOurListsAndWeReadItsFiles)
{
    // Checked before any file is made, so a machine without LibreOffice skips the test instead of
    // failing it.
    if (FindTool(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Ours to text: exact lines and tabs.
    ASSERT_TRUE(Write(dir.filePath(QStringLiteral("list.rtf")), WriteRtf(SampleList())));
    // Theirs: a page with formats and characters beyond the code page.
    ASSERT_TRUE(Write(dir.filePath(QStringLiteral("page.html")),
                      QString::fromUtf8("<html><head><meta charset=\"utf-8\"></head><body><p><b>Fett</b> "
                                        "<i>kursiv</i></p><p>Grüße € Ω</p></body></html>")
                          .toUtf8()));
    ASSERT_TRUE(Soffice(dir, {QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8")},
                        {dir.filePath(QStringLiteral("list.rtf"))}));
    // A separate run, because the input filter and the target format differ from those of the text
    // conversion. The output takes the input's base name, hence page.rtf below.
    ASSERT_TRUE(Soffice(dir,
                        {QStringLiteral("--infilter=HTML (StarWriter)"), QStringLiteral("--convert-to"),
                         QStringLiteral("rtf")},
                        {dir.filePath(QStringLiteral("page.html"))}));

    QString text = QString::fromUtf8(Read(dir.filePath(QStringLiteral("list.txt"))));
    // A byte order mark and CR LF line ends are evened out first, so the comparison is about the
    // text, its tabs and its empty line.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(text, QString::fromUtf8("Stückliste\n\nR1,R2,R10\t= 3 x 10k\nC1\t= 100n {x} \\ 5€ Ω\n"));

    TRtfDocument theirs;
    ASSERT_EQ(ReadRtf(Read(dir.filePath(QStringLiteral("page.rtf"))), theirs), TRtfError::None);
    EXPECT_EQ(theirs.Lines(), (QStringList{QStringLiteral("Fett kursiv"), QString::fromUtf8("Grüße € Ω")}));
    // front() and back() need at least one run. Only the two ends are checked, which leaves open
    // how the space between the words is split into runs.
    ASSERT_FALSE(theirs.Paragraphs.at(0).Runs.empty());
    EXPECT_TRUE(theirs.Paragraphs[0].Runs.front().Format.Bold);
    EXPECT_TRUE(theirs.Paragraphs[0].Runs.back().Format.Italic);
}

// Has a second, independent reader confirm that the title's formats and the font name are
// understood, not just the text.
TEST(RtfWithOtherPrograms, UnrtfSeesTheFormats)
{
    const QString unrtf = FindTool(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) GTEST_SKIP() << "unrtf is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.rtf"));
    ASSERT_TRUE(Write(file, WriteRtf(SampleList())));
    const TToolRun run = RunTool(unrtf, {QStringLiteral("--html"), file});
    ASSERT_TRUE(run.Ok()) << run.Err.constData();
    const QString html = QString::fromUtf8(run.Out);
    EXPECT_TRUE(html.contains(QStringLiteral("<b><i><u>St&uuml;ckliste"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("face=\"Arial\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("R1,R2,R10"))) << html.toStdString();
}
