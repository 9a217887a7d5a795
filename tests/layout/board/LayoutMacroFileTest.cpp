// Macro files: every version, and the selection written as a macro and read back.
#include "LayoutFileFixture.h"

#include "common/TestSupport.h"

#include <QDirIterator>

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

    EXPECT_TRUE(Messages.Shown().empty());

    // A later version, a foreign file and one whose identifier a disk
    // zeroed are refused as a project is: an empty macro, empty lines and
    // the open check's message.
    QByteArray zeroedId = v4.D;
    zeroedId.replace(0, 4, QByteArray(4, '\0'));
    for (const QByteArray& other : {TFileBytes().I32(IdV4 + 1).I32(0).Str("x", 50).Str("y", 50).D,
                                    TFileBytes().I32(0x01AA3304).I32(0).Str("x", 50).Str("y", 50).D, zeroedId}) {
        TScriptedMessages m;
        l1 = "x";
        EXPECT_FALSE(LoadMakroBytes(doc, other, QStringLiteral("m.lmk"), l1, l2, Hooks));
        EXPECT_TRUE(doc.MakroObjekte.empty());
        EXPECT_EQ(l1, "");
        ASSERT_EQ(m.Shown().size(), 1u);
        EXPECT_EQ(m.Shown()[0].Text, QStringLiteral("\"m.lmk\" ist keine Mobrik Datei."));
        EXPECT_EQ(m.Shown()[0].Title, QString::fromUtf8("Öffnen"));
    }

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

// Old macros put objects on layers 5 and 6, in every version; anything
// beyond, and any record of no known kind, makes the macro damaged: an
// empty macro, empty lines and one message. So does a macro whose tail a
// crashed disk zeroed.
TEST_F(LayoutFiles, MacroRecordsOfNoKnownKindOrLayerAreDamage)
{
    auto v4 = [](int Kind, int Layer) {
        TFileBytes b;
        b.I32(IdV4).I32(1).Raw(Record75({.Kind = Kind, .X2 = 60, .Y2 = 30, .Layer = Layer})).I32(0).I32(0);
        return b.Str("a", 50).Str("b", 50).D;
    };
    auto v3 = [](int Kind, int Layer) {
        return TFileBytes().I32(IdV3).I32(1).Raw(Record74({.Kind = Kind, .X2 = 60, .Y2 = 30, .Layer = Layer})).I32(0).D;
    };
    auto v2 = [](int Kind, int Layer) {
        return TFileBytes().I32(IdV2).I16(1).Raw(Record49({.Kind = Kind, .X2 = 60, .Y2 = 30, .Layer = Layer})).I16(0).D;
    };
    const std::function<QByteArray(int, int)> versions[] = {v4, v3, v2};
    for (int v = 0; v < 3; ++v)
        for (const int layer : {0, 1, 4, 5, 6, 7}) {
            SCOPED_TRACE("version " + std::to_string(4 - v) + ", layer " + std::to_string(layer));
            TScriptedMessages shown;
            TLayoutDocument doc;
            AnsiString l1 = "alt", l2 = "alt";
            const bool known = layer >= 1 && layer <= 6;
            EXPECT_EQ(LoadMakroBytes(doc, versions[v](okRing, layer), QStringLiteral("m.lmk"), l1, l2, Hooks), known);
            EXPECT_EQ(doc.MakroObjekte.size(), known ? 1u : 0u);
            EXPECT_EQ(shown.Shown().size(), known ? 0u : 1u);
        }
    const struct {
        const char* Name;
        QByteArray File;
    } damaged[] = {
        {"kind 0 on layer 0", v4(0, 0)},
        {"kind 9", v4(9, 1)},
        {"version 3, kind 0", v3(0, 1)},
        {"version 2, kind 200", v2(200, 1)},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.Name);
        ExpectDamagedMacro(c.File);
    }

    TLayoutDocument doc;
    OpenSomeProject(doc);
    doc.MakroObjekte.push_back(MakePad(TPoint(0, 0)));
    const std::string before = Fingerprint(doc);
    AnsiString l1 = "alt", l2 = "alt";
    Hooks.Language = 1;
    EXPECT_FALSE(LoadMakroFile(doc, TestDataPath(QStringLiteral("layout/zeroed-tail.lmk")), l1, l2, Hooks));
    EXPECT_TRUE(doc.MakroObjekte.empty());
    EXPECT_EQ(l1, "");
    EXPECT_EQ(l2, "");
    doc.MakroObjekte.push_back(MakePad(TPoint(0, 0)));
    EXPECT_EQ(Fingerprint(doc), before);
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("The file \"zeroed-tail.lmk\" cannot be read.\nThe file is "
                                                       "incomplete or damaged.")});
}

// A macro ends with its description lines (version 4) or its block:
// bytes after them, zeros within a line's length, or records after an old
// block whose 16-bit count went negative make it damaged. Such a count
// alone is an empty macro.
TEST_F(LayoutFiles, MacrosLongerThanTheirFieldsAreDamaged)
{
    TFileBytes block;
    block.I32(1).Raw(Record75({.Kind = 5, .X2 = 60, .Y2 = 30, .Layer = 1})).I32(0).I32(0);
    const QByteArray v4 = TFileBytes().I32(IdV4).Raw(block.D).Str("Zeile eins", 50).Str("zwei", 50).D;
    const QByteArray v3 = TFileBytes().I32(IdV3).I32(1).Raw(Record74({.Kind = 5, .X2 = 60, .Layer = 1})).I32(0).D;
    const QByteArray v2 = TFileBytes().I32(IdV2).I16(1).Raw(Record49({.Kind = 5, .X2 = 60, .Layer = 1})).I16(0).D;
    TFileBytes overflowed;
    overflowed.I32(IdV1).I16(-1);
    for (int i = 0; i < 3; ++i) overflowed.Raw(Record49({.Kind = 5, .Layer = 1}));
    QByteArray zeroLine = v4;
    zeroLine[zeroLine.size() - 51 - 51 + 1 + 5] = '\0';   // "Zeile\0eins"
    const struct {
        const char* Name;
        QByteArray File;
    } damaged[] = {
        {"version 4, a zero byte more", v4 + QByteArray(1, '\0')},
        {"version 4, 28 KiB more", v4 + QByteArray(28 * 1024, 'j')},
        {"version 4, a zero in line 1", zeroLine},
        {"version 3, a byte more", v3 + QByteArray(1, '\0')},
        {"version 2, the count zeroed", v2.left(4) + QByteArray(v2.size() - 4, '\0')},
        {"version 1, records after a negative count", overflowed.D},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.Name);
        ExpectDamagedMacro(c.File);
    }

    TScriptedMessages quiet;
    TLayoutDocument doc;
    AnsiString l1, l2;
    for (const QByteArray& file : {v4, v3, v2}) {
        EXPECT_TRUE(LoadMakroBytes(doc, file, QStringLiteral("gut.lmk"), l1, l2, Hooks));
        EXPECT_EQ(doc.MakroObjekte.size(), 1u);
    }
    EXPECT_TRUE(LoadMakroBytes(doc, TFileBytes().I32(IdV1).I16(-1).D, QStringLiteral("alt.lmk"), l1, l2, Hooks));
    EXPECT_TRUE(doc.MakroObjekte.empty());
    EXPECT_TRUE(quiet.Shown().empty());
}

// Every macro shipped with the program and every project and macro kept as
// a sample or a past finding of the fuzzers opens.
TEST_F(LayoutFiles, ShippedMacrosAndSampleFilesAllOpen)
{
    const QString root = TestDataPath(QStringLiteral("../.."));
    QStringList macros, projects;
    for (const QString& folder : {QStringLiteral("apps/mobrik40/data/Makros"), QStringLiteral("fuzz/corpus/layout_macro"),
                                  QStringLiteral("tests/data/fuzz/layout_macro")}) {
        QDirIterator it(root + QLatin1Char('/') + folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) macros << it.next();
    }
    for (const QString& folder : {QStringLiteral("fuzz/corpus/layout_project"), QStringLiteral("tests/data/fuzz/layout_project")}) {
        QDirIterator it(root + QLatin1Char('/') + folder, QDir::Files);
        while (it.hasNext()) projects << it.next();
    }
    // The zeroed tails are the damage the readers refuse.
    macros.removeIf([](const QString& P) { return P.contains(QStringLiteral("zeroed-tail")); });
    projects.removeIf([](const QString& P) { return P.contains(QStringLiteral("zeroed-tail")); });
    EXPECT_GT(macros.size(), 80);
    EXPECT_GE(projects.size(), 6);
    TScriptedMessages quiet;
    quiet.Answer(mrNo);
    for (const QString& path : macros) {
        TLayoutDocument doc;
        AnsiString l1, l2;
        EXPECT_TRUE(LoadMakroFile(doc, path, l1, l2, Hooks)) << path.toStdString();
    }
    for (const QString& path : projects) {
        TLayoutDocument doc;
        EXPECT_TRUE(LoadLayoutFile(doc, path, Hooks)) << path.toStdString();
    }
    for (const auto& m : quiet.Shown())
        EXPECT_NE(m.Type, mtError) << m.Text.toStdString();
}
