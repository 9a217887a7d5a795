// The component editor: loading a component onto its sheet, storing it
// back, cancelling, the placeholders, new pins and the close question.
#include "TavloProgramTest.h"

#include "platform/Clipboard.h"
#include "platform/Messages.h"
#include "schematic/app/BauteilEditor.h"
#include "schematic/app/Bibo.h"
#include "schematic/editor/BauteilDlg.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Overlays.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/ViewHost.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

using namespace tavlo;

namespace {

// Drives the component editor through its whole cycle: a component is copied onto the editor's
// sheet, edited there, and then either stored back or dropped. Most checks compare the component's
// saved record before and after, so even a changed last bit of a coordinate shows. Loading sets
// the global LibraryCopyMode to 2, and some tests install a static ModalHandler that stands in for
// the user; TearDown resets both so that neither reaches the next test.
class BauteilEditorTest : public TavloProgramTest {
protected:
    void TearDown() override
    {
        TBauteilEditor::ModalHandler = nullptr;
        LibraryCopyMode = 0;
        TavloProgramTest::TearDown();
    }
};

// A rectangle from (X, Y) 60 x 40, two pins and both labels; the symbol's
// reference point is the rectangle's first corner.
std::unique_ptr<TBauteil> MakeComponent(float X, float Y)
{
    // The order of the children matters, since tests reach them by index: 0 is the rectangle, 1
    // the pin IN, 2 the pin OUT.
    auto b = std::make_unique<TBauteil>();
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(X, Y, X + 60, Y + 40));
    b->Symbol->Children.push_back(std::move(r));
    // For i = 0 this gives pin "1" with the text IN at X + 10, for i = 1 pin "2" with the text OUT
    // at X + 40; name and text differ so that a mix-up of the two shows.
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<TKontakt>();
        p->PinName = std::to_string(i + 1);
        p->SetTextFont(i ? "OUT" : "IN", p->Font, 20, false);
        p->SetPosition(TFloatPoint(X + 10 + 30 * i, Y + 10));
        b->Symbol->Children.push_back(std::move(p));
    }
    b->Prefix = "R";
    b->AutoNumber = 1;
    b->DesignatorLabel->SetTextFont("", b->DesignatorLabel->Font, 30, false);
    b->DesignatorLabel->SetPosition(TFloatPoint(X, Y - 20));
    b->SetNumber(3);
    b->ValueLabel->SetTextFont("10k", b->ValueLabel->Font, 30, false);
    b->ValueLabel->SetPosition(TFloatPoint(X, Y + 50));
    return b;
}

// The element's own serialization serves as its fingerprint: equal bytes mean that everything it
// saves is equal. The buffer is cut to the stream's size so that nothing beyond it enters the
// comparison.
QByteArray RecordOf(TElement& E)
{
    TMemoryStream s;
    E.SaveToStream(s);
    return s.Data().left(static_cast<qsizetype>(s.Size()));
}

// Keeps the order of the sheet, which is why callers can expect the designator placeholder before
// the value. An undeletable element that is no TText would appear as a null pointer. The pointers
// belong to the sheet and must be fetched again once its elements are rebuilt.
std::vector<TText*> FixedTexts(TEditor& E)
{
    std::vector<TText*> r;
    for (auto& e : E.Elements)
        if (e->Undeletable) r.push_back(dynamic_cast<TText*>(e.get()));
    return r;
}

} // namespace

TEST_F(BauteilEditorTest, LoadsShiftedWithPlaceholdersAndFramedPins)
{
    auto k = MakeComponent(37.3f, 52.9f);
    // An offset other than zero shows that it counts towards the grid position: 37.3 + 3 = 40.3 is
    // what the shift must bring to a multiple of 10 across, not 37.3.
    k->RefOffset = TFloatPoint(3, 0);
    TBauteilEditor ed;
    ed.LoadComponent(*k);
    TEditor& s = *ed.EditorSheet;
    // The reference point lands on the grid, the shift carries the rest.
    TFloatPoint r;
    k->GetRefPoint(r);
    const TFloatPoint m = ed.RefMarker->Point;
    // The marker itself must lie exactly on the grid, whereas the sums below carry float rounding
    // and get a tolerance.
    EXPECT_EQ(std::fmod(m.X, 10.0f), 0.0f);
    EXPECT_EQ(std::fmod(m.Y, 10.0f), 0.0f);
    EXPECT_NEAR(r.X + k->RefOffset.X + ed.Shift.X, m.X, 1e-3);
    EXPECT_NEAR(r.Y + k->RefOffset.Y + ed.Shift.Y, m.Y, 1e-3);
    EXPECT_EQ(s.RefMarkerShown, 1);
    EXPECT_EQ(s.SheetWidth, 300);
    EXPECT_EQ(s.SheetHeight, 300);
    EXPECT_EQ(s.PaperColorIndex, 1);
    EXPECT_EQ(s.GridColorIndex, 0);
    EXPECT_EQ(LibraryCopyMode, 2);
    const auto fixed = FixedTexts(s);
    ASSERT_EQ(fixed.size(), 2u);
    EXPECT_EQ(fixed[0]->Text(), "[Bez]");
    EXPECT_EQ(fixed[1]->Text(), "[Wert]");
    EXPECT_NEAR(fixed[0]->Corners[0].X, k->DesignatorLabel->Corners[0].X + ed.Shift.X, 1e-3);
    const auto pins = CollectKontakte(s.Elements);
    ASSERT_EQ(pins.size(), 2u);
    // On the sheet a pin displays its name, while its real text waits in PinText until the
    // component is stored.
    EXPECT_EQ(pins[1]->Text(), "2");
    EXPECT_EQ(pins[1]->PinText, "OUT");
    EXPECT_EQ(pins[1]->Frame, 1);

    // A component already where the editor puts it is not moved at all.
    k->MoveBy(ed.Shift);
    TBauteilEditor again;
    again.LoadComponent(*k);
    EXPECT_NEAR(again.Shift.X, 0, 1e-3);
    EXPECT_NEAR(again.Shift.Y, 0, 1e-3);

    // OK with nothing changed leaves the component's record as it was.
    auto off = MakeComponent(37.3f, 52.9f);
    const QByteArray before = RecordOf(*off);
    TBauteilEditor third;
    third.LoadComponent(*off);
    third.StoreComponent(*off);
    // Compared byte for byte: adding the shift and taking it off again could alter the last bits
    // of 37.3, so an unchanged drawing must not come back with rounded coordinates.
    EXPECT_EQ(RecordOf(*off), before);
}

TEST_F(BauteilEditorTest, CancelAfterEditsRestoresTheDrawing)
{
    auto k = MakeComponent(37.3f, 52.9f);
    const QByteArray before = RecordOf(*k);
    TBauteilEditor ed;
    ed.LoadComponent(*k);
    TEditor& s = *ed.EditorSheet;
    // One edit of each kind, a move, a removal and an addition, so that cancelling has to bring
    // back positions as well as the list of elements.
    s.Elements[0]->MoveBy(TFloatPoint(20, 20));
    s.Elements.erase(s.Elements.begin() + 1);
    auto extra = std::make_unique<TRechteck>();
    extra->SetRect(TFloatRect(0, 0, 10, 10));
    s.Elements.push_back(std::move(extra));
    ed.RestoreComponent(*k);
    EXPECT_EQ(RecordOf(*k), before);
}

// Opening the editor moves a copy of the drawing, never the component:
// wherever it lies, leaving unchanged or cancelling keeps every bit.
TEST_F(BauteilEditorTest, OpeningAndLeavingKeepsOddCoordinatesExactly)
{
    // Chosen so that a move there and back would lose bits. A float near -0.3 has steps of about
    // 3e-8, near 100 of about 7.6e-6; shifted that far, the low bits are gone and moving back
    // cannot return them.
    const TFloatPoint places[] = {{37.3f, 52.9f}, {0.1f, 1234.567f}, {-4321.987f, 77.77f}, {9876.543f, -0.3f}};
    for (const TFloatPoint& at : places) {
        SCOPED_TRACE(testing::Message() << at.X << ", " << at.Y);
        auto k = MakeComponent(at.X, at.Y);
        const QByteArray before = RecordOf(*k);
        {
            TBauteilEditor ed;
            ed.LoadComponent(*k);
            EXPECT_EQ(RecordOf(*k), before);
            ed.StoreComponent(*k);
            EXPECT_EQ(RecordOf(*k), before);
        }
        // Cancelling gets an editor and a load of its own, with a real edit, so that it cannot
        // pass merely because nothing was changed.
        TBauteilEditor ed;
        ed.LoadComponent(*k);
        ed.EditorSheet->Elements[0]->MoveBy(TFloatPoint(20, 20));
        ed.RestoreComponent(*k);
        EXPECT_EQ(RecordOf(*k), before);
    }
}

TEST_F(BauteilEditorTest, StoreTakesTheDrawingBackWithPinTextsThroughUndo)
{
    auto k = MakeComponent(100, 100);
    TBauteilEditor ed;
    ed.LoadComponent(*k);
    TEditor& s = *ed.EditorSheet;
    // The snapshot has to be taken before the move: undo returns to it, and redo brings the move
    // back, so the stored drawing is the moved one.
    s.PushUndo();
    s.Elements[0]->MoveBy(TFloatPoint(10, 0));
    // Undo and redo rebuild the sheet from the element stream: the
    // placeholders stay fixed and the pins keep their waiting texts.
    ed.Undo->trigger();
    ed.Redo->trigger();
    EXPECT_EQ(FixedTexts(s).size(), 2u);
    for (TKontakt* p : CollectKontakte(s.Elements)) EXPECT_EQ(p->Frame, 1);
    ed.StoreComponent(*k);
    // Three children, not five: the two placeholders stand for the labels and do not become part
    // of the symbol.
    ASSERT_EQ(k->Symbol->Children.size(), 3u);
    TFloatRect b;
    // The bounds are measured on the sheet's canvas, which is prepared first.
    s.PrepareCanvas();
    k->Symbol->Children[0]->GetBounds(s.ActiveCanvas(), b);
    // The corner was at 100 and was moved by 10 on the sheet; 110 shows that the edit came back
    // and the editor's own shift was taken out again.
    EXPECT_FLOAT_EQ(b.X1, 110);
    EXPECT_EQ(static_cast<TKontakt&>(*k->Symbol->Children[1]).Text(), "IN");
    EXPECT_EQ(static_cast<TKontakt&>(*k->Symbol->Children[2]).Text(), "OUT");
    // Storing also leaves no placeholders on the editor's sheet.
    EXPECT_TRUE(FixedTexts(s).empty());
}

TEST_F(BauteilEditorTest, NewPinIsNumberedByThePinsThere)
{
    for (const int lang : {0, 1}) {
        SetLanguage(lang);
        auto k = MakeComponent(100, 100);
        TBauteilEditor ed;
        ed.LoadComponent(*k);
        // Counted after loading, so that the comparison below measures the click alone.
        const size_t undoSteps = ed.EditorSheet->UndoSnapshots.size();
        ed.TB_Kontakt->click();
        const auto pins = CollectKontakte(ed.EditorSheet->Elements);
        ASSERT_EQ(pins.size(), 3u);
        // With two pins present the new one is K2 in German and C2 in English; its waiting text is
        // the bare number.
        EXPECT_EQ(pins[2]->PinName, lang ? "C2" : "K2");
        EXPECT_EQ(pins[2]->PinText, "2");
        EXPECT_EQ(pins[2]->Text(), pins[2]->PinName);
        EXPECT_EQ(pins[2]->Frame, 1);
        EXPECT_TRUE(pins[2]->Selected);
        // It floats as a paste, and one undo takes it away again.
        EXPECT_EQ(ed.EditorSheet->ToolMode, 10);
        EXPECT_TRUE(ClipboardHasFormat(TEditor::ElementsMimeType()));
        EXPECT_EQ(ed.EditorSheet->UndoSnapshots.size(), undoSteps + 1);
        // The floating paste is ended first, so that the undo acts on a sheet with no paste in
        // progress.
        ed.EditorSheet->DiscardFloatingPaste();
        ed.EditorSheet->Undo();
        EXPECT_EQ(CollectKontakte(ed.EditorSheet->Elements).size(), 2u);
    }
}

TEST_F(BauteilEditorTest, CloseQuestionAndTheDialogsRun)
{
    auto k = MakeComponent(100, 100);
    const QByteArray before = RecordOf(*k);
    // Installs the function that ComponentEditorRun() returns; it takes a component through
    // loading, the modal editor and storing or restoring, and returns whether the change was
    // taken.
    InstallComponentEditorRun();
    TScriptedMessages messages;
    // Answers the close question of the first run; the second run gets its own answer below.
    messages.Answer(mrNo);
    // Takes the place of the modal loop: the closing code sets ModalResult, which goes back to the
    // run as a user's choice would.
    TBauteilEditor::ModalHandler = [](TBauteilEditor& E) {
        E.EditorSheet->Elements[0]->MoveBy(TFloatPoint(5, 5));
        E.close();   // the close box
        return E.ModalResult;
    };
    EXPECT_FALSE(ComponentEditorRun()(*k));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Änderungen speichern?"));
    EXPECT_EQ(RecordOf(*k), before);
    EXPECT_EQ(LibraryCopyMode, 0);

    // The same handler moves and closes again, so the answer alone decides that the edit is now
    // kept.
    messages.Answer(mrYes);
    EXPECT_TRUE(ComponentEditorRun()(*k));
    EXPECT_NE(RecordOf(*k), before);
    EXPECT_EQ(LibraryCopyMode, 0);

    // OK by its button asks nothing.
    TBauteilEditor::ModalHandler = [](TBauteilEditor& E) {
        E.TB_OK->click();
        return E.ModalResult;
    };
    EXPECT_TRUE(ComponentEditorRun()(*k));
    // Still the two questions from the runs before.
    EXPECT_EQ(messages.Shown().size(), 2u);
}

// A new library entry is drawn selected and made a component; whether the
// component dialog takes it as it is or the component editor redraws it,
// the page stores and shows it in its own colours, not the selection's.
TEST_F(BauteilEditorTest, NewLibraryEntryIsNotLeftSelected)
{
    ScreenPalette = CreateSheetPalette(24);
    InstallComponentEditorRun();
    TBauteilEditor::ModalHandler = [](TBauteilEditor& E) {
        E.EditorSheet->Elements[0]->MoveBy(TFloatPoint(10, 0));
        E.TB_OK->click();
        return E.ModalResult;
    };
    // Looks at every level, the component, both labels, the symbol and its direct children, since
    // each carries a selection flag of its own.
    const auto anySelected = [](const TBauteil& K) {
        bool any = K.Selected || K.DesignatorLabel->Selected || K.ValueLabel->Selected || K.Symbol->Selected;
        for (const auto& c : K.Symbol->Children) any = any || c->Selected;
        return any;
    };
    for (bool inEditor : {false, true}) {
        SCOPED_TRACE(inEditor ? "component editor" : "dialog only");
        TFixedViewHost host;
        // Declared before the panel that points to it, so that the host is destroyed after the
        // panel.
        host.Client = QSize(180, 300);
        TBibo panel;
        panel.SetHost(&host);
        panel.resize(180, 300);
        int saved = 0;
        panel.OnPageChanged = [&](TEditor*) { ++saved; };
        TScriptedDialogs dialogs;
        dialogs.Answer([inEditor](QDialog& D) {
            auto& d = dynamic_cast<TBauteilDlg&>(D);
            // The cast gives both returns of the lambda the same type, int, as its deduced return
            // type requires.
            if (!inEditor) return static_cast<int>(mrOk);
            // Opens the component editor from inside the dialog; the handler above moves the
            // drawing and presses OK, and the dialog's own result is then passed on.
            d.B_EditorClick();
            return d.result();
        });
        panel.NewEntry();
        ASSERT_EQ(panel.EntryCount(), 1);
        // The page reports its change once on either path, not again for the detour through the
        // editor.
        EXPECT_EQ(saved, 1);
        EXPECT_FALSE(anySelected(*panel.Entry(0)));
    }
}

TEST_F(BauteilEditorTest, HidesWhatDoesNotBelongAndNamesItsItems)
{
    TBauteilEditor ed;
    // The action's flag is asked because it holds without the window being shown; a widget's
    // isVisible() would be false here in any case.
    EXPECT_FALSE(ed.Datei1->menuAction()->isVisible());
    EXPECT_FALSE(ed.Hilfe1->menuAction()->isVisible());
    EXPECT_TRUE(ed.Bearbeiten1->menuAction()->isVisible());
    // A widget on a QToolBar is shown or hidden through the action that wraps it, so that action
    // has to be found first.
    for (QAction* a : ed.ToolBar1->actions())
        if (ed.ToolBar1->widgetForAction(a) == ed.TB_Save) {
            EXPECT_FALSE(a->isVisible());
        }
    EXPECT_EQ(ed.windowTitle(), QStringLiteral("Bauteileditor"));
    EXPECT_EQ(ed.BauteilEditor1->title(), QStringLiteral("&Bauteileditor"));
    EXPECT_EQ(ed.Beenden2->text(), QStringLiteral("Speichern und &Beenden"));
    EXPECT_EQ(ed.TB_Kontakt->toolTip(), QStringLiteral("Kontakt"));
}

TEST_F(BauteilEditorTest, CaptionsAndPlaceholdersInEachLanguage)
{
    struct TCase {
        Byte Language;
        const char *Window, *Cancel, *Kontakt, *Menu, *Abort, *Store, *Designator, *Value, *Foreign;
    };
    // Foreign is a placeholder from another language: "[ID]" means the designator in English and
    // French but is plain text in German.
    const TCase cases[] = {
        {0, "Bauteileditor", "Abbruch", "Kontakt", "&Bauteileditor", "&Abbrechen", "Speichern und &Beenden", "[Bez]",
         "[Wert]", "[ID]"},
        {1, "Component editor", "Cancel", "Contact", "&Component editor", "&Cancel", "&Save and Close", "[ID]",
         "[Value]", "[Bez]"},
        {2, "Editeur composants", "Annuler", "Contact", "&Editeur composants", "&Annuler", "&Sauvegarder et Fermer",
         "[ID]", "[Valeur]", "[Wert]"},
    };
    // One editor goes through all the languages, so each round must replace the captions of the
    // round before.
    TBauteilEditor ed;
    for (const TCase& c : cases) {
        // Setting the global alone does not change an open window; the captions follow with the
        // call after it.
        Language = c.Language;
        ed.SetLanguageCaptions();
        EXPECT_EQ(ed.windowTitle(), QString::fromUtf8(c.Window));
        EXPECT_EQ(ed.TB_OK->toolTip(), QStringLiteral("OK"));
        EXPECT_EQ(ed.TB_Cancel->toolTip(), QString::fromUtf8(c.Cancel));
        EXPECT_EQ(ed.TB_Kontakt->toolTip(), QString::fromUtf8(c.Kontakt));
        EXPECT_EQ(ed.BauteilEditor1->title(), QString::fromUtf8(c.Menu));
        EXPECT_EQ(ed.Abbrechen1->text(), QString::fromUtf8(c.Abort));
        EXPECT_EQ(ed.Beenden2->text(), QString::fromUtf8(c.Store));

        // Only the placeholders of the language shown become fixed again.
        auto& list = ed.EditorSheet->Elements;
        // Emptied in each round so that the indices below mean designator, value and foreign text.
        list.clear();
        for (const char* s : {c.Designator, c.Value, c.Foreign}) {
            auto t = std::make_unique<TText>();
            t->SetTextFont(s, t->Font, 20, false);
            list.push_back(std::move(t));
        }
        // Recognizes the placeholders by their text, since these new labels carry no mark yet.
        ed.MarkPlaceholderLabels();
        EXPECT_EQ(list[0]->Undeletable, 1) << c.Designator;
        EXPECT_EQ(list[1]->Undeletable, 1) << c.Value;
        EXPECT_EQ(list[2]->Undeletable, 0) << c.Foreign;
    }
}
