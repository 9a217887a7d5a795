// The macro library panel: folder menu, choosing a macro and its
// description lines, dropping it onto the board, saving and deleting.
#include "MainFormTestSupport.h"

#include "layout/board/BoardTestSupport.h"
#include "layout/board/LayoutFile.h"
#include "layout/output/Connectivity.h"
#include "platform/Streams.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include <set>

using namespace mobrik;

namespace {

class MakroPanel : public MobrikWindow {
protected:
    TForm1* F = nullptr;
    QString Root;

    void SetUp() override
    {
        MobrikWindow::SetUp();
        Root = Path(QStringLiteral("Makros"));
        ASSERT_TRUE(QDir().mkpath(Root + QStringLiteral("/A")));
        F = &Start();
        F->SetZoom(1.0);
        F->SetRaster(50.0);
        F->MakroRoot = Root;
    }
    // A macro file of List with its two lines.
    void WriteMakro(const QString& File, TObjektList& List, const char* Line1 = "")
    {
        TLayoutDocument doc;
        ASSERT_TRUE(SaveMakroFile(doc, File, Line1, "", List, TLayoutFileHooks()));
    }
    TObjektList ReadMakroFile(const QString& File, AnsiString& Line1)
    {
        QFile f(File);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        TMemoryStream s(f.readAll());
        TLayoutDocument doc;
        TObjektList list;
        AnsiString line2;
        ReadMakro(doc, s, list, Line1, line2);
        return list;
    }
    void ShowFolder(const QString& Folder)
    {
        F->MakroListFolder = Folder;
        F->LB_Makro->clear();
        F->LB_Makro->addItems(QDir(Folder).entryList({QStringLiteral("*.lmk")}, QDir::Files, QDir::Name));
    }
    void Select(int Row)
    {
        F->LB_Makro->setCurrentRow(Row);
        QApplication::processEvents();
    }
    TObjektList& Board() const { return *F->Doc.Objekte; }
};

QStringList Captions(const QMenu* M)
{
    QStringList out;
    for (const QAction* a : M->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QAction* ByText(const QMenu* M, const QString& Text)
{
    for (QAction* a : M->actions())
        if (a->text() == Text) return a;
    return nullptr;
}

} // namespace

// The folder menu lists "..", a separator and the folders by name;
// hidden folders stay out, "&" shows as itself, paths are joined with "/".
TEST_F(MakroPanel, FolderMenu)
{
    for (const char* d : {"B", ".hidden", "C&D/X", "C&D/W"}) ASSERT_TRUE(QDir(Root).mkpath(QString::fromLatin1(d)));
    F->RebuildMakroMenu();
    EXPECT_EQ(Captions(F->MakroPopup), (QStringList{"..", "-", "A", "B", "C&&D"}));
    QMenu* sub = ByText(F->MakroPopup, QStringLiteral("C&&D"))->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Captions(sub), (QStringList{"..", "-", "W", "X"}));
    WriteFile(QStringLiteral("Makros/C&D/X/one.lmk"), "");
    WriteFile(QStringLiteral("Makros/C&D/X/Two.LMK"), "");
    WriteFile(QStringLiteral("Makros/C&D/X/note.txt"), "");
    F->MakroFolderClick(ByText(sub, QStringLiteral("X")));
    EXPECT_EQ(F->SB_MakroDir->text(), QStringLiteral("C&D/X"));
    EXPECT_EQ(F->LB_Makro->count(), 2);   // both spellings of the extension
    F->MakroFolderClick(ByText(sub, QStringLiteral("..")));
    EXPECT_EQ(F->SB_MakroDir->text(), QStringLiteral("C&D"));
    EXPECT_EQ(F->MakroListFolder, Root + QStringLiteral("/C&D"));
    F->MakroFolderClick(ByText(F->MakroPopup, QStringLiteral("..")));
    EXPECT_EQ(F->SB_MakroDir->text(), QStringLiteral(".."));
    EXPECT_EQ(F->MakroListFolder, Root);
}

// Macro A's edited line is written when B is chosen, without the preview
// switches; B then shows its own lines.
TEST_F(MakroPanel, EditedLinesAreWrittenBeforeTheNextMacroShows)
{
    TObjektList a, b;
    a.push_back(MakePad({500, -200}, 100, 40, 1));
    b.push_back(MakePad({0, 0}, 100, 40, 2));
    WriteMakro(Root + QStringLiteral("/A/a.lmk"), a, "first");
    WriteMakro(Root + QStringLiteral("/A/b.lmk"), b, "second");
    ShowFolder(Root + QStringLiteral("/A"));
    Select(0);
    EXPECT_EQ(F->E_Makrotext1->text(), QStringLiteral("first"));
    F->SB_MakroSpiegeln->click();
    F->SB_MakroLayerChange->click();
    F->SB_MakroDurchkontaktieren->click();
    EXPECT_EQ(F->Doc.MakroObjekte[0]->X, -500);
    EXPECT_EQ(F->Doc.MakroObjekte[0]->Twin, nullptr);   // the plating mark is no self-link
    F->E_Makrotext1->setText(QString::fromUtf8("Stecker 5°"));
    F->E_Makrotext1Change();
    Select(1);
    EXPECT_EQ(F->E_Makrotext1->text(), QStringLiteral("second"));
    AnsiString line;
    TObjektList written = ReadMakroFile(Root + QStringLiteral("/A/a.lmk"), line);
    EXPECT_EQ(line, std::string("Stecker 5\xB0"));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]->X, 500);
    EXPECT_EQ(written[0]->Layer, 1);
    EXPECT_EQ(written[0]->Twin, nullptr);
    // B came in with the switches applied: mirrored and on the other side.
    EXPECT_EQ(F->Doc.MakroObjekte[0]->Layer, 4);
    // Without an edit nothing is written.
    const QDateTime before = QFileInfo(Root + QStringLiteral("/A/b.lmk")).lastModified();
    Select(0);
    EXPECT_EQ(QFileInfo(Root + QStringLiteral("/A/b.lmk")).lastModified(), before);
}

// Two drops of a macro of two pads joined by a rubber band, through-plating
// on: two groups, each with its plated pairs and its own rubber band.
TEST_F(MakroPanel, TwoDropsAreTwoPlatedGroupsWithTheirRubberBands)
{
    TObjektList m;
    m.push_back(MakeTrack({{0, 0}, {0, 300}}, 40, 2));   // removed by the reader: the pads move up
    m.push_back(MakePad({0, 0}, 100, 40, 1));
    m.push_back(MakePad({500, 0}, 100, 40, 1));
    m[1]->Connections = {m[2].get()};
    m[2]->Connections = {m[1].get()};
    m.back()->Groups = {1};
    m[0]->Points = {{0, 0}};
    WriteMakro(Root + QStringLiteral("/A/pair.lmk"), m);
    ShowFolder(Root + QStringLiteral("/A"));
    Select(0);
    ASSERT_EQ(F->Doc.MakroObjekte.size(), 2u);
    F->SB_MakroDurchkontaktieren->click();

    const size_t undos = F->Doc.UndoList->size();
    for (TPoint at : {TPoint(2000, -2000), TPoint(5000, -2000)}) {
        const TPoint p = BoardToPaintBox(F->Doc, at);
        bool accept = false;
        F->PaintBox1DragOver(F->PB_Makro, p.X, p.Y, accept);
        EXPECT_TRUE(accept);
        EXPECT_EQ(F->Shown.Move, 1);
        F->PaintBox1DragDrop(F->PB_Makro, p.X, p.Y);
        EXPECT_EQ(F->Shown.Move, 0);
    }
    EXPECT_EQ(F->Doc.UndoList->size(), undos + 2);
    ASSERT_EQ(Board().size(), 8u);
    std::set<std::int32_t> groups;
    for (const auto& o : Board()) {
        EXPECT_EQ(o->Kind, okPad);
        ASSERT_NE(o->Twin, nullptr);
        EXPECT_NE(o->Twin, o.get());
        EXPECT_EQ(o->Twin->Twin, o.get());
        EXPECT_EQ(o->Layer + o->Twin->Layer, 4);
        ASSERT_FALSE(o->Groups.empty());
        groups.insert(o->Groups.back());
    }
    EXPECT_EQ(groups.size(), 2u);
    // Each drop's two pads are joined to each other, not to the other drop.
    for (int drop = 0; drop < 2; ++drop) {
        TObjekt& p0 = *Board()[static_cast<size_t>(drop * 4)];
        TObjekt& p1 = *Board()[static_cast<size_t>(drop * 4 + 1)];
        EXPECT_EQ(p0.Connections, std::vector<TObjekt*>{&p1});
        EXPECT_EQ(p1.Connections, std::vector<TObjekt*>{&p0});
        EXPECT_EQ(p1.X - p0.X, 500);
    }
    EXPECT_EQ(Board()[4]->X - Board()[0]->X, 3000);
    // The macro itself is as it was: no copy marks, no links to the board.
    for (const auto& o : F->Doc.MakroObjekte) {
        EXPECT_EQ(o->Copied, 0);
        EXPECT_EQ(o->Twin, nullptr);
    }
}

// A drag from elsewhere, or with no macro loaded, is refused; a cancelled
// drag leaves no figure.
TEST_F(MakroPanel, RefusedAndCancelledDrags)
{
    bool accept = true;
    F->PaintBox1DragOver(F->PB_Makro, 10, 10, accept);
    EXPECT_FALSE(accept);
    F->Doc.MakroObjekte.push_back(MakePad({0, 0}));
    F->PaintBox1DragOver(F->SB_MakroSave, 10, 10, accept);
    EXPECT_FALSE(accept);
    F->BeginMakroDrag(F->PB_Makro, F->PB_Makro->mapToGlobal(QPoint(5, 5)));
    const TPoint p = BoardToPaintBox(F->Doc, TPoint(2000, -2000));
    F->PaintBox1DragOver(F->PB_Makro, p.X, p.Y, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(F->Shown.Move, 1);
    TDragManager::Instance().Cancel();
    EXPECT_EQ(F->Shown.Move, 0);
    EXPECT_EQ(F->Mouse.MakroDragging, 0);
    EXPECT_TRUE(Board().empty());
}

TEST_F(MakroPanel, SavingTheSelectionOrTheWholeBoard)
{
    TScriptedMessages messages;
    F->Makrospeichern1Click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Makro speichern"));
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Es befinden sich keine Elemente auf der aktuellen Platine."));

    for (int i = 0; i < 5; ++i) Board().push_back(MakePad({1000 * i, -1000}));
    for (int i : {0, 2, 4}) Board()[static_cast<size_t>(i)]->Selected = 1;
    TFileRequest asked;
    Scripted.Service().ChooseFile = [&](QWidget*, const TFileRequest& R) {
        asked = R;
        return Root + QStringLiteral("/A/Three.LMK");
    };
    F->SB_MakroDir->setText(QStringLiteral("A"));
    F->MakroListFolder = Root + QStringLiteral("/A");
    F->Makrospeichern1Click();
    EXPECT_EQ(asked.Folder, Root + QStringLiteral("/A"));
    EXPECT_EQ(asked.Filter, QStringLiteral("Layout-Makros (*.lmk)|*.LMK"));
    EXPECT_EQ(asked.FileName, QStringLiteral("*.LMK"));
    AnsiString line;
    EXPECT_EQ(ReadMakroFile(Root + QStringLiteral("/A/Three.LMK"), line).size(), 3u);
    // The saved macro is chosen in the list and loaded.
    ASSERT_NE(F->LB_Makro->currentItem(), nullptr);
    EXPECT_EQ(F->LB_Makro->currentItem()->text(), QStringLiteral("Three.LMK"));
    EXPECT_EQ(F->Doc.MakroObjekte.size(), 3u);
    EXPECT_EQ(F->Doc.MakroSelectionOnly, 0);

    // Nothing selected: the question; No stops, Yes saves the whole board.
    for (auto& o : Board()) o->Selected = 0;
    messages.Answer(mrNo);
    Scripted.Service().ChooseFile = [&](QWidget*, const TFileRequest&) { return Root + QStringLiteral("/A/all.lmk"); };
    F->Makrospeichern1Click();
    EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("/A/all.lmk")));
    EXPECT_EQ(messages.Shown().back().Text,
              QStringLiteral("Sie haben keine Elemente markiert.\nSoll die gesamte Platine als Makro gespeichert werden ?"));
    messages.Answer(mrYes);
    F->Makrospeichern1Click();
    EXPECT_EQ(ReadMakroFile(Root + QStringLiteral("/A/all.lmk"), line).size(), 5u);
}

// Deleting asks by name and keeps the list's position.
TEST_F(MakroPanel, DeletingKeepsThePosition)
{
    TObjektList m;
    m.push_back(MakePad({0, 0}));
    for (const char* n : {"a.lmk", "b.lmk", "c.lmk"}) WriteMakro(Root + QStringLiteral("/A/") + QLatin1String(n), m);
    ShowFolder(Root + QStringLiteral("/A"));
    Select(2);
    TScriptedMessages messages;
    messages.Answer(mrCancel);
    F->B_MakroLoeschenClick();
    EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8("Möchten Sie die Datei \"c.lmk\" wirklich löschen?"));
    EXPECT_TRUE(QFileInfo::exists(Root + QStringLiteral("/A/c.lmk")));
    messages.Answer(mrOk);
    F->B_MakroLoeschenClick();
    EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("/A/c.lmk")));
    EXPECT_EQ(F->LB_Makro->currentRow(), 1);   // the list got shorter: its last entry
    Select(0);
    messages.Answer(mrOk);
    F->B_MakroLoeschenClick();
    EXPECT_EQ(F->LB_Makro->currentItem()->text(), QStringLiteral("b.lmk"));
}

// The bounds of a list, only the selected ones while a macro of the
// selection is written; a flat macro paints without dividing by zero.
TEST_F(MakroPanel, BoundsAndFlatPreview)
{
    TObjektList l;
    EXPECT_EQ(F->ListBounds(l), TRect(0, 0, 0, 0));
    l.push_back(MakePad({0, 0}, 100, 40));
    l.push_back(MakePad({1000, 0}, 100, 40));
    l[1]->Selected = 1;
    const TRect all = F->ListBounds(l);
    EXPECT_EQ(std::abs(all.Right - all.Left), 1200);
    F->Doc.MakroSelectionOnly = 1;
    const TRect sel = F->ListBounds(l);
    EXPECT_EQ(std::min(sel.Left, sel.Right), 900);
    F->Doc.MakroSelectionOnly = 0;

    F->P_Makro->show();
    auto track = MakeTrack({{0, 0}, {2000, 0}}, 0, 1);
    F->Doc.MakroObjekte.push_back(std::move(track));
    const QImage shot = F->PB_Makro->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The title bar names the panel; its close button hides it.
    ASSERT_NE(F->Panel6, nullptr);
    EXPECT_EQ(F->Panel6->text(), QStringLiteral("Makrobibliothek"));
    EXPECT_EQ(F->SpeedButton1->parentWidget(), F->Panel6);
    F->SpeedButton1->click();
    EXPECT_TRUE(F->P_Makro->isHidden());
}

// A shipped through-hole macro dropped on the board has copper on both
// sides at every lead: the test tool, clicked on a track of side 2 that
// ends on pad 1, marks the pad on side 1 with it.
TEST_F(MakroPanel, ShippedThroughHoleMacroJoinsATrackOnSide2)
{
    ShowFolder(QStringLiteral(TM_TEST_DATA "/../../apps/mobrik40/data/Makros/DIL"));
    const QList<QListWidgetItem*> dil08 = F->LB_Makro->findItems(QStringLiteral("DIL08-300.LMK"), Qt::MatchExactly);
    ASSERT_EQ(dil08.size(), 1);
    Select(F->LB_Makro->row(dil08[0]));
    ASSERT_FALSE(F->Doc.MakroObjekte.empty());
    const TPoint p = BoardToPaintBox(F->Doc, TPoint(2000, -2000));
    bool accept = false;
    F->PaintBox1DragOver(F->PB_Makro, p.X, p.Y, accept);
    ASSERT_TRUE(accept);
    F->PaintBox1DragDrop(F->PB_Makro, p.X, p.Y);

    int pad1 = -1;
    for (size_t i = 0; i < Board().size() && pad1 < 0; ++i)
        if (Board()[i]->Kind == okPad && Board()[i]->Layer == lyCopper1) pad1 = static_cast<int>(i);
    ASSERT_GE(pad1, 0);
    const TPoint at(Board()[static_cast<size_t>(pad1)]->X, Board()[static_cast<size_t>(pad1)]->Y);
    auto track = MakeTrack({at, TPoint(at.X - 600, at.Y)}, 40, lyCopper2);
    track->Freistanz = 40;
    Board().push_back(std::move(track));
    F->Doc.ObjekteChanged();
    const int trackIndex = static_cast<int>(Board().size()) - 1;

    F->SB_Test->click();
    ASSERT_EQ(F->Doc.ToolMode, 8);
    const TPoint click = BoardToPaintBox(F->Doc, TPoint(at.X - 500, at.Y));
    F->PaintBox1MouseDown(Qt::LeftButton, TShiftState(), click.X, click.Y);
    F->PaintBox1MouseUp(Qt::LeftButton, TShiftState(), click.X, click.Y);
    EXPECT_TRUE(Board()[static_cast<size_t>(trackIndex)]->Selected);
    EXPECT_TRUE(Board()[static_cast<size_t>(pad1)]->Selected) << "the track on side 2 meets no copper of pad 1";
}

// A description longer than its field shows from its start.
TEST_F(MakroPanel, LongDescriptionsShowTheirStart)
{
    TObjektList m;
    m.push_back(MakePad({0, 0}));
    const char* line = "Dual-Inline-Gehaeuse, 8 Anschluesse, Rastermass 2,54 mm";
    TLayoutDocument doc;
    ASSERT_TRUE(SaveMakroFile(doc, Root + QStringLiteral("/A/long.lmk"), std::string(line, 50), std::string(line, 50), m,
                              TLayoutFileHooks()));
    F->P_Makro->show();
    ShowFolder(Root + QStringLiteral("/A"));
    Select(0);
    for (QLineEdit* e : {F->E_Makrotext1, F->E_Makrotext2}) {
        EXPECT_EQ(e->text().size(), 50);
        EXPECT_EQ(e->cursorPosition(), 0);
    }
}
