// The creation tools driven through the three mouse handlers, at zoom 1
// (a widget pixel is a world unit) and with grid snapping off unless a
// test says otherwise.
#include "common/FileProbes.h"
#include "platform/BmpFile.h"
#include "platform/KeyState.h"
#include "platform/Picture.h"
#include "schematic/editor/Editor.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "schematic/objects/TextRect.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the cursor the editor sets.
class TMouseHost : public TFixedViewHost {
public:
    TMouseHost() { Client = QSize(600, 400); }
    void SetCursor(const QCursor& C) override { Cursor = C.shape(); }
    Qt::CursorShape Cursor = Qt::ArrowCursor;
};

// An editor that keeps the text blocks handed to their dialog.
class TProbeEditor : public TEditor {
public:
    std::vector<TTextRect*> Edited;
    void EditTextRectProperties(TTextRect* E) override { Edited.push_back(E); }
};

struct TMouseFixture {
    TMouseHost Host;
    TProbeEditor Editor;
    int ToolDone = 0;
    int CreatingChanges = 0;
    int Changes = 0;
    Byte SavedGridSnap = GridSnap;
    Byte SavedConnectionSnap = ConnectionSnap;
    int SavedAngleSnap = AngleSnap;

    explicit TMouseFixture(Byte Mode = 0)
    {
        GridSnap = 0;
        AngleSnap = 0;
        Editor.SetHost(&Host);
        Editor.SetZoom(1);
        Editor.OnToolDone = [this](TEditor*) { ++ToolDone; };
        Editor.OnCreatingChange = [this](TEditor*) { ++CreatingChanges; };
        Editor.OnChange = [this](TSheet*) { ++Changes; };
        Choose(Mode);
    }
    ~TMouseFixture()
    {
        Editor.SetHost(nullptr);
        GridSnap = SavedGridSnap;
        ConnectionSnap = SavedConnectionSnap;
        AngleSnap = SavedAngleSnap;
    }
    void Choose(Byte Mode)
    {
        Editor.ToolMode = Mode;
        Editor.ApplyToolMode();
    }
    void Press(int X, int Y, TShiftState S = 0) { Editor.MouseDown(mbLeft, S | ssLeft, X, Y); }
    void Move(int X, int Y, TShiftState S = 0) { Editor.MouseMove(S, X, Y); }
    void Release(int X, int Y, TShiftState S = 0) { Editor.MouseUp(mbLeft, S, X, Y); }
    void RightClick(int X, int Y)
    {
        Editor.MouseDown(mbRight, ssRight, X, Y);
        Editor.MouseUp(mbRight, 0, X, Y);
    }
    // Press, move to the second corner and release there.
    void Drag(int X1, int Y1, int X2, int Y2, TShiftState S = 0)
    {
        Press(X1, Y1, S);
        Move(X2, Y2, S | ssLeft);
        Release(X2, Y2, S);
    }
    // A click at each point with a move before it; the element drawn point
    // by point follows.
    void ClickPoints(const std::vector<TPoint>& Points)
    {
        for (const TPoint& p : Points) {
            Move(p.X, p.Y);
            Press(p.X, p.Y);
            Release(p.X, p.Y);
        }
    }
    size_t Undos() const { return Editor.UndoSnapshots.size(); }
    TElement* Last() const { return Editor.Elements.empty() ? nullptr : Editor.Elements.back().get(); }
};

int PointCount(TElement* E)
{
    if (auto* p = dynamic_cast<TPolyline*>(E)) return p->Points.Count();
    if (auto* p = dynamic_cast<TPolygon*>(E)) return p->Points.Count();
    if (auto* p = dynamic_cast<TBezier*>(E)) return p->Points.Count();
    return -1;
}

} // namespace

// The 5.0 minimum holds in each direction; what is too small leaves
// neither an element nor an undo step, what is kept leaves one step and
// is selected.
TEST(EditorMouse, DraggedShapesBelowTheMinimumAreGivenUp)
{
    struct TCase {
        Byte Mode;
        int DX, DY;
        bool Kept;
    };
    const TCase cases[] = {
        {1, 0, 0, false},  {1, 4, 100, false}, {1, 5, 100, true}, {1, 100, 4, false},
        {2, 0, 0, false},  {2, 5, 5, true},    {9, 9, 50, false}, {9, 10, 50, true},
        {9, 50, 9, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << int(c.Mode) << " " << c.DX << " x " << c.DY);
        TMouseFixture f(c.Mode);
        f.Drag(100, 100, 100 + c.DX, 100 + c.DY);
        EXPECT_EQ(f.Editor.Elements.size(), c.Kept ? 1u : 0u);
        EXPECT_EQ(f.Undos(), c.Kept ? 1u : 0u);
        EXPECT_EQ(f.Editor.Busy, 0);
        EXPECT_EQ(f.Editor.NewElementShown, 0);
        // The snapshot of the press goes with what is given up.
        if (c.Kept) {
            EXPECT_EQ(f.Last()->Selected, 1);
        } else {
            EXPECT_EQ(f.Editor.ChangeSnapshot->Size(), 0);
        }
        if (c.Mode == 9) {
            EXPECT_EQ(f.Editor.Edited.size(), c.Kept ? 1u : 0u);
        }
    }
}

TEST(EditorMouse, ShapesTakeTheDraggedRectangle)
{
    TMouseFixture f(1);
    f.Drag(100, 80, 40, 200);
    auto* r = dynamic_cast<TRechteck*>(f.Last());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Corners[0], TFloatPoint(40, 80));
    EXPECT_EQ(r->Corners[2], TFloatPoint(100, 200));

    // Ctrl copies the signed difference: from (0, 0) to (100, -30) the
    // square runs down and right.
    f.Drag(0, 0, 100, -30, ssCtrl);
    r = dynamic_cast<TRechteck*>(f.Last());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Corners[0], TFloatPoint(0, 0));
    EXPECT_EQ(r->Corners[2], TFloatPoint(100, 100));

    f.Choose(2);
    f.Drag(300, 300, 360, 340);
    auto* k = dynamic_cast<TKreis*>(f.Last());
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Centre, TFloatPoint(330, 320));
    EXPECT_EQ(f.Undos(), 3u);
}

// Redrawn only when the corner moved by a whole unit: a move by less
// leaves the element's image where it was.
TEST(EditorMouse, SecondCornerFollowsOnlyWholeUnits)
{
    TMouseFixture f(1);
    f.Editor.SetZoom(4);
    f.Press(40, 40);
    f.Move(240, 160, ssLeft);
    EXPECT_EQ(f.Editor.SecondCorner, TFloatPoint(60, 40));
    f.Move(243, 162, ssLeft);   // 0.75 and 0.5 units on
    EXPECT_EQ(f.Editor.SecondCorner, TFloatPoint(60, 40));
    f.Move(244, 160, ssLeft);
    EXPECT_EQ(f.Editor.SecondCorner, TFloatPoint(61, 40));
    f.Release(244, 160);
}

// The first block takes the default font, later ones the height last
// used in the text-block dialog.
TEST(EditorMouse, TextBlocksTakeTheirFont)
{
    const TDefaultFont saved = TextRectDefaultFont;
    TextRectDefaultFont.Name = "Courier New";
    TextRectDefaultFont.Height = 55;
    TextRectDefaultFont.Bold = 1;
    tavlo::TextDialogsState().TextRectHeight = 40;
    TMouseFixture f(9);
    f.Drag(100, 100, 300, 200);
    f.Drag(100, 250, 300, 350);
    ASSERT_EQ(f.Editor.Edited.size(), 2u);
    EXPECT_EQ(f.Editor.Edited[0]->Font.Name, "Courier New");
    EXPECT_EQ(f.Editor.Edited[0]->Font.Height, 55);
    EXPECT_EQ(f.Editor.Edited[1]->Font.Height, 40);
    EXPECT_EQ(f.Editor.TextRectFontPending, 0);
    EXPECT_EQ(f.Undos(), 2u);
    TextRectDefaultFont = saved;
}

// Lines need 2 points, polygons 3, curves 4 + 3k; the moving point is
// never kept.
TEST(EditorMouse, PointByPointElementsKeepWhatTheyNeed)
{
    struct TCase {
        Byte Mode;
        int Presses;
        int Kept;   // points; 0 for nothing
    };
    const TCase cases[] = {
        {3, 2, 2}, {3, 1, 0}, {3, 3, 3}, {4, 3, 3}, {4, 2, 0},
        {12, 4, 4}, {12, 6, 4}, {12, 7, 7}, {12, 3, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << int(c.Mode) << ", " << c.Presses << " presses");
        TMouseFixture f(c.Mode);
        std::vector<TPoint> pts;
        for (int i = 0; i < c.Presses; ++i) pts.push_back(TPoint(100 + 40 * i, 100 + (i % 2) * 70));
        f.ClickPoints(pts);
        EXPECT_EQ(f.Editor.Creating, 1);
        EXPECT_EQ(PointCount(f.Last()), c.Presses + 1);
        f.Move(450, 300);
        f.RightClick(450, 300);
        EXPECT_EQ(f.Editor.Creating, 0);
        EXPECT_EQ(f.CreatingChanges, 2);
        EXPECT_EQ(f.ToolDone, 0);   // the click that ends the element keeps the tool
        if (c.Kept == 0) {
            EXPECT_TRUE(f.Editor.Elements.empty());
            EXPECT_EQ(f.Undos(), 0u);
            EXPECT_EQ(f.Editor.ChangeSnapshot->Size(), 0);
            continue;
        }
        ASSERT_EQ(f.Editor.Elements.size(), 1u);
        EXPECT_EQ(PointCount(f.Last()), c.Kept);
        EXPECT_EQ(f.Last()->Selected, 1);
        EXPECT_EQ(f.Undos(), 1u);
        // The points are where the presses were.
        auto* line = dynamic_cast<TPolyline*>(f.Last());
        if (line) {
            for (int i = 0; i < c.Kept; ++i) {
                EXPECT_EQ(line->Points[i], TFloatPoint(pts[i].X, pts[i].Y));
            }
        }
    }
}

TEST(EditorMouse, RightClickEndsTheToolWhenNothingIsDrawn)
{
    TMouseFixture f(3);
    // The first right click after choosing a tool ends it at once.
    f.RightClick(50, 50);
    EXPECT_EQ(f.ToolDone, 1);
    f.ClickPoints({TPoint(100, 100), TPoint(200, 100)});
    f.RightClick(300, 100);
    EXPECT_EQ(f.ToolDone, 1);
    f.RightClick(300, 100);
    EXPECT_EQ(f.ToolDone, 2);
    // Neither selecting nor zooming ends on a right click.
    for (Byte mode : {Byte(0), Byte(6)}) {
        f.Choose(mode);
        f.RightClick(300, 100);
        EXPECT_EQ(f.ToolDone, 2);
    }
}

// OnChange after every press and every release; a press that came with a
// double click whose dialog showed is swallowed whole.
TEST(EditorMouse, FrameRaisesOnChangeAndSwallowsTheDoubleClickPress)
{
    TMouseFixture f(0);
    f.Press(10, 10);
    EXPECT_EQ(f.Editor.Busy, 1);
    EXPECT_EQ(f.Editor.AwaitingFirstMove, 1);
    EXPECT_EQ(f.Editor.DownPoint, TPoint(10, 10));
    f.Release(10, 10);
    EXPECT_EQ(f.Editor.Busy, 0);
    // The press beside every element deselected, which raised it once more.
    EXPECT_EQ(f.Changes, 3);
    f.Choose(1);
    const int changes = f.Changes;
    f.Editor.DoubleClicked = 1;
    f.Press(200, 200);
    EXPECT_EQ(f.Editor.DoubleClicked, 0);
    EXPECT_EQ(f.Editor.Busy, 0);
    EXPECT_EQ(f.Editor.DownPoint, TPoint(10, 10));
    EXPECT_EQ(f.Changes, changes);
    EXPECT_TRUE(f.Editor.Elements.empty());
}

// Lines follow the crosshair, their moving point keeps to the angle steps
// (lines and polygons, not curves); Ctrl frees it.
TEST(EditorMouse, MovingPointSnapsToAngleSteps)
{
    TMouseFixture f(3);
    AngleSnap = 450;
    f.ClickPoints({TPoint(100, 100)});
    f.Move(200, 110);
    auto* line = dynamic_cast<TPolyline*>(f.Last());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Points.Last(), TFloatPoint(200, 100));
    {
        TScriptedKeys ctrl{VK_CONTROL};
        f.Move(200, 112);
        EXPECT_EQ(line->Points.Last(), TFloatPoint(200, 112));
    }
    f.RightClick(200, 112);

    f.Choose(12);
    f.ClickPoints({TPoint(100, 300)});
    f.Move(200, 310);
    EXPECT_EQ(dynamic_cast<TBezier*>(f.Last())->Points.Last(), TFloatPoint(200, 310));
    f.RightClick(200, 310);
}

// While an element is drawn point by point the sheet leaves it out of its
// painting: only its inverting image shows it, a repaint keeps the image,
// and drawing the image again leaves the buffer byte for byte as it was.
TEST(EditorMouse, ElementBeingDrawnShowsOnlyAsItsImage)
{
    TMouseFixture f(3);
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(150, 50, 350, 250));
    r->NoFill = 0;
    r->FillColor = 0x80C0FF;
    f.Editor.InstallHooks(r.get());
    f.Editor.Elements.push_back(std::move(r));
    f.Editor.InvalidateDeviceRect(TRect(0, 0, 600, 400));
    f.Editor.UpdateNow();
    // The crosshair shown and taken away again: it comes back with the
    // next move.
    f.Move(550, 350);
    ASSERT_EQ(f.Editor.Crosshair->Drawn, 1);
    f.Editor.DrawCrosshair();
    const QImage before = f.Editor.BackBuffer().copy();
    f.Move(100, 100);
    f.Press(100, 100);
    f.Release(100, 100);
    f.Move(400, 300);
    ASSERT_EQ(f.Editor.NewElementShown, 1);
    f.Editor.DrawCrosshair();   // away
    const QImage shown = f.Editor.BackBuffer().copy();
    EXPECT_NE(shown, before);
    f.Editor.InvalidateDeviceRect(TRect(0, 0, 600, 400));
    f.Editor.UpdateNow();
    EXPECT_EQ(f.Editor.BackBuffer(), shown);
    f.Editor.DrawNewElement();
    f.Editor.NewElementShown = 0;
    EXPECT_EQ(f.Editor.BackBuffer(), before);
}

TEST(EditorMouse, ZoomToolSteps)
{
    TMouseFixture f(6);
    struct TCase {
        float From;
        bool Right;
        float To;
    };
    // A4 allows zoom 10; a right click at the floor does nothing.
    const TCase cases[] = {
        {0.06f, true, 0.05f}, {0.05f, true, 0.05f}, {1.4f, true, 1.0f},
        {7.2f, false, 10.0f}, {1.0f, false, 1.4f},  {10.0f, false, 10.0f},
    };
    ASSERT_EQ(f.Editor.MaxZoom(), 10);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << (c.Right ? " right" : " left"));
        f.Editor.SetZoom(c.From);
        if (c.Right) f.RightClick(10, 10);
        else {
            f.Press(10, 10);
            f.Release(12, 12);
        }
        EXPECT_FLOAT_EQ(f.Editor.Zoom, c.To);
    }
    // A band of 6 pixels or more zooms onto it.
    f.Editor.SetZoom(1);
    f.Press(100, 100);
    f.Move(300, 250, ssLeft);
    EXPECT_EQ(f.Editor.Selector->Drawn, 1);
    f.Release(300, 250);
    EXPECT_GT(f.Editor.Zoom, 2.0f);
    EXPECT_EQ(f.Editor.Selector->Active, 0);
    EXPECT_EQ(f.ToolDone, 0);
}

// The dot sits where the crosshair is, on the snap point the crosshair
// was pulled to; it is not selected and takes its undo step at once.
TEST(EditorMouse, JunctionDotLandsOnTheSnappedCrosshair)
{
    ConnectionSnap = 1;
    TMouseFixture f(3);
    f.ClickPoints({TPoint(100, 100), TPoint(300, 100)});
    f.RightClick(300, 100);
    f.Choose(7);
    EXPECT_EQ(f.Editor.Crosshair->Enabled, 1);
    f.Move(250, 250);
    EXPECT_EQ(f.Editor.Crosshair->Box, 0);
    f.Move(298, 102);
    EXPECT_EQ(f.Editor.Crosshair->Box, 1);
    const size_t undos = f.Undos();
    f.Press(298, 102);
    f.Release(298, 102);
    auto* dot = dynamic_cast<TLPunkt*>(f.Last());
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->Centre, TFloatPoint(300, 100));
    EXPECT_EQ(dot->Selected, 0);
    EXPECT_EQ(f.Undos(), undos + 1);
}

// A cancelled text dialog makes nothing and takes no undo step. After OK
// the next text starts from the last text and font; Busy is clear after
// the dialog although its release never reached the sheet.
TEST(EditorMouse, TextToolUsesItsDialog)
{
    const TDefaultFont saved = TextDefaultFont;
    TextDefaultFont = TDefaultFont{"Times New Roman", 60, 1, 0, 0x0000FF};
    TScriptedDialogs dialogs;
    TMouseFixture f(5);
    tavlo::TTextDlg& d = tavlo::TextDlg();
    QString firstText;
    int firstHeight = 0;
    dialogs.Answer([&](QDialog&) {
        firstText = d.E_Text->text();
        firstHeight = d.SE_mmHoehe->value();
        return mrCancel;
    });
    f.Press(100, 100);
    EXPECT_EQ(firstText, QStringLiteral("Text..."));
    EXPECT_EQ(firstHeight, 60);
    EXPECT_EQ(d.FontDialog.Name, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(f.Editor.Elements.empty());
    EXPECT_EQ(f.Undos(), 0u);
    EXPECT_EQ(f.Editor.Busy, 0);

    dialogs.Answer([&](QDialog&) {
        d.E_Text->setText(QStringLiteral("R12"));
        d.SE_mmHoehe->setValue(35);
        d.FontDialog.Italic = true;
        d.CB_Link->setChecked(true);
        return mrOk;
    });
    f.Press(200, 150);
    EXPECT_EQ(f.Editor.Busy, 0);
    auto* t = dynamic_cast<TText*>(f.Last());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Text(), "R12");
    EXPECT_EQ(t->Font.Height, 35);
    EXPECT_EQ(t->LinkFlag, 1);
    EXPECT_EQ(t->Selected, 1);
    EXPECT_EQ(f.Undos(), 1u);
    EXPECT_EQ(TextDefaultFont.Height, 35);
    EXPECT_EQ(TextDefaultFont.Italic, 1);

    // The next one starts from there; the link box starts clear.
    bool linkClear = false;
    dialogs.Answer([&](QDialog&) {
        firstText = d.E_Text->text();
        firstHeight = d.SE_mmHoehe->value();
        linkClear = !d.CB_Link->isChecked();
        return mrCancel;
    });
    f.Press(300, 150);
    EXPECT_EQ(firstText, QStringLiteral("R12"));
    EXPECT_EQ(firstHeight, 35);
    EXPECT_TRUE(linkClear);
    EXPECT_TRUE(d.FontDialog.Italic);
    EXPECT_EQ(dialogs.Shown().size(), 3u);
    TextDefaultFont = saved;
}

// The picture chooser starts in BitmapDir, which then takes the chosen
// file's folder. A picture that cannot be loaded (damaged, too large) is
// told and leaves the sheet as it was: no element, no undo step, so
// nothing to save; one that loads is placed with its undo step.
TEST(EditorMouse, PictureToolAsksForAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = BitmapDir;
    BitmapDir = dir.path();
    TScriptedMessages messages;
    TScriptedDialogs dialogs;
    TMouseFixture f(8);
    dialogs.AnswerFile(QString());
    f.Press(100, 100);
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(dialogs.FileRequests()[0].Filter, QStringLiteral("Bitmaps (*.BMP;*.JPG)|*.BMP;*.JPG;*.JPEG"));
    EXPECT_EQ(dialogs.FileRequests()[0].InitialDir, dir.path());
    EXPECT_TRUE(f.Editor.Elements.empty());
    EXPECT_EQ(f.Undos(), 0u);
    EXPECT_EQ(f.Editor.Busy, 0);

    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    const QString bad = dir.path() + QStringLiteral("/sub/broken.bmp");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM not a picture");
    file.close();
    const QString big = dir.path() + QStringLiteral("/big.bmp");
    ASSERT_TRUE(MakeSparseFile(big, "BM", MaxPictureFileBytes + 1));
    const struct {
        QString File;
        QString Folder;
        const char* Text;
    } refused[] = {
        {bad, dir.path() + QStringLiteral("/sub"), "Die Bitmap kann nicht eingelesen werden."},
        {big, dir.path(), "Die Bitmap kann nicht eingelesen werden.\nDie Datei ist zu groß."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.Text);
        TScriptedMessages told;
        dialogs.AnswerFile(r.File);
        f.Press(100, 100);
        EXPECT_TRUE(f.Editor.Elements.empty());
        EXPECT_EQ(f.Undos(), 0u);
        EXPECT_EQ(BitmapDir, r.Folder);
        ASSERT_EQ(told.Shown().size(), 1u);
        EXPECT_EQ(told.Shown()[0].Text.toStdString(), r.Text);
    }

    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString good = dir.path() + QStringLiteral("/gut.bmp");
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::WriteOnly));
    goodFile.write(EncodeBmp(image));
    goodFile.close();
    dialogs.AnswerFile(good);
    f.Press(100, 100);
    ASSERT_EQ(f.Editor.Elements.size(), 1u);
    EXPECT_NE(dynamic_cast<TPixelBitmap*>(f.Last()), nullptr);
    EXPECT_EQ(f.Undos(), 1u);
    EXPECT_EQ(messages.Shown().size(), 0u);
    BitmapDir = saved;
}

TEST(EditorMouse, NameFiltersMatchEitherCase)
{
    EXPECT_EQ(QtNameFilters(QStringLiteral("Bitmaps (*.BMP;*.JPG)|*.BMP;*.JPG;*.JPEG")),
              QStringLiteral("Bitmaps (*.BMP;*.JPG) (*.[bB][mM][pP] *.[jJ][pP][gG] *.[jJ][pP][eE][gG])"));
}

// The special-form tool lays the dialog's form into the band the mouse
// spans: regular forms in a square band, the others in the dragged
// rectangle unless Ctrl is held; a click alone leaves nothing, not even
// its undo snapshot.
TEST(EditorMouse, SpecialFormFollowsItsBand)
{
    struct TCase {
        int Page;
        TShiftState Shift;
        int X2, Y2;
        int Type;       // -1: nothing kept
        int Points;     // of the kept element (groups: children)
        TFloatPoint P0; // its first point
        TFloatPoint P1;
    };
    const TCase cases[] = {
        // A click, and a band thinner than 5.0.
        {0, 0, 100, 100, -1, 0, {}, {}},
        {3, 0, 300, 104, -1, 0, {}, {}},
        // The pentagon's first corner lies straight above the centre of the
        // square band, whatever the height dragged.
        {0, 0, 300, 150, etPolygon, 5, {200, 100}, {}},
        // A sine curve keeps the dragged height; with Ctrl the band is
        // square.
        {3, 0, 300, 140, etBezier, 7, {100, 120}, {137.5f, 100}},
        {3, ssCtrl, 300, 140, etBezier, 7, {100, 200}, {137.5f, 100}},
        // A 1 x 1 table is its frame.
        {2, 0, 300, 140, etGruppe, 1, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.Page << " to " << c.X2 << ", " << c.Y2);
        TSpecialFormSettings s;
        s.Page = c.Page;
        s.TabSpalten = s.TabZeilen = 1;
        s.TabRahmen = false;
        TMouseFixture f(11);
        f.Editor.SpecialForm = &s;
        f.Drag(100, 100, c.X2, c.Y2, c.Shift);
        EXPECT_EQ(f.Editor.Selector->Active, 0);
        EXPECT_EQ(f.Editor.Selector->Drawn, 0);
        EXPECT_EQ(f.Editor.NewElementShown, 0);
        if (c.Type < 0) {
            EXPECT_TRUE(f.Editor.Elements.empty());
            EXPECT_EQ(f.Undos(), 0u);
            EXPECT_EQ(f.Editor.ChangeSnapshot->Size(), 0);
            continue;
        }
        ASSERT_EQ(f.Editor.Elements.size(), 1u);
        TElement* e = f.Last();
        EXPECT_EQ(e->TypeCode, c.Type);
        EXPECT_EQ(e->Selected, 1);
        EXPECT_EQ(f.Undos(), 1u);
        if (auto* g = dynamic_cast<TGruppe*>(e)) {
            ASSERT_EQ(g->Children.size(), 1u);
            EXPECT_EQ(PointCount(g->Children[0].get()), 5);
            continue;
        }
        ASSERT_EQ(PointCount(e), c.Points);
        TPointPtrList pts;
        e->GetPoints(pts);
        EXPECT_NEAR(pts[0]->X, c.P0.X, 1e-3);
        EXPECT_NEAR(pts[0]->Y, c.P0.Y, 1e-3);
        if (c.Type == etBezier) {
            EXPECT_NEAR(pts[1]->X, c.P1.X, 1e-3);
            EXPECT_NEAR(pts[1]->Y, c.P1.Y, 1e-3);
            EXPECT_NEAR(pts[6]->X, 300, 1e-3);
        }
    }
}
