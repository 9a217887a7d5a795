// Macro files: every version, and the selection written as a macro and read back.
#include "LayoutFileFixture.h"

using namespace layoutfiletest;

// ---------------------------------------------------------------- macros

TEST_F(LayoutFiles, MacrosOfEveryVersion)
{
    TLayoutDocument doc;
    OpenSomeProject(doc);
    const std::string board = Fingerprint(doc);
    AnsiString l1 = "alt", l2 = "alt";

    // Version 3 with an SMD pad: no connection list is read for it, and
    // old layer numbers 5 and 6 map to 3 and 2 (after the copper exchange).
    TFileBytes v3;
    v3.I32(IdV3).I32(2);
    v3.Raw(Record74({.Kind = 8, .X2 = 60, .Y2 = 30, .Layer = 5})).I32(0);
    v3.Raw(Record74({.Kind = 2, .X2 = 60, .Y2 = 30, .Layer = 6, .Form = 1})).I32(0).I32(-1);
    v3.I32(0);
    ASSERT_TRUE(LoadMakroBytes(doc, v3.D, QStringLiteral("m3.lmk"), l1, l2, Hooks));
    ASSERT_EQ(doc.MakroObjekte.size(), 2u);
    EXPECT_TRUE(doc.MakroObjekte[0]->Connections.empty());
    EXPECT_EQ(doc.MakroObjekte[0]->Layer, lyCopper2);
    EXPECT_EQ(doc.MakroObjekte[1]->Layer, lyPrint1);
    EXPECT_EQ(l1, "");
    EXPECT_EQ(l2, "");

    // Version 4 with its lines; a degenerate track goes and the twin
    // indices follow the objects that are left.
    TFileBytes v4;
    v4.I32(IdV4).I32(3);
    v4.Raw(Record75({.Kind = 6, .Width = 10, .Layer = 1})).I32(0).I32(0).I32(0);
    v4.Raw(Record75({.Kind = 2, .X2 = 60, .Y2 = 30, .Layer = 1, .Form = 1})).I32(0).I32(0).I32(2);
    v4.Raw(Record75({.Kind = 2, .X2 = 60, .Y2 = 30, .Layer = 3, .Form = 1})).I32(0).I32(0).I32(1);
    v4.I32(0).I32(0);
    v4.Str("Zeile eins", 50).Str("Zeile zwei", 50);
    ASSERT_TRUE(LoadMakroBytes(doc, v4.D, QStringLiteral("m4.lmk"), l1, l2, Hooks));
    ASSERT_EQ(doc.MakroObjekte.size(), 2u);
    EXPECT_EQ(doc.MakroObjekte[0]->Twin, doc.MakroObjekte[1].get());
    EXPECT_EQ(doc.MakroObjekte[0]->TwinIndex, 1);
    EXPECT_EQ(doc.MakroObjekte[1]->TwinIndex, 0);
    EXPECT_EQ(l1, "Zeile eins");
    EXPECT_EQ(l2, "Zeile zwei");

    // A later version and a foreign file: an empty macro, empty lines, no message.
    for (const QByteArray& other : {TFileBytes().I32(IdV4 + 1).I32(0).Str("x", 50).Str("y", 50).D,
                                    TFileBytes().I32(0x01AA3304).I32(0).Str("x", 50).Str("y", 50).D}) {
        ASSERT_TRUE(LoadMakroBytes(doc, other, QStringLiteral("m.lmk"), l1, l2, Hooks));
        EXPECT_TRUE(doc.MakroObjekte.empty());
        EXPECT_EQ(l1, "");
    }
    EXPECT_TRUE(Messages.Shown().empty());

    // Every prefix of the version-4 macro is refused: an empty macro and a message.
    for (int n = 0; n < v4.D.size(); ++n) {
        TScriptedMessages m;
        l1 = "x";
        ASSERT_FALSE(LoadMakroBytes(doc, v4.D.left(n), QStringLiteral("m.lmk"), l1, l2, Hooks)) << n;
        ASSERT_TRUE(doc.MakroObjekte.empty());
        ASSERT_EQ(l1, "");
        ASSERT_EQ(m.Shown().size(), 1u);
    }
    EXPECT_EQ(Fingerprint(doc), board);
}

TEST_F(LayoutFiles, MacroOfTheSelectionReadsBackWithItsLinks)
{
    TLayoutDocument doc;
    BuildRichProject(doc);
    TObjektList& l = *doc.Objekte;
    // Pads a and a2 (twins), b, the SMD pad and the routed track; a left out.
    for (const size_t i : {1u, 2u, 3u, 4u}) l[i]->Selected = 1;
    doc.MakroSelectionOnly = 1;
    const QString path = Dir.filePath(QStringLiteral("auswahl.lmk"));
    ASSERT_TRUE(SaveMakroFile(doc, path, std::string(60, 'x'), "zwei", l, Hooks));
    doc.MakroSelectionOnly = 0;

    AnsiString l1, l2;
    ASSERT_TRUE(LoadMakroFile(doc, path, l1, l2, Hooks));
    EXPECT_EQ(l1, std::string(50, 'x'));
    EXPECT_EQ(l2, "zwei");
    const TObjektList& m = doc.MakroObjekte;
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0]->Twin, nullptr);   // its twin stayed on the board
    EXPECT_EQ(m[1]->Connections, std::vector<TObjekt*>{m[2].get()});
    EXPECT_EQ(m[3]->RouteStart, nullptr);
    EXPECT_EQ(m[3]->RouteEnd, m[2].get());
}
