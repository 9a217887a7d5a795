#pragma once
// What the project and macro file tests share: a document fingerprint,
// documents to save and read, and the fixture with its scripted messages.
#include "BoardTestSupport.h"
#include "LayoutFileBytes.h"

#include "layout/board/BoardEdits.h"
#include "layout/board/LayoutFile.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// Records are written with designated initializers naming only what a test sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace layoutfiletest {

// Everything a failed read must leave as it was.
inline std::string Fingerprint(const TLayoutDocument& D)
{
    TMemoryStream s;
    WriteLayoutProject(s, D);
    std::string f = s.Data().toHex().toStdString();
    auto add = [&f](const std::string& Name, double V) { f += " " + Name + "=" + std::to_string(V); };
    add("cur", D.CurrentBoard);
    add("mod", D.Modified);
    add("norepaint", D.NoRepaint);
    add("suppress", D.SuppressUndo);
    add("w", D.BoardWidth);
    add("h", D.BoardHeight);
    add("zoom", D.Zoom);
    add("raster", D.Raster);
    add("layer", D.ActiveLayer);
    add("ox", D.Origin.X);
    add("oy", D.Origin.Y);
    add("counter", D.TextCounter);
    add("undo", D.UndoList ? static_cast<double>(D.UndoList->size()) : -1);
    add("makro", static_cast<double>(D.MakroObjekte.size()));
    add("savedone", D.SaveDone);
    f += " same-list=" + std::to_string(D.CurrentBoard >= 0 &&
                                        D.Objekte == D.Platinen[static_cast<size_t>(D.CurrentBoard)]->Objekte.get());
    f += " file=" + D.FileName.toStdString();
    return f;
}

inline TObjekt* Add(TObjektList& L, std::unique_ptr<TObjekt> O)
{
    L.push_back(std::move(O));
    return L.back().get();
}

inline void Join(TObjekt* A, TObjekt* B)
{
    A->Connections.push_back(B);
    B->Connections.push_back(A);
}

// A document with an open project of two boards, one edit done.
inline void OpenSomeProject(TLayoutDocument& D)
{
    for (const char* name : {"Alt 1", "Alt 2"}) {
        auto b = NewPlatine();
        b->Name = name;
        D.AddBoardEntry(std::move(b));
    }
    SwitchBoardSettings(D, 0);
    D.SaveUndo();
    Add(*D.Objekte, MakePad(TPoint(500, -500)));
    D.ProjectInfo.Title = "Offen";
    D.FileName = QStringLiteral("/tmp/offen.lay");
    D.Modified = 1;
}

// Two boards with every kind of link, a layout text of 255 characters, a
// keep-out area and a comment of 1900 characters.
inline void BuildRichProject(TLayoutDocument& D)
{
    auto top = NewPlatine();
    top->Name = "Oben";
    auto bottom = NewPlatine();
    bottom->Name = "Unten";
    bottom->Zoom = 0.25;
    bottom->Raster = 127.0;
    bottom->ActiveLayer = 3;
    bottom->Origin = TPoint(500, -500);
    bottom->LayerVisible = {1, 0, 1, 0};
    bottom->Vorlage1File = "scan1.bmp";
    D.AddBoardEntry(std::move(top));
    D.AddBoardEntry(std::move(bottom));
    SwitchBoardSettings(D, 0);
    TObjektList& l = *D.Objekte;

    TObjekt* a = Add(l, MakePad(TPoint(100, -100), 80, 40, lyCopper1, pfOctagon));
    TObjekt* a2 = Add(l, MakePad(TPoint(100, -100), 80, 40, lyCopper2, pfOctagon));
    a->Twin = a2;
    a2->Twin = a;
    ObjektAddGroup(*a, 1);
    ObjektAddGroup(*a2, 1);
    TObjekt* b = Add(l, MakePad(TPoint(1000, -100), 60, 30, lyCopper1, pfOblongH));
    ObjektAddGroup(*b, 1);
    ObjektAddGroup(*b, 2);
    TObjekt* s = Add(l, MakeSmd(TPoint(2000, -100), 150, 80));
    Join(a, b);
    Join(b, s);
    TObjekt* t = Add(l, MakeTrack({{100, -100}, {1000, -300}, {2000, -100}}, 40));
    t->Autorouted = 1;
    t->RouteStart = a;
    t->RouteEnd = s;
    t->Freistanz = 30;
    TObjekt* area = Add(l, MakeArea({{0, 0}, {500, 0}, {500, -500}, {0, -500}}, 10, lyCopper2));
    area->Sperrflaeche = 1;
    Add(l, MakeRing(TPoint(3000, -3000), 300, 200, 0, 90, true, lyPrint1));
    l.back()->Reserved[5] = 0x5A;

    TLineTextParams p;
    p.Text = std::string(255, 'R');
    p.Height = 1.5;
    p.QuarterTurns = 1;
    CreateLineText(D, l, TPoint(4000, -4000), p);
    ObjektAddGroup(*l.back(), 2);

    TObjektList& l2 = *D.Platinen[1]->Objekte;
    Add(l2, MakeTrack({{10, -10}, {20, -20}}, 25, lyCopper2));
    ObjektAddGroup(*l2.back(), 9);   // another board's ids are not renumbered on load

    D.ProjectInfo = {"Titel", "Autor", "Firma", std::string(1900, 'k')};
    D.UndoList->clear();
}

class LayoutFiles : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TScriptedMessages Messages;
    TLayoutFileHooks Hooks;

    QString WriteFile(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = Dir.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }

    QStringList ShownTexts() const
    {
        QStringList out;
        for (const auto& m : Messages.Shown()) out << m.Text;
        return out;
    }
};

// What a file refused as damaged says.
inline QString DamagedText(const QString& Name)
{
    return QString::fromUtf8("Die Datei \"%1\" kann nicht gelesen werden.\nDie Datei ist unvollständig oder "
                             "beschädigt.")
        .arg(Name);
}

// Reads File as a project over an open one (its boards appended when
// Append is set): refused as damaged, once, the document as it was.
inline void ExpectDamagedProject(const QByteArray& File, Byte Append = 0)
{
    TScriptedMessages shown;
    TLayoutDocument doc;
    OpenSomeProject(doc);
    doc.AppendBoards = Append;
    const std::string before = Fingerprint(doc);
    EXPECT_FALSE(LoadLayoutBytes(doc, File, QStringLiteral("kaputt.lay"), {}));
    EXPECT_EQ(Fingerprint(doc), before);
    ASSERT_EQ(shown.Shown().size(), 1u);
    EXPECT_EQ(shown.Shown()[0].Text, DamagedText(QStringLiteral("kaputt.lay")));
}

// The same for a macro, which then leaves no objects and no lines.
inline void ExpectDamagedMacro(const QByteArray& File)
{
    TScriptedMessages shown;
    TLayoutDocument doc;
    OpenSomeProject(doc);
    const std::string before = Fingerprint(doc);
    AnsiString l1 = "alt", l2 = "alt";
    EXPECT_FALSE(LoadMakroBytes(doc, File, QStringLiteral("kaputt.lmk"), l1, l2, {}));
    EXPECT_TRUE(doc.MakroObjekte.empty());
    EXPECT_EQ(l1 + l2, "");
    EXPECT_EQ(Fingerprint(doc), before);
    ASSERT_EQ(shown.Shown().size(), 1u);
    EXPECT_EQ(shown.Shown()[0].Text, DamagedText(QStringLiteral("kaputt.lmk")));
}

// A version-4 project of one board with the given object block bytes.
inline QByteArray ProjectV4(const QByteArray& Block, const TBoardFields& Board = {}, long long Active = 0,
                            long long CommentLength = 0, long long BoardCount = 1)
{
    TFileBytes f;
    f.I32(IdV4).I32(BoardCount).Str("P1", 30).Raw(BoardRecord(Board, true)).Raw(Block).I32(Active);
    f.Str("", 100).Str("", 100).Str("", 100).I32(CommentLength).Zeros(static_cast<int>(std::max(0ll, CommentLength)));
    return f.D;
}

} // namespace layoutfiletest
