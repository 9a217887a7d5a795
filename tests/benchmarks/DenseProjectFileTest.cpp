// The generated dense board through the project file: what the load and
// save rows of the benchmark measure must be a faithful round trip.
#include "DenseBoard.h"

#include "common/TestSupport.h"
#include "layout/board/LayoutFile.h"
#include "layout/board/LayoutFileFixture.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

TEST(DenseProjectFile, WritesReadsAndWritesTheSameBytes)
{
    TScriptedMessages messages;
    TLayoutDocument doc;
    MakeDenseDocument(doc, TDenseBoardPlan::WithObjects(3000));
    const QByteArray first = LayoutProjectBytes(doc, {});

    // The object block is the one the harness measures copies against.
    TMemoryStream block;
    WriteObjekteV4(block, *doc.Objekte);
    EXPECT_EQ(block.Data(), StoredObjektBlock(*doc.Objekte));

    TLayoutDocument again;
    ASSERT_TRUE(LoadLayoutBytes(again, first, QStringLiteral("dense.lay"), {}));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(again.Objekte->size(), doc.Objekte->size());
    EXPECT_TRUE(LayoutProjectBytes(again, {}) == first);
}

namespace {

using layoutfiletest::Fingerprint;
using layoutfiletest::OpenSomeProject;

const AnsiString DemoComment = "Zwei Platinen: Hauptplatine und Bedienteil.\r\nMassefl\xE4" "che auf beiden Seiten, "
                               "Durchkontaktierungen gebohrt 0,8 mm.";

// A project shaped like a real one: a dense board of about 12,200 objects
// cut into real nets (footprints, through-plated vias, rubber bands,
// routed tracks with their ends), a second board of about 600, a title and
// a comment.
QByteArray RealSizeProject(int& Objects, int& LinkEnds)
{
    TLayoutDocument doc;
    TDenseBoardPlan main = TDenseBoardPlan::WithObjects(12200);
    main.RealNets = true;
    main.RubberBands = 780;   // the links of a board not yet routed to the end
    MakeDenseDocument(doc, main);
    doc.Platinen[0]->Name = "Hauptplatine";
    TDenseBoardPlan front = TDenseBoardPlan::WithObjects(600);
    front.RealNets = true;
    front.Seed = 2;
    const int second = doc.AddBoardEntry(NewPlatine());
    TPlatine& b = *doc.Platinen[static_cast<size_t>(second)];
    b.Name = "Bedienteil";
    const TDenseBoard made = MakeDenseBoard(doc, *b.Objekte, front);
    b.Width = made.Width;
    b.Height = made.Height;
    doc.ProjectInfo.Title = "Videodemo";
    doc.ProjectInfo.Author = "Entwicklung";
    doc.ProjectInfo.Company = "Werkstatt";
    doc.ProjectInfo.Comment = DemoComment;
    Objects = LinkEnds = 0;
    for (const auto& p : doc.Platinen)
        for (const auto& o : *p->Objekte) {
            ++Objects;
            LinkEnds += static_cast<int>(o->Connections.size()) + (o->Twin ? 1 : 0) + (o->RouteStart ? 1 : 0) +
                        (o->RouteEnd ? 1 : 0);
        }
    return LayoutProjectBytes(doc, {});
}

QByteArray ZeroedFrom(const QByteArray& Bytes, qsizetype From)
{
    QByteArray z = Bytes;
    std::fill(z.begin() + From, z.end(), '\0');
    return z;
}

// One message, the reader's: the file cannot be read, and why.
bool ReadersMessage(const TScriptedMessages& Shown, const QString& Name)
{
    return Shown.Shown().size() == 1 && Shown.Shown()[0].Type == mtError &&
           Shown.Shown()[0].Text.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.\n").arg(Name));
}

// Reads Bytes over an open project: "" when refused as it must be (the
// reader's message once, the document as it was), "opened" when it opened,
// else what went wrong.
std::string RefusedAsDamage(const QByteArray& Bytes)
{
    TScriptedMessages shown;
    shown.Answer(mrNo);
    TLayoutDocument doc;
    OpenSomeProject(doc);
    const std::string before = Fingerprint(doc);
    if (LoadLayoutBytes(doc, Bytes, QStringLiteral("kaputt.lay"), {})) return "opened";
    if (Fingerprint(doc) != before) return "the document changed";
    if (!ReadersMessage(shown, QStringLiteral("kaputt.lay"))) return "not the reader's message once";
    return {};
}

} // namespace

// A real-size project whose tail a disk zeroed, from any offset, or with
// junk after it, is refused with the reader's message and changes nothing.
// Every zeroed version differs in what it holds: the comment at the end
// is not empty, so zeros from before it leave bytes unread, and zeros
// within it are no character of a typed text.
TEST(DenseProjectFile, ZeroedTailsAndJunkAfterARealSizeProjectAreRefused)
{
    int objects = 0, linkEnds = 0;
    const QByteArray file = RealSizeProject(objects, linkEnds);
    EXPECT_GT(objects, 12700);
    EXPECT_GT(linkEnds, 3000);
    {
        TScriptedMessages quiet;
        TLayoutDocument doc;
        ASSERT_TRUE(LoadLayoutBytes(doc, file, QStringLiteral("demo.lay"), {}));
        EXPECT_TRUE(quiet.Shown().empty());
        EXPECT_EQ(doc.ProjectInfo.Title, "Videodemo");
    }

    const qsizetype size = file.size();
    const qsizetype comment = size - static_cast<qsizetype>(DemoComment.size());
    ASSERT_EQ(file.mid(comment - 4, 6), TFileBytes().I32(static_cast<long long>(DemoComment.size())).Raw("Zw").D);
    const qsizetype company = comment - 4 - 101, author = company - 101, title = author - 101;
    const qsizetype active = title - 4;
    const struct {
        const char* Name;
        QByteArray File;
    } cases[] = {
        {"zeroed after byte 105", ZeroedFrom(file, 105)},
        {"zeroed after byte 512", ZeroedFrom(file, 512)},
        {"the last 28 KiB zeroed", ZeroedFrom(file, size - 28 * 1024)},
        {"the last 8 KiB zeroed", ZeroedFrom(file, size - 8 * 1024)},
        {"zeroed from the active board", ZeroedFrom(file, active)},
        {"zeroed from the title", ZeroedFrom(file, title)},
        {"zeroed from the company", ZeroedFrom(file, company)},
        {"zeroed from the comment's length", ZeroedFrom(file, comment - 4)},
        {"zeroed from the comment", ZeroedFrom(file, comment)},
        {"the last byte zeroed", ZeroedFrom(file, size - 1)},
        {"1 MiB of junk appended", file + QByteArray(1 << 20, '\x5A')},
        {"one zero byte appended", file + QByteArray(1, '\0')},
    };
    for (const auto& c : cases) EXPECT_EQ(RefusedAsDamage(c.File), "") << c.Name;

    // Zeros from every Nth offset on, and from every 13th within the last
    // KiB: every version is refused. Each costs a load of up to the whole
    // file; TM_ZERO_SWEEP_STEP sets N for a finer sweep by hand.
    const qsizetype step = std::max(1, qEnvironmentVariableIntValue("TM_ZERO_SWEEP_STEP"));
    std::vector<qsizetype> offsets;
    for (qsizetype from = 4; from < size; from += step > 1 ? step : 8191) offsets.push_back(from);
    for (qsizetype from = size - 1024; from < size; from += 13) offsets.push_back(from);
    for (const qsizetype from : offsets) {
        const QByteArray zeroed = ZeroedFrom(file, from);
        ASSERT_NE(zeroed, file) << from;
        ASSERT_EQ(RefusedAsDamage(zeroed), "") << "zeroed from " << from;
    }
    std::printf("%zu zeroed versions of a project of %lld bytes, %d objects, %d link ends: all refused\n",
                offsets.size(), static_cast<long long>(size), objects, linkEnds);
}

// A macro of some 50 KiB likewise, in a table and from every 7th offset.
// A macro ends with numbers that name objects (the rubber-band partners of
// its pads, then the end pads of its routed tracks) and its two lines.
// Zeros that begin after the last count that is not zero (the partner
// count of the last pad with rubber bands) change no count: every object
// and every list is still there, the numbers they meet still name an
// object of the block (0 is its first) or none, the lines are empty or
// shorter. Such a file is one the format allows, and saving a new macro
// writes empty lines: these versions are data, not damage, and may open.
// Zeros that begin anywhere before change a count and are refused.
TEST(DenseProjectFile, ZeroedTailsAndJunkAfterALargeMacroAreRefused)
{
    TLayoutDocument source;
    TDenseBoardPlan plan = TDenseBoardPlan::WithObjects(400);
    plan.RealNets = true;
    MakeDenseDocument(source, plan);
    const TObjektList& list = *source.Objekte;
    const QByteArray file = MakroBytes(source, "Steuerteil", "mit Steckern", list);
    const qsizetype size = file.size();
    ASSERT_GT(size, 36 * 1024);
    const qsizetype line1 = size - 102, line2 = size - 51;

    // Where the last count that is not zero has its last byte that is not.
    qsizetype links = line1, lastCount = -1;
    for (const auto& o : list) {
        if (o->Kind == okTrack && o->Autorouted) links -= 8;
        if (o->Kind == okPad || o->Kind == okSmdPad) links -= 4 + 4 * static_cast<qsizetype>(o->Connections.size());
    }
    const qsizetype partners = links;   // the first pad's partner count
    for (const auto& o : list) {
        if (o->Kind != okPad && o->Kind != okSmdPad) continue;
        const auto k = static_cast<std::uint32_t>(o->Connections.size());
        if (k > 0) lastCount = links + (k > 0xFFFFFF ? 3 : k > 0xFFFF ? 2 : k > 0xFF ? 1 : 0);
        links += 4 + 4 * static_cast<qsizetype>(k);
    }
    ASSERT_GT(lastCount, 0);
    ASSERT_GT(line1 - lastCount, 8);   // a routed track's ends and partners lie between

    struct TRead {
        bool Opened = false;
        std::string Problem;
        size_t Objects = 0;
        AnsiString L1, L2;
    };
    auto read = [](const QByteArray& Bytes) {
        TRead r;
        TScriptedMessages shown;
        TLayoutDocument doc;
        OpenSomeProject(doc);
        const std::string before = Fingerprint(doc);
        r.L1 = r.L2 = "alt";
        r.Opened = LoadMakroBytes(doc, Bytes, QStringLiteral("kaputt.lmk"), r.L1, r.L2, {});
        r.Objects = doc.MakroObjekte.size();
        doc.MakroObjekte.clear();
        if (Fingerprint(doc) != before) r.Problem = "the document changed";
        else if (!r.Opened && !ReadersMessage(shown, QStringLiteral("kaputt.lmk")))
            r.Problem = "not the reader's message once";
        else if (!r.Opened && (r.Objects != 0 || !r.L1.empty() || !r.L2.empty())) r.Problem = "objects or lines left";
        return r;
    };
    const TRead whole = read(file);
    ASSERT_TRUE(whole.Opened);
    const size_t objects = whole.Objects;
    EXPECT_EQ(objects, list.size());

    const struct {
        const char* Name;
        QByteArray File;
    } cases[] = {
        {"the last 28 KiB zeroed", ZeroedFrom(file, size - 28 * 1024)},
        {"the last 8 KiB zeroed", ZeroedFrom(file, size - 8 * 1024)},
        {"zeroed after byte 105", ZeroedFrom(file, 105)},
        {"zeroed from the rubber bands", ZeroedFrom(file, partners)},
        {"zeroed from the last partner count", ZeroedFrom(file, lastCount)},
        {"zeroed from line 1's text", ZeroedFrom(file, line1 + 1)},
        {"zeroed from line 2's text", ZeroedFrom(file, line2 + 1)},
        {"28 KiB of junk appended", file + QByteArray(28 * 1024, '\x5A')},
        {"a zero byte appended", file + QByteArray(1, '\0')},
    };
    for (const auto& c : cases) {
        const TRead r = read(c.File);
        EXPECT_FALSE(r.Opened) << c.Name;
        EXPECT_EQ(r.Problem, "") << c.Name;
    }
    const TRead noLines = read(ZeroedFrom(file, line1));
    EXPECT_TRUE(noLines.Opened);
    EXPECT_EQ(noLines.Objects, objects);
    EXPECT_EQ(noLines.L1 + noLines.L2, "");
    const TRead noLine2 = read(ZeroedFrom(file, line2));
    EXPECT_TRUE(noLine2.Opened);
    EXPECT_EQ(noLine2.L1, "Steuerteil");
    EXPECT_EQ(noLine2.L2, "");

    int refused = 0, data = 0;
    std::vector<qsizetype> offsets;
    for (qsizetype from = 4; from < size; from += 7) offsets.push_back(from);
    for (qsizetype from = lastCount - 8; from < size; ++from) offsets.push_back(from);
    for (const qsizetype from : offsets) {
        const QByteArray zeroed = ZeroedFrom(file, from);
        if (zeroed == file) continue;
        const TRead r = read(zeroed);
        ASSERT_EQ(r.Problem, "") << "zeroed from " << from;
        if (from > lastCount) {
            if (r.Opened) ++data;
            ASSERT_TRUE(!r.Opened || r.Objects == objects) << "zeroed from " << from;
            continue;
        }
        ASSERT_FALSE(r.Opened) << "zeroed from " << from;
        ++refused;
    }
    EXPECT_GT(refused, 5000);
    std::printf("%d zeroed versions of a macro of %lld bytes refused; %d zeroed past its last count opened\n", refused,
                static_cast<long long>(size), data);
}
