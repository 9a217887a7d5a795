// The property dialogs of the sheet: which dialog an element gets, the
// undo step of a confirmed dialog, the style copied to the selection, the
// component dialog with its renumbering, and the grid dialog.
#include "platform/Messages.h"
#include "schematic/editor/BauteilDlg.h"
#include "schematic/editor/Editor.h"
#include "schematic/editor/KontaktDlg.h"
#include "schematic/editor/LineDlg.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "schematic/objects/TextRect.h"
#include "shared/widgets/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Gives a test its own editor with scripted dialogs, opens property dialogs through that editor
// and checks what a confirmed or cancelled one leaves behind. The answer is queued before the
// editor is called; it runs while the dialog is open, may set its widgets and returns the result
// code. Effects are then read from the elements, from UndoSnapshots and from saved records
// compared byte by byte. ProgramDir and the component editor hook are shared by the whole program,
// so the fixture redirects the first to a temporary folder and resets both at the end.
struct TFixture {
    QTemporaryDir Dir;
    QString SavedDir = ProgramDir;
    TFixedViewHost Host;
    TEditor Editor;
    TScriptedDialogs Dialogs;
    TFixture()
    {
        // SavedDir already holds the old path here, because member initialisers run before the
        // constructor body.
        ProgramDir = Dir.path() + QLatin1Char('/');
        Host.Client = QSize(800, 600);
        Editor.SetHost(&Host);
        // At zoom 1 a sheet coordinate and a view pixel have the same number, so the tests can
        // click at the coordinates they gave their shapes.
        Editor.SetZoom(1);
    }
    ~TFixture()
    {
        // The destructor body runs before the members go, so the editor lets go of the host while
        // both still exist.
        Editor.SetHost(nullptr);
        ProgramDir = SavedDir;
        // A hook left over from one test would otherwise run in the next one that opens the
        // component editor.
        SetComponentEditorRun(nullptr);
    }
    template <class T>
    T* Add(std::unique_ptr<T> E, bool Selected = false)
    {
        Editor.InstallHooks(E.get());
        // The raw pointer is taken before the move empties E. It stays valid when the vector
        // grows, since that moves the owning pointers and not the elements.
        T* raw = E.get();
        Editor.Elements.push_back(std::move(E));
        if (Selected) raw->SetSelected(true);
        return raw;
    }
    // The screen point of a point of the sheet's view.
    TPoint Screen(int X, int Y) const
    {
        // EditElementProperties expects a point on the screen, so the view point is mapped through
        // the editor widget.
        const QPoint g = Editor.mapToGlobal(QPoint(X, Y));
        return TPoint(g.x(), g.y());
    }
    // Cancels the next dialog and tells its name.
    void CancelNext()
    {
        Dialogs.Answer([](QDialog&) { return static_cast<int>(mrCancel); });
    }
};

std::unique_ptr<TRechteck> Rect(float X1, float Y1, float X2, float Y2)
{
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(X1, Y1, X2, Y2));
    // With a fill, a click on the middle of the shape counts as a hit, which the tests rely on.
    r->NoFill = 0;
    return r;
}

std::unique_ptr<TPolyline> Line(float X1, float Y1, float X2, float Y2)
{
    auto p = std::make_unique<TPolyline>();
    p->Points.Add(TFloatPoint(X1, Y1));
    p->Points.Add(TFloatPoint(X2, Y2));
    // A known starting width: lines that a style copy must not reach are later checked for this 6.
    p->LineWidth = 6;
    return p;
}

std::unique_ptr<TText> Label(const char* S, float X, float Y)
{
    auto t = std::make_unique<TText>();
    // The arguments after the font are the text height and whether the text is right-aligned.
    t->SetTextFont(S, t->Font, 40, false);
    t->SetPosition(TFloatPoint(X, Y));
    return t;
}

std::unique_ptr<TBauteil> Component(const char* Prefix, int Number, float X)
{
    auto b = std::make_unique<TBauteil>();
    b->Symbol->Children.push_back(Rect(X, 300, X + 60, 360));
    auto pin = std::make_unique<TKontakt>();
    // The name and the visible text of the pin differ, so mixing them up would show.
    pin->PinName = "1";
    pin->SetTextFont("A", pin->Font, 30, false);
    pin->SetPosition(TFloatPoint(X, 370));
    b->Symbol->Children.push_back(std::move(pin));
    // The prefix has to be in place before SetNumber, which writes prefix and number into the
    // designator: "C" and 2 give "C2". The label gets its font and empty text before that too, as
    // setting them later would wipe the designator.
    b->Prefix = Prefix;
    b->AutoNumber = 1;
    b->DesignatorLabel->SetTextFont("", b->DesignatorLabel->Font, 40, false);
    b->DesignatorLabel->SetPosition(TFloatPoint(X, 250));
    b->SetNumber(Number);
    b->ValueLabel->SetTextFont("10k", b->ValueLabel->Font, 40, false);
    b->ValueLabel->SetPosition(TFloatPoint(X, 420));
    return b;
}

QByteArray RecordOf(TElement& E)
{
    TMemoryStream s;
    E.SaveToStream(s);
    // Only the first Size() bytes belong to the record, so the buffer is cut to that length.
    return s.Data().left(static_cast<qsizetype>(s.Size()));
}

// The first byte where two records differ, -1 when equal.
qsizetype FirstDifference(const QByteArray& A, const QByteArray& B)
{
    for (qsizetype i = 0; i < std::min(A.size(), B.size()); ++i)
        if (A[i] != B[i]) return i;
    // The loop covers the common length. If one record is the start of the other, the difference
    // lies where the shorter one ends: lengths 2 and 3 give 2.
    return A.size() == B.size() ? -1 : std::min(A.size(), B.size());
}

} // namespace

TEST(EditorProperties, EachTypeOpensItsDialog)
{
    TFixture f;
    auto bmp = std::make_unique<TPixelBitmap>();
    bmp->SetRect(TFloatRect(600, 20, 660, 80));
    auto circle = std::make_unique<TKreis>();
    circle->SetRect(TFloatRect(20, 200, 80, 260));
    circle->NoFill = 0;
    auto dot = std::make_unique<TLPunkt>();
    dot->Centre = TFloatPoint(300, 230);
    auto block = std::make_unique<TTextRect>();
    block->SetRect(TFloatRect(400, 200, 500, 260));
    auto pin = std::make_unique<TKontakt>();
    pin->SetTextFont("P", pin->Font, 40, false);
    pin->SetPosition(TFloatPoint(600, 200));
    f.Add(Rect(20, 20, 80, 80));
    f.Add(Line(120, 50, 220, 50));
    f.Add(Label("Text", 300, 60));
    f.Add(Component("R", 1, 400));
    f.Add(std::move(bmp));
    f.Add(std::move(circle));
    f.Add(std::move(dot));
    f.Add(std::move(block));
    f.Add(std::move(pin));
    const struct {
        int X, Y;
        const char* Dialog;
    } cases[] = {{50, 50, "LuFDlg"},   {170, 50, "LineDlg"},    {410, 330, "BauteilDlg"}, {50, 230, "LuFDlg"},
                 {300, 230, "LuFDlg"}, {450, 230, "TextRectDlg"}, {605, 215, "KontaktDlg"}};
    // The points hit seven of the nine elements. The text and the picture follow separately,
    // because one is opened by a real double click and the other asks for a file.
    for (const auto& c : cases) {
        f.CancelNext();
        f.Editor.EditElementProperties(f.Screen(c.X, c.Y));
        // The assertion ends the test here if no dialog has opened, since back() on an empty list
        // is undefined.
        ASSERT_FALSE(f.Dialogs.Shown().empty()) << c.Dialog;
        EXPECT_EQ(f.Dialogs.Shown().back(), QString::fromLatin1(c.Dialog));
    }
    // The text through the double click itself: the press that comes with
    // it starts nothing.
    f.CancelNext();
    TRect r;
    // The size of a text depends on the font in use, so the point to click is computed from its
    // rectangle and not written down.
    f.Editor.Elements[2]->GetDeviceRect(f.Editor.ActiveCanvas(), r);
    const QPointF at((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, f.Editor.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // sendEvent returns after the event has been handled, so the dialog is already closed when the
    // checks run.
    QCoreApplication::sendEvent(&f.Editor, &dbl);
    EXPECT_EQ(f.Dialogs.Shown().back(), QStringLiteral("TextDlg"));
    // Both flags must be back at 0, or the editor would treat the following mouse events as part
    // of this double click.
    EXPECT_EQ(f.Editor.DoubleClicked, 0);
    EXPECT_EQ(f.Editor.Busy, 0);
    // A picture asks for a file; cancelling it asks nothing more.
    f.Dialogs.AnswerFile(QString());
    // The empty file name stands for a cancelled file dialog. With all the dialogs above cancelled
    // as well, no undo step may exist by now.
    f.Editor.EditElementProperties(f.Screen(630, 50));
    EXPECT_EQ(f.Dialogs.FileRequests().size(), 1u);
    EXPECT_TRUE(f.Editor.UndoSnapshots.empty());
}

TEST(EditorProperties, GroupsEmptySpaceAndSelection)
{
    TFixture f;
    auto inner = std::make_unique<TGruppe>();
    inner->Children.push_back(Line(100, 300, 200, 300));
    auto outer = std::make_unique<TGruppe>();
    outer->Children.push_back(Rect(20, 20, 80, 80));
    outer->Children.push_back(std::move(inner));
    // The group becomes element 0 and the rectangle added next element 1; the selection steps
    // below depend on that order.
    TGruppe* g = f.Add(std::move(outer));
    f.Add(Rect(300, 20, 360, 80));

    f.CancelNext();
    f.Editor.EditElementProperties(f.Screen(50, 50));   // member of the group
    f.CancelNext();
    // The search goes down through both group levels to the line itself, so its own dialog opens
    // and not one for the group.
    f.Editor.EditElementProperties(f.Screen(150, 300));   // member of the nested group
    ASSERT_EQ(f.Dialogs.Shown().size(), 2u);
    EXPECT_EQ(f.Dialogs.Shown()[0], QStringLiteral("LuFDlg"));
    EXPECT_EQ(f.Dialogs.Shown()[1], QStringLiteral("LineDlg"));

    // Empty space: nothing, then the one selected element, then with two
    // selected nothing again.
    f.Editor.EditElementProperties(f.Screen(700, 500));
    // No answer is queued for this call, because no dialog may open.
    EXPECT_EQ(f.Dialogs.Shown().size(), 2u);
    f.Editor.Elements[1]->SetSelected(true);
    f.CancelNext();
    f.Editor.EditElementProperties(f.Screen(700, 500));
    EXPECT_EQ(f.Dialogs.Shown().size(), 3u);
    g->SetSelected(true);
    // With two elements selected it is not clear which one is meant, so the count stays at three.
    f.Editor.EditElementProperties(f.Screen(700, 500));
    EXPECT_EQ(f.Dialogs.Shown().size(), 3u);
}

TEST(EditorProperties, LineDialogStyleReachesTheSelection)
{
    TFixture f;
    TPolyline* a = f.Add(Line(20, 50, 200, 50), true);
    TPolyline* b = f.Add(Line(20, 100, 200, 100), true);
    b->SecondColor = 0x00FF00;
    TRechteck* r = f.Add(Rect(300, 20, 360, 80), true);
    auto g = std::make_unique<TGruppe>();
    g->Children.push_back(Line(20, 200, 200, 200));
    g->Children.push_back(Line(20, 250, 200, 250));
    TGruppe* group = f.Add(std::move(g), true);
    // Selecting the group selected its members too. Clearing the flag on one of them shows that
    // the copy goes by the member's own flag: this line keeps width 6 while its neighbour gets 17.
    group->Children[1]->SetSelected(false);
    TPolyline* c = f.Add(Line(20, 400, 200, 400));   // not selected
    // The cast holds because the click below lands on line a, which opens the line dialog.
    f.Dialogs.Answer([](QDialog& D) {
        auto& d = static_cast<TLineDlg&>(D);
        d.SE_Breite->setValue(17);
        return static_cast<int>(mrOk);
    });
    // Set after queuing the answer but before the dialog opens, so the dialog still loads it. The
    // answer leaves it alone, and yet it reaches b, so the copy covers the whole style and not
    // just changed fields.
    a->EndStyle = 3;   // what the dialog keeps of the edited line
    f.Editor.EditElementProperties(f.Screen(100, 50));
    // The edited line and the selected ones share a single undo step.
    EXPECT_EQ(f.Editor.UndoSnapshots.size(), 1u);
    EXPECT_EQ(a->LineWidth, 17);
    EXPECT_EQ(b->LineWidth, 17);
    EXPECT_EQ(b->EndStyle, 3);
    EXPECT_EQ(b->SecondColor, 0x00FF00u);   // the second colour stays
    EXPECT_EQ(group->Children[0]->LineWidth, 17);
    EXPECT_EQ(group->Children[1]->LineWidth, 6);
    EXPECT_EQ(c->LineWidth, 6);
    // A selected shape takes pen and fill from any source but a text.
    EXPECT_EQ(r->LineWidth, 17);
}

TEST(EditorProperties, StyleCopyByKindOfSource)
{
    // Every selected shape takes pen, fill and the two "no" bytes from a
    // line or pin source; texts and pins take font, height and alignment
    // from a text or pin; nothing passes from a text to a shape.
    TFixture f;
    TRechteck* rect = f.Add(Rect(300, 20, 360, 80), true);
    TText* t1 = f.Add(Label("one", 20, 200), true);
    TText* t2 = f.Add(Label("two", 20, 300), true);
    auto pin = std::make_unique<TKontakt>();
    pin->SetTextFont("P", pin->Font, 30, false);
    pin->SetPosition(TFloatPoint(300, 300));
    TKontakt* p = f.Add(std::move(pin), true);

    t1->Font.Name = "Courier New";
    t1->SetTextFont("one", t1->Font, 80, true);
    t1->LineWidth = 9;
    // Called directly, without a dialog. The source is itself part of the selection and keeps its
    // own values.
    f.Editor.ApplyStyleToSelection(f.Editor.Elements, t1);
    EXPECT_EQ(t2->Text(), "two");
    EXPECT_EQ(t2->Font.Name, "Courier New");
    // The height is a floating-point value, so it is rounded before the comparison.
    EXPECT_EQ(std::lround(t2->GetHeight()), 80);
    EXPECT_EQ(t2->RightAligned, 1);
    EXPECT_EQ(p->Text(), "P");
    EXPECT_EQ(p->Font.Name, "Courier New");
    EXPECT_EQ(rect->LineWidth, 2);   // not from a text

    // The values differ from those of the rectangle and of t1, so it shows who took them over.
    p->LineWidth = 11;
    p->LineColor = 0x123456;
    p->NoLine = 1;
    p->NoFill = 0;
    f.Editor.ApplyStyleToSelection(f.Editor.Elements, p);
    EXPECT_EQ(rect->LineWidth, 11);
    EXPECT_EQ(rect->LineColor, 0x123456u);
    EXPECT_EQ(rect->NoLine, 1);
    EXPECT_EQ(rect->NoFill, 0);
    EXPECT_EQ(t1->LineWidth, 9);   // a text takes no pen from a pin
}

TEST(EditorProperties, PinDialogOutsideTheComponentEditorEditsTheText)
{
    TFixture f;
    auto pin = std::make_unique<TKontakt>();
    pin->SetTextFont("old", pin->Font, 40, false);
    pin->SetPosition(TFloatPoint(100, 100));
    pin->PinName = "1";
    TKontakt* p = f.Add(std::move(pin));
    f.Dialogs.Answer([](QDialog& D) {
        auto& d = static_cast<TKontaktDlg&>(D);
        // This check runs while the dialog is open and covers what was loaded into the field, not
        // what is stored later.
        EXPECT_EQ(d.E_Text->text(), QStringLiteral("old"));
        d.E_Name->setText(QStringLiteral("GND"));
        d.E_Text->setText(QStringLiteral("new"));
        return static_cast<int>(mrOk);
    });
    f.Editor.EditContactProperties(p);
    EXPECT_EQ(p->PinName, "GND");
    EXPECT_EQ(p->Text(), "new");
    EXPECT_EQ(f.Editor.UndoSnapshots.size(), 1u);

    // In the component editor the pin shows its name; its text waits.
    f.Editor.RefMarkerShown = 1;
    p->PinText = "new";
    f.Dialogs.Answer([](QDialog& D) {
        auto& d = static_cast<TKontaktDlg&>(D);
        EXPECT_EQ(d.E_Text->text(), QStringLiteral("new"));
        d.E_Text->setText(QStringLiteral("later"));
        return static_cast<int>(mrOk);
    });
    f.Editor.EditContactProperties(p);
    // The visible text becomes the name GND set in the first dialog, and the entry "later" goes to
    // PinText alone.
    EXPECT_EQ(p->Text(), "GND");
    EXPECT_EQ(p->PinText, "later");
}

TEST(EditorProperties, ComponentRenumbering)
{
    const struct {
        bool Library;
        bool Auto;
        // In a normal sheet C1 and C2 are taken, so the renamed R1 becomes C3. In a library it
        // becomes C2, although that number is already in use there. Without automatic numbering
        // the bare prefix remains.
        const char* Designator;
    } cases[] = {{false, true, "C3"}, {true, true, "C2"}, {false, false, "C"}};
    for (const auto& c : cases) {
        // A fresh fixture for each row keeps the taken numbers and the undo count from carrying
        // over.
        TFixture f;
        f.Editor.IsLibrary = c.Library ? 1 : 0;
        f.Add(Component("C", 1, 100));
        f.Add(Component("C", 2, 200));
        TBauteil* k = f.Add(Component("R", 1, 400));
        // Capturing by reference is fine here: the answer runs inside EditComponentProperties,
        // while c is still alive.
        f.Dialogs.Answer([&](QDialog& D) {
            auto& d = static_cast<TBauteilDlg&>(D);
            d.E_Bezeichner->setText(QStringLiteral("C"));
            d.RB_AutoNum->setChecked(c.Auto);
            d.E_Wert->setText(QStringLiteral("4n7"));
            return static_cast<int>(mrOk);
        });
        f.Editor.EditComponentProperties(k);
        EXPECT_EQ(k->DesignatorLabel->Text(), c.Designator);
        EXPECT_EQ(k->ValueLabel->Text(), "4n7");
        EXPECT_EQ(f.Editor.UndoSnapshots.size(), 1u);
        // The state kept while the dialog was open has become the undo step, so the working
        // snapshot must be empty again.
        EXPECT_EQ(f.Editor.ChangeSnapshot->Size(), 0);
        EXPECT_TRUE(k->Selected);
    }
}

TEST(EditorProperties, CancelledComponentDialogLeavesNoTrace)
{
    TFixture f;
    TBauteil* k = f.Add(Component("R", 4, 100));
    // Taken before the dialog, so both cancelled runs below are compared with the untouched
    // component.
    const QByteArray before = RecordOf(*k);
    f.Dialogs.Answer([](QDialog& D) {
        auto& d = static_cast<TBauteilDlg&>(D);
        d.E_Bezeichner->setText(QStringLiteral("X"));
        d.SG_Kontakte->item(0, 1)->setText(QStringLiteral("changed"));
        return static_cast<int>(mrCancel);
    });
    f.Editor.EditComponentProperties(k);
    EXPECT_TRUE(f.Editor.UndoSnapshots.empty());
    EXPECT_EQ(f.Editor.ChangeSnapshot->Size(), 0);
    EXPECT_EQ(FirstDifference(RecordOf(*k), before), -1);

    // Through the component editor: it stores the dialog's values first,
    // and its cancel puts back only the drawing.
    SetComponentEditorRun([](TBauteil& K) {
        K.Symbol->Children.pop_back();
        return false;
    });
    f.Dialogs.Answer([](QDialog& D) {
        auto& d = static_cast<TBauteilDlg&>(D);
        d.E_Bezeichner->setText(QStringLiteral("X"));
        // The click runs the hook and ends the dialog with a result of its own, which the answer
        // hands on unchanged.
        d.B_Editor->click();
        return D.result();
    });
    f.Editor.EditComponentProperties(k);
    EXPECT_TRUE(f.Editor.UndoSnapshots.empty());
    // The record equals the first one again, so both the removed pin and the prefix R are back.
    EXPECT_EQ(FirstDifference(RecordOf(*k), before), -1);
}

TEST(EditorProperties, ComponentEditorConfirmedRenumbersFromTheOldPrefix)
{
    TFixture f;
    f.Add(Component("C", 1, 100));
    f.Add(Component("C", 2, 200));
    TBauteil* k = f.Add(Component("R", 1, 400));
    // Returns true for confirmed without touching the drawing, so the new prefix is the one
    // change.
    SetComponentEditorRun([](TBauteil&) { return true; });
    f.Dialogs.Answer([](QDialog& D) {
        auto& d = static_cast<TBauteilDlg&>(D);
        d.E_Bezeichner->setText(QStringLiteral("C"));
        d.B_Editor->click();
        return D.result();
    });
    f.Editor.EditComponentProperties(k);
    // The new prefix is stored before the component editor runs. Comparing against the stored one
    // afterwards would find C equal to C and skip the renumbering; measured against the old R it
    // is a change, and the next free number after C1 and C2 is 3.
    EXPECT_EQ(k->DesignatorLabel->Text(), "C3");
    EXPECT_EQ(f.Editor.UndoSnapshots.size(), 1u);
}

TEST(EditorProperties, EmptiedComponentIsRemovedWhereverItLies)
{
    for (const bool inGroup : {false, true}) {
        TFixture f;
        TBauteil* k = nullptr;
        if (inGroup) {
            auto g = std::make_unique<TGruppe>();
            auto c = Component("R", 1, 100);
            // Taken before the move, while c still owns the component.
            k = c.get();
            g->Children.push_back(std::move(c));
            g->Children.push_back(Rect(500, 20, 560, 80));
            f.Add(std::move(g));
        } else {
            k = f.Add(Component("R", 1, 100));
        }
        // The editor is confirmed with an empty drawing, which makes the component itself
        // disappear. After the call k points to a removed element, so the checks look at the lists
        // instead.
        SetComponentEditorRun([](TBauteil& K) {
            K.Symbol->Children.clear();
            return true;
        });
        f.Dialogs.Answer([](QDialog& D) {
            static_cast<TBauteilDlg&>(D).B_Editor->click();
            return D.result();
        });
        f.Editor.EditComponentProperties(k);
        if (inGroup) {
            ASSERT_EQ(f.Editor.Elements.size(), 1u);
            // The group stays in place with just the rectangle left; it is not dissolved for
            // having a single member.
            EXPECT_EQ(static_cast<TGruppe&>(*f.Editor.Elements[0]).Children.size(), 1u);
        } else {
            EXPECT_TRUE(f.Editor.Elements.empty());
        }
        EXPECT_EQ(f.Editor.UndoSnapshots.size(), 1u);
    }
}

TEST(EditorProperties, GridDialogTakesNoUndoStep)
{
    TFixture f;
    // ContrastGrid is global and not part of the editor, so the fixture does not reset it and the
    // test restores it at the end.
    const Byte contrast = ContrastGrid;
    f.Dialogs.Answer([](QDialog& D) {
        auto& d = static_cast<TRasterDlg&>(D);
        // The dialog has to start with the editor's current grid size, 10 for a new editor.
        EXPECT_EQ(d.SE_Raster->value(), 10);
        d.SE_Raster->setValue(25);
        d.CB_RasterSichtbar->setChecked(false);
        d.CB_Kontrast->setChecked(true);
        return static_cast<int>(mrOk);
    });
    f.Editor.GridDialog();
    EXPECT_EQ(f.Editor.GridSize, 25);
    EXPECT_EQ(f.Editor.GridVisible, 0);
    EXPECT_EQ(ContrastGrid, 1);
    EXPECT_TRUE(f.Editor.UndoSnapshots.empty());
    f.CancelNext();
    f.Editor.GridDialog();
    // Still the 25 from the confirmed run, so the cancelled dialog wrote nothing back.
    EXPECT_EQ(f.Editor.GridSize, 25);
    ContrastGrid = contrast;
}

TEST(EditorProperties, FailedReplacementPictureChangesNothing)
{
    TFixture f;
    auto bmp = std::make_unique<TPixelBitmap>();
    bmp->SetRect(TFloatRect(20, 20, 80, 80));
    TPixelBitmap* b = f.Add(std::move(bmp));
    const QByteArray before = RecordOf(*b);
    const QString bad = f.Dir.path() + QStringLiteral("/bad.bmp");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name ends like a picture, but the content cannot be read as one, so the failure comes
    // when loading and not when choosing the file.
    file.write("not a picture");
    // Closing writes the buffered bytes out before the editor opens the same file.
    file.close();
    f.Dialogs.AnswerFile(bad);
    // Takes the error message in place of a message box that would wait for a click. It has to
    // exist before ReplaceBitmap runs.
    TScriptedMessages messages;
    f.Editor.ReplaceBitmap(b);
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(f.Editor.UndoSnapshots.empty());
    // A snapshot taken for the replacement must be dropped again, just as after a cancelled
    // dialog.
    EXPECT_EQ(f.Editor.ChangeSnapshot->Size(), 0);
    EXPECT_EQ(RecordOf(*b), before);
}
