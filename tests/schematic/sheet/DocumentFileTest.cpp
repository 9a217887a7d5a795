// The container file over plain data: the bytes of each kind against
// hand-made ones, every version's layout, the second read of old files,
// form sheets, round trips, and refused or repaired input.
#include "ContainerTestSupport.h"
#include "platform/Messages.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/LibraryFiles.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/DocumentFile.h"
#include "schematic/sheet/SheetRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

using namespace ct;

namespace {

using TRows = std::vector<TUserVariableRow>;

class ContainerFile : public ContainerFixture {};

// Runs Write on an empty memory stream and returns the bytes it produced, so a writer's output can
// be compared with hand-made bytes.
template <typename F>
QByteArray Written(F Write)
{
    TMemoryStream s;
    Write(s);
    return s.Data();
}

// Reads from memory and also requires that no byte is left over, so a layout that is read too
// short fails here even if the caller's own checks pass. Input that is expected to throw goes to
// ReadContainer directly.
TDocumentData Read(const QByteArray& B, TContainerRead Mode = TContainerRead::Document,
                   const TUserVariables& Current = {}, const TContainerReadHooks& Hooks = {})
{
    TMemoryStream s(B);
    TDocumentData d = ReadContainer(s, Mode, Current, Hooks);
    EXPECT_EQ(s.Remaining(), 0);
    return d;
}

// The sheet owns the dot; the returned pointer is valid only while the element stays in
// S.Elements. The hooks are installed before the element is handed over, as in the other two
// helpers.
TLPunkt* AddDot(TSheet& S, float X, float Y, bool Background = false)
{
    auto d = std::make_unique<TLPunkt>();
    d->Centre = TFloatPoint(X, Y);
    d->SetBackground(Background);
    S.InstallHooks(d.get());
    TLPunkt* raw = d.get();
    S.Elements.push_back(std::move(d));
    return raw;
}

// Builds a component whose symbol is one vertical line of length 100 at X, with automatic
// numbering on and the value 10k. The sheet owns it, and the pointer returned is a plain view of
// it.
TBauteil* AddComponent(TSheet& S, const std::string& Prefix, int Number, float X)
{
    auto b = std::make_unique<TBauteil>();
    auto line = std::make_unique<TPolyline>();
    line->Points.Add(TFloatPoint(X, 0));
    line->Points.Add(TFloatPoint(X, 100));
    b->Symbol->Children.push_back(std::move(line));
    b->Prefix = Prefix;
    b->AutoNumber = 1;
    b->SetNumber(Number);
    b->ValueLabel->SetText("10k");
    S.InstallHooks(b.get());
    TBauteil* raw = b.get();
    S.Elements.push_back(std::move(b));
    return raw;
}

// The text is set before the sheet's hooks are installed, so this SetText call does not go through
// them.
void AddText(TSheet& S, const std::string& Text)
{
    auto t = std::make_unique<TText>();
    t->SetText(Text);
    S.InstallHooks(t.get());
    S.Elements.push_back(std::move(t));
}

TEST_F(ContainerFile, NewDocumentSavedAtOnce)
{
    TSheet sheet;
    sheet.SheetName = "Neues Blatt";
    TUserVariables vars;
    TDocumentSource src;
    src.Sheets = {&sheet};
    src.Variables = &vars;
    src.ActiveScroll = TPoint(0, 0);
    TRec r;
    r.Name = "Neues Blatt";
    // Header, no variables, both options off, active 0, last 0, one empty
    // A4 landscape record: height 210 before width 297, no elements, no
    // magnet lines, the origin.
    const QByteArray want = Header() + LE32(0) + Bytes({0, 0}) + LE32(0) + LE32(0) + Record(r);
    // Checks the hand-made bytes before they serve as the yardstick. The 77 bytes of the record
    // are 31 for the name field, 8 for the sides, 2 for format and orientation, 4 for the grid, 8
    // for the scroll position, 4 for the zoom, 4 for the empty element list, 8 for the two empty
    // magnet lists and 8 for the origin.
    ASSERT_EQ(want.size(), 11 + 4 + 2 + 8 + 77);
    EXPECT_EQ(Hex(Written([&](TStream& s) { WriteDocument(s, src); })), Hex(want));

    // The live scroll position goes with the active sheet only.
    TSheet other;
    other.SheetName = "B";
    other.ScrollPosX = 7;
    src.Sheets = {&sheet, &other};
    src.ActiveScroll = TPoint(30, 40);
    src.PageNumbers = 1;
    src.SheetNumbers = true;
    TRec a = r, b;
    a.ScrollX = 30;
    a.ScrollY = 40;
    b.Name = "B";
    b.ScrollX = 7;
    // The second LE32 is the index of the last sheet, not the number of sheets, so two records
    // follow a 1. The active index is still 0, which is why the first record gets 30, 40 and the
    // second keeps its own 7.
    EXPECT_EQ(Hex(Written([&](TStream& s) { WriteDocument(s, src); })),
              Hex(Header() + LE32(0) + Bytes({1, 1}) + LE32(0) + LE32(1) + Record(a) + Record(b)));
}

TEST_F(ContainerFile, SingleSheetLibraryPageAndFormSheetBytes)
{
    TSheet sheet;
    sheet.SheetName = "Blatt 1";
    AddDot(sheet, 10, 20);
    AddDot(sheet, 30, 40, true);
    sheet.HMagnetLines.push_back(std::make_unique<THilfsl_H>());
    sheet.HMagnetLines.back()->Y = 150;
    sheet.OriginX = 25;
    TUserVariables vars;
    vars.Rows = {{"a", "1"}};

    TRec r;
    r.Elements = List({Dot(10, 20), Dot(30, 40, 1)});
    r.MagnetLines = Magnets({150}, {});
    r.Origin = std::pair(25.0f, 0.0f);
    // The scroll position of a single sheet comes from the arguments 3, 0 of the writer; the
    // sheet's own scroll fields are never set in this test.
    r.ScrollX = 3;
    const QByteArray single = Header() + VarBlock({"a|1"}) + LE32(0) + LE32(0) + Record(r);
    EXPECT_EQ(Hex(Written([&](TStream& s) { WriteSingleSheet(s, sheet, vars, 3, 0); })), Hex(single));

    // A library page: no variables, no options, no magnet lines, no origin.
    const QByteArray page = Header() + LE32(0) + LE32(0) + Record(r, true);
    EXPECT_EQ(Hex(Written([&](TStream& s) { WriteLibraryPage(s, sheet, 3, 0); })), Hex(page));

    // A form sheet: minus the version, the variables, the background list.
    const QByteArray form = LE32(-62) + VarBlock({"a|1"}) + List({Dot(30, 40, 1)});
    // The dot at 10, 20 is in the foreground and is left out, so the list holds only the dot at
    // 30, 40 and starts with the last index 0.
    EXPECT_EQ(Hex(Written([&](TStream& s) { WriteFormSheet(s, sheet, vars); })), Hex(form));

    // And back.
    const TDocumentData s = Read(single, TContainerRead::AppendSheets);
    // Read was given no current variables, so the rows checked below come from the file alone.
    ASSERT_EQ(s.Sheets.size(), 1u);
    EXPECT_EQ(s.Sheets[0]->Elements.size(), 2u);
    EXPECT_EQ(s.Sheets[0]->OriginX, 25.0f);
    EXPECT_EQ(s.Variables.Rows, (TRows{{"a", "1"}}));
    EXPECT_FALSE(s.HasOptions);
    EXPECT_EQ(Hex(Written([&](TStream& st) { WriteSingleSheet(st, *s.Sheets[0], s.Variables, 3, 0); })), Hex(single));

    const TDocumentData p = Read(page, TContainerRead::LibraryPage);
    ASSERT_EQ(p.Sheets.size(), 1u);
    EXPECT_TRUE(p.Sheets[0]->HMagnetLines.empty());
    // The sheet written had its origin at 25, but a library page does not store it, so reading
    // gives the default 0.
    EXPECT_EQ(p.Sheets[0]->OriginX, 0.0f);
    EXPECT_EQ(Hex(Written([&](TStream& st) { WriteLibraryPage(st, *p.Sheets[0], 3, 0); })), Hex(page));
    TMemoryStream ps(page);
    EXPECT_EQ(ReadLibraryName(ps), "Blatt 1");
}

// Files of every version with variables, option bytes and origin where
// their version puts them.
TEST_F(ContainerFile, EachVersionHasItsLayout)
{
    // The versions lie on both sides of each change of layout: options appear after the records at
    // 50, variables and origin arrive at 60, and the options move in front of the records at 61.
    // 62 is the current version and 63 a newer one, which is read with the same layout.
    for (int v : {49, 50, 59, 60, 61, 62, 63}) {
        SCOPED_TRACE(v);
        TRec first, second;
        first.Elements = List({Dot(1, 2)});
        first.MagnetLines = Magnets({10}, {20, 30});
        first.Origin = std::pair(5.0f, 6.0f);
        second.Name = "Zwei";
        if (v < 60) first.Origin = second.Origin = std::nullopt;
        QByteArray file = Header(std::to_string(v));
        if (v >= 60) file += VarBlock({"Projekt|X"});
        if (v >= 61) file += Bytes({1, 1});
        // Active index 1 and last index 1, which means two sheets with the second one active.
        file += LE32(1) + LE32(1) + Record(first) + Record(second);
        if (v >= 50 && v <= 60) file += Bytes({1, 1});

        ComponentsWithPageNumber = 1;   // as stored: one pass
        int versionSeen = 0;
        TContainerReadHooks hooks;
        // The hook runs in the middle of reading, the only moment at which the file's own version
        // can be seen in the process-wide setting. After Read it must be 62 again.
        hooks.SheetStarting = [&](TSheet&, int, int, const TDocumentData&) { versionSeen = SchematicFileVersion; };
        const TDocumentData d = Read(file, TContainerRead::Document, {}, hooks);
        EXPECT_EQ(versionSeen, v);
        EXPECT_EQ(SchematicFileVersion, 62);
        EXPECT_EQ(d.Version, v);
        EXPECT_FALSE(d.ReadTwice);
        ASSERT_EQ(d.Sheets.size(), 2u);
        EXPECT_EQ(d.ActiveIndex, 1);
        EXPECT_EQ(d.Sheets[1]->SheetName, "Zwei");
        const TSheet& s = *d.Sheets[0];
        EXPECT_EQ(s.Elements.size(), 1u);
        EXPECT_EQ(s.HMagnetLines.size(), 1u);
        EXPECT_EQ(s.VMagnetLines.size(), 2u);
        EXPECT_EQ(s.OriginX, v >= 60 ? 5.0f : 0.0f);
        // A file without a variable block yields one default row, not an empty list, hence
        // TRows(1).
        EXPECT_EQ(d.Variables.Rows, (v >= 60 ? TRows{{"Projekt", "X"}} : TRows(1)));
        EXPECT_EQ(d.HasOptions, v >= 50);
        EXPECT_EQ(d.PageNumbers, v >= 50 ? 1 : 0);
        EXPECT_EQ(d.SheetNumbers, v >= 50 ? 1 : 0);

        // A single sheet of that version: variables from 60 on, never
        // options. A library page: neither, and no origin at any version.
        QByteArray single = Header(std::to_string(v)) + (v >= 60 ? VarBlock({"b|2"}) : QByteArray()) + LE32(0) +
                            LE32(0) + Record(first);
        const TDocumentData a = Read(single, TContainerRead::AppendSheets);
        EXPECT_EQ(a.Variables.Rows, (v >= 60 ? TRows{{"b", "2"}} : TRows(1)));
        EXPECT_FALSE(a.HasOptions);
        // One of versions 50 to 60 may end in the two option bytes, which
        // appending passes over; other bytes after the record are damage.
        for (const QByteArray& extra : {Bytes({1, 1}), Bytes({1}), Bytes({1, 1, 1})}) {
            TMemoryStream s(single + extra);
            // Only the pair of bytes is accepted, and only for versions 50 to 60. One or three
            // extra bytes throw at each version, and so do two at 49 or from 61 on. HasOptions
            // stays false even where the pair is passed over.
            if (v >= 50 && v <= 60 && extra.size() == 2)
                EXPECT_FALSE(ReadContainer(s, TContainerRead::AppendSheets, {}).HasOptions);
            else
                EXPECT_THROW(ReadContainer(s, TContainerRead::AppendSheets, {}), EReadError) << extra.size();
        }
        // The two indexes follow the header directly here, even from version 60 on, where the
        // other kinds have their variable block in between.
        const TDocumentData l =
            Read(Header(std::to_string(v)) + LE32(0) + LE32(0) + Record(first, true), TContainerRead::LibraryPage);
        EXPECT_EQ(l.Sheets[0]->Elements.size(), 1u);
    }
    ComponentsWithPageNumber = 0;
}

TEST_F(ContainerFile, OldFileWithOtherPageOptionIsReadTwice)
{
    // These versions keep the options behind the records, so the reader learns the stored page
    // option only after it has already read the sheets with the option in force.
    for (int v : {50, 59, 60}) {
        for (int stored : {0, 1}) {
            SCOPED_TRACE(std::to_string(v) + " stored " + std::to_string(stored));
            const QByteArray file = Header(std::to_string(v)) + (v >= 60 ? VarBlock({}) : QByteArray()) + LE32(0) +
                                    LE32(0) + Record(TRec{.Origin = v >= 60 ? TRec().Origin : std::nullopt}) +
                                    Bytes({stored, 0});
            ComponentsWithPageNumber = 0;
            std::vector<int> optionSeen;
            TContainerReadHooks hooks;
            hooks.SheetStarting = [&](TSheet&, int, int, const TDocumentData&) {
                // Notes the option at the start of each sheet. With one sheet in the file, the
                // number of entries is also the number of passes.
                optionSeen.push_back(ComponentsWithPageNumber);
            };
            const TDocumentData d = Read(file, TContainerRead::Document, {}, hooks);
            // The records are read again with the stored option in force;
            // the option itself is the caller's to take over.
            EXPECT_EQ(optionSeen, (stored ? std::vector<int>{0, 1} : std::vector<int>{0}));
            // With 0 in force, a stored 1 forces the second pass and a stored 0 does not. After
            // two passes there must still be one sheet, so the result of the first pass may not be
            // kept beside that of the second.
            EXPECT_EQ(d.ReadTwice, stored == 1);
            EXPECT_EQ(d.PageNumbers, stored);
            EXPECT_EQ(d.Sheets.size(), 1u);
            EXPECT_EQ(ComponentsWithPageNumber, 0);
        }
    }
    // From version 61 the option comes first and is in force at once.
    ComponentsWithPageNumber = 0;
    // Starts at a value the option does not take in these tests, so a hook that never runs would
    // fail the check as well.
    int seen = -1;
    TContainerReadHooks hooks;
    hooks.SheetStarting = [&](TSheet&, int, int, const TDocumentData&) { seen = ComponentsWithPageNumber; };
    Read(Header("61") + VarBlock({}) + Bytes({1, 0}) + LE32(0) + LE32(0) + Record(TRec()), TContainerRead::Document,
         {}, hooks);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(ComponentsWithPageNumber, 0);
}

TEST_F(ContainerFile, FormSheetVersions)
{
    // This row has to come first in each result; variables of the form sheet are added behind it.
    TUserVariables current;
    current.Rows = {{"x", "9"}};
    const struct {
        const char* What;
        QByteArray File;
        int Version;
        TRows Variables;
        size_t Elements;
    } cases[] = {
        {"version field with variables", LE32(-62) + VarBlock({"a|1"}) + List({Dot(1, 2)}), 62, {{"x", "9"}, {"a", "1"}}, 1},
        {"version 59: no variables", LE32(-59) + List({Dot(1, 2), Dot(3, 4)}), 59, {{"x", "9"}}, 2},
        {"-1: an empty list of version 40", LE32(-1), 40, {{"x", "9"}}, 0},
        {"non-negative start: the whole file is the list", List({Dot(1, 2, 0)}), 40, {{"x", "9"}}, 1},
        {"lowest version field: read as the current", LE32(INT_MIN) + VarBlock({}) + LE32(-1), 99, {{"x", "9"}}, 0},
    };
    // The first number decides the layout. A version is stored negated, but -1 is the last index
    // of an empty list and a number from 0 up is the last index of a filled one, so neither is
    // taken for a version. INT_MIN has no positive counterpart in 32 bits; that row expects
    // version 99 and a variable block.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TMemoryStream s(c.File);
        const TFormSheetData f = ReadFormSheet(s, current, {}, {});
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_EQ(f.Version, c.Version);
        EXPECT_EQ(f.Variables.Rows, c.Variables);
        ASSERT_EQ(f.Elements.size(), c.Elements);
        // The dots were stored with background 0, so the mark must come from reading them as a
        // form sheet and not from the file.
        for (const auto& e : f.Elements) EXPECT_EQ(e->Background, 1);
        EXPECT_EQ(SchematicFileVersion, 62);
    }
}

TEST_F(ContainerFile, ThreeSheetsReadAndWrittenBackByteForByte)
{
    std::vector<std::unique_ptr<TSheet>> sheets;
    // Almost every value depends on the index, so that swapped fields or mixed-up sheets show. The
    // last sheet, for example, is 418 by 299 with grid 27, scroll position 200, -2 and zoom 2.5.
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_unique<TSheet>();
        s->SheetName = "Blatt " + std::to_string(i + 1);
        s->SheetWidth = 420 - i;
        s->SheetHeight = 297 + i;
        s->PaperFormat = static_cast<Byte>(1 + i);
        s->Portrait = static_cast<Byte>(i & 1);
        s->GridSize = 25 + i;
        s->ScrollPosX = 100 * i;
        s->ScrollPosY = -i;
        s->Zoom = 0.5f + i;
        AddComponent(*s, "R", i + 1, 100.0f * i);
        AddText(*s, "<PAGENO> of <PAGECOUNT>");
        AddDot(*s, 5, 5, true);
        // Sheet i gets i + 1 vertical lines, so the sheet at index 2 must come back with 3.
        for (int k = 0; k <= i; ++k) {
            s->VMagnetLines.push_back(std::make_unique<THilfsl_V>());
            s->VMagnetLines.back()->X = 10.5f * k;
        }
        s->HMagnetLines.push_back(std::make_unique<THilfsl_H>());
        s->OriginX = 12.5f * i;
        s->OriginY = -3.25f;
        sheets.push_back(std::move(s));
    }
    TUserVariables vars;
    vars.Rows = {{"Projekt", "Netzteil"}, {"Rev", "B"}};
    TDocumentSource src;
    for (auto& s : sheets) src.Sheets.push_back(s.get());
    src.Variables = &vars;
    // ActiveScroll is not set in this test, and the active sheet then keeps its own scroll
    // position: 200, -2 is expected when it is read back.
    src.ActiveIndex = 2;
    src.PageNumbers = 1;
    const QByteArray bytes = Written([&](TStream& s) { WriteDocument(s, src); });

    std::vector<std::pair<int, int>> starts;
    TContainerReadHooks hooks;
    hooks.SheetStarting = [&](TSheet&, int I, int Last, const TDocumentData& SoFar) {
        starts.emplace_back(I, Last);
        // Both variables must be known before the first sheet starts, since the hook receives the
        // data read so far.
        EXPECT_EQ(SoFar.Variables.Rows.size(), 2u);
    };
    ComponentsWithPageNumber = 1;
    DrawScaleX = DrawScaleY = 0.7;   // the sheet on screen draws at its own scale
    const TDocumentData d = Read(bytes, TContainerRead::Document, {}, hooks);
    EXPECT_EQ(DrawScaleX, 0.7);
    EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    ASSERT_EQ(d.Sheets.size(), 3u);
    EXPECT_EQ(d.ActiveIndex, 2);
    EXPECT_EQ(d.Variables, vars);
    const TSheet& s2 = *d.Sheets[2];
    EXPECT_EQ(std::tuple(s2.SheetName, s2.SheetWidth, s2.SheetHeight, s2.PaperFormat, s2.Portrait, s2.GridSize,
                         s2.ScrollPosX, s2.ScrollPosY, s2.Zoom, s2.OriginX, s2.OriginY),
              std::tuple(AnsiString("Blatt 3"), 418, 299, Byte(3), Byte(0), 27, 200, -2, 2.5f, 25.0f, -3.25f));
    EXPECT_EQ(s2.VMagnetLines.size(), 3u);
    ASSERT_EQ(s2.Elements.size(), 3u);
    // The elements keep the order in which they were added, so index 0 is the component and the
    // cast is valid.
    EXPECT_EQ(static_cast<TBauteil&>(*s2.Elements[0]).Number, 3);

    // Writes what was read once more. Equal bytes also cover the fields, elements and first two
    // sheets that are not compared one by one above.
    TDocumentSource again;
    for (auto& s : d.Sheets) again.Sheets.push_back(s.get());
    again.Variables = &d.Variables;
    again.ActiveIndex = d.ActiveIndex;
    again.PageNumbers = d.PageNumbers;
    again.SheetNumbers = d.SheetNumbers != 0;
    EXPECT_EQ(Hex(Written([&](TStream& s) { WriteDocument(s, again); })), Hex(bytes));
}

TEST_F(ContainerFile, AppendedSheetAsksOnceAndAddsNoRow)
{
    TUserVariables current;
    current.Rows = {{"Projekt", "X"}};
    // PROJEKT matches the current Projekt although the case differs, and its value Y conflicts
    // with X, which leads to the one question. Neu has no counterpart and needs none.
    const QByteArray file = Header() + VarBlock({"PROJEKT|Y", "Neu|1"}) + LE32(0) + LE32(0) + Record(TRec());
    TScriptedMessages msgs;
    msgs.Answer(mrNo);
    const TDocumentData d = Read(file, TContainerRead::AppendSheets, current);
    EXPECT_EQ(msgs.Shown().size(), 1u);
    // The answer No keeps X, and the row keeps its current spelling. The merged rows are in the
    // result only; the variables passed in stay as they were.
    EXPECT_EQ(d.Variables.Rows, (TRows{{"Projekt", "X"}, {"Neu", "1"}}));
    EXPECT_EQ(current.Rows, (TRows{{"Projekt", "X"}}));
    EXPECT_EQ(d.Sheets.size(), 1u);
}

// A foreign file, every truncation of valid files of each kind, and values
// no sheet can have: refused with the process-wide settings untouched.
TEST_F(ContainerFile, ForeignDamagedAndTruncatedFilesAreRefused)
{
    // Differs from the value 0 stored in the version 59 file below, so a reader that fails without
    // putting the option back is noticed.
    ComponentsWithPageNumber = 1;
    // Expects an exception for B and checks its kind: ENotContainer if Foreign is set, otherwise
    // EReadError. The settings are compared after each attempt, because an exception skips
    // whatever normally follows the read.
    auto refused = [&](const QByteArray& B, TContainerRead Mode, bool Foreign) {
        TMemoryStream s(B);
        try {
            ReadContainer(s, Mode, TUserVariables());
            ADD_FAILURE() << "accepted " << Hex(B.left(64));
        } catch (const ENotContainer&) {
            EXPECT_TRUE(Foreign) << Hex(B.left(64));
        } catch (const EReadError&) {
            EXPECT_FALSE(Foreign) << Hex(B.left(64));
        }
        EXPECT_EQ(SchematicFileVersion, 62);
        EXPECT_EQ(ComponentsWithPageNumber, 1);
    };
    refused(Chars("PK\x03\x04 a zip file, not a drawing"), TContainerRead::Document, true);
    refused(QByteArray(), TContainerRead::Document, true);
    refused(Chars("\x07tavlo62"), TContainerRead::Document, true);
    // The signature is complete but the version digits are missing, so this counts as a damaged
    // container and not as a foreign file. The next two have a version that is not two digits;
    // their explicit length 11 keeps the zero bytes in the string.
    refused(Chars("\x07TAVLO"), TContainerRead::Document, false);
    refused(Chars(std::string("\x07TAVLO6x\0\0\0", 11)) + LE32(0), TContainerRead::Document, false);
    refused(Chars(std::string("\x07TAVLO 6\0\0\0", 11)) + LE32(0), TContainerRead::Document, false);

    TRec rec;
    rec.Elements = List({Dot(1, 2), Dot(3, 4)});
    rec.MagnetLines = Magnets({1}, {2});
    // Two sheets in the layout with the options at the end. Cutting off exactly those two bytes
    // must also be refused when a whole document is read, while appending a sheet works without
    // them.
    const QByteArray doc = Header("59") + LE32(0) + LE32(1) + Record({.Origin = std::nullopt}) +
                           Record({.Elements = rec.Elements, .MagnetLines = rec.MagnetLines, .Origin = std::nullopt}) +
                           Bytes({0, 1});
    const QByteArray doc62 = Header() + VarBlock({"a|1"}) + Bytes({1, 0}) + LE32(0) + LE32(0) + Record(rec);
    const QByteArray page = Header() + LE32(0) + LE32(0) + Record(rec, true);
    for (const QByteArray* full : {&doc, &doc62})
        for (qsizetype n = 0; n < full->size(); ++n) refused(full->left(n), TContainerRead::Document, n < 6);
    // Starts at 6 because the signature is six bytes long, the length byte and five letters. A
    // shorter piece counts as foreign, which the loop above covers with the same leading bytes.
    for (qsizetype n = 6; n < page.size(); ++n) refused(page.left(n), TContainerRead::LibraryPage, false);
    const QByteArray form = LE32(-62) + VarBlock({"a|1"}) + rec.Elements;
    // A form sheet has no signature, so each cut, even down to an empty file, is a read error and
    // never a foreign file.
    for (qsizetype n = 0; n < form.size(); ++n) {
        TMemoryStream s(form.left(n));
        EXPECT_THROW(ReadFormSheet(s, TUserVariables(), {}, {}), EReadError) << n;
        EXPECT_EQ(SchematicFileVersion, 62);
    }

    // Counts far beyond the bytes left are refused before anything is made.
    const struct {
        const char* What;
        QByteArray File;
    } huge[] = {
        {"last index", Header() + VarBlock({}) + Bytes({0, 0}) + LE32(0) + LE32(INT_MAX) + Record(TRec())},
        {"last index below 0", Header() + VarBlock({}) + Bytes({0, 0}) + LE32(0) + LE32(-1) + Record(TRec())},
        {"variable count", Header() + LE32(INT_MAX) + LE32(0) + Bytes({0})},
        {"element count", Header() + VarBlock({}) + Bytes({0, 0}) + LE32(0) + LE32(0) +
                              Record({.Elements = LE32(INT_MAX - 1) + Dot(0, 0)})},
        {"magnet lines", Header() + VarBlock({}) + Bytes({0, 0}) + LE32(0) + LE32(0) +
                             Record({.MagnetLines = LE32(INT_MAX - 1) + LEFloat(0) + LE32(-1)})},
    };
    // The lists store a last index, so INT_MAX - 1 claims INT_MAX entries, and INT_MAX as the last
    // sheet would overflow an int once 1 is added. A last index of -1 is normal for an empty list
    // but not for the sheets, of which a document needs at least one.
    for (const auto& h : huge) {
        SCOPED_TRACE(h.What);
        refused(h.File, TContainerRead::Document, false);
    }
    ComponentsWithPageNumber = 0;
}

TEST_F(ContainerFile, StoredSheetValuesRefusedOrRepaired)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* What;
        TRec Rec;
        bool Valid;
        int Grid;
        float Zoom;
    } cases[] = {
        {"as written", {}, true, 10, 0.2f},
        {"side of 9999 mm", {.Width = 9999}, true, 10, 0.05f},
        {"side of 10000 mm", {.Width = 10000}, false, 0, 0},
        {"side of 0", {.Height = 0}, false, 0, 0},
        {"negative side", {.Height = -210}, false, 0, 0},
        {"grid 0", {.Grid = 0}, true, 1, 0.2f},
        {"negative grid", {.Grid = INT_MIN}, true, 1, 0.2f},
        {"grid beyond any sheet", {.Grid = TSheet::MaxGridSize + 1}, false, 0, 0},
        {"zoom not a number", {.Zoom = nan}, true, 10, 0.2f},
        {"infinite zoom", {.Zoom = -inf}, true, 10, 0.2f},
        {"zoom above the largest", {.Zoom = 100}, true, 10, 10},
        {"zoom below the smallest", {.Zoom = 0.001f}, true, 10, 0.05f},
        {"negative zoom", {.Zoom = -2}, true, 10, 0.05f},
        {"largest zoom of A0", {.Height = 841, .Width = 1189, .Zoom = 3}, true, 10, 3},
    };
    // Sides and oversized grids are refused, while small grids and odd zooms are repaired. A zoom
    // that is not finite becomes 0.2; others are brought into a range that starts at 0.05 and
    // whose upper end depends on the sheet. A4 cuts 100 to 10, A0 still allows 3, and a side of
    // 9999 mm brings even the usual 0.2 down to 0.05.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QByteArray file = Header() + VarBlock({}) + Bytes({0, 0}) + LE32(0) + LE32(0) + Record(c.Rec);
        TMemoryStream s(file);
        if (!c.Valid) {
            EXPECT_THROW(ReadContainer(s, TContainerRead::Document, {}), EReadError);
            // The grid and zoom of a refused row are only fillers and are not compared.
            continue;
        }
        const TDocumentData d = ReadContainer(s, TContainerRead::Document, {});
        EXPECT_EQ(d.Sheets[0]->GridSize, c.Grid);
        EXPECT_EQ(d.Sheets[0]->Zoom, c.Zoom);
    }

    // A stored active index beyond the sheets selects the first; an origin
    // that is not a number is the sheet's corner.
    for (int active : {-3, 2, INT_MAX}) {
        // The last index is 1, so 2 is the first active index beyond the sheets; -3 and INT_MAX
        // test both far ends.
        const TDocumentData d = Read(Header() + VarBlock({}) + Bytes({0, 0}) + LE32(active) + LE32(1) +
                                     Record({.Origin = std::pair(nan, -inf)}) + Record(TRec()));
        EXPECT_EQ(d.ActiveIndex, 0) << active;
        EXPECT_EQ(d.Sheets[0]->OriginX, 0.0f);
        EXPECT_EQ(d.Sheets[0]->OriginY, 0.0f);
    }
}

TEST_F(ContainerFile, LibraryPageKeepsComponentsNumberedZero)
{
    TSheet page;
    // 30 characters fill the name field completely, as it has 31 bytes including the length.
    page.SheetName = std::string(30, 'P');
    AddText(page, "Titel");
    AddComponent(page, "R", 7, 0);
    AddDot(page, 1, 1);
    AddComponent(page, "C", 3, 50);
    const QByteArray bytes = Written([&](TStream& s) { WriteLibraryPage(s, page, 0, 0); });
    TDocumentData d = Read(bytes, TContainerRead::LibraryPage);
    TSheet& p = *d.Sheets[0];
    // Takes out the text and the dot. The components keep their order, so R stays at index 0 and C
    // moves from 3 to 1.
    RemoveNonComponents(p);
    ASSERT_EQ(p.Elements.size(), 2u);
    for (const auto& e : p.Elements) {
        // Has to stop the test on a mismatch, because the cast below relies on the element being a
        // component.
        ASSERT_EQ(e->TypeCode, etBauteil);
        EXPECT_EQ(static_cast<TBauteil&>(*e).Number, 0);
    }
    // The label has to follow the number: it was written as number 3 and must now read C0.
    EXPECT_EQ(static_cast<TBauteil&>(*p.Elements[1]).DesignatorLabel->Text(), "C0");
    TMemoryStream s(bytes);
    EXPECT_EQ(ReadLibraryName(s), std::string(30, 'P'));
}

TEST_F(ContainerFile, MessagesOfFailedFiles)
{
    const struct {
        int Lang;
        QString Write, Foreign, Damaged, TooLarge;
    } texts[] = {
        {0, QString::fromUtf8("Die Datei \"/x/a.tvl\" kann nicht geschrieben werden."),
         QString::fromUtf8("a.tvl ist keine Tavlo Datei"),
         QString::fromUtf8("Die Datei \"/x/a.tvl\" ist beschädigt und kann nicht gelesen werden."),
         QString::fromUtf8("Die Datei \"/x/a.tvl\" ist größer als 1 GB. So große Zeichnungen kann Tavlo nicht öffnen.")},
        {1, QString::fromUtf8("The file \"/x/a.tvl\" can not be written."),
         QString::fromUtf8("a.tvl has not the Tavlo file format."),
         QString::fromUtf8("The file \"/x/a.tvl\" is damaged and can not be read."),
         QString::fromUtf8("The file \"/x/a.tvl\" is larger than 1 GB. Tavlo can not open drawings that large.")},
        {2, QString::fromUtf8("Le fichier \"/x/a.tvl\" n´a pas pu être sauvé."),
         QString::fromUtf8("a.tvl n´est pas un fichier au format Tavlo."),
         QString::fromUtf8("Le fichier \"/x/a.tvl\" est endommagé et ne peut pas être lu."),
         QString::fromUtf8("Le fichier \"/x/a.tvl\" dépasse 1 Go. Tavlo ne peut pas ouvrir des dessins aussi grands.")},
    };
    for (const auto& t : texts) {
        // Language 0 is German, 1 English and 2 French. The texts name the file by its full path,
        // except the one for foreign files, which shows the bare file name.
        EXPECT_EQ(ContainerWriteFailedText("/x/a.tvl", t.Lang), t.Write);
        EXPECT_EQ(NotContainerText("/x/a.tvl", t.Lang), t.Foreign);
        // A drive letter without a slash is cut off too, so the colon also ends the path.
        EXPECT_EQ(NotContainerText("C:a.tvl", t.Lang), t.Foreign);
        EXPECT_EQ(ContainerDamagedText("/x/a.tvl", t.Lang), t.Damaged);
        EXPECT_EQ(ContainerTooLargeText("/x/a.tvl", t.Lang), t.TooLarge);
    }

    TScriptedMessages msgs;
    // The type of the exception selects the text. The reader's own reason, here "short", is not
    // shown, and the fixture's language 0 makes both messages German.
    ShowContainerReadError("/x/a.tvl", ENotContainer());
    ShowContainerReadError("/x/a.tvl", EReadError("short"));
    ASSERT_EQ(msgs.Shown().size(), 2u);
    EXPECT_EQ(msgs.Shown()[0].Text, texts[0].Foreign);
    EXPECT_EQ(msgs.Shown()[0].Type, mtError);
    EXPECT_EQ(msgs.Shown()[1].Text, texts[0].Damaged);
    EXPECT_EQ(msgs.Shown()[1].Title, "Tavlo");
}

TEST_F(ContainerFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("Plan.TVL");
    ASSERT_TRUE(SaveContainerBytes(name, "old bytes"));
    {
        // Lets files grow to 4 bytes only, so writing 64 bytes fails partway with EFBIG. The inner
        // block ends the limit and the scripted messages before the old file is loaded again.
        TFileSizeLimit limit(4);
        TScriptedMessages msgs;
        EXPECT_FALSE(SaveContainerBytes(name, QByteArray(64, 'n')));
        ASSERT_EQ(msgs.Shown().size(), 1u);
        // The system's reason follows, as the file size limit gives it.
        EXPECT_EQ(msgs.Shown()[0].Text,
                  ContainerWriteFailedText(name, 0) + '\n' + QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(msgs.Shown()[0].Type, mtError);
    }
    QByteArray back;
    ASSERT_TRUE(LoadContainerBytes(name, back));
    // Had the failed save written into the existing file directly, its nine old bytes would not
    // have survived.
    EXPECT_EQ(back, "old bytes");

    TScriptedMessages msgs;
    const QString missing = dir.filePath("no folder/Plan.tvl");
    EXPECT_FALSE(SaveContainerBytes(missing, "x"));
    EXPECT_FALSE(LoadContainerBytes(missing, back));
    ASSERT_EQ(msgs.Shown().size(), 2u);
    EXPECT_TRUE(msgs.Shown()[0].Text.startsWith(ContainerWriteFailedText(missing, 0) + '\n'));
    // The reason given by the system varies, so only its presence is checked: the text must be
    // longer than the message and the line break. A failed load, in contrast, shows its message
    // without a reason.
    EXPECT_GT(msgs.Shown()[0].Text.size(), ContainerWriteFailedText(missing, 0).size() + 1);
    EXPECT_EQ(msgs.Shown()[1].Text, ContainerUnreadableText(missing, 0));
}

} // namespace
