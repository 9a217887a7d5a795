// The main window's menus, pop-up menus and tool bar reach the sheet: every
// item is wired, each forwarded command reaches the sheet of the selected
// tab, the grid, zoom, magnet-line and option menus, and the lock that
// keeps commands off a sheet while a gesture runs on it.
#include "TavloProgramTest.h"

#include "platform/Streams.h"
#include "schematic/app/BauteilEditor.h"
#include "schematic/app/Form1.h"
#include "schematic/app/MainWindowTexts.h"
#include "schematic/editor/EditorMakers.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/editor/StrichstaerkeDlg.h"
#include "schematic/editor/WertEingabeDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Overlays.h"
#include "shared/widgets/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcutEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <ostream>
#include <set>

using namespace tavlo;

namespace {

class Form1ForwardTest : public TavloProgramTest {
protected:
    void TearDown() override
    {
        MagnetLinesHidden = 0;
        MagnetLinesFixed = 0;
        AntialiasText = 1;
        TDialogService::SetColorHandler(nullptr);
        TavloProgramTest::TearDown();
    }
};

// QObject::receivers is protected; a pointer to it taken through a class
// that makes it public may be applied to any object.
struct TReceivers : QObject {
    using QObject::receivers;
};

int Receivers(const QObject* O, const char* Signal) { return (O->*(&TReceivers::receivers))(Signal); }

// A menu and a menu bar listen to the triggered signal of each item they
// hold; a handler is a receiver beyond those.
bool HasHandler(const QAction* A)
{
    int menus = 0;
    for (const QObject* o : A->associatedObjects())
        if (qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o)) ++menus;
    return Receivers(A, SIGNAL(triggered(bool))) > menus;
}

// What the user can reach: the component editor hides what has no place
// in editing one component.
void CollectItems(const QMenu* Menu, std::vector<QAction*>& Items)
{
    for (QAction* a : Menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        Items.push_back(a);
        if (a->menu()) CollectItems(a->menu(), Items);
    }
}

QString NameOf(const QAction* A) { return A->menu() ? A->menu()->objectName() : A->objectName(); }

// Every item of the menu bar and of the sheet's pop-up menus, and every
// button of the main tool bar, runs a handler; the few that only open a
// menu say so by having one.
void ExpectEveryItemWired(TForm1& F, int AtLeast)
{
    const std::set<QString> opensMenu = {
        "Datei1",  "Bearbeiten1", "Blatt1",         "Optionen1", "Funktionen1",   "Magnetlinien1",   "Optionen2",
        "Bauteil1", "Einstellungen1", "Hilfe1", "BauteilEditor1", "TB_Ausrichten", "TB_ZoomFunction"};
    std::vector<QAction*> items;
    for (QAction* a : F.MainMenu1->actions()) {
        if (!a->isVisible()) continue;
        items.push_back(a);
        if (a->menu()) CollectItems(a->menu(), items);
    }
    for (QMenu* m : {F.Plan_Popup, F.Knoten_Popup, F.Popup_Zoom, F.Popup_Raster, F.Popup_Ausrichten})
        CollectItems(m, items);
    int checked = 0;
    for (QAction* a : items) {
        const QString name = NameOf(a);
        ASSERT_FALSE(name.isEmpty()) << a->text().toStdString();
        if (opensMenu.count(name)) {
            EXPECT_TRUE(a->menu()) << name.toStdString();
        } else {
            EXPECT_TRUE(HasHandler(a)) << name.toStdString();
        }
        ++checked;
    }
    for (QAction* a : F.ToolBar1->actions()) {
        auto* b = qobject_cast<QToolButton*>(F.ToolBar1->widgetForAction(a));
        if (!b || !a->isVisible()) continue;
        const QString name = b->objectName();
        if (opensMenu.count(name)) {
            EXPECT_TRUE(b->menu() && b->popupMode() == QToolButton::InstantPopup) << name.toStdString();
        } else {
            EXPECT_GT(Receivers(b, SIGNAL(clicked(bool))), 0) << name.toStdString();
        }
        ++checked;
    }
    // The walk found the window's items.
    EXPECT_GE(checked, AtLeast);
    // The menus that bring their items up to date as they open.
    for (QMenu* m : {F.Datei1, F.Bearbeiten1, F.Optionen1, F.Magnetlinien1, F.Optionen2, F.Bauteil1, F.Einstellungen1,
                     F.Popup_Raster})
        EXPECT_GT(Receivers(m, SIGNAL(aboutToShow())), 0) << m->objectName().toStdString();
    EXPECT_EQ(F.TB_Raster->menu(), F.Popup_Raster);
    EXPECT_EQ(F.TB_Raster->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(F.TB_Ausrichten->menu(), F.Popup_Ausrichten);
    EXPECT_EQ(F.TB_ZoomFunction->menu(), F.Popup_Zoom);
}

// What a command may change on a sheet.
struct TSheetState {
    size_t Undos, Redos, Elements, VLines, HLines;
    int Grid, Tool, Selected;
    float Zoom;
    QByteArray Bytes;
    bool operator==(const TSheetState&) const = default;
};

void PrintTo(const TSheetState& S, std::ostream* Out)
{
    *Out << "undo " << S.Undos << ", redo " << S.Redos << ", elements " << S.Elements << ", lines " << S.VLines
         << "/" << S.HLines << ", grid " << S.Grid << ", tool " << S.Tool << ", selected " << S.Selected
         << ", zoom " << S.Zoom << ", " << S.Bytes.size() << " bytes";
}

QByteArray ElementBytes(const TSheet& S, bool OnlySelected)
{
    TMemoryStream m;
    S.SaveElements(m, OnlySelected);
    return QByteArray(static_cast<const char*>(m.Memory()), static_cast<qsizetype>(m.Size()));
}

TSheetState StateOf(const TEditor& S)
{
    int selected = 0;
    for (const auto& e : S.Elements)
        if (e->Selected) ++selected;
    return {S.UndoSnapshots.size(), S.RedoSnapshots.size(), S.Elements.size(), S.VMagnetLines.size(),
            S.HMagnetLines.size(), S.GridSize, S.ToolMode, selected, S.Zoom, ElementBytes(S, false)};
}

// Two rectangles, a three-point line, a group and a component, all
// selected; ExtraRect makes the sheets' contents differ.
struct TContent {
    TRechteck* Rect = nullptr;
    TPolyline* Line = nullptr;
    TBauteil* Component = nullptr;
};

TContent Fill(TEditor& S, bool ExtraRect)
{
    TEditorMakers m(S);
    TContent c;
    c.Rect = m.Rect(100, 100, 300, 200);
    m.Rect(400, 100, 500, 250);
    c.Line = m.Line({TFloatPoint(100, 400), TFloatPoint(300, 420), TFloatPoint(500, 400)});
    auto g = std::make_unique<TGruppe>();
    auto inner = std::make_unique<TRechteck>();
    inner->SetRect(TFloatRect(600, 100, 700, 200));
    g->Children.push_back(std::move(inner));
    m.Add(std::move(g));
    auto k = std::make_unique<TBauteil>();
    auto symbol = std::make_unique<TRechteck>();
    symbol->SetRect(TFloatRect(600, 400, 700, 500));
    k->Symbol->Children.push_back(std::move(symbol));
    c.Component = m.Add(std::move(k));
    if (ExtraRect) m.Rect(800, 100, 900, 200);
    S.SelectAll();
    return c;
}

void SelectOnly(TEditor& S, TElement* E)
{
    S.DeselectAll();
    S.SetElementSelected(E, true);
    S.ShowSelectionFrame();
}

// Fires A's shortcut as the shortcut map does.
void FireShortcut(QAction* A)
{
    QShortcutEvent e(A->shortcut(), 0);
    QCoreApplication::sendEvent(A, &e);
}

// Answers every dialog with OK: the value dialog with 50, the grid dialog
// with 2.5 mm, the line width with a fixed 0.7 mm (a width nothing has yet:
// a command that changes nothing does nothing); the colour chooser with red.
void AnswerEverythingWithOk()
{
    TDialogService::SetHandler([](QDialog& D) {
        if (auto* v = dynamic_cast<TWertEingabeDlg*>(&D)) {
            v->Edit1->setText(QStringLiteral("50"));
            return v->OKBtnClick() ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        }
        if (auto* g = dynamic_cast<TRasterDlg*>(&D)) g->SE_Raster->setValue(25);
        if (auto* w = dynamic_cast<TStrichstaerkeDlg*>(&D)) {
            w->RB_Fest->setChecked(true);
            w->SE_Breite->setValue(7);
        }
        return static_cast<int>(mrOk);
    });
    TDialogService::SetColorHandler([](TColor& C, TCustomColors&) {
        C = 0x0000FF;
        return true;
    });
}

} // namespace

TEST_F(Form1ForwardTest, EveryItemAndButtonOfTheWindowIsWired)
{
    {
        TForm1 f;
        ExpectEveryItemWired(f, 150);
    }
    TBauteilEditor e;
    ExpectEveryItemWired(e, 80);
    EXPECT_GT(Receivers(e.TB_OK, SIGNAL(clicked(bool))), 0);
    // Its commands reach its one sheet.
    TEditor* s = e.EditorSheet;
    Fill(*s, false);
    e.UpdateMenuState(s);
    e.TB_GruppEin->click();
    ASSERT_EQ(s->Elements.size(), 1u);
    EXPECT_EQ(s->Elements[0]->TypeCode, etGruppe);
    e.Undo->trigger();
    EXPECT_EQ(s->Elements.size(), 5u);
}

TEST_F(Form1ForwardTest, ItemsCarryTheirShortcuts)
{
    TForm1 f;
    const auto K = [](QKeyCombination Key) { return QKeySequence(Key); };
    const std::pair<QAction*, QKeySequence> rows[] = {
        {f.Undo, K(Qt::CTRL | Qt::Key_Z)},
        {f.Redo, K(Qt::CTRL | Qt::Key_Y)},
        {f.Ausschneiden1, K(Qt::CTRL | Qt::Key_X)},
        {f.Kopieren1, K(Qt::CTRL | Qt::Key_C)},
        {f.Einfuegen1, K(Qt::CTRL | Qt::Key_V)},
        {f.Duplizieren1, K(Qt::CTRL | Qt::Key_D)},
        {f.Loeschen1, K(Qt::Key_Delete)},
        {f.Allesmarkieren1, K(Qt::CTRL | Qt::Key_A)},
        {f.Rotieren3, K(Qt::CTRL | Qt::Key_R)},
        {f.Horizontalspiegeln1, K(Qt::CTRL | Qt::Key_M)},
        {f.Vertikalspiegeln1, K(Qt::CTRL | Qt::ALT | Qt::Key_M)},
        {f.Gruppebilden1, K(Qt::CTRL | Qt::Key_G)},
        {f.Gruppeauflsen1, K(Qt::CTRL | Qt::Key_U)},
        {f.Inhalt1, K(Qt::Key_F1)},
        {f.ZoomBlatt1, K(Qt::Key_F5)},
        {f.ZoomElemente1, K(Qt::Key_F6)},
        {f.ZoommarkierteElemente1, K(Qt::Key_F7)},
        {f.LinkFolgen1, K(Qt::Key_F8)},
    };
    for (const auto& [item, keys] : rows) EXPECT_EQ(item->shortcut(), keys) << item->objectName().toStdString();
}

TEST_F(Form1ForwardTest, ForwardedCommandsReachTheSelectedTabsSheet)
{
    using TSetup = std::function<void(TEditor&, const TContent&)>;
    const TSetup none = [](TEditor&, const TContent&) {};
    const TSetup undoable = [](TEditor& S, const TContent&) { S.PushUndo(); };
    const TSetup redoable = [](TEditor& S, const TContent&) {
        S.PushUndo();
        S.Undo();
    };
    const TSetup copied = [](TEditor& S, const TContent&) { S.CopySelection(); };
    const TSetup nothingSelected = [](TEditor& S, const TContent&) { S.DeselectAll(); };
    const TSetup oneRect = [](TEditor& S, const TContent& C) { SelectOnly(S, C.Rect); };
    const TSetup oneComponent = [](TEditor& S, const TContent& C) { SelectOnly(S, C.Component); };
    const TSetup node = [](TEditor& S, const TContent& C) {
        S.PopupElement = C.Line;
        S.PopupVertex = 1;
    };
    const TSetup zoomed = [](TEditor& S, const TContent&) { S.SetZoom(7.0f); };
    const struct {
        std::vector<const char*> Controls;
        const TSetup& Setup;
    } rows[] = {
        {{"Undo", "TB_Undo"}, undoable},
        {{"Redo", "TB_Redo"}, redoable},
        {{"Ausschneiden1", "Ausschneiden2", "TB_Cut"}, none},
        {{"Einfuegen1", "Einfgen1", "TB_Paste"}, copied},
        {{"Duplizieren1", "Duplizieren2", "TB_Duplizieren"}, none},
        {{"Loeschen1", "Lschen1", "TB_Delete"}, none},
        {{"Allesmarkieren1"}, nothingSelected},
        {{"Eigenschaften1"}, oneRect},
        {{"Nachvornestellen1", "Nachvornestellen2", "TB_NachVorn"}, none},
        {{"Nachhintenstellen1", "Nachhintenstellen2", "TB_NachHinten"}, none},
        {{"Gruppebilden1", "Gruppebilden2", "TB_GruppEin"}, none},
        {{"Gruppeauflsen1", "Gruppeauflsen2", "TB_GruppAus"}, none},
        {{"Rotieren3", "TB_Rotieren", "Rotieren1", "Rotieren2", "Skalieren1", "Skalieren2"}, none},
        {{"Horizontalspiegeln1", "Horizontalspiegeln2", "TB_SpiegelnH"}, none},
        {{"Vertikalspiegeln1", "Vertikalspiegeln2", "TB_SpiegelnV"}, none},
        {{"Obenausrichten1", "Untenausrichten1", "Linksausrichten1", "Rechtsausrichten1",
          "HorizontalMittigausrichten1", "VertikalMittigausrichten1"},
         none},
        {{"NeueHilfslinie1", "NeueHilfslinieHorizontal1"}, none},
        {{"Bauteilerstellen1"}, none},
        {{"Bauteilauflsen1"}, oneComponent},
        {{"Einfrben1", "Elementeeinfrben1", "Strichstaerkeveraendern1"}, none},
        {{"NeuerKnoten1", "Knotenentfernen1", "Trennen1"}, node},
        {{"Rastereinstellen1", "TB_Raster", "Raster25"}, none},
        {{"ZoomBlatt1", "ZoomElemente1", "ZoommarkierteElemente1"}, zoomed},
        {{"Magnetlinienfixieren1", "Magnetlinienausblenden1"}, none},
    };
    AnswerEverythingWithOk();
    for (const auto& row : rows) {
        for (const char* name : row.Controls) {
            SCOPED_TRACE(name);
            TForm1 f;
            TEditor* first = f.CurrentSheet;
            f.AddSheet("Blatt 2");
            TEditor* second = f.CurrentSheet;
            ASSERT_NE(first, second);
            ASSERT_EQ(f.TabSheet(), second);
            const TContent c1 = Fill(*first, false);
            const TContent c2 = Fill(*second, true);
            row.Setup(*first, c1);
            row.Setup(*second, c2);
            f.UpdateMenuState(second);
            const TSheetState before1 = StateOf(*first), before2 = StateOf(*second);
            QObject* control = f.Control(QString::fromLatin1(name));
            if (!control) control = f.Popup_Raster->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_TRUE(control);
            if (auto* a = qobject_cast<QAction*>(control)) {
                ASSERT_TRUE(a->isEnabled());
                a->trigger();
            } else {
                auto* b = qobject_cast<QToolButton*>(control);
                ASSERT_TRUE(b && b->isEnabled());
                b->click();
            }
            EXPECT_EQ(StateOf(*first), before1);
            EXPECT_FALSE(StateOf(*second) == before2);
            if (second->ToolMode == 10) second->DiscardFloatingPaste();
            MagnetLinesHidden = MagnetLinesFixed = 0;
        }
    }

    // Copying changes no sheet: the clipboard holds the selected tab's
    // elements.
    for (const char* name : {"Kopieren1", "Kopieren2", "TB_Copy"}) {
        SCOPED_TRACE(name);
        TForm1 f;
        TEditor* first = f.CurrentSheet;
        f.AddSheet("Blatt 2");
        TEditor* second = f.CurrentSheet;
        Fill(*first, false);
        Fill(*second, true);
        f.UpdateMenuState(second);
        QApplication::clipboard()->clear();
        if (auto* a = qobject_cast<QAction*>(f.Control(QString::fromLatin1(name)))) a->trigger();
        else qobject_cast<QToolButton*>(f.Control(QString::fromLatin1(name)))->click();
        const QMimeData* m = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(m && m->hasFormat(TEditor::ElementsMimeType()));
        EXPECT_EQ(m->data(TEditor::ElementsMimeType()), ElementBytes(*second, true));
        EXPECT_NE(m->data(TEditor::ElementsMimeType()), ElementBytes(*first, true));
    }
}

TEST_F(Form1ForwardTest, GridMenuTicksTheSelectedTabsSpacing)
{
    TForm1 f;
    TEditor* first = f.CurrentSheet;
    f.AddSheet("Blatt 2");
    TEditor* second = f.CurrentSheet;
    auto ticked = [&] {
        f.Popup_RasterPopup();
        QStringList t;
        for (QAction* a : f.Popup_Raster->actions())
            if (a->isChecked()) t << a->text();
        return t;
    };
    // The item's tag is the spacing; the status line follows.
    f.Popup_Raster->findChild<QAction*>(QStringLiteral("Raster25"))->trigger();
    EXPECT_EQ(second->GridSize, 25);
    EXPECT_EQ(first->GridSize, 10);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("2,5 mm")});
    EXPECT_EQ(f.L_Raster->text(), GridLabelText(25, Language));
    f.SetTabIndex(0);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("1 mm")});

    // 3 mm, which the list does not hold, through the grid dialog: no tick.
    f.SetTabIndex(1);
    TDialogService::SetHandler([](QDialog& D) {
        if (auto* g = dynamic_cast<TRasterDlg*>(&D)) g->SE_Raster->setValue(30);
        return static_cast<int>(mrOk);
    });
    f.TB_Raster->click();
    EXPECT_EQ(second->GridSize, 30);
    EXPECT_EQ(f.L_Raster->text(), GridLabelText(30, Language));
    EXPECT_TRUE(ticked().isEmpty());

    // The status line opens the menu also while a line is drawn point by
    // point; the spacings wait for it.
    second->Creating = 1;
    f.Popup_RasterPopup();
    for (QAction* a : f.Popup_Raster->actions()) EXPECT_FALSE(a->isEnabled());
    second->Creating = 0;
    f.Popup_RasterPopup();
    for (QAction* a : f.Popup_Raster->actions()) EXPECT_TRUE(a->isEnabled());
}

TEST_F(Form1ForwardTest, ZoomCommandsLeaveTheirPictureOnTheButton)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    ASSERT_TRUE(s->Elements.empty());
    s->SetZoom(2.0f);
    // F5 to F7 run the handlers also while the items are disabled (an
    // empty sheet).
    const struct {
        void (TForm1::*Handler)();
        int Image;
    } rows[] = {{&TForm1::ZoomElemente1Click, 23}, {&TForm1::ZoommarkierteElemente1Click, 24},
                {&TForm1::ZoomBlatt1Click, 22}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Image);
        f.TB_ZoomFunction->setIcon(QIcon());
        (f.*r.Handler)();
        EXPECT_EQ(f.TB_ZoomFunction->icon().cacheKey(), f.IL_Tools.at(r.Image).cacheKey());
        // An empty sheet has nothing to zoom to; only the sheet zoom runs.
        if (r.Image != 22) {
            EXPECT_EQ(s->Zoom, 2.0f);
        }
    }
    EXPECT_NE(s->Zoom, 2.0f);

    // The drop-downs show the pictures of their functions.
    int image = 22;
    for (QAction* a : f.Popup_Zoom->actions()) EXPECT_EQ(a->icon().cacheKey(), f.IL_Tools.at(image++).cacheKey());
    image = 29;
    for (QAction* a : f.Popup_Ausrichten->actions())
        EXPECT_EQ(a->icon().cacheKey(), f.IL_Tools.at(image++).cacheKey());
}

TEST_F(Form1ForwardTest, MagnetLineMenuFollowsTheSwitches)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    const struct {
        Byte Hidden, Fixed;
    } rows[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& r : rows) {
        MagnetLinesHidden = r.Hidden;
        MagnetLinesFixed = r.Fixed;
        f.Magnetlinien1Click();
        const bool free = !r.Hidden && !r.Fixed;
        EXPECT_EQ(f.NeueHilfslinie1->isEnabled(), free);
        EXPECT_EQ(f.NeueHilfslinieHorizontal1->isEnabled(), free);
        EXPECT_EQ(f.Magnetlinienausblenden1->isChecked(), r.Hidden != 0);
        EXPECT_EQ(f.Magnetlinienfixieren1->isChecked(), r.Fixed != 0);
    }

    // Hiding deselects everything, the marked lines included; a second
    // click shows them again.
    MagnetLinesHidden = MagnetLinesFixed = 0;
    f.Magnetlinien1Click();
    TEditorMakers(*s).Rect(100, 100, 200, 200);
    s->SelectAll();
    f.NeueHilfslinie1->trigger();
    ASSERT_EQ(s->VMagnetLines.size(), 1u);
    s->VMagnetLines[0]->Marked = 1;
    f.Magnetlinienausblenden1->trigger();
    EXPECT_EQ(MagnetLinesHidden, 1);
    EXPECT_FALSE(s->Elements[0]->Selected);
    EXPECT_FALSE(s->VMagnetLines[0]->Marked);
    f.Magnetlinienausblenden1->trigger();
    EXPECT_EQ(MagnetLinesHidden, 0);
    f.Magnetlinienfixieren1->trigger();
    EXPECT_EQ(MagnetLinesFixed, 1);
}

TEST_F(Form1ForwardTest, OptionsMenuTicksAndSmoothText)
{
    TForm1 f;
    for (Byte on : {0, 1}) {
        GridSnap = AntialiasText = ComponentsWithPageNumber = ConnectionSnap = MoveConnectedEnds = on;
        f.Optionen2Click();
        for (QAction* a : {f.Rasterfang1, f.Textgltten1, f.PageNoBauteile, f.Anschlussfang1, f.Gummiband1})
            EXPECT_EQ(a->isChecked(), on != 0) << a->objectName().toStdString();
    }
    GridSnap = MoveConnectedEnds = ConnectionSnap = 1;
    ComponentsWithPageNumber = 0;
    AntialiasText = 1;
    f.Textgltten1->trigger();
    EXPECT_EQ(AntialiasText, 0);
    f.Textgltten1->trigger();
    EXPECT_EQ(AntialiasText, 1);
}

TEST_F(Form1ForwardTest, LineWidthDialogCancelledChangesNothing)
{
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    TRechteck* r = TEditorMakers(*s).Rect(100, 100, 200, 200);
    s->SelectAll();
    const int width = r->LineWidth;
    TDialogService::SetHandler([](QDialog&) { return static_cast<int>(mrCancel); });
    f.Strichstaerkeveraendern1->trigger();
    EXPECT_EQ(r->LineWidth, width);
    EXPECT_TRUE(s->UndoSnapshots.empty());
    TDialogService::SetHandler([](QDialog& D) {
        if (auto* d = dynamic_cast<TStrichstaerkeDlg*>(&D)) {
            d->RB_Fest->setChecked(true);
            d->SE_Breite->setValue(7);
        }
        return static_cast<int>(mrOk);
    });
    f.Strichstaerkeveraendern1->trigger();
    EXPECT_EQ(r->LineWidth, 7);
}

// No shortcut reaches a sheet while a gesture runs on it: the mouse held,
// a label grabbed, an element drawn point by point, a paste floating, the
// origin dragged. Once the gesture is over, the same shortcut works.
TEST_F(Form1ForwardTest, ShortcutsWaitForTheGesture)
{
    const std::function<void(TForm1&, bool)> gestures[] = {
        [](TForm1& F, bool On) { F.CurrentSheet->Busy = On; },
        [](TForm1& F, bool On) { F.CurrentSheet->LabelGrabbed = On; },
        [](TForm1& F, bool On) { F.CurrentSheet->Creating = On; },
        [](TForm1& F, bool On) { F.CurrentSheet->ToolMode = On ? 10 : 0; },
        [](TForm1& F, bool On) { F.OriginDragging = On; },
    };
    for (size_t i = 0; i < std::size(gestures); ++i) {
        SCOPED_TRACE(i);
        TForm1 f;
        f.AddSheet("Blatt 2");
        TEditor* s = f.CurrentSheet;
        Fill(*s, false);
        s->PushUndo();
        f.UpdateMenuState(s);
        gestures[i](f, true);
        // Taken during the gesture: a grabbed label is not saved with the
        // elements, a floating paste shows in the tool mode.
        const TSheetState before = StateOf(*s);
        EXPECT_TRUE(f.CommandsLocked());
        for (QAction* a : {f.Undo, f.Loeschen1, f.Rotieren3, f.Gruppebilden1, f.Horizontalspiegeln1}) FireShortcut(a);
        EXPECT_EQ(StateOf(*s), before);
        gestures[i](f, false);
        EXPECT_FALSE(f.CommandsLocked());
        FireShortcut(f.Loeschen1);
        EXPECT_FALSE(StateOf(*s) == before);
    }
}
