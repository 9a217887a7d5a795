// The photoplot writer byte for byte, and the export of a board layer.
#include "layout/board/BoardTestSupport.h"
#include "layout/output/GerberExport.h"

#include "platform/Messages.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Lines given with "\n" as the file holds them with CR LF.
std::string Crlf(std::string_view Lines)
{
    std::string out;
    for (char ch : Lines) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

std::string ReadAll(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

const std::string Head = "%FSLAX32Y32*%\n%MOMM*%\n";

class GerberWriter : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Out = Dir.filePath("out.gbr");
    TGerberFile G;

    void SetUp() override
    {
        G.Path = Out;
        ASSERT_TRUE(G.Open("T"));
    }
    std::string Finish()
    {
        EXPECT_TRUE(G.Close());
        return ReadAll(Out);
    }
};

// A small board: 10 x 8 mm.
class GerberExport : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Out = Dir.filePath("out.gbr");
    TLayoutDocument Doc;
    TGerberOptions Opt;

    void SetUp() override
    {
        AddCurrentBoard(Doc);
        Doc.BoardWidth = 1000;
        Doc.BoardHeight = 800;
        Opt.Spiegeln = false;
        Opt.Umriss = false;
    }
    TObjekt& Add(std::unique_ptr<TObjekt> O, int Clearance = 40)
    {
        O->Freistanz = Clearance;
        Doc.Objekte->push_back(std::move(O));
        return *Doc.Objekte->back();
    }
    std::string Export(int Language = 0)
    {
        EXPECT_TRUE(PlotteGerberfile(Doc, Opt, Out, Language));
        return ReadAll(Out);
    }
};

} // namespace

TEST_F(GerberWriter, EmptyFileHasHeaderPolarityAndEnd)
{
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n%LPD*%\nM02*\n"));
}

TEST_F(GerberWriter, PenSetTwiceIsOneApertureSelectedTwice)
{
    G.SetPenwidth(20);
    G.SetPenwidth(20);
    EXPECT_EQ(G.Penwidth(), 20);
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n%ADD10C, 0.20*%\n%LPD*%\nG54D10*\nG54D10*\nM02*\n"));
}

TEST_F(GerberWriter, ApertureDefinitionsAndReuse)
{
    G.FlashRound(40, 80);   // pad of outer radius 80: 1.60 mm
    G.FlashRect(50, 30);
    G.SetPenwidth(5);
    G.FlashRound(0, 80);    // same outer radius, other drill: a new aperture
    G.SetPenwidth(160);     // a pen of the flash's diameter is a new one too
    G.FlashRound(40, 80);   // exact match: reused
    G.FlashRect(30, 50);
    ASSERT_EQ(G.Blenden().size(), 6u);
    ASSERT_NE(G.FindBlende(bkRoundFlash, 40, 80, 0, 0), nullptr);
    EXPECT_EQ(G.FindBlende(bkRoundFlash, 40, 80, 0, 0)->DCode, 10);
    EXPECT_EQ(G.FindBlende(bkPen, 0, 80, 0, 0), nullptr);
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n"
                                    "%ADD10C, 1.60*%\n%ADD11R, 1.00X0.60*%\n%ADD12C, 0.05*%\n%ADD13C, 1.60*%\n"
                                    "%ADD14C, 1.60*%\n%ADD15R, 0.60X1.00*%\n"
                                    "%LPD*%\n"
                                    "G54D10*\nD03*\nG54D11*\nD03*\nG54D12*\nG54D13*\nD03*\nG54D14*\nG54D10*\nD03*\n"
                                    "G54D15*\nD03*\nM02*\n"));
}

// Coordinates of every digit count and sign, zeros inside the number, and
// both sides of the point where the writer stops working out the digits
// itself and falls back to the library.
TEST_F(GerberWriter, CoordinatesOfEveryLength)
{
    const TGerberInt values[] = {0, 1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 10001, 16000, 99999, 100000, 1234567,
                                 10203, 100200, 1002003, 70000007, 99990000, 9000900,
                                 9999999, 10000000, 99999999, 100000000, 100000001, 1234567890123,
                                 -1, -10, -10000, -99999999, -100000000, std::numeric_limits<TGerberInt>::max(),
                                 std::numeric_limits<TGerberInt>::min()};
    std::string body;
    for (const TGerberInt v : values) {
        G.MoveTo(v, 3);
        G.LineTo(4, v);
        body += "X" + std::to_string(v) + "Y3D02*\nX4Y" + std::to_string(v) + "D01*\n";
    }
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n%LPD*%\n" + body + "M02*\n"));
}

// Many pens whose widths all fall on one slot of the writer's quick lookup
// by width: each keeps its own code, codes past 99 and 9999 are selected in
// full, and asking for a width again selects the pen first made for it.
TEST_F(GerberWriter, ManyPensKeepTheirCodes)
{
    std::string selections;
    for (int i = 0; i < 10010; ++i) G.SetPenwidth(i * 64);
    for (const int i : {0, 1, 89, 90, 9989, 9990, 10009}) {
        G.SetPenwidth(i * 64);
        selections += "G54D" + std::to_string(10 + i) + "*\r\n";
    }
    G.FlashRound(0, 64);   // a flash of a pen's size is an aperture of its own
    const std::string file = Finish();
    EXPECT_NE(file.find("%ADD10019C, 6405.76*%\r\n"), std::string::npos);
    EXPECT_NE(file.find("%ADD10020C, 1.28*%\r\n"), std::string::npos);
    EXPECT_NE(file.find("G54D10019*\r\n" + selections + "G54D10020*\r\nD03*\r\nM02*\r\n"), std::string::npos);
    EXPECT_EQ(G.Blenden().size(), 10011u);
}

TEST(GerberNumbers, HundredthsWithTwoDecimals)
{
    const std::pair<TGerberInt, const char*> cases[] = {
        {0, "0.00"}, {5, "0.05"}, {20, "0.20"}, {160, "1.60"}, {12345, "123.45"}, {-5, "-0.05"}, {-150, "-1.50"},
        {std::numeric_limits<TGerberInt>::min(), "-92233720368547758.08"},
    };
    for (const auto& [v, text] : cases) {
        std::string s;
        AppendHundredths(s, v);
        EXPECT_EQ(s, text) << v;
    }
}

TEST_F(GerberWriter, GermanLocaleStillWritesPoint)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");   // where the system has it
    G.SetPenwidth(125);
    G.FlashRect(1, 2);
    const std::string text = Finish();
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);
    EXPECT_NE(text.find("%ADD10C, 1.25*%\r\n%ADD11R, 0.02X0.04*%\r\n"), std::string::npos) << text;
}

TEST_F(GerberWriter, MirroredMovesAndArcs)
{
    G.Mirror = true;
    G.MirrorAxis = 16000;
    G.MoveTo(1000, 200);
    G.LineTo(17000, 0);
    // A quarter from the right of the circle to its top becomes the quarter
    // from the top to the left: ends swapped, still counter-clockwise.
    G.Arc({1000, 1000}, {1100, 1000}, {1000, 1100});
    G.Mirror = false;
    G.Arc({1000, 1000}, {1100, 1000}, {1000, 1100});
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n%LPD*%\n"
                                    "X15000Y200D02*\nX-1000Y0D01*\n"
                                    "G75*\nG01X15000Y1100D02*\nG03X14900Y1000I0J-100D01*\nG01*\n"
                                    "G75*\nG01X1100Y1000D02*\nG03X1000Y1100I-100J0D01*\nG01*\n"
                                    "M02*\n"));
}

TEST_F(GerberWriter, FirstOctagonLeavesAPenOfZero)
{
    // c = round(50 x 0.585) = round(29.25) = 29
    G.Octagon({1000, 2000}, 100, 50);
    EXPECT_EQ(G.Penwidth(), 0);
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n%ADD10C, 0.00*%\n%LPD*%\n"
                                    "G36*\nX900Y2021D02*\nX929Y2050D01*\nX1071Y2050D01*\nX1100Y2021D01*\n"
                                    "X1100Y1979D01*\nX1071Y1950D01*\nX929Y1950D01*\nX900Y1979D01*\nG37*\n"
                                    "G54D10*\nM02*\n"));
}

TEST_F(GerberWriter, RoundRectIsRegionAndStrokeWithPenRestored)
{
    G.SetPenwidth(20);
    // d = round(30 x 1.5) = 45, inset 22
    G.RoundRect({100, 100}, 60, 30);
    EXPECT_EQ(G.Penwidth(), 20);
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n%ADD10C, 0.20*%\n%ADD11C, 0.45*%\n%LPD*%\nG54D10*\n"
                                    "G36*\nX62Y92D02*\nX138Y92D01*\nX138Y108D01*\nX62Y108D01*\nG37*\n"
                                    "G54D11*\nX62Y92D02*\nX138Y92D01*\nX138Y108D01*\nX62Y108D01*\nX62Y92D01*\n"
                                    "G54D10*\nM02*\n"));
}

TEST_F(GerberWriter, PolarityRegionsAndPunchedPart)
{
    G.BeginRegion();
    G.EndRegion();
    G.ClearPolarity();
    G.DarkPolarity();
    G.BeginFreistanzen();
    G.Flash();
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n%LPD*%\nG36*\nG37*\n%LPC*%\n%LPD*%\n"
                                    "%LNAUGENFREISTANZEN*%\n%LPC*%\nD03*\nM02*\n"));
}

// Bytes written once can be written again while the body holds them; once
// they went to the body file, or for a range not yet written, nothing is.
TEST_F(GerberWriter, BodyBytesWrittenAgain)
{
    const std::uint64_t from = G.BodyPosition();
    G.MoveTo(1, 2);
    G.LineTo(30, 40);
    const std::uint64_t to = G.BodyPosition();
    EXPECT_EQ(to - from, 22u);
    EXPECT_TRUE(G.RepeatBody(from, to));
    EXPECT_FALSE(G.RepeatBody(to, to + 100));
    EXPECT_FALSE(G.RepeatBody(to, from));
    EXPECT_EQ(Finish(), Crlf(Head + "%LNT*%\nG71*\nG1*\n%LPD*%\n" + "X1Y2D02*\nX30Y40D01*\nX1Y2D02*\nX30Y40D01*\nM02*\n"));

    TGerberFile spilled;
    spilled.Path = Dir.filePath("spilled.gbr");
    spilled.BodyMemory = 0;
    ASSERT_TRUE(spilled.Open("S"));
    const std::uint64_t start = spilled.BodyPosition();
    // More than any buffer the writer keeps between exports: the start
    // has gone to the body file.
    for (int i = 0; spilled.BodyPosition() < (std::uint64_t(9) << 20); ++i) spilled.MoveTo(i, i);
    EXPECT_FALSE(spilled.RepeatBody(start, start + 10));
    EXPECT_TRUE(spilled.Close());
}

TEST_F(GerberWriter, LongBodyIsCopiedWhole)
{
    // Far more than one block, through the body file.
    G.BodyMemory = 0;
    std::string expect = Crlf(Head + "%LNT*%\nG71*\nG1*\n%LPD*%\n");
    for (int i = 0; i < 20000; ++i) {
        G.MoveTo(i, -i);
        expect += "X" + std::to_string(i) + "Y" + std::to_string(-i) + "D02*\r\n";
    }
    expect += "M02*\r\n";
    EXPECT_EQ(Finish(), expect);
}

// ---------------------------------------------------------------- the export

TEST_F(GerberExport, GroundPlaneHasAClearPassThenTheObjects)
{
    Doc.AutoMasse1 = 1;
    Add(MakeTrack({{100, -100}, {300, -100}}, 50, 1));
    auto keepOut = MakeArea({{500, -500}, {600, -500}, {600, -600}}, 10, 1);
    keepOut->Sperrflaeche = 1;
    Add(std::move(keepOut));
    Add(MakePad({700, -200}, 30, 30, 1));          // a plain hole: only its clearance
    Add(MakePad({800, -300}, 60, 20, 3));          // other side
    Add(MakeTrack({{0, 0}, {10, 0}}, 50, 2));      // silkscreen
    EXPECT_EQ(Export(), Crlf(Head + "%LNLAYOUTLOETSEITE*%\nG71*\nG1*\n"
                                    "%ADD10C, 1.30*%\n%ADD11C, 0.10*%\n%ADD12C, 1.40*%\n%ADD13C, 0.50*%\n"
                                    "%LPD*%\n"
                                    "G36*\nX0Y0D02*\nX1000Y0D01*\nX1000Y800D01*\nX0Y800D01*\nG37*\n"
                                    "%LPC*%\n"
                                    "G54D10*\nX100Y700D02*\nX300Y700D01*\n"
                                    "G54D11*\nG36*\nX500Y300D02*\nX600Y300D01*\nX600Y200D01*\nG37*\n"
                                    "X500Y300D02*\nX600Y300D01*\nX600Y200D01*\nX500Y300D01*\n"
                                    "X700Y600D02*\nG54D12*\nD03*\n"
                                    "%LPD*%\n"
                                    "G54D13*\nX100Y700D02*\nX300Y700D01*\n"
                                    "M02*\n"));

    // Side 2 without its ground plane: no fill and no clear pass.
    SelectGerberLayer(Opt, TGerberLayer::K2);
    Opt.Spiegeln = false;
    Opt.Umriss = false;
    EXPECT_EQ(Export(1), Crlf(Head + "%LNCOPPERCOMPONENTSIDE*%\nG71*\nG1*\n%ADD10C, 1.20*%\n%LPD*%\n"
                                     "X800Y500D02*\nG54D10*\nD03*\nM02*\n"));
}

TEST_F(GerberExport, EveryKindInTheNormalPass)
{
    Opt.Umriss = true;
    auto line = std::make_unique<TObjekt>();
    line->Kind = okLine;
    line->Layer = 1;
    line->X = 10;
    line->Y = -20;
    line->X2 = 30;
    line->Y2 = -40;
    line->Width = 15;
    Add(std::move(line));
    Add(MakeArea({{100, -100}, {200, -100}, {200, -200}}, 10, 1));
    Add(MakeRing({500, -400}, 100, 60, 0, 90));
    auto text = std::make_unique<TObjekt>();
    InitLineText(*text, {0, 0}, "A", 500, 1, 1, 0, 1, false, false);
    text->Children.push_back(MakeTrack({{1, -1}, {2, -2}}, 33, 1));
    Add(std::move(text));
    auto font = std::make_unique<TObjekt>();
    font->Kind = okFontText;
    font->Layer = 1;
    font->Text = "never";
    Add(std::move(font));
    Add(MakeSmd({400, -400}, 151, 61, 1));   // half sizes round(75.5) = 76, round(30.5) = 30
    Add(MakePad({300, -300}, 50, 20, 1, 42));  // unknown shape: only the move
    EXPECT_EQ(Export(), Crlf(Head + "%LNLAYOUTLOETSEITE*%\nG71*\nG1*\n"
                                    "%ADD10C, 0.20*%\n%ADD11C, 0.15*%\n%ADD12C, 0.10*%\n%ADD13C, 0.40*%\n"
                                    "%ADD14C, 0.33*%\n%ADD15R, 1.52X0.60*%\n"
                                    "%LPD*%\n"
                                    "G54D10*\nX0Y0D02*\nX1000Y0D01*\nX1000Y800D01*\nX0Y800D01*\nX0Y0D01*\n"
                                    "G54D11*\nX10Y780D02*\nX30Y760D01*\n"
                                    "G54D12*\nG36*\nX100Y700D02*\nX200Y700D01*\nX200Y600D01*\nG37*\n"
                                    "X100Y700D02*\nX200Y700D01*\nX200Y600D01*\nX100Y700D01*\n"
                                    "G54D13*\nG75*\nG01X580Y400D02*\nG03X500Y480I-80J0D01*\nG01*\n"
                                    "G54D14*\nX1Y799D02*\nX2Y798D01*\n"
                                    "X400Y400D02*\nG54D15*\nD03*\n"
                                    "X300Y500D02*\n"
                                    "M02*\n"));
}

namespace {

// N points stepping right and down in a saw tooth of Period, and the lines
// that plot them as one run (the board is 800 high).
std::pair<std::vector<TPoint>, std::string> SawTooth(int N, int Period)
{
    std::vector<TPoint> pts;
    std::string lines;
    for (int i = 0; i < N; ++i) {
        pts.push_back({i, -(i % Period)});
        lines += "X" + std::to_string(i) + "Y" + std::to_string(800 - i % Period) + (i ? "D01*\r\n" : "D02*\r\n");
    }
    return {std::move(pts), std::move(lines)};
}

} // namespace

// An area's outline goes through the region's corners again: the same
// lines, whether they are copied (a small area) or written once more (one
// larger than the room the writer's buffer has left).
TEST_F(GerberExport, AreaOutlineRepeatsTheRegionAtAnySize)
{
    for (const int n : {3, 300000}) {
        Doc.Objekte->clear();
        auto [pts, corners] = SawTooth(n, 7);
        Add(MakeArea(std::move(pts), 10, 1));
        const std::string file = Export();
        EXPECT_TRUE(file.ends_with("%LPD*%\r\nG54D10*\r\nG36*\r\n" + corners + "G37*\r\n" + corners +
                                   "X0Y800D01*\r\nM02*\r\n"))
            << n << " points";
    }
}

// The dark pass of a ground plane draws a track with the same lines as the
// clear pass, whether it copies them or (a track larger than the room the
// writer's buffer has left) writes them again.
TEST_F(GerberExport, GroundPlaneTrackLinesAtAnySize)
{
    Doc.AutoMasse1 = 1;
    for (const int n : {2, 300000}) {
        Doc.Objekte->clear();
        auto [pts, lines] = SawTooth(n, 5);
        Add(MakeTrack(std::move(pts), 50, 1), 10);
        const std::string file = Export();
        EXPECT_TRUE(file.ends_with("%LPC*%\r\nG54D10*\r\n" + lines + "%LPD*%\r\nG54D11*\r\n" + lines + "M02*\r\n"))
            << n << " points";
        EXPECT_NE(file.find("%ADD10C, 0.70*%\r\n%ADD11C, 0.50*%\r\n"), std::string::npos);
    }
}

TEST_F(GerberExport, PadShapesByForm)
{
    // r = 50, R = 100; in the clear pass r = 50 + 40 and R = 100 + 40.
    for (int form = 1; form <= 9; ++form) Add(MakePad({500, -400}, 50, 20, 1, form));
    TGerberFile g;
    g.Path = Out;
    ASSERT_TRUE(g.Open(""));
    PlotteLayout(g, Doc, Opt, false);
    PlotteLayout(g, Doc, Opt, true);
    ASSERT_TRUE(g.Close());
    std::string defs;
    for (const TBlende& b : g.Blenden())
        defs += std::to_string(b.Kind) + ":" + std::to_string(b.Size1) + "," + std::to_string(b.Size2) + "," +
                std::to_string(b.Size3) + "," + std::to_string(b.Size4) + " ";
    // round flash (drill, r); octagons and rounded pads leave pens of 0 and
    // of round(min x 1.5); squares and rectangles are rectangle flashes.
    EXPECT_EQ(defs, "1:20,50,0,0 0:0,0,0,0 3:0,0,50,50 0:0,75,0,0 3:0,0,100,50 3:0,0,50,100 "
                    "1:20,90,0,0 3:0,0,90,90 0:0,135,0,0 3:0,0,140,90 3:0,0,90,140 ");
    const std::string text = ReadAll(Out);
    // The horizontal octagon of the normal pass: c = round(50 x 0.585) = 29.
    EXPECT_NE(text.find(Crlf("X500Y400D02*\nG36*\nX400Y421D02*\nX429Y450D01*\nX571Y450D01*\nX600Y421D01*\n"
                             "X600Y379D01*\nX571Y350D01*\nX429Y350D01*\nX400Y379D01*\nG37*\n")),
              std::string::npos);
}

TEST_F(GerberExport, RingEnds)
{
    struct Case {
        int Outer, Inner, Start, End;
        const char* Expect;
    };
    const Case cases[] = {
        // p = 40 on the middle radius 80
        {100, 60, 0, 90, "G75*\nG01X580Y400D02*\nG03X500Y480I-80J0D01*\nG01*\n"},
        {100, 60, 0, 360, "G75*\nG01X580Y400D02*\nG03X580Y400I-80J0D01*\nG01*\n"},
        {100, 60, 90, 90, "G75*\nG01X500Y480D02*\nG03X500Y480I0J-80D01*\nG01*\n"},
        // m = 20: the ends at 0 and 1 degree both round to (520, 400): a dot
        {25, 15, 0, 1, "X520Y400D02*\nX520Y400D01*\n"},
        // an odd width: m = 101 - round(20.5) = 81
        {101, 60, 180, 270, "G75*\nG01X419Y400D02*\nG03X500Y319I81J0D01*\nG01*\n"},
    };
    for (const Case& c : cases) {
        Doc.Objekte->clear();
        Add(MakeRing({500, -400}, c.Outer, c.Inner, c.Start, c.End));
        const std::string text = Export();
        const std::size_t at = text.find("%LPD*%\r\nG54D10*\r\n");
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.substr(at + 17), Crlf(std::string(c.Expect) + "M02*\n")) << c.Start << " " << c.End;
        EXPECT_EQ(Doc.Objekte->back()->X2, c.Outer);
    }
}

TEST_F(GerberExport, PunchedAndMarkedHoles)
{
    Add(MakePad({200, -200}, 60, 20, 1));
    Add(MakeSmd({400, -400}, 100, 100, 1));        // no hole
    Add(MakePad({300, -300}, 60, 25, 3));          // other layer
    SetBohrungenFrei(Opt, true);
    EXPECT_TRUE(KoernenEnabled(Opt));
    const std::string tail = Crlf("%LNAUGENFREISTANZEN*%\n%LPC*%\nX200Y600D02*\nG54D12*\nD03*\nM02*\n");
    std::string text = Export();
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_NE(text.find("%ADD12C, 0.40*%"), std::string::npos);

    Opt.Koernen = true;
    text = Export();
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_NE(text.find("%ADD12C, 0.30*%"), std::string::npos);

    // Taking the punching off takes the marks with it.
    SetBohrungenFrei(Opt, false);
    EXPECT_FALSE(Opt.Koernen);
    EXPECT_FALSE(KoernenEnabled(Opt));
    EXPECT_EQ(Export().find("AUGENFREISTANZEN"), std::string::npos);
}

TEST_F(GerberExport, SolderMaskOfSide2)
{
    Add(MakePad({200, -200}, 50, 20, 3));          // opening r = 50 + 30
    Add(MakeSmd({400, -400}, 151, 60, 3));         // round(10 + 75.5) = 86, round(10 + 30) = 40
    Add(MakeTrack({{0, -10}, {100, -10}}, 50, 3));
    Add(MakePad({600, -600}, 50, 20, 1));
    Add(MakeSmd({700, -700}, 100, 100, 4));
    SelectGerberLayer(Opt, TGerberLayer::LStop2);
    EXPECT_TRUE(Opt.Spiegeln);
    EXPECT_FALSE(Opt.Umriss);
    EXPECT_EQ(Export(1), Crlf(Head + "%LNSOLDERMASKCOMPONENTSIDE*%\nG71*\nG1*\n"
                                     "%ADD10C, 1.60*%\n%ADD11R, 1.72X0.80*%\n%LPD*%\n"
                                     "X800Y600D02*\nG54D10*\nD03*\nX600Y400D02*\nG54D11*\nD03*\nM02*\n"));

    // Inverted: a dark board with clear openings; the outline comes once.
    Opt.Umriss = true;
    Opt.Invertieren = true;
    EXPECT_EQ(Export(1), Crlf(Head + "%LNSOLDERMASKCOMPONENTSIDE*%\nG71*\nG1*\n"
                                     "%ADD10C, 0.20*%\n%ADD11C, 1.60*%\n%ADD12R, 1.72X0.80*%\n%LPD*%\n"
                                     "G54D10*\nX1000Y0D02*\nX0Y0D01*\nX0Y800D01*\nX1000Y800D01*\nX1000Y0D01*\n"
                                     "G36*\nX1000Y0D02*\nX0Y0D01*\nX0Y800D01*\nX1000Y800D01*\nG37*\n%LPC*%\n"
                                     "X800Y600D02*\nG54D11*\nD03*\nX600Y400D02*\nG54D12*\nD03*\nM02*\n"));

    // Not inverted with the outline: it is drawn twice. Openings can be
    // switched off; the drill options do not apply.
    Opt.Invertieren = false;
    Opt.SMDPads = false;
    Opt.LAOffset = 0.29;
    Opt.BohrungenFrei = true;
    const std::string text = Export(1);
    std::size_t outlines = 0;
    for (std::size_t at = 0; (at = text.find("X1000Y0D02*", at)) != std::string::npos; ++at) ++outlines;
    EXPECT_EQ(outlines, 2u);
    EXPECT_NE(text.find("%ADD11C, 1.58*%"), std::string::npos) << text;   // 2 x (50 + 29)
    EXPECT_EQ(text.find("R, "), std::string::npos);
    EXPECT_EQ(text.find("AUGENFREISTANZEN"), std::string::npos);
}

TEST(GerberOptions, RadiosPresetMirrorAndOutline)
{
    struct Case {
        TGerberLayer Layer;
        bool Spiegeln, Umriss, Drill;
    };
    const Case cases[] = {
        {TGerberLayer::K1, false, true, true},      {TGerberLayer::B1, false, false, true},
        {TGerberLayer::LStop1, false, false, false}, {TGerberLayer::K2, true, true, true},
        {TGerberLayer::B2, true, false, true},      {TGerberLayer::LStop2, true, false, false},
    };
    TGerberOptions o;
    EXPECT_TRUE(o.Spiegeln);   // as the dialog first comes up
    for (const Case& c : cases) {
        SelectGerberLayer(o, c.Layer);
        EXPECT_EQ(o.Spiegeln, c.Spiegeln);
        EXPECT_EQ(o.Umriss, c.Umriss);
        EXPECT_EQ(GerberDrillOptions(c.Layer), c.Drill);
        o.BohrungenFrei = true;
        EXPECT_EQ(KoernenEnabled(o), c.Drill);
    }
}

TEST(GerberOptions, TitlesAndVisibility)
{
    EXPECT_EQ(GerberLayerTitle(TGerberLayer::B1, 0), "BESTUECKUNGSPLANBESTUECKUNGSSEITE");
    EXPECT_EQ(GerberLayerTitle(TGerberLayer::B2, 1), "SILKSCREENSOLDERSIDE");
    EXPECT_EQ(GerberLayerTitle(TGerberLayer::LStop1, 0), "LOETSTOPLOETSEITE");
    EXPECT_EQ(GerberLayerTitle(TGerberLayer::K1, 2), "");
    TObjekt o;
    for (int layer = 1; layer <= 4; ++layer) {
        o.Layer = static_cast<Byte>(layer);
        EXPECT_EQ(GerberSichtbar(o, TGerberLayer::K1), layer == 1);
        EXPECT_EQ(GerberSichtbar(o, TGerberLayer::B1), layer == 2);
        EXPECT_EQ(GerberSichtbar(o, TGerberLayer::K2), layer == 3);
        EXPECT_EQ(GerberSichtbar(o, TGerberLayer::B2), layer == 4);
        EXPECT_FALSE(GerberSichtbar(o, TGerberLayer::LStop1));
        EXPECT_FALSE(GerberSichtbar(o, TGerberLayer::LStop2));
    }
}

TEST_F(GerberExport, LanguageTwoWritesAnEmptyTitle)
{
    EXPECT_EQ(Export(2), Crlf(Head + "%LN*%\nG71*\nG1*\n%LPD*%\nM02*\n"));
}

// ---------------------------------------------------------------- failures and files

TEST(GerberFailure, MessageTexts)
{
    EXPECT_EQ(GerberFailureText("/x/a.gbr", TGerberFile::gfCreateOutput, "Permission denied", 0),
              "Die Gerber-Datei\r/x/a.gbr\rwurde nicht geschrieben.\rDie Datei lässt sich nicht anlegen "
              "(Permission denied).\rEine ältere Datei dieses Namens bleibt unverändert.");
    EXPECT_EQ(GerberFailureText("/x/a.gbr", TGerberFile::gfWrite, "", 1),
              "The Gerber file\r/x/a.gbr\rwas not written.\rWrite error.\rAn earlier file of that name is left "
              "unchanged.");
}

TEST_F(GerberExport, OutputThatCannotBeCreatedIsReported)
{
    for (int language : {0, 1}) {
        TScriptedMessages msgs;
        const QString bad = Dir.filePath("missing/out.gbr");
        EXPECT_FALSE(PlotteGerberfile(Doc, Opt, bad, language));
        ASSERT_EQ(msgs.Shown().size(), 1u);
        EXPECT_EQ(msgs.Shown()[0].Title, "Mobrik");
        EXPECT_EQ(msgs.Shown()[0].Type, mtError);
        EXPECT_TRUE(msgs.Shown()[0].Text.startsWith(language == 0 ? "Die Gerber-Datei\n" + bad + "\n"
                                                                  : "The Gerber file\n" + bad + "\n"))
            << msgs.Shown()[0].Text.toStdString();
        EXPECT_FALSE(QFile::exists(bad));
    }
}

// The body file is made only when the body outgrows memory: without a
// usable temporary folder a board that fits is still written, and one that
// does not is reported with the earlier file left as it was.
TEST_F(GerberExport, BodyFileOnlyWhenTheBodyOutgrowsMemory)
{
    Add(MakeTrack({{0, 0}, {10, 0}}, 20, 1));
    {
        QFile f(Out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", Dir.filePath("missing").toLocal8Bit());
    TScriptedMessages msgs;
    const QString fits = Dir.filePath("fits.gbr");
    const bool written = PlotteGerberfile(Doc, Opt, fits, 1);
    TGerberFile big;
    big.Path = Out;
    big.BodyMemory = 0;
    const bool opened = big.Open("B");
    // More than any buffer the writer keeps between exports.
    for (int i = 0; opened && big.BodyPosition() < (std::uint64_t(9) << 20); ++i) big.MoveTo(i, i);
    const bool closed = big.Close();
    qputenv("TMPDIR", before);

    EXPECT_TRUE(written);
    EXPECT_TRUE(msgs.Shown().empty());
    EXPECT_NE(ReadAll(fits).find("X0Y800D02*"), std::string::npos);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_EQ(big.Failure(), TGerberFile::gfCreateBody);
    EXPECT_EQ(ReadAll(Out), "earlier");
    EXPECT_EQ(GerberFailureText(Out, big.Failure(), big.FailureDetail(), 1),
              "The Gerber file\r" + Out + "\rwas not written.\rNo temporary file can be created.\rAn earlier file "
              "of that name is left unchanged.");
}

TEST_F(GerberExport, FailedWriteKeepsTheEarlierFile)
{
    {
        QFile f(Out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    for (int i = 0; i < 3000; ++i) Add(MakeTrack({{i, -i}, {i + 10, -i}}, 20 + i, 1));
    // The file size limit makes every write past 16 KiB fail, even for root.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TScriptedMessages msgs;
    const bool written = PlotteGerberfile(Doc, Opt, Out, 1);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(written);
    ASSERT_EQ(msgs.Shown().size(), 1u);
    // The write that met the limit took part of the body: the reason is
    // still the system's, as the next write tells it.
    EXPECT_EQ(msgs.Shown()[0].Text,
              GerberFailureText(Out, TGerberFile::gfWrite, QString::fromLocal8Bit(std::strerror(EFBIG)), 1)
                  .replace('\r', '\n'));
    EXPECT_EQ(ReadAll(Out), "earlier");
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"out.gbr"});
}

// A body that goes through its file meets the limit there: the reason is
// the system's too, and the earlier output stays.
TEST(GerberFiles, BodyFileCutShortGivesTheSystemsReason)
{
    QTemporaryDir dir;
    TGerberFile g;
    g.Path = dir.filePath("body.gbr");
    {
        QFile f(g.Path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    g.BodyMemory = 0;
    bool closed = true;
    {
        TFileSizeLimit full(16 * 1024);
        ASSERT_TRUE(g.Open("B"));
        for (int i = 0; g.BodyPosition() < 64 * 1024; ++i) g.MoveTo(i, i);
        closed = g.Close();
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(g.Failure(), TGerberFile::gfWrite);
    EXPECT_EQ(g.FailureDetail(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(ReadAll(g.Path), "earlier");
}

TEST(GerberFiles, TwoExportsAtOnceDoNotMix)
{
    QTemporaryDir dir;
    TGerberFile a, b;
    a.Path = dir.filePath("a.gbr");
    b.Path = dir.filePath("b.gbr");
    a.BodyMemory = 0;   // one through its body file, one in memory
    ASSERT_TRUE(a.Open("A"));
    ASSERT_TRUE(b.Open("B"));
    std::string bodyA, bodyB;
    for (int i = 0; i < 20000; ++i) {
        a.MoveTo(i, 1);
        b.LineTo(2, i);
        bodyA += "X" + std::to_string(i) + "Y1D02*\r\n";
        bodyB += "X2Y" + std::to_string(i) + "D01*\r\n";
    }
    ASSERT_TRUE(b.Close());
    ASSERT_TRUE(a.Close());
    EXPECT_EQ(ReadAll(a.Path), Crlf(Head + "%LNA*%\nG71*\nG1*\n%LPD*%\n") + bodyA + "M02*\r\n");
    EXPECT_EQ(ReadAll(b.Path), Crlf(Head + "%LNB*%\nG71*\nG1*\n%LPD*%\n") + bodyB + "M02*\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.gbr", "b.gbr"}));
}

TEST_F(GerberExport, WorkingFolderIsNeverWritten)
{
    Add(MakeTrack({{0, 0}, {10, 0}}, 20, 1));
    const QString before = QDir::currentPath();
    // A working folder that no longer exists: nothing can be created in it,
    // whoever runs the test.
    QTemporaryDir gone;
    ASSERT_TRUE(QDir::setCurrent(gone.path()));
    ASSERT_TRUE(QDir().rmdir(gone.path()));
    TScriptedMessages msgs;
    const bool written = PlotteGerberfile(Doc, Opt, Out, 0);
    QDir::setCurrent(before);
    EXPECT_TRUE(written);
    EXPECT_TRUE(msgs.Shown().empty());
    EXPECT_NE(ReadAll(Out).find("X0Y800D02*"), std::string::npos);

    // And from an ordinary working folder nothing is left behind there.
    QTemporaryDir work;
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    EXPECT_TRUE(PlotteGerberfile(Doc, Opt, Out, 0));
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QDir::setCurrent(before);
}

TEST_F(GerberExport, ValuesFromADamagedFileDoNotOverflow)
{
    // Extreme values as a damaged project may hold them; the sanitizers
    // watch the arithmetic.
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    Doc.BoardWidth = hi;
    Doc.BoardHeight = hi;
    Doc.AutoMasse1 = 1;
    Doc.AutoMasse2 = 1;
    for (int form : {1, 2, 4, 6, 8}) {
        Add(MakePad({lo, hi}, hi, lo, 1, form), hi);
        Add(MakePad({hi, lo}, lo, hi, 3, form), lo);
    }
    Add(MakeRing({lo, lo}, hi, lo, lo, hi), hi);
    Add(MakeRing({hi, hi}, lo, hi, hi, lo), lo);
    Add(MakeSmd({lo, hi}, lo, hi, 1), hi);
    Add(MakeSmd({hi, lo}, hi, lo, 3), lo);
    Add(MakeTrack({{lo, lo}, {hi, hi}}, hi, 1), hi);
    Add(MakeTrack({}, 10, 1));
    Add(MakeArea({}, 10, 1));
    Add(MakeArea({{hi, lo}}, lo, 3), hi);
    for (int layer : {0, 1, 2, 3, 4, 5}) {
        SelectGerberLayer(Opt, static_cast<TGerberLayer>(layer));
        SetBohrungenFrei(Opt, true);
        Opt.Invertieren = layer == 5;
        EXPECT_NE(Export().find("M02*"), std::string::npos) << layer;
    }
}

