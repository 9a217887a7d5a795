// The edit tool driven through the paint box's event frame with board
// points, at zoom 1 (a paint-box pixel is one board unit).
#include "MainFormTestSupport.h"

#include "layout/app/LaySpinEdit.h"
#include "layout/app/MouseTools.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/Connectivity.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QMenu>

using namespace mobrik;

namespace {

class EditTool : public GridWindow {
protected:
    static TShiftState Keys(bool Shift = false, bool Ctrl = false, bool Left = false)
    {
        TShiftState s;
        s.Shift = Shift;
        s.Ctrl = Ctrl;
        s.Left = Left;
        return s;
    }
    void Press(TPoint P, bool Shift = false, bool Ctrl = false)
    {
        const TPoint p = Pb(P);
        F->PaintBox1MouseDown(Qt::LeftButton, Keys(Shift, Ctrl), p.X, p.Y);
    }
    void Drag(TPoint P, bool Ctrl = false)
    {
        const TPoint p = Pb(P);
        F->PaintBox1MouseMove(Keys(false, Ctrl, true), p.X, p.Y);
    }
    void Release(TPoint P)
    {
        const TPoint p = Pb(P);
        F->PaintBox1MouseUp(Qt::LeftButton, Keys(), p.X, p.Y);
    }
    void Click(TPoint P, bool Shift = false)
    {
        Press(P, Shift);
        Release(P);
    }
    TObjekt& Add(std::unique_ptr<TObjekt> O)
    {
        F->Doc.Objekte->push_back(std::move(O));
        F->Doc.ObjekteChanged();
        return *F->Doc.Objekte->back();
    }
    size_t Undos() const { return F->Doc.UndoList->size(); }
    std::vector<int> SelectedIndexes() const
    {
        std::vector<int> out;
        for (size_t i = 0; i < F->Doc.Objekte->size(); ++i)
            if ((*F->Doc.Objekte)[i]->Selected) out.push_back(static_cast<int>(i));
        return out;
    }
};

} // namespace

TEST_F(EditTool, ClickSelectsShiftTogglesWholeGroupsAndFrameAdds)
{
    Add(MakePad(G(0, 0), 60, 20));                   // 0
    TObjekt& a = Add(MakePad(G(6, 0), 60, 20));      // 1 grouped with 2
    TObjekt& b = Add(MakePad(G(9, 0), 60, 20));      // 2
    Add(MakePad(G(0, -6), 60, 20));                  // 3
    a.Groups = {4};
    b.Groups = {4};
    F->Doc.ObjekteChanged();
    Click(G(0, 0));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0}));
    Click(G(6, 0), true);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0, 1, 2}));
    Click(G(9, 0), true);   // Shift-click on a member deselects the whole group
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0}));
    // A frame with Shift adds to the selection; without Shift it starts anew.
    Press(G(-3, -3), true);
    Drag(G(3, -9));
    EXPECT_EQ(F->Shown.Frame, 1);
    Release(G(3, -9));
    EXPECT_EQ(F->Shown.Frame, 0);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0, 3}));
    Press(G(-3, -3));
    Drag(G(3, -9));
    Release(G(3, -9));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{3}));
    Click(G(20, 20));
    EXPECT_TRUE(SelectedIndexes().empty());
    EXPECT_EQ(F->Mouse.MovingSelection, 0);
    EXPECT_EQ(F->Mouse.NodeEditing, 0);
}

TEST_F(EditTool, DragMovesTheSelectionByGridStepsWithOneUndo)
{
    TObjekt& pad = Add(MakePad(G(0, 0), 60, 20));
    const size_t undos = Undos();
    Press(G(0, 0));
    Release(G(0, 0));   // a click moves nothing and takes no snapshot
    EXPECT_EQ(Undos(), undos);
    Press(G(0, 0));
    Drag(TPoint(G(3, 2).X + 10, G(3, 2).Y - 10));
    EXPECT_EQ(F->Shown.Move, 1);
    EXPECT_EQ(F->Mouse.MoveOffset, TPoint(150, 100));
    Release(G(3, 2));
    EXPECT_EQ(F->Shown.Move, 0);
    EXPECT_EQ(TPoint(pad.X, pad.Y), G(3, 2));
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_TRUE(pad.Selected);
}

TEST_F(EditTool, DragAgainstTheLeftEdgeStopsAtZero)
{
    F->SetScroll(0, 0);
    F->PaintBox1->UpdateNow();
    TObjekt& track = Add(MakeTrack({{300, -200}, {500, -200}}, 40));
    Press({400, -200});
    Drag({150, -200});
    Drag({10, -200});
    Release({10, -200});
    // The selection's left edge (the track's round end) lands on x = 0.
    EXPECT_EQ(F->Doc.SelectionBounds().Left, 0);
    EXPECT_EQ(track.Points[0].Y, -200);
}

TEST_F(EditTool, SecondPressOnAVertexReshapesByGridStepsUnlessCtrl)
{
    TObjekt& track = Add(MakeTrack({G(0, 0), G(4, 0)}, 40));
    Add(MakePad(G(4, 0), 60, 20));    // above the vertex
    Click(G(2, 0));                   // selects the track
    ASSERT_TRUE(track.Selected);
    const size_t undos = Undos();
    Press(G(4, 0));                   // the handle beats the pad above it
    EXPECT_EQ(F->Mouse.NodeEditing, 1);
    EXPECT_EQ(F->Mouse.NodeIndex, 1);
    Drag(TPoint(G(6, 3).X + 7, G(6, 3).Y + 7));
    EXPECT_EQ(F->Shown.Node, 1);
    EXPECT_EQ(F->Mouse.CurrentPoint, G(6, 3));
    Release(G(6, 3));
    EXPECT_EQ(track.Points[1], G(6, 3));
    EXPECT_EQ(track.Points[0], G(0, 0));
    EXPECT_EQ(Undos(), undos + 1);
    // With Ctrl the vertex follows the pointer exactly.
    Press(G(6, 3));
    Drag(TPoint(G(6, 3).X + 13, G(6, 3).Y - 9), true);
    Release(TPoint(G(6, 3).X + 13, G(6, 3).Y - 9));
    EXPECT_EQ(track.Points[1], TPoint(G(6, 3).X + 13, G(6, 3).Y - 9));
    EXPECT_EQ(Undos(), undos + 2);
}

TEST_F(EditTool, ArcEndDragStoresTheAngleAtOnce)
{
    TObjekt& ring = Add(MakeRing(G(0, 0), 500, 400, 0, 180));
    Click(G(0, 9));   // on the ring's top
    ASSERT_TRUE(ring.Selected);
    // The start handle sits at angle 0, on the middle radius to the right.
    Press(TPoint(G(0, 0).X + 450, G(0, 0).Y));
    ASSERT_EQ(F->Mouse.NodeEditing, 1);
    EXPECT_EQ(F->Mouse.NodeIndex, 0);
    Drag(TPoint(G(0, 0).X, G(0, 0).Y - 450));
    EXPECT_EQ(ring.Angle, 270);
    EXPECT_EQ(F->Shown.ArcEnd, 1);
    Release(TPoint(G(0, 0).X, G(0, 0).Y - 450));
    EXPECT_EQ(ring.Angle, 270);
    EXPECT_EQ(ring.Width, 180);
    EXPECT_EQ(F->Shown.ArcEnd, 0);
}

TEST_F(EditTool, RightPressOnAVertexOpensTheVertexMenu)
{
    TObjekt& two = Add(MakeTrack({G(0, 0), G(10, 0)}, 40));
    TObjekt& three = Add(MakeTrack({G(0, -8), G(5, -12), G(10, -8)}, 40));
    QAction* remove = F->Item(QStringLiteral("Knotenentfernen1"));
    QAction* split = F->Item(QStringLiteral("Trennen1"));
    struct TCase {
        TObjekt* Track;
        TPoint Vertex;
        bool Remove, Split;
    };
    const TCase cases[] = {{&two, G(10, 0), false, false}, {&three, G(0, -8), true, false}, {&three, G(5, -12), true, true}};
    for (const TCase& c : cases) {
        Click(c.Vertex);   // select it
        ASSERT_TRUE(c.Track->Selected);
        const TPoint p = Pb(c.Vertex);
        F->PaintBox1MouseDown(Qt::RightButton, Keys(), p.X, p.Y);
        EXPECT_TRUE(F->KnotenPopup->isVisible());
        EXPECT_EQ(remove->isEnabled(), c.Remove);
        EXPECT_EQ(split->isEnabled(), c.Split);
        F->KnotenPopup->hide();
    }
    // The split of the inner vertex.
    F->Doc.ActiveLayer = 3;
    split->setEnabled(true);
    split->trigger();
    ASSERT_EQ(F->Doc.Objekte->size(), 3u);
    EXPECT_EQ(F->Doc.Objekte->back()->Layer, 3);
    // A right press on empty board opens the context menu.
    const TPoint e = Pb(G(30, 30));
    F->PaintBox1MouseDown(Qt::RightButton, Keys(), e.X, e.Y);
    EXPECT_TRUE(F->PopupMenu->isVisible());
    F->PopupMenu->hide();
}

// The move figure on the back buffer: each object once at the offset (a
// through-plated pair is one drill), the rubber bands of a moved pad going
// to the partner that stays, and the second toggle taking every byte back.
TEST_F(EditTool, MoveFigureDrawsShiftedObjectsAndBandsAndTakesThemBack)
{
    TObjekt& smd = Add(MakeSmd(G(0, 0), 60, 60));
    TObjekt& top = Add(MakePad(G(0, -4), 60, 20, lyCopper1));
    TObjekt& bottom = Add(MakePad(G(0, -4), 60, 20, lyCopper2));
    TObjekt& partner = Add(MakePad(G(8, -4), 60, 20, lyCopper1));
    top.Twin = &bottom;
    bottom.Twin = &top;
    top.Connections.push_back(&partner);
    partner.Connections.push_back(&top);
    smd.Selected = top.Selected = bottom.Selected = 1;
    F->Doc.ObjekteChanged();
    F->Redraw();
    F->PaintBox1->UpdateNow();
    const QImage before = F->PaintBox1->BackBuffer().copy();
    auto px = [&](const QImage& I, TPoint B) {
        const TPoint p = Pb(B);
        return I.pixel(p.X - F->ScrollX(), p.Y - F->ScrollY()) & 0xFFFFFFu;
    };
    auto inverted = [&](TPoint B) { return px(F->PaintBox1->BackBuffer(), B) == (px(before, B) ^ 0xFFFFFFu); };

    Press(G(0, 0));
    Drag(G(2, 2));
    ASSERT_EQ(F->Shown.Move, 1);
    ASSERT_EQ(F->Mouse.MoveOffset, TPoint(100, 100));
    const QImage shown = F->PaintBox1->BackBuffer().copy();
    // Black not-xor inverts: the SMD pad and the pad's copper ring at the
    // new place; drawing both pads of the pair would have cancelled out.
    EXPECT_TRUE(inverted(G(2, 2)));
    EXPECT_TRUE(inverted(TPoint(G(2, -2).X + 40, G(2, -2).Y)));
    EXPECT_EQ(px(shown, G(0, 0)), px(before, G(0, 0)));
    // The band from the moved pad to the partner left in place, at its
    // middle (one pixel of slack for the line's rounding).
    const TPoint mid = G(5, -3);
    bool band = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const TPoint q(mid.X + dx, mid.Y + dy);
            band = band || px(shown, q) != px(before, q);
        }
    EXPECT_TRUE(band);

    F->ToggleMoveFigure();
    EXPECT_EQ(F->Shown.Move, 0);
    EXPECT_EQ(F->PaintBox1->BackBuffer(), before);
}

// Pasting shows the clipboard's selected objects, dragging a macro every
// macro object and keeps the offset for the drop; the board stays as it is.
TEST_F(EditTool, MoveFigureTakesClipboardWhilePastingAndMacroWhileDragging)
{
    TObjekt& onBoard = Add(MakeSmd(G(0, 0), 60, 60));
    onBoard.Selected = 1;
    F->Doc.ClipObjekte.push_back(MakeSmd(G(0, 4), 60, 60));
    F->Doc.ClipObjekte.push_back(MakeSmd(G(4, 4), 60, 60));
    F->Doc.ClipObjekte[0]->Selected = 1;
    F->Doc.MakroObjekte.push_back(MakeSmd(G(-4, 4), 60, 60));
    F->PaintBox1->UpdateNow();
    const QImage before = F->PaintBox1->BackBuffer().copy();
    auto changed = [&](TPoint B) {
        const TPoint p = Pb(B);
        const int x = p.X - F->ScrollX(), y = p.Y - F->ScrollY();
        return F->PaintBox1->BackBuffer().pixel(x, y) != before.pixel(x, y);
    };
    TMouseState& m = F->Mouse;
    m.LastPoint = G(0, 0);
    m.CurrentPoint = G(1, 0);
    m.SelectionRect = TRect(G(0, 0).X - 30, G(0, 0).Y - 30, G(0, 0).X + 30, G(0, 0).Y + 30);

    F->Doc.ToolMode = 12;
    F->ToggleMoveFigure();
    EXPECT_TRUE(changed(G(1, 4)));
    EXPECT_FALSE(changed(G(5, 4)));   // not selected in the clipboard
    EXPECT_FALSE(changed(G(1, 0)));   // the board's selection is not pasted
    F->ToggleMoveFigure();
    EXPECT_EQ(F->PaintBox1->BackBuffer(), before);

    m.MakroDragging = 1;
    F->ToggleMoveFigure();
    EXPECT_TRUE(changed(G(-3, 4)));
    EXPECT_FALSE(changed(G(1, 4)));
    EXPECT_EQ(m.MacroDropOffset, TPoint(50, 0));
    F->ToggleMoveFigure();
    EXPECT_EQ(F->PaintBox1->BackBuffer(), before);
    m.MakroDragging = 0;
    F->Doc.ToolMode = 0;
}

// A press and a frame show in the tool fields the values the selection
// shares; differing values leave a field alone, and showing a value never
// changes an object.
TEST_F(EditTool, FieldsTakeOverTheSelectionsCommonValues)
{
    TObjekt& pad = Add(MakePad(G(0, 0), 70, 25, 1, pfSquare));
    TObjekt& track = Add(MakeTrack({G(4, 0), G(8, 0)}, 49));
    TObjekt& smd = Add(MakeSmd(G(0, 6), 120, 60));
    pad.Freistanz = track.Freistanz = smd.Freistanz = 12345;   // beyond the field's 5 mm
    F->Doc.ObjekteChanged();
    F->SE_Breite->SetValue(0.8f);
    Click(G(0, 0));
    EXPECT_EQ(F->SE_Aussen->GetValue(), 1.4f);
    EXPECT_EQ(F->SE_Innen->GetValue(), 0.5f);
    EXPECT_EQ(F->PadOuterRadius, 70);
    EXPECT_EQ(F->PadDrillRadius, 25);
    EXPECT_EQ(F->Doc.PadForm, pfSquare);
    EXPECT_EQ(F->SE_Breite->GetValue(), 0.8f);   // no width among the selection: shown again
    EXPECT_EQ(F->Doc.FreistanzOffset, 12345);
    Click(G(4, 0));
    EXPECT_EQ(F->Doc.TrackWidth, 49);
    Click(G(0, 6));
    EXPECT_EQ(F->SmdWidth, 120);
    EXPECT_EQ(F->SE_SMDPad_Y->GetValue(), 0.6f);
    // A second track of another width: the width field stays as it was.
    TObjekt& wide = Add(MakeTrack({G(4, -4), G(8, -4)}, 200));
    Click(G(4, 0));
    Click(G(4, -4), true);
    EXPECT_EQ(F->Doc.TrackWidth, 49);
    EXPECT_EQ(wide.Width, 200);
    EXPECT_EQ(track.Width, 49);
    for (const TObjekt* o : {&pad, &track, &smd}) EXPECT_EQ(o->Freistanz, 12345);
}

// What a command on many objects leaves on screen is what a repaint of the
// whole view shows: select all, a click on free board, a drag of the whole
// selection and its undo each repaint only the area they invalidated.
TEST_F(EditTool, ManyObjectsRepaintWhatAFullRepaintShows)
{
    for (int k = 0; k < 40; ++k) {
        const int x = -8 + (k % 8) * 2, y = -4 + (k / 8) * 2;
        if (k % 3 == 0) Add(MakePad(G(x, y), 40, 15));
        else if (k % 3 == 1) Add(MakeSmd(G(x, y), 40, 60, k % 2 ? lyCopper1 : lyCopper2));
        else Add(MakeTrack({G(x, y), G(x + 1, y)}, 20));
    }
    const TPoint free = Pb(G(1, 1));
    ASSERT_LT(F->ObjektAtPoint(free.X, free.Y, false), 0);
    const auto expectFullRepaint = [this](const char* After) {
        SCOPED_TRACE(After);
        F->PaintBox1->UpdateNow();
        const QImage shown = F->PaintBox1->BackBuffer().copy();
        F->PaintBox1->InvalidateAll();
        F->PaintBox1->UpdateNow();
        EXPECT_TRUE(F->PaintBox1->BackBuffer() == shown);
    };
    F->Redraw();
    F->PaintBox1->UpdateNow();
    F->Allesmarkieren1Click();
    ASSERT_EQ(SelectedIndexes().size(), 40u);
    expectFullRepaint("select all");
    Click(G(1, 1));
    ASSERT_TRUE(SelectedIndexes().empty());
    expectFullRepaint("a click on free board");
    F->Allesmarkieren1Click();
    Press(G(-8, -4));
    Drag(G(-7, -3));
    Drag(G(-6, -2));
    Release(G(-6, -2));
    ASSERT_EQ((*F->Doc.Objekte)[0]->X, G(-6, -2).X);
    expectFullRepaint("the release of a drag");
    // Undo and redo each paint the view once, not once more afterwards.
    int paints = 0;
    const auto paint = F->PaintBox1->OnPaint;
    F->PaintBox1->OnPaint = [&paints, paint](TCanvas& C) {
        ++paints;
        paint(C);
    };
    const auto paintsOf = [this, &paints](const std::function<void()>& Command) {
        paints = 0;
        Command();
        QCoreApplication::processEvents();
        F->PaintBox1->UpdateNow();
        return paints;
    };
    EXPECT_EQ(paintsOf([this] { F->TB_UndoClick(); }), 1);
    ASSERT_EQ((*F->Doc.Objekte)[0]->X, G(-8, -4).X);
    expectFullRepaint("undo");
    EXPECT_EQ(paintsOf([this] { F->TB_RedoClick(); }), 1);
    ASSERT_EQ((*F->Doc.Objekte)[0]->X, G(-6, -2).X);
    expectFullRepaint("redo");
}

// A large selection's drag image is laid from a picture painted once: at
// zoom 1 every step shows what painting the image at that offset shows
// (bar the odd pixel a wide pen rounds otherwise), the rubber band to a
// pad left in place stretches, a drag past the picture paints it anew, and
// taking the image off restores every byte.
TEST_F(EditTool, DragPictureShowsWhatPaintingTheImageShows)
{
    // Objects reaching far beyond the view on the right, so that a long
    // drag to the left reaches past what the picture holds.
    for (int k = 0; k < 60; ++k) {
        const int x = (k % 12) * 10, y = -6 + (k / 12) * 2;
        if (k % 3 == 0) Add(MakePad(G(x, y), 40, 15));
        else if (k % 3 == 1) Add(MakeSmd(G(x, y), 40, 60, k % 2 ? lyCopper1 : lyCopper2));
        else Add(MakeTrack({G(x, y), G(x + 1, y)}, 20));
    }
    TObjekt& moved = Add(MakePad(G(3, 4), 40, 15));
    TObjekt& together = Add(MakePad(G(5, 4), 40, 15));
    TObjekt& stays = Add(MakePad(G(7, 4), 40, 15));
    moved.Connections = {&together, &stays};
    together.Connections = {&moved};
    stays.Connections = {&moved};
    F->Allesmarkieren1Click();
    F->Doc.SelectObjekt(static_cast<int>(F->Doc.Objekte->size()) - 1, false);
    ASSERT_FALSE(stays.Selected);
    F->Redraw();
    F->PaintBox1->UpdateNow();
    const QImage before = F->PaintBox1->BackBuffer().copy();

    // The image at each step, laid from the picture and painted.
    const std::vector<TPoint> steps = {G(4, 5), G(5, 3), G(4, 5), G(-7, 4), G(8, 2)};
    std::vector<QImage> laid, painted;
    for (const size_t from : {size_t(1), size_t(100000)}) {
        F->MovePictureFrom = from;
        std::vector<QImage>& shown = from == 1 ? laid : painted;
        Press(G(3, 4));
        for (const TPoint& s : steps) {
            Drag(s);
            ASSERT_EQ(F->Shown.Move, 1);
            shown.push_back(F->PaintBox1->BackBuffer().copy());
        }
        F->ToggleMoveFigure();
        EXPECT_TRUE(F->PaintBox1->BackBuffer() == before);
        F->ToggleMoveFigure();
        // Back where it started: the release moves nothing.
        Drag(G(3, 4));
        Release(G(3, 4));
        EXPECT_EQ(TPoint(moved.X, moved.Y), G(3, 4));
        EXPECT_TRUE(F->PaintBox1->BackBuffer() == before);
    }
    ASSERT_EQ(laid.size(), painted.size());
    for (size_t k = 0; k < laid.size(); ++k) {
        SCOPED_TRACE(k);
        int differing = 0, changed = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                differing += laid[k].pixel(x, y) != painted[k].pixel(x, y);
                changed += painted[k].pixel(x, y) != before.pixel(x, y);
            }
        EXPECT_GT(changed, 1000);
        EXPECT_LE(differing, changed / 100);
    }
}

// The drag picture of a large selection is painted in parts on several
// threads and laid over each other: whatever the number of parts, the
// image shown is the one painted whole, byte for byte. Every kind of
// object, a through-plated pair, overlapping objects and rubber bands
// between moving pads and to a pad left in place; then with the font text
// of an old file, whose blended glyphs keep the picture in one part.
TEST_F(EditTool, DragPicturePaintedInPartsIsThePicturePaintedWhole)
{
    std::vector<TObjekt*> pads;
    for (int k = 0; k < 56; ++k) {
        const int x = -4 + k % 8, y = -4 + k / 8;
        switch (k % 6) {
        case 0: pads.push_back(&Add(MakePad(G(x, y), 40, 15, lyCopper1, k % 2 ? pfOctagon : pfRound))); break;
        case 1: pads.push_back(&Add(MakeSmd(G(x, y), 40, 60, k % 2 ? lyCopper1 : lyCopper2))); break;
        case 2: Add(MakeTrack({G(x, y), G(x + 2, y + 1), G(x + 2, y + 2)}, 20)); break;
        case 3: Add(MakeArea({G(x, y), G(x + 2, y), G(x + 1, y + 2)}, 10, lyCopper2)).Closed = 1; break;
        case 4: Add(MakeRing(G(x, y), 60, 40, 0, k % 2 ? 360 : 200, k % 3 == 0)); break;
        default: {
            auto line = std::make_unique<TObjekt>();
            line->Kind = okLine;
            line->Layer = lyPrint1;
            line->Width = 8;
            line->X = G(x, y).X, line->Y = G(x, y).Y, line->X2 = G(x + 2, y + 1).X, line->Y2 = G(x + 2, y + 1).Y;
            Add(std::move(line));
            break;
        }
        }
    }
    TObjekt& top = Add(MakePad(G(5, 3), 40, 15, lyCopper1));
    TObjekt& bottom = Add(MakePad(G(5, 3), 40, 15, lyCopper2));
    top.Twin = &bottom;
    bottom.Twin = &top;
    TObjekt& stays = Add(MakePad(G(6, -5), 40, 15));
    for (size_t k = 0; k + 1 < pads.size(); ++k) {
        pads[k]->Connections.push_back(pads[k + 1]);
        pads[k + 1]->Connections.push_back(pads[k]);
    }
    pads.front()->Connections.push_back(&stays);
    stays.Connections.push_back(pads.front());
    top.Connections.push_back(pads.back());
    pads.back()->Connections.push_back(&top);
    F->MovePictureFrom = 1;
    const TPoint press(pads.front()->X, pads.front()->Y);
    const TPoint there(press.X + 2 * 50 + 20, press.Y + 50);
    const auto shownInParts = [&](std::initializer_list<int> Parts) {
        F->Doc.ObjekteChanged();
        F->Allesmarkieren1Click();
        F->Doc.SelectObjekt(IndexOfObjekt(*F->Doc.Objekte, &stays), false);
        EXPECT_FALSE(stays.Selected);
        F->Redraw();
        F->PaintBox1->UpdateNow();
        const QImage before = F->PaintBox1->BackBuffer().copy();
        std::vector<QImage> shown;
        for (const int parts : Parts) {
            SCOPED_TRACE(parts);
            F->MovePictureParts = parts;
            Press(press);
            Drag(there);
            EXPECT_EQ(F->Shown.Move, 1);
            EXPECT_TRUE(F->MovePicture);
            shown.push_back(F->PaintBox1->BackBuffer().copy());
            Drag(press);
            Release(press);
            F->DropMovePicture();
            EXPECT_TRUE(F->PaintBox1->BackBuffer() == before);
        }
        EXPECT_FALSE(shown[0] == before);
        for (size_t k = 1; k < shown.size(); ++k) EXPECT_TRUE(shown[k] == shown[0]) << "run " << k;
    };
    shownInParts({1, 2, 3, 8});
    auto text = std::make_unique<TObjekt>();
    text->Kind = okFontText;
    text->Layer = lyCopper1;
    text->Width = 60;
    text->X = G(-3, -3).X, text->Y = G(-3, -3).Y, text->X2 = G(0, -4).X, text->Y2 = G(0, -4).Y;
    text->Text = "R12";
    Add(std::move(text));
    shownInParts({1, 8});
}
