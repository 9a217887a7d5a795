// The controls of the main window, as its form lays them out: the menu
// bar, the main tool bar, the tool-mode bar with the library panel at the
// left, the rulers, the sheet's scroll box and the tab strip, and the
// status line.
#include "schematic/app/Bibo.h"
#include "schematic/app/Form1.h"
#include "schematic/app/MainWindowTexts.h"

#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/ComponentStatusBar.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tavlo {

namespace {

// The splitter's bar paints itself with the window's dot pattern.
class TPatternHandle : public QSplitterHandle {
public:
    TPatternHandle(Qt::Orientation O, QSplitter* Parent) : QSplitterHandle(O, Parent) {}
    // Stays empty until CreateControls sets it, so paintEvent tests it first. A call through an
    // empty std::function would throw in the middle of a repaint.
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The base class's paintEvent is not called, so without a handler the bar draws nothing of
        // its own. The painter lives on the stack and ends its work when the event returns; a
        // handler may draw with it but must not keep a reference to it.
        QPainter p(this);
        if (OnPaint) OnPaint(p);
    }
};

// Exists so that the splitter builds its bars as TPatternHandle. CreateControls relies on this
// when it casts a handle down without a check.
class TPatternSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    // QSplitter calls this itself for each widget it takes in. The splitter passed as parent owns
    // the handle.
    QSplitterHandle* createHandle() override { return new TPatternHandle(orientation(), this); }
};

// Makes a bare container that carries an object name but is not entered in FControls. Control()
// finds a box only if Register is called for it as well.
QWidget* Box(QWidget* Parent, const char* Name)
{
    auto* w = new QWidget(Parent);
    w->setObjectName(QString::fromLatin1(Name));
    return w;
}

// The layout installs itself on W through its constructor, and Qt allows one layout per widget, so
// call this once for a given W and keep the result if more widgets follow. Margins and spacing are
// zero so that neighbouring panels touch.
QHBoxLayout* Row(QWidget* W)
{
    auto* l = new QHBoxLayout(W);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

QVBoxLayout* Column(QWidget* W)
{
    auto* l = new QVBoxLayout(W);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

// Handlers own the tick of a checkable item, as the form's handlers do:
// the automatic toggle of the click is taken back before they run.
void OnClick(QAction* A, std::function<void()> Handler)
{
    // The action is both sender and context, so the connection ends with it. Example: an unticked
    // item is clicked, Qt ticks it and emits triggered, the lambda unticks it again, and the
    // handler then sees the state from before the click. A handler that wants the tick to change
    // has to set it itself.
    QObject::connect(A, &QAction::triggered, A, [A, Handler] {
        if (A->isCheckable()) {
            // Keeps the step back from emitting toggled a second time. The blocker ends with the
            // if block, before Handler runs, so a tick that the handler sets does send its
            // signals.
            const QSignalBlocker b(A);
            A->setChecked(!A->isChecked());
        }
        Handler();
    });
}

} // namespace

// Object name and map key are the same string, so a control can be found through Control() as well
// as through Qt's own search by name. Names must be unique: a second insert under a used name
// replaces the first entry.
void TForm1::Register(QObject* Control, const char* Name)
{
    Control->setObjectName(QString::fromLatin1(Name));
    FControls.insert(Control->objectName(), Control);
}

// Yields a null pointer for a name that was never registered. The result is a plain QObject
// because the map mixes widgets, menus, actions and timers; callers have to cast it.
QObject* TForm1::Control(const QString& Name) const { return FControls.value(Name, nullptr); }

// Name serves three ends: key of the caption, object name and key in FControls. The form is the
// action's parent and the menu merely lists it, so removing the item from the menu does not delete
// it. An empty Shortcut leaves the item without a key.
QAction* TForm1::Item(QMenu* Menu, const char* Name, const QKeySequence& Shortcut)
{
    auto* a = new QAction(FormCaption(Name), this);
    Register(a, Name);
    a->setShortcut(Shortcut);
    Menu->addAction(a);
    return a;
}

// A null Parent puts the menu on the menu bar, which means MainMenu1 must exist before the first
// such call. With a Parent it becomes a nested menu, as Magnetlinien1 does inside Funktionen1.
QMenu* TForm1::SubMenu(QMenu* Parent, const char* Name)
{
    QMenu* m = Parent ? Parent->addMenu(FormCaption(Name)) : MainMenu1->addMenu(FormCaption(Name));
    Register(m, Name);
    // The entry that opens the menu is a QAction of its own. It gets the same object name, yet
    // Control() returns the menu, since that is what was registered.
    m->menuAction()->setObjectName(QString::fromLatin1(Name));
    return m;
}

// Builds a button without connecting it or giving it a picture; the index is just stored as a
// property. The main window's Connect methods run after all bars have been built.
QToolButton* TForm1::ToolButton(QToolBar* Bar, const char* Name, int Image)
{
    auto* b = new QToolButton(Bar);
    Register(b, Name);
    b->setToolTip(FormCaption(Name));
    b->setAutoRaise(true);
    // LoadToolBitmaps gives each button the picture of its index.
    b->setProperty("ImageIndex", Image);
    // The bar wraps the button in an action and takes ownership. Because of that wrapping, Qt
    // wants such a button shown or hidden through the action that addWidget returns, not through
    // the button.
    Bar->addWidget(b);
    return b;
}

// The order of the steps matters. The menus come first because the tool bar and the status line
// hang popups on their buttons; each panel is created before it is put into a layout; and the
// handlers are connected last because they dereference the finished controls.
void TForm1::CreateControls()
{
    CreateMenus();
    auto* form = Box(this, "Form1Client");
    setCentralWidget(form);
    auto* column = Column(form);
    CreateToolBars();
    // CreateToolBars made Panel4 a child of the main window; adding it to this layout moves it
    // under Form1Client. The same happens to P_Modus and Panel1 when the splitter takes them, and
    // to StatusBar further down.
    column->addWidget(Panel4);
    MainSplitter = new TPatternSplitter(Qt::Horizontal, form);
    MainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    // Stops a drag of the bar from folding a side away completely. Both sides set a minimum width
    // of 40, which is then the narrowest they get.
    MainSplitter->setChildrenCollapsible(false);
    MainSplitter->setHandleWidth(5);
    CreateLeftPanel();
    CreateSheetArea();
    // The order of insertion sets the indexes: P_Modus is 0 and Panel1 is 1. The stretch factor
    // below refers to index 1, so extra width from enlarging the window goes to the sheet and the
    // left panel keeps its size.
    MainSplitter->addWidget(P_Modus);
    MainSplitter->addWidget(Panel1);
    MainSplitter->setStretchFactor(1, 1);
    // Handle 1 is the bar to the left of widget 1, between the two panels, and it exists only once
    // both are in the splitter. Handle 0 is one that Qt keeps hidden. The static cast holds
    // because TPatternSplitter creates no other kind of handle.
    auto* bar = static_cast<TPatternHandle*>(MainSplitter->handle(1));
    bar->OnPaint = [this](QPainter& P) { Splitter1Paint(P); };
    Splitter1 = bar;
    Register(Splitter1, "Splitter1");
    column->addWidget(MainSplitter, 1);
    CreateStatusLine();
    column->addWidget(StatusBar);

    // Intervals are in milliseconds: this one fires once, half a second after it is started.
    // Neither timer is started here; they are only set up.
    SplashTimer = new QTimer(this);
    Register(SplashTimer, "SplashTimer");
    SplashTimer->setSingleShot(true);
    SplashTimer->setInterval(500);
    // Not single-shot, so once started it fires again every 60000 ms, that is once a minute, until
    // it is stopped.
    AutoSaveTimer = new QTimer(this);
    Register(AutoSaveTimer, "AutoSaveTimer");
    AutoSaveTimer->setInterval(60000);
    ConnectHandlers();
    ConnectLibraryHandlers();
    InstallCommandLock();
}

void TForm1::CreateMenus()
{
    MainMenu1 = new QMenuBar(this);
    // Has to come before the first SubMenu call with a null parent, which adds to this bar.
    Register(MainMenu1, "MainMenu1");
    setMenuBar(MainMenu1);
    using K = QKeySequence;

    Datei1 = SubMenu(nullptr, "Datei1");
    Neu1 = Item(Datei1, "Neu1", K(Qt::CTRL | Qt::Key_N));
    Oeffnen = Item(Datei1, "Oeffnen", K(Qt::CTRL | Qt::Key_O));
    Speichern = Item(Datei1, "Speichern", K(Qt::CTRL | Qt::Key_S));
    Speichernunter = Item(Datei1, "Speichernunter");
    Datei1->addSeparator();
    AutoSpeichern1 = Item(Datei1, "AutoSpeichern1");
    Datei1->addSeparator();
    BitmapExport1 = Item(Datei1, "BitmapExport1");
    Drucken1 = Item(Datei1, "Drucken1", K(Qt::CTRL | Qt::Key_P));
    Datei1->addSeparator();
    Beenden1 = Item(Datei1, "Beenden1");

    Bearbeiten1 = SubMenu(nullptr, "Bearbeiten1");
    Undo = Item(Bearbeiten1, "Undo", K(Qt::CTRL | Qt::Key_Z));
    Redo = Item(Bearbeiten1, "Redo", K(Qt::CTRL | Qt::Key_Y));
    Bearbeiten1->addSeparator();
    Ausschneiden1 = Item(Bearbeiten1, "Ausschneiden1", K(Qt::CTRL | Qt::Key_X));
    Kopieren1 = Item(Bearbeiten1, "Kopieren1", K(Qt::CTRL | Qt::Key_C));
    Einfuegen1 = Item(Bearbeiten1, "Einfuegen1", K(Qt::CTRL | Qt::Key_V));
    Duplizieren1 = Item(Bearbeiten1, "Duplizieren1", K(Qt::CTRL | Qt::Key_D));
    Loeschen1 = Item(Bearbeiten1, "Loeschen1", K(Qt::Key_Delete));
    Bearbeiten1->addSeparator();
    Allesmarkieren1 = Item(Bearbeiten1, "Allesmarkieren1", K(Qt::CTRL | Qt::Key_A));
    Bearbeiten1->addSeparator();
    Bauteilesuchen1 = Item(Bearbeiten1, "Bauteilesuchen1");

    Blatt1 = SubMenu(nullptr, "Blatt1");
    NeuesBlatt1 = Item(Blatt1, "NeuesBlatt1");
    Blattkopieren2 = Item(Blatt1, "Blattkopieren2");
    Blattlschen1 = Item(Blatt1, "Blattlschen1");
    Blatt1->addSeparator();
    Blatteinrichten1 = Item(Blatt1, "Blatteinrichten1");
    Blatt1->addSeparator();
    Blattnachlinks2 = Item(Blatt1, "Blattnachlinks2");
    Blattnachrechts2 = Item(Blatt1, "Blattnachrechts2");
    Blatteinsnachlinks2 = Item(Blatt1, "Blatteinsnachlinks2");
    Blatteinsnachrechts2 = Item(Blatt1, "Blatteinsnachrechts2");
    Blatt1->addSeparator();
    Blattladen1 = Item(Blatt1, "Blattladen1");
    Blattspeichernunter1 = Item(Blatt1, "Blattspeichernunter1");

    Optionen1 = SubMenu(nullptr, "Optionen1");
    Hintergrundbearbeiten = Item(Optionen1, "Hintergrundbearbeiten");
    Hintergrundbearbeiten->setCheckable(true);
    Optionen1->addSeparator();
    Hintergrundladen1 = Item(Optionen1, "Hintergrundladen1");
    Hintergrundspeichern1 = Item(Optionen1, "Hintergrundspeichern1");
    Formblattentfernen1 = Item(Optionen1, "Formblattentfernen1");

    Funktionen1 = SubMenu(nullptr, "Funktionen1");
    Nachvornestellen1 = Item(Funktionen1, "Nachvornestellen1");
    Nachhintenstellen1 = Item(Funktionen1, "Nachhintenstellen1");
    Funktionen1->addSeparator();
    Rotieren3 = Item(Funktionen1, "Rotieren3", K(Qt::CTRL | Qt::Key_R));
    Rotieren1 = Item(Funktionen1, "Rotieren1");
    Skalieren2 = Item(Funktionen1, "Skalieren2");
    Horizontalspiegeln1 = Item(Funktionen1, "Horizontalspiegeln1", K(Qt::CTRL | Qt::Key_M));
    Vertikalspiegeln1 = Item(Funktionen1, "Vertikalspiegeln1", K(Qt::CTRL | Qt::ALT | Qt::Key_M));
    Funktionen1->addSeparator();
    Gruppebilden1 = Item(Funktionen1, "Gruppebilden1", K(Qt::CTRL | Qt::Key_G));
    Gruppeauflsen1 = Item(Funktionen1, "Gruppeauflsen1", K(Qt::CTRL | Qt::Key_U));
    Funktionen1->addSeparator();
    // A menu inside a menu: Funktionen1 is passed as the parent, so the entry appears at this
    // place in the list, between the two separators.
    Magnetlinien1 = SubMenu(Funktionen1, "Magnetlinien1");
    NeueHilfslinie1 = Item(Magnetlinien1, "NeueHilfslinie1");
    NeueHilfslinieHorizontal1 = Item(Magnetlinien1, "NeueHilfslinieHorizontal1");
    Magnetlinien1->addSeparator();
    Magnetlinienfixieren1 = Item(Magnetlinien1, "Magnetlinienfixieren1");
    Magnetlinienausblenden1 = Item(Magnetlinien1, "Magnetlinienausblenden1");
    Magnetlinienfixieren1->setCheckable(true);
    Magnetlinienausblenden1->setCheckable(true);
    Funktionen1->addSeparator();
    Bauteilenumerieren1 = Item(Funktionen1, "Bauteilenumerieren1");
    Stcklisteerstellen1 = Item(Funktionen1, "Stcklisteerstellen1");
    Kontaktlisteerstellen1 = Item(Funktionen1, "Kontaktlisteerstellen1");
    Linklisteerstellen1 = Item(Funktionen1, "Linklisteerstellen1");
    Funktionen1->addSeparator();
    Einfrben1 = Item(Funktionen1, "Einfrben1");
    Strichstaerkeveraendern1 = Item(Funktionen1, "Strichstaerkeveraendern1");

    Optionen2 = SubMenu(nullptr, "Optionen2");
    BlaetterNumerieren = Item(Optionen2, "BlaetterNumerieren");
    PageNoBauteile = Item(Optionen2, "PageNoBauteile");
    Optionen2->addSeparator();
    Textgltten1 = Item(Optionen2, "Textgltten1");
    Optionen2->addSeparator();
    Lineale1 = Item(Optionen2, "Lineale1");
    Optionen2->addSeparator();
    Rasterfang1 = Item(Optionen2, "Rasterfang1");
    Gummiband1 = Item(Optionen2, "Gummiband1");
    Anschlussfang1 = Item(Optionen2, "Anschlussfang1");
    Optionen2->addSeparator();
    Rastereinstellen1 = Item(Optionen2, "Rastereinstellen1");
    Optionen2->addSeparator();
    UserTexte1 = Item(Optionen2, "UserTexte1");
    UserVariablen1 = Item(Optionen2, "UserVariablen1");
    Optionen2->addSeparator();
    LinienVoreinstellung1 = Item(Optionen2, "LinienVoreinstellung1");
    FlchenVoreinstellung1 = Item(Optionen2, "FlchenVoreinstellung1");
    Vorgaben1 = Item(Optionen2, "Vorgaben1");
    // Being checkable is also what makes OnClick take back the automatic tick. An option added to
    // this group needs a handler that sets the tick on its own if it is connected through OnClick.
    for (QAction* a : {BlaetterNumerieren, PageNoBauteile, Textgltten1, Lineale1, Rasterfang1, Gummiband1,
                       Anschlussfang1})
        a->setCheckable(true);
    // The rulers are built visible in CreateSheetArea, so the tick has to start set to match them.
    // The other options in the loop start without a tick.
    Lineale1->setChecked(true);

    Bauteil1 = SubMenu(nullptr, "Bauteil1");
    Bauteilerstellen1 = Item(Bauteil1, "Bauteilerstellen1");
    Bauteil1->addSeparator();
    Bauteilauflsen1 = Item(Bauteil1, "Bauteilauflsen1");
    Bauteil1->addSeparator();
    BauteilBiboCopy = Item(Bauteil1, "BauteilBiboCopy");
    Bauteil1->addSeparator();
    Beschriftung1 = Item(Bauteil1, "Beschriftung1");

    Einstellungen1 = SubMenu(nullptr, "Einstellungen1");
    NeuesBauteilerstellen1 = Item(Einstellungen1, "NeuesBauteilerstellen1");
    NeueSeiteerstellen1 = Item(Einstellungen1, "NeueSeiteerstellen1");
    Seiteumbenennen1 = Item(Einstellungen1, "Seiteumbenennen1");
    Seitelschen1 = Item(Einstellungen1, "Seitelschen1");
    Einstellungen1->addSeparator();
    M_NachOben = Item(Einstellungen1, "M_NachOben");
    M_NachUnten = Item(Einstellungen1, "M_NachUnten");
    M_EinsNachOben = Item(Einstellungen1, "M_EinsNachOben");
    M_EinsNachUnten = Item(Einstellungen1, "M_EinsNachUnten");
    M_Bearbeiten = Item(Einstellungen1, "M_Bearbeiten");
    M_Loeschen = Item(Einstellungen1, "M_Loeschen");
    Einstellungen1->addSeparator();
    Information1 = Item(Einstellungen1, "Information1");

    Hilfe1 = SubMenu(nullptr, "Hilfe1");
    Inhalt1 = Item(Hilfe1, "Inhalt1", K(Qt::Key_F1));
    Hilfe1->addSeparator();
    InternetUpdate1 = Item(Hilfe1, "InternetUpdate1");
    Hilfe1->addSeparator();
    Info1 = Item(Hilfe1, "Info1");

    // A popup belongs to the form and sits on no menu bar, hence no caption. It is opened by a
    // tool button through setMenu or by a call such as the one for Popup_Tab in ConnectHandlers.
    auto popup = [this](const char* Name) {
        auto* m = new QMenu(this);
        Register(m, Name);
        return m;
    };
    Plan_Popup = popup("Plan_Popup");
    Eigenschaften1 = Item(Plan_Popup, "Eigenschaften1");
    Plan_Popup->addSeparator();
    // A separate action beside the Ausschneiden1 of the menu bar, as are the other doubles in the
    // popups. They carry no shortcut: Qt treats one key on two active actions as ambiguous and
    // triggers neither.
    Ausschneiden2 = Item(Plan_Popup, "Ausschneiden2");
    Kopieren2 = Item(Plan_Popup, "Kopieren2");
    Einfgen1 = Item(Plan_Popup, "Einfgen1");
    Duplizieren2 = Item(Plan_Popup, "Duplizieren2");
    Lschen1 = Item(Plan_Popup, "Lschen1");
    Plan_Popup->addSeparator();
    Nachvornestellen2 = Item(Plan_Popup, "Nachvornestellen2");
    Nachhintenstellen2 = Item(Plan_Popup, "Nachhintenstellen2");
    Plan_Popup->addSeparator();
    Rotieren2 = Item(Plan_Popup, "Rotieren2");
    Skalieren1 = Item(Plan_Popup, "Skalieren1");
    Horizontalspiegeln2 = Item(Plan_Popup, "Horizontalspiegeln2");
    Vertikalspiegeln2 = Item(Plan_Popup, "Vertikalspiegeln2");
    Plan_Popup->addSeparator();
    Gruppebilden2 = Item(Plan_Popup, "Gruppebilden2");
    Gruppeauflsen2 = Item(Plan_Popup, "Gruppeauflsen2");
    Plan_Popup->addSeparator();
    Elementeeinfrben1 = Item(Plan_Popup, "Elementeeinfrben1");
    Plan_Popup->addSeparator();
    LinkFolgen1 = Item(Plan_Popup, "LinkFolgen1", K(Qt::Key_F8));

    Knoten_Popup = popup("Knoten_Popup");
    NeuerKnoten1 = Item(Knoten_Popup, "NeuerKnoten1");
    Knotenentfernen1 = Item(Knoten_Popup, "Knotenentfernen1");
    Trennen1 = Item(Knoten_Popup, "Trennen1");

    Popup_Zoom = popup("Popup_Zoom");
    ZoomBlatt1 = Item(Popup_Zoom, "ZoomBlatt1", K(Qt::Key_F5));
    ZoomElemente1 = Item(Popup_Zoom, "ZoomElemente1", K(Qt::Key_F6));
    ZoommarkierteElemente1 = Item(Popup_Zoom, "ZoommarkierteElemente1", K(Qt::Key_F7));
    // LoadToolBitmaps gives the drop-downs' items the pictures of these
    // indexes; the zoom button takes over the one used last.
    ZoomBlatt1->setProperty("ImageIndex", 22);
    ZoomElemente1->setProperty("ImageIndex", 23);
    ZoommarkierteElemente1->setProperty("ImageIndex", 24);

    Popup_Raster = popup("Popup_Raster");
    // Tag is the grid width in tenths of a millimetre, which keeps it a whole number: "0,5 mm" has
    // 5 and "2,5 mm" has 25. Caption and tag are written separately, so a new row must keep the
    // two in step.
    const struct {
        const char* Caption;
        int Tag;
    } grids[] = {{"0,1 mm", 1},  {"0,2 mm", 2},  {"0,5 mm", 5}, {"1 mm", 10},
                 {"2 mm", 20},   {"2,5 mm", 25}, {"5 mm", 50},  {"10 mm", 100}};
    for (const auto& g : grids) {
        // These actions are made and owned by the menu and bypass Item, so they have no entry in
        // FControls. They are told apart by the Tag property or by object names such as
        // "Raster25".
        QAction* a = Popup_Raster->addAction(QString::fromLatin1(g.Caption));
        a->setObjectName(QStringLiteral("Raster%1").arg(g.Tag));
        a->setProperty("Tag", g.Tag);
        a->setCheckable(true);
    }

    Popup_Ausrichten = popup("Popup_Ausrichten");
    int tag = 1;
    Obenausrichten1 = Item(Popup_Ausrichten, "Obenausrichten1");
    Untenausrichten1 = Item(Popup_Ausrichten, "Untenausrichten1");
    Linksausrichten1 = Item(Popup_Ausrichten, "Linksausrichten1");
    Rechtsausrichten1 = Item(Popup_Ausrichten, "Rechtsausrichten1");
    HorizontalMittigausrichten1 = Item(Popup_Ausrichten, "HorizontalMittigausrichten1");
    VertikalMittigausrichten1 = Item(Popup_Ausrichten, "VertikalMittigausrichten1");
    for (QAction* a : {Obenausrichten1, Untenausrichten1, Linksausrichten1, Rechtsausrichten1,
                       HorizontalMittigausrichten1, VertikalMittigausrichten1}) {
        // The pictures "A_OBEN" to "A_VMITTE" in the order of the tags.
        a->setProperty("ImageIndex", 28 + tag);
        // Raised after both properties are set, so picture and tag stay paired. Obenausrichten1
        // gets tag 1 and picture 29, and VertikalMittigausrichten1 gets tag 6 and picture 34.
        // Changing the order of the list above changes which action has which number.
        a->setProperty("Tag", tag++);
    }

    Popup_Tab = popup("Popup_Tab");
    NeuesBlatt2 = Item(Popup_Tab, "NeuesBlatt2");
    Blattkopieren1 = Item(Popup_Tab, "Blattkopieren1");
    Blattlschen2 = Item(Popup_Tab, "Blattlschen2");
    Popup_Tab->addSeparator();
    Blatteinrichten2 = Item(Popup_Tab, "Blatteinrichten2");
    Popup_Tab->addSeparator();
    Blattnachlinks1 = Item(Popup_Tab, "Blattnachlinks1");
    Blattnachrechts1 = Item(Popup_Tab, "Blattnachrechts1");
    Blatteinsnachlinks1 = Item(Popup_Tab, "Blatteinsnachlinks1");
    Blatteinsnachrechts1 = Item(Popup_Tab, "Blatteinsnachrechts1");

    Bibo_Popup = popup("Bibo_Popup");
    Neu2 = Item(Bibo_Popup, "Neu2");
    Bearbeiten2 = Item(Bibo_Popup, "Bearbeiten2");
    Bibo_Popup->addSeparator();
    Nachoben1 = Item(Bibo_Popup, "Nachoben1");
    NachUnten1 = Item(Bibo_Popup, "NachUnten1");
    Einsnachoben1 = Item(Bibo_Popup, "Einsnachoben1");
    Einsnachunten1 = Item(Bibo_Popup, "Einsnachunten1");
    Bibo_Popup->addSeparator();
    Loeschen2 = Item(Bibo_Popup, "Loeschen2");
    // The tags do not follow the order in the menu: Loeschen2 stands last but has 5, while
    // Einsnachoben1 and Einsnachunten1 have 6 and 7. That is why they are listed by hand instead
    // of being counted up.
    const std::pair<QAction*, int> biboTags[] = {{Neu2, 1},          {Bearbeiten2, 2},  {Nachoben1, 3},
                                                 {NachUnten1, 4},    {Loeschen2, 5},    {Einsnachoben1, 6},
                                                 {Einsnachunten1, 7}};
    for (const auto& [a, t] : biboTags) a->setProperty("Tag", t);

    Popup_Winkel = popup("Popup_Winkel");
    for (int t : {50, 100, 150, 300, 450, 900}) {
        // Tags are tenths of a degree, so 150 reads "15°". The division drops any remainder, which
        // does no harm as long as the list holds multiples of ten; 225 would be shown as "22°".
        QAction* a = Popup_Winkel->addAction(QString::number(t / 10) + QChar(0x00B0));
        a->setObjectName(QStringLiteral("Winkel%1").arg(t));
        a->setProperty("Tag", t);
        a->setCheckable(true);
    }
    NEditWinkelFang = Item(Popup_Winkel, "NEditWinkelFang");
    // The fixed angles all have positive tags, so -1 and the 0 of Aus1 cannot collide with one of
    // them.
    NEditWinkelFang->setProperty("Tag", -1);
    Popup_Winkel->addSeparator();
    Aus1 = Item(Popup_Winkel, "Aus1");
    Aus1->setProperty("Tag", 0);
    NEditWinkelFang->setCheckable(true);
    Aus1->setCheckable(true);

    Popup_KoordinatenUrsprung = popup("Popup_KoordinatenUrsprung");
    Obenlinks1 = Item(Popup_KoordinatenUrsprung, "Obenlinks1");
    Untenlinks1 = Item(Popup_KoordinatenUrsprung, "Untenlinks1");
    Obenrechts1 = Item(Popup_KoordinatenUrsprung, "Obenrechts1");
    Untenrechts1 = Item(Popup_KoordinatenUrsprung, "Untenrechts1");
    // The counter is left at 7 by the alignment items and has to start again. The corners get 1
    // for Obenlinks1, 2 for Untenlinks1, 3 for Obenrechts1 and 4 for Untenrechts1.
    tag = 1;
    for (QAction* a : {Obenlinks1, Untenlinks1, Obenrechts1, Untenrechts1}) a->setProperty("Tag", tag++);
}

// Needs the popups from CreateMenus. The picture indexes do not rise along the bar: TB_Undo has 18
// and TB_Cut after it has 4. A button can therefore change its place without a change of index,
// but must keep its own number.
void TForm1::CreateToolBars()
{
    Panel4 = Box(this, "Panel4");
    PageScroller1 = Box(Panel4, "PageScroller1");
    Row(Panel4)->addWidget(PageScroller1, 1);
    ToolBar1 = new QToolBar(PageScroller1);
    Register(ToolBar1, "ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    Row(PageScroller1)->addWidget(ToolBar1);

    TB_Neu = ToolButton(ToolBar1, "TB_Neu", 0);
    TB_Open = ToolButton(ToolBar1, "TB_Open", 1);
    TB_Save = ToolButton(ToolBar1, "TB_Save", 2);
    TB_Print = ToolButton(ToolBar1, "TB_Print", 3);
    ToolBar1->addSeparator();
    TB_Undo = ToolButton(ToolBar1, "TB_Undo", 18);
    TB_Redo = ToolButton(ToolBar1, "TB_Redo", 26);
    ToolBar1->addSeparator();
    TB_Cut = ToolButton(ToolBar1, "TB_Cut", 4);
    TB_Copy = ToolButton(ToolBar1, "TB_Copy", 5);
    TB_Paste = ToolButton(ToolBar1, "TB_Paste", 6);
    TB_Duplizieren = ToolButton(ToolBar1, "TB_Duplizieren", 19);
    TB_Delete = ToolButton(ToolBar1, "TB_Delete", 7);
    ToolBar1->addSeparator();
    TB_NachVorn = ToolButton(ToolBar1, "TB_NachVorn", 16);
    TB_NachHinten = ToolButton(ToolBar1, "TB_NachHinten", 17);
    ToolBar1->addSeparator();
    TB_Rotieren = ToolButton(ToolBar1, "TB_Rotieren", 8);
    TB_SpiegelnH = ToolButton(ToolBar1, "TB_SpiegelnH", 9);
    TB_SpiegelnV = ToolButton(ToolBar1, "TB_SpiegelnV", 10);
    TB_Ausrichten = ToolButton(ToolBar1, "TB_Ausrichten", 35);
    // The button refers to the menu without owning it; the form does. With InstantPopup a press on
    // any part of the button opens the list, so there is no separate click action.
    TB_Ausrichten->setMenu(Popup_Ausrichten);
    TB_Ausrichten->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addSeparator();
    TB_GruppEin = ToolButton(ToolBar1, "TB_GruppEin", 11);
    TB_GruppAus = ToolButton(ToolBar1, "TB_GruppAus", 12);
    ToolBar1->addSeparator();
    TB_AutoNum = ToolButton(ToolBar1, "TB_AutoNum", 13);
    TB_SList = ToolButton(ToolBar1, "TB_SList", 14);
    TB_Suche = ToolButton(ToolBar1, "TB_Suche", 25);
    ToolBar1->addSeparator();
    TB_Raster = ToolButton(ToolBar1, "TB_Raster", 15);
    TB_Raster->setMenu(Popup_Raster);
    // Splits the button in two, unlike its neighbours with a menu: the arrow opens the list of
    // grids, while the face remains an ordinary button that emits clicked.
    TB_Raster->setPopupMode(QToolButton::MenuButtonPopup);
    // Starts with index 22, the picture of ZoomBlatt1.
    TB_ZoomFunction = ToolButton(ToolBar1, "TB_ZoomFunction", 22);
    TB_ZoomFunction->setMenu(Popup_Zoom);
    TB_ZoomFunction->setPopupMode(QToolButton::InstantPopup);
}

void TForm1::CreateLeftPanel()
{
    P_Modus = Box(this, "P_Modus");
    P_Modus->setMinimumWidth(40);
    auto* row = Row(P_Modus);
    TB_Modus = new QToolBar(P_Modus);
    Register(TB_Modus, "TB_Modus");
    TB_Modus->setOrientation(Qt::Vertical);
    TB_Modus->setIconSize(QSize(16, 16));
    TB_Modus->setMovable(false);
    row->addWidget(TB_Modus);
    // Exclusive means that checking one mode releases the one before, and that a click on the
    // checked button does not release it. No button is checked here, so the starting mode must be
    // set elsewhere. The tool bar owns the group.
    auto* group = new QButtonGroup(TB_Modus);
    group->setExclusive(true);
    // Each row holds the address of a member pointer, which the loop fills with the new button.
    // Tag and Image are separate columns because they can differ: TB_Bezier has tag 12 but picture
    // 13. The rows' order is the order on the bar.
    const struct {
        QToolButton** Button;
        const char* Name;
        int Tag;
        int Image;
    } modes[] = {{&TB_Standard, "TB_Standard", 0, 0},   {&TB_Rect, "TB_Rect", 2, 2},
                 {&TB_Circle, "TB_Circle", 3, 3},       {&TB_Vieleck, "TB_Vieleck", 11, 11},
                 {&TB_Polygon, "TB_Polygon", 4, 4},     {&TB_Polyline, "TB_Polyline", 5, 5},
                 {&TB_Bezier, "TB_Bezier", 12, 13},     {&TB_Loetpunkt, "TB_Loetpunkt", 8, 8},
                 {&TB_Text, "TB_Text", 6, 6},           {&TB_TextRect, "TB_TextRect", 10, 10},
                 {&TB_PixelBitmap, "TB_PixelBitmap", 9, 9}, {&TB_Zoom, "TB_Zoom", 7, 7}};
    for (const auto& m : modes) {
        auto* b = new QToolButton(TB_Modus);
        Register(b, m.Name);
        b->setToolTip(FormCaption(m.Name));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setProperty("Tag", m.Tag);
        b->setProperty("ImageIndex", m.Image);
        group->addButton(b);
        TB_Modus->addWidget(b);
        *m.Button = b;
        // ConnectHandlers walks this list to connect the clicks, so a mode button that is missing
        // from it would not react. The list is appended to and never emptied here, which means
        // this method is to run once.
        FModeButtons.push_back(b);
    }

    Bibo_panel = Box(P_Modus, "Bibo_panel");
    row->addWidget(Bibo_panel, 1);
    auto* col = Column(Bibo_panel);
    Panel2 = Box(Bibo_panel, "Panel2");
    CB_Bibo = new QComboBox(Panel2);
    Register(CB_Bibo, "CB_Bibo");
    Row(Panel2)->addWidget(CB_Bibo);
    col->addWidget(Panel2);
    ScrollBox_Bibo = new TScrollBoxEx(Bibo_panel);
    Register(ScrollBox_Bibo, "ScrollBox_Bibo");
    // Together with setWidgetResizable the content is fitted to the width of the box, so the
    // library scrolls up and down and needs no bar at the bottom.
    ScrollBox_Bibo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox_Bibo->setWidgetResizable(true);
    col->addWidget(ScrollBox_Bibo, 1);
    Panel6 = Box(Bibo_panel, "Panel6");
    auto* buttons = Row(Panel6);
    // Pairs the address of each member with its name, so one loop can create the button and store
    // it. The order of the pairs is the order from left to right. These buttons get no picture
    // index; their text or arrow is set after the loop.
    for (const auto& [b, n] : {std::pair{&SB_BiboSpaltenPlus, "SB_BiboSpaltenPlus"},
                               std::pair{&SB_BiboSpaltenMinus, "SB_BiboSpaltenMinus"}, std::pair{&SB_Hint, "SB_Hint"},
                               std::pair{&SB_BiboSeiteUp, "SB_BiboSeiteUp"},
                               std::pair{&SB_BiboSeiteDown, "SB_BiboSeiteDown"},
                               std::pair{&SB_BiboEintrag, "SB_BiboEintrag"}}) {
        auto* s = new QToolButton(Panel6);
        Register(s, n);
        s->setToolTip(FormCaption(n));
        s->setAutoRaise(true);
        buttons->addWidget(s);
        *b = s;
    }
    SB_BiboSpaltenPlus->setText(QStringLiteral("+"));
    SB_BiboSpaltenMinus->setText(QStringLiteral("-"));
    SB_Hint->setText(QStringLiteral("?"));
    SB_BiboSeiteUp->setArrowType(Qt::UpArrow);
    SB_BiboSeiteDown->setArrowType(Qt::DownArrow);
    SB_BiboEintrag->setText(QStringLiteral("Standard"));
    // Takes up the free width behind the last button, so the buttons stay together at the left
    // when the panel grows.
    buttons->addStretch();
    col->addWidget(Panel6);
    Bibo_panel->setMinimumWidth(120);
}

void TForm1::CreateSheetArea()
{
    Panel1 = Box(this, "Panel1");
    Panel1->setMinimumWidth(40);
    auto* col = Column(Panel1);
    Panel_Formblatt = new QLabel(FormCaption("Panel_Formblatt"), Panel1);
    Register(Panel_Formblatt, "Panel_Formblatt");
    Panel_Formblatt->setStyleSheet(QStringLiteral("background: black; color: aqua; font-weight: bold;"));
    Panel_Formblatt->setAlignment(Qt::AlignCenter);
    // A hidden widget takes no room in the layout, so the ruler moves up to the top edge. Showing
    // the label pushes everything beneath it down by its height.
    Panel_Formblatt->hide();
    col->addWidget(Panel_Formblatt);

    Panel_HLineal = Box(Panel1, "Panel_HLineal");
    // The 22 pixels appear three times: here, as both sides of the corner Panel3 and as the width
    // of PB_Vert. They have to change together, or the rulers no longer meet the sheet's top left
    // corner.
    Panel_HLineal->setFixedHeight(22);
    auto* rulerRow = Row(Panel_HLineal);
    Panel3 = Box(Panel_HLineal, "Panel3");
    Panel3->setFixedSize(22, 22);
    PB_Center = new TPaintBox(Panel3);
    Register(PB_Center, "PB_Center");
    PB_Center->setGeometry(0, 0, 22, 22);
    // Panel3 has no layout, so its children are placed by hand. This button is created after
    // PB_Center and therefore lies on top of it. It starts at 1,1 and is 21 wide and high, which
    // leaves one pixel of the paint box visible along the top and the left.
    SB_Nullpunkt = new QToolButton(Panel3);
    Register(SB_Nullpunkt, "SB_Nullpunkt");
    SB_Nullpunkt->setToolTip(FormCaption("SB_Nullpunkt"));
    SB_Nullpunkt->setAutoRaise(true);
    SB_Nullpunkt->setGeometry(1, 1, 21, 21);
    rulerRow->addWidget(Panel3);
    PB_Horz = new TPaintBox(Panel_HLineal);
    Register(PB_Horz, "PB_Horz");
    rulerRow->addWidget(PB_Horz, 1);
    col->addWidget(Panel_HLineal);

    // Holds the vertical ruler and the scroll box side by side below the horizontal ruler. It
    // takes the column's free height through its stretch of 1, while the ruler above and the tabs
    // below keep theirs.
    auto* middle = Box(Panel1, "Panel_Sheet");
    auto* mid = Row(middle);
    PB_Vert = new TPaintBox(middle);
    Register(PB_Vert, "PB_Vert");
    PB_Vert->setFixedWidth(22);
    mid->addWidget(PB_Vert);
    ScrollBox_Editor = new TScrollBoxEx(middle);
    Register(ScrollBox_Editor, "ScrollBox_Editor");
    ScrollBox_Editor->setBackgroundRole(QPalette::Dark);
    mid->addWidget(ScrollBox_Editor, 1);
    col->addWidget(middle, 1);

    Blatt_Tabs = new TTabSet(Panel1);
    Register(Blatt_Tabs, "Blatt_Tabs");
    // With this policy Qt emits customContextMenuRequested, the signal by which ConnectHandlers
    // opens Popup_Tab. Under the default policy that signal would not come.
    Blatt_Tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    col->addWidget(Blatt_Tabs);
    // Read once, so IsComponentEditor must be set before the controls are created. The tab strip
    // is hidden rather than left out because ConnectHandlers uses it in either case.
    if (IsComponentEditor) Blatt_Tabs->hide();
}

void TForm1::CreateStatusLine()
{
    StatusBar = new TComponentStatusBar(this);
    Register(StatusBar, "StatusBar");
    StatusBar->setFixedHeight(28);
    // The labels and buttons below are placed by hand to fit these widths. The first three add up
    // to 216 and SB_Rasterfang starts at 219; the first five add up to 478 and L_Bezeichner starts
    // at 484. After a change of one width, every X to its right has to move by the same amount.
    StatusBar->SetPanelWidths({54, 62, 100, 178, 84, 90, 222});
    QFont small = StatusBar->font();
    small.setPointSize(8);
    StatusBar->setFont(small);
    // Two lines of text share the bar: a label is 12 high, so the upper row runs from 2 to 14 and
    // the lower one from 14 to 26, within the fixed height of 28. A larger font would be cut off.
    auto label = [this](const char* Name, int X, int Y, int W) {
        auto* l = new QLabel(StatusBar);
        Register(l, Name);
        l->setGeometry(X, Y, W, 12);
        return l;
    };
    L_KX = label("L_KX", 6, 2, 54);
    L_KY = label("L_KY", 6, 14, 54);
    L_DX = label("L_DX", 62, 2, 60);
    L_DY = label("L_DY", 62, 14, 60);
    for (QLabel* l : {L_DX, L_DY}) l->setStyleSheet(QStringLiteral("color: maroon;"));
    L_Raster = label("L_Raster", 124, 2, 92);
    L_Zoomfaktor = label("L_Zoomfaktor", 124, 14, 92);
    L_Bezeichner = label("L_Bezeichner", 484, 2, 82);
    L_Wert = label("L_Wert", 484, 14, 82);
    L_Hint1 = label("L_Hint1", 574, 2, 600);
    L_Hint2 = label("L_Hint2", 574, 14, 600);
    auto button = [this](const char* Name, int X, int W) {
        auto* b = new QToolButton(StatusBar);
        Register(b, Name);
        b->setToolTip(FormCaption(Name));
        b->setAutoRaise(true);
        b->setGeometry(X, 3, W, 24);
        return b;
    };
    // Each X is the one before plus its width: 219 + 24 = 243, then 267, 291 and 342. The row ends
    // at 393, just inside the fourth panel's edge at 394, and the next group begins at 397.
    SB_Rasterfang = button("SB_Rasterfang", 219, 24);
    SB_Gummiband = button("SB_Gummiband", 243, 24);
    SB_AnschlussFang = button("SB_AnschlussFang", 267, 24);
    SB_Winkelfang = button("SB_Winkelfang", 291, 51);
    SB_Drehwinkelfang = button("SB_Drehwinkelfang", 342, 51);
    SB_LineDefault = button("SB_LineDefault", 397, 51);
    SB_FillDefault = button("SB_FillDefault", 448, 29);
    // Both buttons open the same menu object, so the tag of a chosen entry gives the angle but not
    // the button it was meant for. Its ticks are shared as well and have to fit the button whose
    // list is about to open.
    for (QToolButton* b : {SB_Winkelfang, SB_Drehwinkelfang}) {
        b->setMenu(Popup_Winkel);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

// Expects every control to exist, since it reads the member pointers directly. Run it once: a
// second run would connect the signals again, and each click would call its handler twice.
void TForm1::ConnectHandlers()
{
    // The item of the menu bar and its double in the popup are different actions that lead to one
    // handler. Anything else done to one of them, such as disabling it, does not carry over to the
    // other.
    for (QAction* a : {NeuesBlatt1, NeuesBlatt2}) OnClick(a, [this] { NeuesBlatt1Click(); });
    for (QAction* a : {Blattkopieren1, Blattkopieren2}) OnClick(a, [this] { Blattkopieren1Click(); });
    for (QAction* a : {Blattlschen1, Blattlschen2}) OnClick(a, [this] { Blattlschen1Click(); });
    for (QAction* a : {Blatteinrichten1, Blatteinrichten2}) OnClick(a, [this] { Blatteinrichten1Click(); });
    for (QAction* a : {Blattnachlinks1, Blattnachlinks2}) OnClick(a, [this] { Blattnachlinks1Click(); });
    for (QAction* a : {Blattnachrechts1, Blattnachrechts2}) OnClick(a, [this] { Blattnachrechts1Click(); });
    for (QAction* a : {Blatteinsnachlinks1, Blatteinsnachlinks2}) OnClick(a, [this] { Blatteinsnachlinks1Click(); });
    for (QAction* a : {Blatteinsnachrechts1, Blatteinsnachrechts2})
        OnClick(a, [this] { Blatteinsnachrechts1Click(); });
    // This item is checkable, so OnClick restores the old tick first and BlaetterNumerierenClick
    // finds the state from before the click.
    OnClick(BlaetterNumerieren, [this] { BlaetterNumerierenClick(); });
    // Sent just before the menu opens, in time for the handler to adjust its entries. A shortcut
    // such as Ctrl+Z triggers its action without opening the menu, so this handler does not run in
    // that case.
    connect(Bearbeiten1, &QMenu::aboutToShow, this, [this] { Bearbeiten1Click(); });
    connect(Bauteil1, &QMenu::aboutToShow, this, [this] { Bauteil1Click(); });
    connect(Optionen1, &QMenu::aboutToShow, this, [this] { Optionen1Click(); });
    // The button is captured by value because one handler serves all modes and needs to know which
    // was pressed. The signal clicked comes from the user or from click(), not from setChecked, so
    // checking a button in code does not enter TB_ModeClick.
    for (QToolButton* b : FModeButtons) connect(b, &QToolButton::clicked, this, [this, b] { TB_ModeClick(b); });

    connect(Blatt_Tabs, &QTabBar::currentChanged, this, [this](int Index) {
        // The signal also comes when code adds, removes or selects tabs. Setting FTabUpdate during
        // such work keeps it from being taken for a change of sheet by the user; it has to be
        // cleared afterwards, or clicks on the tabs are ignored.
        if (FTabUpdate) return;
        bool allow = true;
        Blatt_TabsChange(Index, allow);
    });
    Blatt_Tabs->OnMouseDown = [this](Qt::MouseButton B, int X, int Y) { Blatt_TabsMouseDown(B, X, Y); };
    // The position arrives in the tab strip's own coordinates, while popup expects screen
    // coordinates. The call returns at once and does not wait for a choice.
    connect(Blatt_Tabs, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { Popup_Tab->popup(Blatt_Tabs->mapToGlobal(P)); });
    connect(SplashTimer, &QTimer::timeout, this, [this] { SplashTimerTimer(); });
    ScrollBox_Editor->OnScroll = [this](QObject*, unsigned short, bool Horz) { ScrollBox_EditorScroll(Horz); };
    // Events of both scroll boxes pass through the form's eventFilter before the boxes get them.
    // The filter has to tell the two apart by the watched object.
    ScrollBox_Editor->installEventFilter(this);
    ScrollBox_Bibo->installEventFilter(this);
    ConnectRulerHandlers();
    ConnectStatusHandlers();
    ConnectSettingsHandlers();
    ConnectForwardHandlers();
    ConnectAutoNumHandlers();
    ConnectFileHandlers();
    ConnectExportHandlers();
    ConnectUpdaterHandlers();
    ConnectLinkHandlers();
    ConnectPrintHandlers();
    ConnectHelpHandlers();
    ConnectPartsListHandlers();
}

} // namespace tavlo
