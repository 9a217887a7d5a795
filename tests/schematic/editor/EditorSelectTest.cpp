// The selection tool driven through the three mouse handlers at zoom 1 (a
// widget pixel is a world unit), with the whole sheet in view and grid and
// connection snapping off unless a test says otherwise.
#include "EditorMakers.h"
#include "platform/Numerics.h"
#include "schematic/editor/Editor.h"
#include "schematic/editor/WertEingabeDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

class TSelectHost : public TFixedViewHost {
public:
    TSelectHost() { Client = QSize(3000, 2200); }
};

struct TSelectFixture : TEditorMakers {
    TSelectHost Host;
    TEditor Editor;
    Byte SavedGridSnap = GridSnap;
    Byte SavedConnectionSnap = ConnectionSnap;
    Byte SavedMoveEnds = MoveConnectedEnds;
    Byte SavedModified = DocumentModified;

    TSelectFixture() : TEditorMakers(Editor)
    {
        GridSnap = 0;
        ConnectionSnap = 0;
        MoveConnectedEnds = 0;
        Editor.SetHost(&Host);
        Editor.SetZoom(1);
    }
    ~TSelectFixture()
    {
        Editor.SetHost(nullptr);
        GridSnap = SavedGridSnap;
        ConnectionSnap = SavedConnectionSnap;
        MoveConnectedEnds = SavedMoveEnds;
        DocumentModified = SavedModified;
    }
    void Press(int X, int Y, TShiftState S = 0) { Editor.MouseDown(mbLeft, S | ssLeft, X, Y); }
    void Move(int X, int Y, TShiftState S = 0) { Editor.MouseMove(S | ssLeft, X, Y); }
    void Release(int X, int Y, TShiftState S = 0) { Editor.MouseUp(mbLeft, S, X, Y); }
    void Click(int X, int Y, TShiftState S = 0)
    {
        Press(X, Y, S);
        Release(X, Y, S);
    }
    // Two moves on the way, so that the drag has really moved.
    void Drag(int X1, int Y1, int X2, int Y2, TShiftState S = 0)
    {
        Press(X1, Y1, S);
        Move((X1 + X2) / 2, (Y1 + Y2) / 2, S);
        Move(X2, Y2, S);
        Release(X2, Y2, S);
    }
    // The middle of a frame handle as it is drawn now.
    TPoint HandlePoint(int Index)
    {
        Editor.PrepareCanvas();
        TRect r;
        Editor.Sizer->GetHandleRect(Editor.ActiveCanvas(), Index, r, Editor.RotateMode);
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

std::array<TFloatPoint, 4> CornersOf(const TRechteck* R)
{
    return {R->Corners[0], R->Corners[1], R->Corners[2], R->Corners[3]};
}

} // namespace

// A click on a selected element switches its frame between resize and
// rotate handles; once a drag has really moved it, resize handles again.
TEST(EditorSelect, ClickOnSelectedTogglesHandles)
{
    TSelectFixture f;
    TRechteck* r = f.Rect(100, 100, 300, 200);
    f.Click(200, 100);
    EXPECT_TRUE(r->Selected);
    EXPECT_FALSE(f.Editor.RotateMode);
    EXPECT_TRUE(f.Editor.FrameShown);
    f.Click(200, 100);
    EXPECT_TRUE(f.Editor.RotateMode);
    f.Click(200, 100);
    EXPECT_FALSE(f.Editor.RotateMode);
    f.Click(200, 100);
    ASSERT_TRUE(f.Editor.RotateMode);
    const size_t undos = f.Undos();
    f.Drag(200, 100, 250, 130);
    EXPECT_FALSE(f.Editor.RotateMode);
    EXPECT_EQ(r->Corners[0], TFloatPoint(150, 130));
    EXPECT_EQ(f.Undos(), undos + 1);
    // Press and release without a move change nothing.
    f.Click(250, 130);
    EXPECT_EQ(r->Corners[0], TFloatPoint(150, 130));
    EXPECT_EQ(f.Undos(), undos + 1);
}

// Shift adds to the selection and takes out of it; a Shift rubber band
// adds what it touches and keeps the rest; a plain rubber band starts
// afresh.
TEST(EditorSelect, ShiftClicksAndRubberBands)
{
    TSelectFixture f;
    TRechteck* a = f.Rect(100, 100, 200, 200);
    TRechteck* b = f.Rect(400, 100, 500, 200);
    TRechteck* c = f.Rect(700, 100, 800, 200);
    f.Click(150, 100);
    f.Click(450, 100, ssShift);
    EXPECT_TRUE(a->Selected && b->Selected);
    f.Click(150, 100, ssShift);
    EXPECT_FALSE(a->Selected);
    EXPECT_TRUE(b->Selected);
    f.Drag(650, 50, 750, 150, ssShift);
    EXPECT_TRUE(b->Selected && c->Selected);
    EXPECT_FALSE(a->Selected);
    EXPECT_FALSE(f.Editor.Selector->Active);
    f.Drag(50, 50, 250, 300);
    EXPECT_TRUE(a->Selected);
    EXPECT_FALSE(b->Selected || c->Selected);
}

// The frame stops at the sheet's edges (297 x 210 mm: 2970 x 2100 units).
TEST(EditorSelect, MoveStopsAtTheSheetEdges)
{
    TSelectFixture f;
    TRechteck* r = f.Rect(100, 100, 300, 200);
    f.Click(200, 100);
    f.Drag(200, 100, -400, -300);
    EXPECT_EQ(r->Corners[0], TFloatPoint(0, 0));
    f.Drag(100, 0, 2900, 2800);
    EXPECT_EQ(r->Corners[2], TFloatPoint(2970, 2100));
}

// A press at the crossing grabs both lines; dragged off the sheet both go,
// in one undo step.
TEST(EditorSelect, MagnetLinesAtACrossing)
{
    TSelectFixture f;
    f.Editor.VMagnetLines.push_back(std::make_unique<THilfsl_V>());
    f.Editor.HMagnetLines.push_back(std::make_unique<THilfsl_H>());
    f.Editor.VMagnetLines[0]->X = f.Editor.VMagnetLines[0]->PrevX = 500;
    f.Editor.HMagnetLines[0]->Y = f.Editor.HMagnetLines[0]->PrevY = 400;
    f.Press(502, 401);
    EXPECT_EQ(f.Editor.DragVLine, 0);
    EXPECT_EQ(f.Editor.DragHLine, 0);
    EXPECT_TRUE(f.Editor.VMagnetLines[0]->Marked && f.Editor.HMagnetLines[0]->Marked);
    f.Move(200, 200);
    f.Move(-100, -50);
    f.Release(-100, -50);
    EXPECT_TRUE(f.Editor.VMagnetLines.empty());
    EXPECT_TRUE(f.Editor.HMagnetLines.empty());
    EXPECT_EQ(f.Undos(), 1u);
    EXPECT_EQ(f.Editor.DragVLine, -1);
    EXPECT_EQ(f.Editor.DragHLine, -1);

    // One line moved on the sheet stays, at its new place.
    f.Editor.VMagnetLines.push_back(std::make_unique<THilfsl_V>());
    f.Drag(500, 1500, 720, 1500);
    ASSERT_EQ(f.Editor.VMagnetLines.size(), 1u);
    EXPECT_EQ(f.Editor.VMagnetLines[0]->X, 720);
}

// The attached end follows the moved line; the attached polyline's points
// then all coincide, and it is deleted (three points: the walk from the
// end removes two and never runs past the list).
TEST(EditorSelect, AttachedPolylineWhoseEndsMeetIsDeleted)
{
    TSelectFixture f;
    MoveConnectedEnds = 1;
    TPolyline* a = f.Line({{100, 100}, {200, 100}});
    f.Line({{200, 100}, {300, 100}, {300, 100}});
    TPolyline* keep = f.Line({{200, 100}, {200, 300}});
    f.Click(150, 100);
    ASSERT_TRUE(a->Selected);
    f.Drag(150, 100, 250, 100);
    EXPECT_EQ(a->Points[1], TFloatPoint(300, 100));
    ASSERT_EQ(f.Editor.Elements.size(), 2u);
    EXPECT_EQ(f.Editor.Elements[1].get(), keep);
    EXPECT_EQ(keep->Points[0], TFloatPoint(300, 100));
    EXPECT_FALSE(f.Editor.AttachedEnds || f.Editor.AttachedOwners || f.Editor.ConnectionPoints);
}

// Automatic scrolling erases the figures in the middle of a segment drag:
// what stays is the sheet painted without the dragged element, byte for
// byte.
TEST(EditorSelect, EraseDragFeedbackDuringASegmentDrag)
{
    TSelectFixture f;
    f.Host.Client = QSize(600, 400);
    TPolyline* p = f.Line({{100, 100}, {200, 100}, {200, 200}});
    f.Rect(50, 250, 300, 300);
    f.Click(150, 100);
    f.Press(150, 100, ssCtrl);
    ASSERT_EQ(f.Editor.DragSegment, 0);
    f.Move(150, 130, ssCtrl);
    f.Move(160, 150, ssCtrl);
    EXPECT_TRUE(f.Editor.SegmentImageShown);
    f.Editor.EraseDragFeedback();
    EXPECT_FALSE(f.Editor.SegmentImageShown);
    const QImage erased = f.Editor.BackBuffer().copy();
    p->Visible = 0;
    f.Editor.InvalidateDeviceRect(TRect(0, 0, 600, 400));
    const QImage without = f.Editor.BackBuffer().copy();
    p->Visible = 1;
    EXPECT_TRUE(erased == without);
    // The drag still lands.
    f.Release(160, 150, ssCtrl);
    EXPECT_EQ(p->Points[0], TFloatPoint(110, 120));
    EXPECT_EQ(p->Points[1], TFloatPoint(210, 120));
    EXPECT_EQ(p->Points[2], TFloatPoint(200, 200));
}

// Handle 4 dragged by (30, 10): 1.2 both ways about the top-left corner.
// Meanwhile the element keeps its exact coordinates: the image comes from
// copies. A click on a rotate handle turns nothing, whatever angle the
// last drag left.
TEST(EditorSelect, FrameHandles)
{
    TSelectFixture f;
    TRechteck* r = f.Rect(100, 100, 200, 150);
    f.Click(150, 100);
    const auto before = CornersOf(r);
    const TPoint h = f.HandlePoint(4);
    f.Press(h.X, h.Y);
    EXPECT_EQ(f.Editor.DragHandle, 4);
    f.Move(h.X + 17, h.Y + 3);
    f.Move(h.X + 77, h.Y + 41);
    f.Move(h.X + 30, h.Y + 10);
    EXPECT_EQ(CornersOf(r), before);
    EXPECT_FLOAT_EQ(f.Editor.HandleFactors.X, 1.2f);
    f.Release(h.X + 30, h.Y + 10);
    EXPECT_EQ(r->Corners[0], TFloatPoint(100, 100));
    EXPECT_NEAR(r->Corners[2].X, 220, 1e-3);
    EXPECT_NEAR(r->Corners[2].Y, 160, 1e-3);

    f.Click(150, 100);
    ASSERT_TRUE(f.Editor.RotateMode);
    const auto turned = CornersOf(r);
    const size_t undos = f.Undos();
    f.Editor.RotationAngle = 1.0;
    const TPoint c = f.HandlePoint(0);
    f.Click(c.X, c.Y);
    EXPECT_EQ(CornersOf(r), turned);
    EXPECT_EQ(f.Undos(), undos);
}

// A rotation drag in steps of RotateAngleSnap (15 degrees), or of 0.1
// degree with Ctrl.
TEST(EditorSelect, RotationDragSnaps)
{
    TSelectFixture f;
    const int saved = RotateAngleSnap;
    RotateAngleSnap = 150;
    TRechteck* r = f.Rect(400, 400, 600, 600);
    f.Click(500, 400);
    f.Click(500, 400);
    ASSERT_TRUE(f.Editor.RotateMode);
    const TPoint h = f.HandlePoint(2);
    f.Press(h.X, h.Y);
    EXPECT_EQ(f.Editor.RotationCentre, TFloatPoint(500, 500));
    // The mouse from the top-right corner (-45 degrees as seen from the
    // centre) to 23 degrees further.
    auto at = [](double Degrees) {
        const double a = Degrees * Pi / 180;
        return TPoint(Round(500 + 300 * std::cos(a)), Round(500 - 300 * std::sin(a)));
    };
    f.Move(at(45).X, at(45).Y);
    const TPoint m = at(45 - 23);
    f.Move(m.X, m.Y);
    EXPECT_NEAR(f.Editor.RotationAngle * 180 / Pi, 30, 1e-9);
    f.Move(m.X, m.Y, ssCtrl);
    EXPECT_NEAR(f.Editor.RotationAngle * 180 / Pi, 23, 0.25);
    EXPECT_NEAR(std::fmod(std::fabs(f.Editor.RotationAngle * 1800 / Pi) + 1e-6, 1.0), 0, 1e-4);
    f.Move(m.X, m.Y);
    f.Release(m.X, m.Y);
    TFloatPoint expected;
    RotatePoint(TFloatPoint(400, 400), TFloatPoint(500, 500), expected, 30);
    EXPECT_NEAR(r->Corners[0].X, expected.X, 1e-3);
    EXPECT_NEAR(r->Corners[0].Y, expected.Y, 1e-3);
    RotateAngleSnap = saved;
}

// A designator label moves alone, undoably, and goes back to its component;
// a pin moves alone without an undo step but marks the document changed.
TEST(EditorSelect, LabelAndPinMovedAlone)
{
    TSelectFixture f;
    auto k = std::make_unique<TBauteil>();
    auto body = std::make_unique<TRechteck>();
    body->SetRect(TFloatRect(500, 500, 700, 700));
    k->Symbol->Children.push_back(std::move(body));
    auto pin = std::make_unique<TKontakt>();
    pin->SetText("1");
    pin->SetPosition(TFloatPoint(900, 600));
    TKontakt* pinRaw = pin.get();
    k->Symbol->Children.push_back(std::move(pin));
    k->DesignatorLabel->SetTextFont(AnsiString(), FromDefaultFont(DesignatorDefaultFont), 50, false);
    k->DesignatorLabel->SetText("R1");
    k->DesignatorLabel->SetPosition(TFloatPoint(500, 300));
    TBauteil* comp = f.Add(std::move(k));
    TText* label = comp->DesignatorLabel.get();
    f.Editor.PrepareCanvas();
    auto middle = [&f](TElement* E) {
        TRect r;
        E->GetDeviceRect(f.Editor.ActiveCanvas(), r);
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    const TPoint l = middle(label);
    const TFloatPoint labelAt = label->Corners[0];
    f.Drag(l.X, l.Y, l.X + 40, l.Y - 20);
    EXPECT_EQ(label->Corners[0], TFloatPoint(labelAt.X + 40, labelAt.Y - 20));
    EXPECT_EQ(f.Editor.Elements.size(), 1u);
    EXPECT_EQ(comp->DesignatorLabel.get(), label);
    EXPECT_FALSE(f.Editor.LabelGrabbed);
    EXPECT_EQ(f.Undos(), 1u);

    DocumentModified = 0;
    const TPoint p = middle(pinRaw);
    const TFloatPoint pinAt = pinRaw->Corners[0];
    f.Drag(p.X, p.Y, p.X + 30, p.Y);
    EXPECT_EQ(pinRaw->Corners[0], TFloatPoint(pinAt.X + 30, pinAt.Y));
    EXPECT_EQ(f.Undos(), 1u);
    EXPECT_EQ(DocumentModified, 1);
    EXPECT_EQ(f.Editor.Elements.size(), 1u);
    f.Editor.Undo();
    EXPECT_EQ(f.Editor.Elements.size(), 1u);
}

// With two elements selected, a right click beside them disables the
// properties item; on one of them it stays enabled.
TEST(EditorSelect, RightClickMenus)
{
    TSelectFixture f;
    QMenu menu;
    QAction* props = menu.addAction(QStringLiteral("Eigenschaften"));
    menu.addAction(QStringLiteral("Kopieren"));
    f.Editor.PopupMenu = &menu;
    TRechteck* a = f.Rect(100, 100, 200, 200);
    f.Rect(400, 100, 500, 200);
    f.Editor.SelectAll();
    f.Editor.MouseDown(mbRight, ssRight, 1000, 1000);
    menu.hide();
    EXPECT_FALSE(props->isEnabled());
    f.Editor.MouseDown(mbRight, ssRight, 150, 100);
    menu.hide();
    EXPECT_TRUE(props->isEnabled());
    EXPECT_TRUE(a->Selected);
    f.Editor.PopupMenu = nullptr;
}

// Two rotations of 45 degrees by the dialog turn about one centre.
TEST(EditorSelect, RotateByDialogTwice)
{
    TSelectFixture f;
    const double saved = LastRotateAngle;
    LastRotateAngle = 90;
    TScriptedDialogs dialogs;
    tavlo::TWertEingabeDlg& d = tavlo::WertEingabeDlg();
    QString shown, caption;
    auto answer = [&](QDialog&) {
        shown = d.Edit1->text();
        caption = d.windowTitle();
        d.Edit1->setText(QStringLiteral("45"));
        return d.OKBtnClick() ? mrOk : mrCancel;
    };
    TRechteck* r = f.Rect(100, 100, 300, 200);
    f.Click(200, 100);
    dialogs.Answer(answer);
    f.Editor.RotateByDialog();
    EXPECT_EQ(shown, QStringLiteral("90"));
    EXPECT_EQ(caption, QStringLiteral("Drehen um ... °"));
    dialogs.Answer(answer);
    f.Editor.RotateByDialog();
    EXPECT_EQ(shown, QStringLiteral("45"));
    EXPECT_EQ(LastRotateAngle, 45);
    TFloatPoint expected;
    RotatePoint(TFloatPoint(100, 100), TFloatPoint(200, 150), expected, 90);
    EXPECT_NEAR(r->Corners[0].X, expected.X, 1e-3);
    EXPECT_NEAR(r->Corners[0].Y, expected.Y, 1e-3);
    // Cancelled: nothing.
    f.Editor.RotateByDialog();
    EXPECT_EQ(f.Undos(), 2u);
    LastRotateAngle = saved;
}

TEST(WertEingabeDlg, ShortestDecimal)
{
    const struct {
        double V;
        const char* Text;
    } cases[] = {{1000000.0, "1000000"}, {-1000000.0, "-1000000"}, {0.0, "0"},     {-360.0, "-360"},
                 {12.375, "12.375"},     {0.1, "0.1"},            {1e-5, "1e-05"}, {1e20, "1e+20"}};
    for (const auto& c : cases) EXPECT_EQ(tavlo::ShortestDecimal(c.V), QString::fromLatin1(c.Text)) << c.Text;
}

TEST(WertEingabeDlg, RangeCheck)
{
    const Byte savedLanguage = Language;
    tavlo::TWertEingabeDlg& d = tavlo::WertEingabeDlg();
    d.MinValue = 20;
    d.MaxValue = 500;
    TScriptedMessages messages;
    Language = 0;
    d.Edit1->setText(QStringLiteral("12,5"));
    EXPECT_FALSE(d.FormCloseQuery());
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("12.5"));
    Language = 1;
    d.Edit1->setText(QStringLiteral("kein Wert"));
    EXPECT_FALSE(d.FormCloseQuery());
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Der Wert muss zwischen 20 ... 500 liegen."));
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
    EXPECT_EQ(messages.Shown()[1].Text, QStringLiteral("The value must be 20 ... 500 ."));
    for (const char* ok : {"20", "500", "250", "1e2", " 33,25 "}) {
        d.Edit1->setText(QString::fromLatin1(ok));
        EXPECT_TRUE(d.FormCloseQuery()) << ok;
    }
    EXPECT_EQ(d.Value, 33.25);
    // Cancel closes without a word, whatever the text.
    d.Edit1->setText(QStringLiteral("9999"));
    d.CancelBtn->click();
    EXPECT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(d.result(), mrCancel);
    Language = savedLanguage;
}
