#include "LayoutFileFixture.h"

#include "common/FileProbes.h"
#include "common/TestSupport.h"

using namespace layoutfiletest;

// ---------------------------------------------------------------- byte layouts

TEST_F(LayoutFiles, NewProjectAndEmptyMacroAreHandMadeBytes)
{
    TLayoutDocument doc;
    auto b = NewPlatine();
    b->Name = "Platine 1";
    doc.MakeBoardCurrent(doc.AddBoardEntry(std::move(b)));

    TFileBytes expected;
    expected.I32(IdV4).I32(1).Str("Platine 1", 30).Raw(BoardRecord({}, true)).I32(0).I32(0);
    expected.Str("", 100).Str("", 100).Str("", 100).I32(0);
    ASSERT_EQ(expected.D.size(), 844);
    EXPECT_EQ(Hex(LayoutProjectBytes(doc, Hooks)), Hex(expected.D));

    TFileBytes makro;
    makro.I32(IdV4).I32(0).Str("", 50).Str("", 50);
    EXPECT_EQ(Hex(MakroBytes(doc, "", "", {})), Hex(makro.D));
}

TEST_F(LayoutFiles, BlockLayoutWithTwinsConnectionsAndRouteEnds)
{
    TObjektList l;
    TObjekt* a = Add(l, MakePad(TPoint(100, 200), 50, 20, lyCopper1, pfRound));
    TObjekt* a2 = Add(l, MakePad(TPoint(100, 200), 50, 20, lyCopper2, pfRound));
    a->Twin = a2;
    a2->Twin = a;
    TObjekt* s = Add(l, MakeSmd(TPoint(900, 200), 120, 60));
    Join(a, s);
    TObjekt* t = Add(l, MakeTrack({{0, 0}, {100, 0}}, 40));
    t->Autorouted = 1;
    t->RouteStart = a;
    t->RouteEnd = s;
    ObjektAddGroup(*t, 7);
    s->Text = "S";

    const auto pad = [](long long Layer) {
        return Record75({.Kind = 2, .X = 100, .Y = 200, .X2 = 50, .Y2 = 20, .Layer = static_cast<int>(Layer), .Form = 1});
    };
    const QByteArray smd = Record75({.Kind = 8, .X = 900, .Y = 200, .X2 = 120, .Y2 = 60, .Layer = 1});
    const QByteArray track = Record75({.Kind = 6, .Width = 40, .Layer = 1, .Autorouted = 1});

    TFileBytes all;
    all.I32(4);
    all.Raw(pad(1)).I32(0).I32(0).I32(1);                   // text, groups, twin
    all.Raw(pad(3)).I32(0).I32(0).I32(0);
    all.Raw(smd).I32(1).U8('S').I32(0);
    all.Raw(track).I32(0).I32(1).I32(7).I32(2).I32(0).I32(0).I32(100).I32(0);
    all.I32(1).I32(2).I32(0).I32(1).I32(0);                 // connections of a, a2, s
    all.I32(0).I32(2);                                       // route ends
    TMemoryStream s1;
    WriteObjekteV4(s1, l);
    EXPECT_EQ(Hex(s1.Data()), Hex(all.D));

    // Only the selection: indices count within it, links leaving it are -1
    // or left out.
    a2->Selected = s->Selected = t->Selected = 1;
    TFileBytes sel;
    sel.I32(3);
    TRecordFields selectedPad{.Kind = 2, .X = 100, .Y = 200, .X2 = 50, .Y2 = 20, .Selected = 1, .Layer = 3, .Form = 1};
    sel.Raw(Record75(selectedPad)).I32(0).I32(0).I32(-1);
    QByteArray smdSel = smd, trackSel = track;
    smdSel[21] = trackSel[21] = 1;
    sel.Raw(smdSel).I32(1).U8('S').I32(0);
    sel.Raw(trackSel).I32(0).I32(1).I32(7).I32(2).I32(0).I32(0).I32(100).I32(0);
    sel.I32(0).I32(0);
    sel.I32(-1).I32(1);
    TMemoryStream s2;
    WriteObjekteV4(s2, l, true);
    EXPECT_EQ(Hex(s2.Data()), Hex(sel.D));

    // And back: the stored selection flag is not taken over.
    TMemoryStream in(s1.Data());
    TObjektList r;
    ReadObjekteV4(in, r);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0]->Twin, r[1].get());
    EXPECT_EQ(r[1]->Twin, r[0].get());
    EXPECT_EQ(r[2]->Connections, std::vector<TObjekt*>{r[0].get()});
    EXPECT_EQ(r[3]->RouteStart, r[0].get());
    EXPECT_EQ(r[3]->RouteEnd, r[2].get());
    EXPECT_EQ(r[2]->Text, "S");
    EXPECT_EQ(r[3]->Groups, std::vector<std::int32_t>{7});
    EXPECT_EQ(in.Remaining(), 0);
}

TEST_F(LayoutFiles, TextsAreWrittenUpToTheirFirstZeroByte)
{
    // Old records carry their short text with whatever follows it; the
    // reader stops at a zero byte, so the writer does too.
    TObjektList l;
    l.push_back(MakeSmd(TPoint(0, 0), 10, 10));
    l.back()->Text = std::string("AB\0C", 4);
    TMemoryStream s;
    WriteObjekteV4(s, l);
    EXPECT_EQ(Hex(s.Data().mid(4 + 75, 4 + 2)), Hex(TFileBytes().I32(2).U8('A').U8('B').D));
}

TEST_F(LayoutFiles, RichProjectWritesReadsAndWritesTheSameBytes)
{
    TLayoutDocument doc;
    BuildRichProject(doc);
    const QByteArray first = LayoutProjectBytes(doc, Hooks);

    TLayoutDocument again;
    OpenSomeProject(again);
    ASSERT_TRUE(LoadLayoutBytes(again, first, QStringLiteral("reich.lay"), Hooks));
    EXPECT_TRUE(Messages.Shown().empty()) << ShownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Hex(LayoutProjectBytes(again, Hooks)), Hex(first));

    ASSERT_EQ(again.Platinen.size(), 2u);
    EXPECT_EQ(again.Platinen[0]->Name, "Oben");
    EXPECT_EQ(again.Platinen[1]->Name, "Unten");
    EXPECT_EQ(again.CurrentBoard, 0);
    EXPECT_EQ(again.Modified, 0);
    EXPECT_EQ(again.ProjectInfo.Comment.size(), 1900u);
    EXPECT_EQ(again.ProjectInfo.Company, "Firma");
    const TObjektList& l = *again.Objekte;
    EXPECT_EQ(l[0]->Twin, l[1].get());
    EXPECT_EQ(l[2]->Connections, (std::vector<TObjekt*>{l[0].get(), l[3].get()}));
    EXPECT_EQ(l[4]->RouteStart, l[0].get());
    EXPECT_EQ(l[4]->RouteEnd, l[3].get());
    EXPECT_EQ(l[5]->Sperrflaeche, 1);
    EXPECT_EQ(l[6]->Reserved[5], 0x5A);
    EXPECT_EQ(l[7]->Text.size(), 255u);
    EXPECT_EQ(l[7]->Angle, 1);
    EXPECT_EQ(l[7]->Children.size(), doc.Objekte->back()->Children.size());
    EXPECT_EQ(again.Platinen[1]->Zoom, 0.25);
    EXPECT_EQ(again.Platinen[1]->Origin, TPoint(500, -500));
    EXPECT_EQ(again.Platinen[1]->Vorlage1File, "scan1.bmp");
    EXPECT_EQ(again.Platinen[1]->Objekte->front()->Groups, std::vector<std::int32_t>{9});
    EXPECT_TRUE(again.UndoList->empty());
}

// Loading closes the gaps in the group numbering by the scan over the ids,
// and a file written afterwards carries the ids as they are then.
TEST_F(LayoutFiles, GroupIdsAfterLoadingFollowTheScanAndAreWrittenSo)
{
    TFileBytes b;
    b.I32(3);
    for (int id : {1, 3, 5})
        b.Raw(Record75({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 1, .Form = 1})).I32(0).I32(1).I32(id).I32(-1);
    b.I32(0).I32(0).I32(0);   // no connections
    TLayoutDocument doc;
    ASSERT_TRUE(LoadLayoutBytes(doc, ProjectV4(b.D), QStringLiteral("g.lay"), Hooks));
    const auto groups = [](const TObjektList& L) {
        TGroupLists out;
        for (const auto& o : L) out.emplace_back(o->Groups.begin(), o->Groups.end());
        return out;
    };
    const TGroupLists expected = {{1}, {2}, {4}};
    EXPECT_EQ(groups(*doc.Objekte), expected);
    TMemoryStream s(LayoutProjectBytes(doc, Hooks));
    TLayoutProject written;
    ReadLayoutProject(s, written);
    ASSERT_EQ(written.Boards.size(), 1u);
    EXPECT_EQ(groups(*written.Boards[0]->Objekte), expected);
}

// ---------------------------------------------------------------- reading old versions

TEST_F(LayoutFiles, Version2RingBecomesAFullRingOnTheOtherCopperWithOneNotice)
{
    TFileBytes f;
    f.I32(IdV2).I32(12000).I32(8000).I16(1);
    f.Raw(Record49({.Kind = 5, .X = 1000, .Y = -1000, .X2 = 200, .Y2 = 100, .Width = 90, .Layer = 1, .Angle = 45}));
    f.I16(1).I16(3);   // one group id
    TLayoutDocument doc;
    OpenSomeProject(doc);
    ASSERT_TRUE(LoadLayoutBytes(doc, f.D, QStringLiteral("alt.lay"), Hooks));

    ASSERT_EQ(doc.Platinen.size(), 1u);
    EXPECT_EQ(doc.Platinen[0]->Name, "Platine 1");
    EXPECT_EQ(doc.BoardWidth, 12000);
    EXPECT_EQ(doc.BoardHeight, 8000);
    EXPECT_EQ(doc.Origin, TPoint(0, 0));
    EXPECT_EQ(doc.ProjectInfo, TProjectInfo());
    ASSERT_EQ(doc.Objekte->size(), 1u);
    const TObjekt& ring = *doc.Objekte->front();
    EXPECT_EQ(ring.Layer, lyCopper2);
    EXPECT_EQ(ring.Angle, 0);
    EXPECT_EQ(ring.Width, 0);
    EXPECT_EQ(ring.Filled, 0);
    EXPECT_EQ(ring.Freistanz, 40);
    EXPECT_EQ(ring.Groups, std::vector<std::int32_t>{1});   // compacted after loading
    ASSERT_EQ(Messages.Shown().size(), 1u);
    EXPECT_EQ(Messages.Shown()[0].Type, mtWarning);
    EXPECT_EQ(Messages.Shown()[0].Title, QStringLiteral("Mobrik"));
    EXPECT_EQ(Messages.Shown()[0].Text,
              QString::fromUtf8("Dieses Layout wurde mit einer älteren Version erstellt.\n\nDie Elemente auf den "
                                "Kupferlayer K1 und K2 werden automatisch getauscht,\num sich an die neue "
                                "Layerzuordnung anzupassen."));

    Hooks.Language = 1;
    TLayoutDocument english;
    ASSERT_TRUE(LoadLayoutBytes(english, f.D, QStringLiteral("alt.lay"), Hooks));
    EXPECT_EQ(english.Platinen[0]->Name, "Board 1");
    EXPECT_EQ(Messages.Shown().back().Text,
              QStringLiteral("This layout was create with an older version.\n\nThe elements on the copper-layer C1 "
                             "and C2 will be exchanged,\nbecause of the new layer-structure."));
}

TEST_F(LayoutFiles, Version1OldGroupNumbersBecomeGroups)
{
    TFileBytes f;
    f.I32(IdV1).I32(5000).I32(5000).I16(6);
    for (const int number : {3, 0, 3, 5, 5, 7}) {
        f.Raw(Record49({.Kind = 2, .X = 10, .Y = -10, .X2 = 50, .Y2 = 20, .Layer = 3, .Form = 1, .OldGroup = number}));
    }
    TLayoutDocument doc;
    ASSERT_TRUE(LoadLayoutBytes(doc, f.D, QStringLiteral("v1.lay"), Hooks));
    std::vector<std::vector<std::int32_t>> groups;
    for (const auto& o : *doc.Objekte) {
        groups.emplace_back(o->Groups.begin(), o->Groups.end());
        EXPECT_EQ(o->OldGroup, 0);
        EXPECT_EQ(o->Layer, lyCopper1);
    }
    EXPECT_EQ(groups, (std::vector<std::vector<std::int32_t>>{{1}, {}, {1}, {2}, {2}, {}}));
}

TEST_F(LayoutFiles, Version3BoardsTakeTheProjectOriginAndShowEveryLayer)
{
    TFileBytes f;
    f.I32(IdV3).I32(2);
    for (const char* name : {"A", "B"}) {
        f.Str(name, 30).Raw(BoardRecord({.ActiveLayer = 2, .Visible = 0}, false));
        f.I32(2);
        f.Raw(Record74({.Kind = 2, .X = 100, .Y = -100, .X2 = 60, .Y2 = 30, .Layer = 1, .Form = 1, .Freistanz = 25}));
        f.I32(0).I32(-1);
        f.Raw(Record74({.Kind = 8, .X = 300, .Y = -100, .X2 = 60, .Y2 = 30, .Layer = 1, .Freistanz = 25}));
        f.I32(0);
        f.I32(1).I32(1);   // the pad names the SMD pad; only pads have lists
    }
    f.I32(1).I32(700).I32(-800);
    TLayoutDocument doc;
    ASSERT_TRUE(LoadLayoutBytes(doc, f.D, QStringLiteral("v3.lay"), Hooks));
    EXPECT_EQ(doc.CurrentBoard, 1);
    for (const auto& b : doc.Platinen) {
        EXPECT_EQ(b->Origin, TPoint(700, -800));
        EXPECT_EQ(b->LayerVisible, (std::array<Byte, 4>{1, 1, 1, 1}));
        const TObjektList& l = *b->Objekte;
        EXPECT_EQ(l[0]->Layer, lyCopper2);
        EXPECT_EQ(l[0]->Freistanz, 25);
        // The back-link the old file could not hold is added.
        EXPECT_EQ(l[1]->Connections, std::vector<TObjekt*>{l[0].get()});
    }
    EXPECT_EQ(doc.Origin, TPoint(700, -800));
    EXPECT_EQ(doc.ActiveLayer, 2);
    ASSERT_EQ(Messages.Shown().size(), 1u);   // the layer notice
}

TEST_F(LayoutFiles, SecondBoardActiveThenAppendedAgain)
{
    TLayoutDocument src;
    BuildRichProject(src);
    SwitchBoardSettings(src, 1);
    const QString path = WriteFile(QStringLiteral("zwei.lay"), LayoutProjectBytes(src, Hooks));

    TLayoutDocument doc;
    OpenSomeProject(doc);
    ASSERT_TRUE(LoadLayoutFile(doc, path, Hooks));
    EXPECT_EQ(doc.Platinen.size(), 2u);
    EXPECT_EQ(doc.CurrentBoard, 1);
    EXPECT_EQ(doc.Objekte, doc.Platinen[1]->Objekte.get());
    EXPECT_EQ(doc.ActiveLayer, 3);
    EXPECT_EQ(doc.Zoom, 0.25);
    EXPECT_EQ(doc.Modified, 0);
    EXPECT_EQ(doc.ProjectInfo.Title, "Titel");

    doc.ProjectInfo.Title = "Eigenes";
    doc.AutoMasse2 = 1;   // the current board's ground plane survives the import
    doc.AppendBoards = 1;
    ASSERT_TRUE(LoadLayoutFile(doc, path, Hooks));
    EXPECT_EQ(doc.Platinen.size(), 4u);
    EXPECT_EQ(doc.CurrentBoard, 1);
    EXPECT_EQ(doc.Objekte, doc.Platinen[1]->Objekte.get());
    EXPECT_EQ(doc.Platinen[3]->Name, "Unten");
    EXPECT_EQ(doc.Modified, 1);
    EXPECT_EQ(doc.ProjectInfo.Title, "Eigenes");
    EXPECT_EQ(doc.AutoMasse2, 1);
    EXPECT_EQ(doc.BoardUndoLists.size(), 4u);
}

TEST_F(LayoutFiles, AppendingAnOldFileMakesItsBoardCurrent)
{
    TFileBytes f;
    f.I32(IdV0).I32(3000).I32(2000).I16(0);
    TLayoutDocument doc;
    OpenSomeProject(doc);
    doc.BoardWidth = 9999;
    doc.AppendBoards = 1;
    ASSERT_TRUE(LoadLayoutBytes(doc, f.D, QStringLiteral("v0.lay"), Hooks));
    EXPECT_EQ(doc.Platinen.size(), 3u);
    EXPECT_EQ(doc.CurrentBoard, 2);
    EXPECT_EQ(doc.BoardWidth, 3000);
    EXPECT_EQ(doc.Platinen[0]->Width, 9999);   // the board left keeps its settings
    EXPECT_EQ(doc.Modified, 1);
}

// ---------------------------------------------------------------- repairs on loading

TEST_F(LayoutFiles, TwinNotNamedBackIsClearedAndTheBoardRepainted)
{
    TFileBytes block;
    block.I32(3);
    for (const int twin : {1, 2, 1}) {
        block.Raw(Record75({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 1, .Form = 1})).I32(0).I32(0).I32(twin);
    }
    block.I32(0).I32(0).I32(0);
    int repaints = 0;
    TLayoutDocument doc;
    doc.PaintSurface.Repaint = [&repaints] { ++repaints; };
    ASSERT_TRUE(LoadLayoutBytes(doc, ProjectV4(block.D), QStringLiteral("t.lay"), Hooks));
    // Pad 0 names 1, which names 2: both lose their twins; 2 then names a
    // pad without twin and loses its own.
    for (const auto& o : *doc.Objekte) EXPECT_EQ(o->Twin, nullptr);
    EXPECT_EQ(repaints, 1);
}

TEST_F(LayoutFiles, LinksThatCannotHoldAreMadeSafe)
{
    // 0 pad (twin itself, partners: itself, 1, 1, 2 (a track), 3), 1 pad
    // (twin 4, an SMD pad), 2 routed track (start 2 = itself, end 3),
    // 3 SMD pad naming nobody, 4 pad with group ids 0, -5 and 6.
    TFileBytes b;
    b.I32(5);
    b.Raw(Record75({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 1, .Form = 1})).I32(0).I32(0).I32(0);
    b.Raw(Record75({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 1, .Form = 1})).I32(0).I32(0).I32(3);
    b.Raw(Record75({.Kind = 6, .Width = 20, .Layer = 1, .Autorouted = 1})).I32(0).I32(0).I32(2).I32(0).I32(0).I32(9).I32(9);
    b.Raw(Record75({.Kind = 8, .X2 = 50, .Y2 = 20, .Layer = 1})).I32(0).I32(0);
    b.Raw(Record75({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 1, .Form = 1})).I32(0).I32(3).I32(0).I32(-5).I32(6).I32(-1);
    b.I32(5).I32(0).I32(1).I32(1).I32(2).I32(3);   // pad 0
    b.I32(0);                                      // pad 1
    b.I32(0);                                      // SMD pad 3
    b.I32(0);                                      // pad 4
    b.I32(2).I32(3);                               // route ends of track 2
    TLayoutDocument doc;
    ASSERT_TRUE(LoadLayoutBytes(doc, ProjectV4(b.D), QStringLiteral("l.lay"), Hooks));
    const TObjektList& l = *doc.Objekte;
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0]->Twin, nullptr);
    EXPECT_EQ(l[1]->Twin, nullptr);
    EXPECT_EQ(l[0]->Connections, (std::vector<TObjekt*>{l[1].get(), l[3].get()}));
    EXPECT_EQ(l[1]->Connections, std::vector<TObjekt*>{l[0].get()});
    EXPECT_EQ(l[3]->Connections, std::vector<TObjekt*>{l[0].get()});
    EXPECT_EQ(l[2]->RouteStart, nullptr);
    EXPECT_EQ(l[2]->RouteEnd, l[3].get());
    EXPECT_EQ(l[4]->Groups, std::vector<std::int32_t>{1});   // 6, compacted

    // Deleting a pad now leaves nothing pointing at it.
    DeleteObjekt(doc, 0, *doc.Objekte);
    EXPECT_TRUE(l[0]->Connections.empty());
    EXPECT_TRUE(l[2]->Connections.empty());
}

TEST_F(LayoutFiles, OnePointTrackIsRemovedOnLoad)
{
    TFileBytes b;
    b.I32(2);
    b.Raw(Record75({.Kind = 6, .Width = 20, .Layer = 1})).I32(0).I32(0).I32(1).I32(5).I32(5);
    b.Raw(Record75({.Kind = 4, .Width = 20, .Layer = 1})).I32(0).I32(0).I32(2).I32(0).I32(0).I32(9).I32(9);
    TLayoutDocument doc;
    ASSERT_TRUE(LoadLayoutBytes(doc, ProjectV4(b.D), QStringLiteral("p.lay"), Hooks));
    ASSERT_EQ(doc.Objekte->size(), 1u);
    EXPECT_EQ(doc.Objekte->front()->Kind, okArea);
}

TEST_F(LayoutFiles, ThreeFontTextsOnTwoBoardsAreAskedForOnceAndConverted)
{
    TFileBytes f;
    f.I32(IdV3).I32(2);
    f.Str("A", 30).Raw(BoardRecord({}, false)).I32(3);
    f.Raw(Record74({.Kind = 3, .X = 1000, .Y = -2000, .X2 = 3000, .Y2 = -2500, .Width = -400, .Layer = 2, .Text = "AB"}));
    f.I32(1).I32(4);
    f.Raw(Record74({.Kind = 3, .X = 5000, .Y = -2000, .Width = -400, .Layer = 2, .Angle = 90, .Text = "C"})).I32(0);
    f.Raw(Record74({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 3, .Form = 1})).I32(0).I32(-1);
    f.I32(0);
    f.Str("B", 30).Raw(BoardRecord({.ActiveLayer = 4}, false)).I32(1);
    f.Raw(Record74({.Kind = 3, .X = 100, .Y = -100, .Width = -400, .Layer = 1, .Angle = 180, .Text = "D"})).I32(0);
    f.I32(0).I32(0).I32(0);
    Messages.Answer(mrYes);
    TLayoutDocument doc;
    doc.TextCounter = 7;
    ASSERT_TRUE(LoadLayoutBytes(doc, f.D, QStringLiteral("font.lay"), Hooks));

    const QStringList shown = ShownTexts();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QString::fromUtf8("Sie haben 3 Font-Text Elemente auf dem Layout.\nDiese Elemente werden "
                                          "nicht mehr unterstützt.\n\nSollen diese automatisch in Layout-Texte "
                                          "umgewandelt werden?"));
    EXPECT_EQ(Messages.Shown()[0].Buttons, mbYesNo);
    EXPECT_EQ(shown[1], QStringLiteral("Texte wurden konvertiert"));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Dieses Layout")));
    EXPECT_EQ(doc.Modified, 1);
    EXPECT_EQ(doc.TextCounter, 7);

    const TObjektList& a = *doc.Platinen[0]->Objekte;
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0]->Kind, okPad);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(a[i]->Kind, okLineText);
        EXPECT_EQ(a[i]->X2, 270);   // 400 / 96 x 72 / 100 x 0.9 = 2.7 mm
        EXPECT_EQ(a[i]->Y2, 2);     // thick
        EXPECT_EQ(a[i]->Width, 1);  // normal style
        EXPECT_EQ(a[i]->Layer, lyPrint1);
    }
    EXPECT_EQ(a[1]->Text, "AB");
    EXPECT_EQ(a[1]->Groups, std::vector<std::int32_t>{1});
    EXPECT_EQ(a[2]->Text, "C");
    EXPECT_EQ(a[2]->Angle, 1);
    // Unrotated: left and upper edge at the font text's corner; 90 degrees:
    // right and upper edge.
    const TRect r1 = ObjektBounds(*a[1]);
    EXPECT_EQ(r1.Left, 1000);
    EXPECT_EQ(r1.Bottom, -2000);
    const TRect r2 = ObjektBounds(*a[2]);
    EXPECT_EQ(r2.Right, 5000);
    EXPECT_EQ(r2.Bottom, -2000);
    const TObjektList& b = *doc.Platinen[1]->Objekte;
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->Text, "D");
    EXPECT_EQ(b[0]->Layer, lyCopper2);   // the old copper 1, exchanged
    const TRect r3 = ObjektBounds(*b[0]);
    EXPECT_EQ(r3.Right, 100);
    EXPECT_EQ(r3.Top, -100);
    // The strokes of the board that was not current take its own active layer.
    EXPECT_EQ(b[0]->Children.front()->Layer, 4);

    // In English.
    {
        TScriptedMessages english;
        english.Answer(mrYes);
        Hooks.Language = 1;
        TLayoutDocument doc2;
        ASSERT_TRUE(LoadLayoutBytes(doc2, f.D, QStringLiteral("font.lay"), Hooks));
        Hooks.Language = 0;
        ASSERT_GE(english.Shown().size(), 2u);
        EXPECT_EQ(english.Shown()[0].Text,
                  QStringLiteral("There are 3 Font-Text elements on the layout.\nThese elements will not be supported "
                                 "anymore.\n\nReplace these elements with Layout-Text elements?"));
        EXPECT_EQ(english.Shown()[1].Text, QStringLiteral("Text-elements converted."));
        EXPECT_EQ(english.Shown()[1].Type, mtInformation);
    }

    // Answered No, nothing changes.
    TScriptedMessages no;
    no.Answer(mrNo);
    TLayoutDocument kept;
    ASSERT_TRUE(LoadLayoutBytes(kept, f.D, QStringLiteral("font.lay"), Hooks));
    EXPECT_EQ(kept.Platinen[0]->Objekte->front()->Kind, okFontText);
    EXPECT_EQ(kept.Modified, 0);
}

TEST_F(LayoutFiles, FontTextAtTheCoordinateLimitStaysWithinIt)
{
    // Its strokes would reach beyond what a file may hold; the text moves
    // inward so that the macro can be written and read again.
    TFileBytes f;
    f.I32(IdV3).I32(1);
    f.Raw(Record74({.Kind = 3, .X = 9990000, .Y = -9999000, .Width = -2000, .Layer = 1, .Text = "WWWWWWWW"})).I32(0);
    TLayoutDocument doc;
    AnsiString l1, l2;
    ASSERT_TRUE(LoadMakroBytes(doc, f.D, QStringLiteral("rand.lmk"), l1, l2, Hooks));
    ASSERT_EQ(doc.MakroObjekte.size(), 1u);
    const TRect r = ObjektBounds(*doc.MakroObjekte[0]);
    EXPECT_LE(r.Right, MaxFileValue);
    EXPECT_GE(r.Top, -MaxFileValue);
    EXPECT_GT(r.Right, MaxFileValue - 100);   // moved no further than needed
    TLayoutDocument other;
    EXPECT_TRUE(LoadMakroBytes(other, MakroBytes(doc, l1, l2, doc.MakroObjekte), QStringLiteral("m.lmk"), l1, l2, Hooks));
}

// ---------------------------------------------------------------- refusals

TEST_F(LayoutFiles, ForeignFileIsRefusedInBothLanguages)
{
    const QString path = WriteFile(QStringLiteral("Fremd.lay"), QByteArray("PK\x03\x04 not a layout"));
    TLayoutDocument doc;
    OpenSomeProject(doc);
    const std::string before = Fingerprint(doc);

    EXPECT_FALSE(IsLayoutFile(path, 0));
    Hooks.Language = 0;
    EXPECT_FALSE(LoadLayoutFile(doc, path, Hooks));
    Hooks.Language = 1;
    EXPECT_FALSE(IsLayoutFile(path, 1));
    ASSERT_EQ(Messages.Shown().size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(Messages.Shown()[static_cast<size_t>(i)].Text, QStringLiteral("\"Fremd.lay\" ist keine Mobrik Datei."));
        EXPECT_EQ(Messages.Shown()[static_cast<size_t>(i)].Title, QString::fromUtf8("Öffnen"));
        EXPECT_EQ(Messages.Shown()[static_cast<size_t>(i)].Type, mtError);
    }
    EXPECT_EQ(Messages.Shown()[2].Text, QStringLiteral("\"Fremd.lay\" is not a Mobrik file."));
    EXPECT_EQ(Messages.Shown()[2].Title, QStringLiteral("Open"));
    EXPECT_EQ(Fingerprint(doc), before);

    // Every version the readers know passes the check; the next does not.
    for (const long long id : {IdV0, IdV4, IdV4 + 1, 0x00AA3304ll}) {
        const QString p = WriteFile(QStringLiteral("v.lay"), TFileBytes().I32(id).D);
        EXPECT_EQ(IsLayoutFile(p, 0), id <= IdV4 && id >= IdV0) << std::hex << id;
    }
}

// Files of 1.5 GB (holes, no disk) are judged by their first 4 bytes and
// never read whole: a project or macro is refused as too large, a macro
// of zeros as no Mobrik file, as a small one is.
TEST_F(LayoutFiles, HugeFilesAreRefusedFromTheirIdentifier)
{
    constexpr qint64 huge = qint64{3} << 29;
    const QByteArray id = TFileBytes().I32(IdV4).D;
    const QString project = Dir.filePath(QStringLiteral("Riesig.LAY"));
    const QString macro = Dir.filePath(QStringLiteral("Riesig.LMK"));
    const QString foreign = Dir.filePath(QStringLiteral("Nullen.LMK"));
    ASSERT_TRUE(MakeSparseFile(project, id, huge));
    ASSERT_TRUE(MakeSparseFile(macro, id, huge));
    ASSERT_TRUE(MakeSparseFile(foreign, QByteArray(), huge));
    TLayoutDocument doc;
    OpenSomeProject(doc);
    doc.MakroObjekte.push_back(MakePad(TPoint(0, 0)));
    const std::string before = Fingerprint(doc);
    const qint64 read = BytesReadSoFar();
    AnsiString l1 = "x", l2;
    Hooks.Language = 1;
    EXPECT_FALSE(LoadLayoutFile(doc, project, Hooks));
    EXPECT_EQ(Fingerprint(doc), before);
    EXPECT_FALSE(LoadMakroFile(doc, macro, l1, l2, Hooks));
    EXPECT_FALSE(LoadMakroFile(doc, foreign, l1, l2, Hooks));
    EXPECT_TRUE(doc.MakroObjekte.empty());
    if (read >= 0) EXPECT_LT(BytesReadSoFar() - read, qint64{1} << 20);
    EXPECT_EQ(ShownTexts(), (QStringList{
                                QStringLiteral("The file \"Riesig.LAY\" cannot be read.\nThe file is larger than 1 GB. "
                                               "Mobrik cannot open layouts that large."),
                                QStringLiteral("The file \"Riesig.LMK\" cannot be read.\nThe file is larger than 1 GB. "
                                               "Mobrik cannot open layouts that large."),
                                QStringLiteral("\"Nullen.LMK\" is not a Mobrik file."),
                            }));
}

TEST_F(LayoutFiles, DamagedFilesAreRefusedWithTheirReasonAndChangeNothing)
{
    const QByteArray pad = Record75({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 1, .Form = 1});
    auto onePad = [&pad](long long Twin, long long PartnerCount, long long Partner) {
        TFileBytes b;
        b.I32(1).Raw(pad).I32(0).I32(0).I32(Twin).I32(PartnerCount);
        if (PartnerCount > 0) b.I32(Partner);
        return b.D;
    };
    auto withText = [&pad](long long Length) {
        return TFileBytes().I32(1).Raw(pad).I32(Length).Zeros(static_cast<int>(std::max(0ll, Length))).I32(0).I32(-1).I32(0).D;
    };
    auto area = [](int Points, long long X) {
        TFileBytes b;
        b.I32(1).Raw(Record75({.Kind = 4, .Width = 10, .Layer = 1})).I32(0).I32(0).I32(Points);
        for (int i = 0; i < Points; ++i) b.I32(X).I32(-i);
        return b.D;
    };
    auto routed = [](long long Start) {
        TFileBytes b;
        b.I32(1).Raw(Record75({.Kind = 6, .Width = 10, .Layer = 1, .Autorouted = 1})).I32(0).I32(0).I32(2);
        b.I32(0).I32(0).I32(1).I32(1).I32(Start).I32(-1);
        return b.D;
    };
    const QByteArray empty = TFileBytes().I32(0).D;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        const char* Name;
        QByteArray File;
        const char* Reason;
    };
    const Case cases[] = {
        {"text of 256", ProjectV4(withText(256)), "Ein Text ist länger als 255 Zeichen."},
        {"negative text length", ProjectV4(withText(-1)), "Die Datei ist unvollständig oder beschädigt."},
        {"comment of 2001", ProjectV4(empty, {}, 0, 2001), "Der Kommentar ist länger als 2000 Zeichen."},
        {"area of 242 points", ProjectV4(area(242, 0)), "Eine Fläche hat mehr als 241 Punkte."},
        {"no board", ProjectV4(empty, {}, 0, 0, 0), "Die Datei enthält keine Platine."},
        {"negative board count", ProjectV4(empty, {}, 0, 0, -1), "Die Datei enthält keine Platine."},
        {"board count beyond the bytes", ProjectV4(empty, {}, 0, 0, 1000), "Die Datei ist unvollständig oder beschädigt."},
        {"active board 1 of 1", ProjectV4(empty, {}, 1), "Die aktive Platine ist keine der Platinen der Datei."},
        {"active board -1", ProjectV4(empty, {}, -1), "Die aktive Platine ist keine der Platinen der Datei."},
        {"negative object count", ProjectV4(TFileBytes().I32(-1).D), "Die Datei ist unvollständig oder beschädigt."},
        {"object count beyond the bytes", ProjectV4(TFileBytes().I32(0x7FFFFFFF).D),
         "Die Datei ist unvollständig oder beschädigt."},
        {"twin outside", ProjectV4(onePad(1, 0, 0)), "Ein Verweis zeigt auf kein Element seiner Platine."},
        {"partner outside", ProjectV4(onePad(-1, 1, 1)), "Ein Verweis zeigt auf kein Element seiner Platine."},
        {"partner -1", ProjectV4(onePad(-1, 1, -1)), "Ein Verweis zeigt auf kein Element seiner Platine."},
        {"negative partner count", ProjectV4(onePad(-1, -1, 0)), "Die Datei ist unvollständig oder beschädigt."},
        {"route end outside", ProjectV4(routed(1)), "Ein Verweis zeigt auf kein Element seiner Platine."},
        {"route end -2", ProjectV4(routed(-2)), "Ein Verweis zeigt auf kein Element seiner Platine."},
        {"point beyond 10,000,000", ProjectV4(area(3, 10000001)),
         "Eine Koordinate oder Größe liegt außerhalb von ±10.000.000."},
        {"point at 10,000,000", QByteArray(), nullptr},
        {"coordinate beyond", ProjectV4(TFileBytes().I32(1).Raw(Record75({.Kind = 8, .X = -10000001})).I32(0).I32(0).I32(0).D),
         "Eine Koordinate oder Größe liegt außerhalb von ±10.000.000."},
        {"board width beyond", ProjectV4(empty, {.Width = 10000001}),
         "Eine Koordinate oder Größe liegt außerhalb von ±10.000.000."},
        {"zoom not a number", ProjectV4(empty, {.Zoom = nan}), "Raster, Zoom oder aktiver Layer einer Platine sind ungültig."},
        {"grid 0", ProjectV4(empty, {.Raster = 0}), "Raster, Zoom oder aktiver Layer einer Platine sind ungültig."},
        {"active layer 5", ProjectV4(empty, {.ActiveLayer = 5}), "Raster, Zoom oder aktiver Layer einer Platine sind ungültig."},
        {"version 2 negative point count",
         TFileBytes().I32(IdV2).I32(100).I32(100).I16(1).Raw(Record49({.Kind = 6})).I16(0).I16(-1).D,
         "Die Datei ist unvollständig oder beschädigt."},
        {"version 3 board count beyond", TFileBytes().I32(IdV3).I32(2).Str("A", 30).Raw(BoardRecord({}, false)).I32(0).D,
         "Die Datei ist unvollständig oder beschädigt."},
    };
    for (const Case& c : cases) {
        if (!c.Reason) {
            // The limit itself is accepted.
            TLayoutDocument doc;
            EXPECT_TRUE(LoadLayoutBytes(doc, ProjectV4(area(3, 10000000)), QStringLiteral("ok.lay"), Hooks));
            continue;
        }
        SCOPED_TRACE(c.Name);
        TScriptedMessages shown;
        TLayoutDocument doc;
        OpenSomeProject(doc);
        doc.NoRepaint = 0;
        const std::string before = Fingerprint(doc);
        EXPECT_FALSE(LoadLayoutBytes(doc, c.File, QStringLiteral("kaputt.lay"), Hooks));
        EXPECT_EQ(Fingerprint(doc), before);
        ASSERT_EQ(shown.Shown().size(), 1u);
        EXPECT_EQ(shown.Shown()[0].Text,
                  QStringLiteral("Die Datei \"kaputt.lay\" kann nicht gelesen werden.\n") + QString::fromUtf8(c.Reason));
        EXPECT_EQ(shown.Shown()[0].Type, mtError);
    }

    Hooks.Language = 1;
    TLayoutDocument doc;
    EXPECT_FALSE(LoadLayoutBytes(doc, ProjectV4(withText(300)), QStringLiteral("broken.lay"), Hooks));
    EXPECT_EQ(Messages.Shown().back().Text,
              QStringLiteral("The file \"broken.lay\" cannot be read.\nA text is longer than 255 characters."));
}

// A record of a kind or on a layer no file holds (a tail the disk handed
// back as zeros above all) makes the file damaged, in every version, for
// the objects of a board and the strokes of a layout text alike; every
// kind on every layer of a board still reads.
TEST_F(LayoutFiles, RecordsOfNoKnownKindOrLayerMakeTheFileDamaged)
{
    auto v4 = [](const TRecordFields& F) {
        TFileBytes b;
        b.I32(1).Raw(Record75(F)).I32(0).I32(0);
        if (F.Kind == okArea || F.Kind == okTrack) b.I32(2).I32(0).I32(0).I32(100).I32(-100);
        if (F.Kind == okLineText) b.I32(0);
        if (F.Kind == okPad) b.I32(-1);
        if (F.Kind == okPad || F.Kind == okSmdPad) b.I32(0);
        return ProjectV4(b.D);
    };
    auto stroke = [](const TRecordFields& F) {
        TFileBytes b;
        b.I32(1).Raw(Record75({.Kind = 7, .X2 = 200, .Layer = 1})).I32(1).Raw("A").I32(0).I32(1);
        b.Raw(Record75(F)).I32(2).I32(0).I32(0).I32(100).I32(-100);
        return ProjectV4(b.D);
    };
    auto v3 = [](int Kind, int Layer) {
        TFileBytes b;
        b.I32(IdV3).I32(1).Str("A", 30).Raw(BoardRecord({}, false));
        b.I32(1).Raw(Record74({.Kind = Kind, .Layer = Layer})).I32(0);
        return b.I32(0).I32(0).I32(0).D;
    };
    auto v2 = [](int Kind, int Layer) {
        return TFileBytes().I32(IdV2).I32(100).I32(100).I16(1).Raw(Record49({.Kind = Kind, .Layer = Layer})).I16(0).D;
    };
    const struct {
        const char* Name;
        QByteArray File;
    } cases[] = {
        {"kind 0 on layer 0", v4({.Kind = 0, .Layer = 0})},
        {"kind 0 on layer 1", v4({.Kind = 0, .Layer = 1})},
        {"kind 9", v4({.Kind = 9, .Layer = 1})},
        {"kind 255", v4({.Kind = 255, .Layer = 1})},
        {"a pad on layer 0", v4({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 0, .Form = 1})},
        {"a pad on layer 5", v4({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 5, .Form = 1})},
        {"a track on layer 6", v4({.Kind = 6, .Width = 10, .Layer = 6})},
        {"a stroke of kind 0", stroke({.Kind = 0, .Layer = 0})},
        {"a stroke that is an area", stroke({.Kind = 4, .Width = 10, .Layer = 1})},
        {"a stroke on layer 5", stroke({.Kind = 6, .Width = 10, .Layer = 5})},
        {"version 3, kind 0 on layer 0", v3(0, 0)},
        {"version 3, a pad on layer 7", v3(2, 7)},
        {"version 2, kind 0 on layer 0", v2(0, 0)},
        {"version 2, kind 9", v2(9, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectDamagedProject(c.File);
    }

    for (int kind = okLine; kind <= okSmdPad; ++kind)
        for (int layer = lyCopper1; layer <= lyPrint2; ++layer) {
            SCOPED_TRACE(std::to_string(kind) + " on " + std::to_string(layer));
            TScriptedMessages quiet;
            quiet.Answer(mrNo);
            TLayoutDocument doc;
            ASSERT_TRUE(LoadLayoutBytes(doc, v4({.Kind = kind, .X2 = 50, .Y2 = 20, .Layer = layer, .Form = 1}),
                                        QStringLiteral("gut.lay"), Hooks));
            ASSERT_EQ(doc.Objekte->size(), 1u);
            EXPECT_EQ((*doc.Objekte)[0]->Layer, layer);
        }
    for (int layer = lyCopper1; layer <= lyPrint2; ++layer) {
        TScriptedMessages quiet;
        TLayoutDocument old;
        EXPECT_TRUE(LoadLayoutBytes(old, v3(okRing, layer), QStringLiteral("alt.lay"), Hooks)) << layer;
        EXPECT_TRUE(LoadLayoutBytes(old, v2(okRing, layer), QStringLiteral("alt.lay"), Hooks)) << layer;
    }
}

// A project whose tail a crashed disk zeroed: its object count still names
// the objects that were there, the zeros would read as invisible ones.
TEST_F(LayoutFiles, ProjectWithAZeroedTailIsDamaged)
{
    TLayoutDocument doc;
    OpenSomeProject(doc);
    const std::string before = Fingerprint(doc);
    Hooks.Language = 1;
    EXPECT_FALSE(LoadLayoutFile(doc, TestDataPath(QStringLiteral("layout/zeroed-tail.lay")), Hooks));
    EXPECT_EQ(Fingerprint(doc), before);
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("The file \"zeroed-tail.lay\" cannot be read.\nThe file is "
                                                       "incomplete or damaged.")});
}

// A file ends where its last field does: bytes after it (a zeroed tail
// that no longer reads as the counts that were there, junk appended) make
// it damaged in every version, as do zeros within a text the user typed,
// and records after a version-0-to-2 block whose 16-bit count went
// negative: they cannot be placed, and a board opened without them would
// be saved empty over the file. Such a count alone reads as no objects.
TEST_F(LayoutFiles, FilesLongerThanTheirFieldsAreDamaged)
{
    TLayoutDocument rich;
    BuildRichProject(rich);
    const QByteArray v4 = LayoutProjectBytes(rich, Hooks);
    QByteArray junk(1 << 20, '\0');
    for (int i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 7 + i / 251);
    TFileBytes v3;
    v3.I32(IdV3).I32(1).Str("A", 30).Raw(BoardRecord({}, false)).I32(1);
    v3.Raw(Record74({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 1, .Form = 1})).I32(0).I32(-1).I32(0);
    v3.I32(0).I32(0).I32(0);
    const QByteArray v2 = TFileBytes().I32(IdV2).I32(100).I32(100).I16(1).Raw(Record49({.Kind = 5, .Layer = 1})).I16(0).D;
    TFileBytes overflowed;
    overflowed.I32(IdV2).I32(100).I32(100).I16(-32000);
    for (int i = 0; i < 3; ++i) overflowed.Raw(Record49({.Kind = 5, .Layer = 1})).I16(0);
    const QByteArray negative = TFileBytes().I32(IdV0).I32(100).I32(100).I16(-1).D;
    // Zeros inside the comment and the title, their lengths as they were.
    QByteArray zeroComment = v4, zeroTitle = v4;
    zeroComment[zeroComment.size() - 1] = '\0';
    const int title = static_cast<int>(v4.size()) - 1900 - 4 - 3 * 101;
    ASSERT_EQ(v4.mid(title, 6), QByteArray("\x05Titel"));
    zeroTitle[title + 3] = '\0';

    const struct {
        const char* Name;
        QByteArray File;
    } damaged[] = {
        {"version 4, one zero byte more", v4 + QByteArray(1, '\0')},
        {"version 4, 1 MiB of junk more", v4 + junk},
        {"version 4, a zero in the comment", zeroComment},
        {"version 4, a zero in the title", zeroTitle},
        {"version 3, four bytes more", v3.D + QByteArray(4, '\0')},
        {"version 2, one byte more", v2 + QByteArray(1, 'x')},
        {"version 2, the count zeroed", v2.left(12) + QByteArray(v2.size() - 12, '\0')},
        {"version 2, records after a negative count", overflowed.D},
        {"version 0, 1 MiB of junk after a negative count", negative + junk},
    };
    for (const auto& c : damaged)
        for (const Byte append : {Byte(0), Byte(1)}) {
            SCOPED_TRACE(std::string(c.Name) + (append ? ", appended" : ", opened"));
            ExpectDamagedProject(c.File, append);
        }

    // Each file itself reads, and so does an old file whose count is
    // negative with nothing after it: an empty board.
    TScriptedMessages quiet;
    quiet.Answer(mrNo);
    for (const QByteArray& file : {v4, v3.D, v2}) {
        TLayoutDocument doc;
        EXPECT_TRUE(LoadLayoutBytes(doc, file, QStringLiteral("gut.lay"), Hooks));
    }
    TLayoutDocument doc;
    EXPECT_TRUE(LoadLayoutBytes(doc, negative, QStringLiteral("alt.lay"), Hooks));
    EXPECT_TRUE(doc.Objekte->empty());
    for (const auto& m : quiet.Shown()) EXPECT_NE(m.Type, mtError) << m.Text.toStdString();
}

// The editor makes areas of up to 241 points; every version's reader takes
// them whole and refuses one more.
TEST_F(LayoutFiles, AreasOfUpTo241PointsReadInEveryVersion)
{
    auto v4 = [](int Points) {
        TFileBytes b;
        b.I32(1).Raw(Record75({.Kind = 4, .Width = 10, .Layer = 1})).I32(0).I32(0).I32(Points);
        for (int i = 0; i < Points; ++i) b.I32(i % 2 * 100).I32(-i);
        return ProjectV4(b.D);
    };
    auto v3 = [](int Points) {
        TFileBytes b;
        b.I32(IdV3).I32(1).Str("A", 30).Raw(BoardRecord({}, false));
        b.I32(1).Raw(Record74({.Kind = 4, .Width = 10, .Layer = 1})).I32(0).I32(Points);
        for (int i = 0; i < Points; ++i) b.I32(i % 2 * 100).I32(-i);
        return b.I32(0).I32(0).I32(0).D;
    };
    auto v2 = [](int Points) {
        TFileBytes b;
        b.I32(IdV2).I32(16000).I32(10000).I16(1).Raw(Record49({.Kind = 4, .Width = 10, .Layer = 1})).I16(0);
        b.I16(Points);
        for (int i = 0; i < Points; ++i) b.I16(i % 2 * 100).I16(-i);
        return b.D;
    };
    const std::function<QByteArray(int)> versions[] = {v4, v3, v2};
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(4 - v);
        TScriptedMessages shown;
        TLayoutDocument doc;
        ASSERT_TRUE(LoadLayoutBytes(doc, versions[v](241), QStringLiteral("voll.lay"), Hooks));
        ASSERT_EQ(doc.Objekte->size(), 1u);
        EXPECT_EQ((*doc.Objekte)[0]->Points.size(), 241u);

        TLayoutDocument refused;
        EXPECT_FALSE(LoadLayoutBytes(refused, versions[v](242), QStringLiteral("zuviel.lay"), Hooks));
        ASSERT_FALSE(shown.Shown().empty());
        EXPECT_EQ(shown.Shown().back().Text,
                  QString::fromUtf8("Die Datei \"zuviel.lay\" kann nicht gelesen werden.\nEine Fläche hat mehr als 241 Punkte."));
    }
}

TEST_F(LayoutFiles, EveryPrefixOfAValidFileIsRefused)
{
    // A small project of every version's kind of content.
    TLayoutDocument src;
    BuildRichProject(src);
    TObjektList& l = *src.Objekte;
    l.pop_back();   // the long layout text: its thousands of bytes add nothing here
    TLineTextParams p;
    p.Text = "Ab";
    CreateLineText(src, l, TPoint(0, 0), p);
    src.ProjectInfo.Comment = "c";
    const QByteArray full = LayoutProjectBytes(src, Hooks);

    TFileBytes v2;
    v2.I32(IdV2).I32(100).I32(100).I16(2);
    v2.Raw(Record49({.Kind = 6})).I16(1).I16(2).I16(2).I16(0).I16(0).I16(5).I16(5);
    v2.Raw(Record49({.Kind = 3, .Text = "T"})).I16(0);
    TFileBytes v3;
    v3.I32(IdV3).I32(1).Str("A", 30).Raw(BoardRecord({}, false)).I32(1);
    v3.Raw(Record74({.Kind = 2, .X2 = 50, .Y2 = 20, .Layer = 1, .Form = 1})).I32(0).I32(-1).I32(0);
    v3.I32(0).I32(0).I32(0);

    for (const QByteArray& file : {full, v2.D, v3.D}) {
        TLayoutDocument doc;
        OpenSomeProject(doc);
        const std::string before = Fingerprint(doc);
        TScriptedMessages quiet;
        for (int n = 0; n < file.size(); ++n) {
            ASSERT_FALSE(LoadLayoutBytes(doc, file.left(n), QStringLiteral("kurz.lay"), Hooks)) << n;
            ASSERT_EQ(Fingerprint(doc), before) << n;
        }
        quiet.Answer(mrNo);
        EXPECT_TRUE(LoadLayoutBytes(doc, file, QStringLiteral("ganz.lay"), Hooks));
    }
}

// ---------------------------------------------------------------- saving

TEST_F(LayoutFiles, SaveSetsSaveDoneAndModifiedOnlyAfterTheCommit)
{
    TLayoutDocument doc;
    BuildRichProject(doc);
    doc.Modified = 1;
    doc.BoardWidth = 12345;   // held by the document while the board is current
    const QString path = Dir.filePath(QStringLiteral("Projekt.LAY"));
    ASSERT_TRUE(SaveLayoutFile(doc, path, Hooks));
    EXPECT_EQ(doc.SaveDone, 1);
    EXPECT_EQ(doc.Modified, 0);
    EXPECT_EQ(doc.Platinen[0]->Width, 12345);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();

    // The autosave writes its copy but the project stays modified.
    doc.Modified = 1;
    doc.AutoSaveRunning = 1;
    ASSERT_TRUE(SaveLayoutFile(doc, Dir.filePath(QStringLiteral("Projekt.bak")), Hooks));
    EXPECT_EQ(doc.Modified, 1);
    doc.AutoSaveRunning = 0;

    // A save that cannot be written changes neither flag and says which
    // file and why (the old file itself is kept by the atomic save).
    doc.SaveDone = 0;
    const QString missing = Dir.filePath(QStringLiteral("fehlt/Projekt.LAY"));
    EXPECT_FALSE(SaveLayoutFile(doc, missing, Hooks));
    EXPECT_EQ(doc.SaveDone, 0);
    EXPECT_EQ(doc.Modified, 1);
    ASSERT_EQ(Messages.Shown().size(), 1u);
    const QString text = Messages.Shown()[0].Text;
    const QString head = QStringLiteral("Die Datei \"") + QFileInfo(missing).absoluteFilePath() +
                         QStringLiteral("\" konnte nicht gespeichert werden.\n");
    EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
    EXPECT_GT(text.size(), head.size());   // the reason follows
    EXPECT_EQ(Messages.Shown()[0].Type, mtError);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), written);
}
