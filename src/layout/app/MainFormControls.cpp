// The main window's controls: tool bar, tool panel, drawing area with
// rulers and board tabs, macro panel and status bar.
#include "layout/app/AppCommon.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace mobrik {

namespace {

// Builds the main window in code and keeps its widgets in members of TForm1. CreateControls runs
// the steps in a fixed order: menus first, since later buttons take their pop-ups from them, then
// tool bar, tool panel, board area, macro panel and status bar, and at the end the command
// connections and English texts. Small helpers create a widget, name it and hand it to a parent,
// which owns it. The object names matter, because the English captions are assigned by looking
// them up. Buttons that act on the board get EndFloatingTextFirst before their own click handler,
// so a floating text is finished before the command runs.
constexpr int kRulerThickness = 25;
// The tool column cannot scroll sideways, so its contents have to fit this width. The widest fixed
// item is the board overview with 95 pixels: 112 less the two column margins of 2 leaves 108, and
// the scroll area's frame and vertical scroll bar take their share of that.
constexpr int kToolPanelWidth = 112;

// Names go through fromLatin1 and so have to be plain ASCII; a UTF-8 umlaut would come out as two
// characters. The frame belongs to Parent, but the caller still has to put it into a layout or set
// its geometry.
QFrame* Panel(QWidget* Parent, const char* Name, QFrame::Shape Shape = QFrame::StyledPanel)
{
    auto* f = new QFrame(Parent);
    f->setObjectName(QString::fromLatin1(Name));
    f->setFrameShape(Shape);
    return f;
}

// Text arrives as a QString because the callers convert it themselves: plain literals directly,
// captions with umlauts through fromUtf8.
QLabel* Label(QWidget* Parent, const char* Name, const QString& Text)
{
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
}

// An empty Text is allowed and used for buttons that show an arrow or get their caption later. The
// button is neither checkable nor connected yet; callers add that where they need it.
QToolButton* Button(QWidget* Parent, const char* Name, const QString& Text)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Text);
    b->setAutoRaise(true);
    return b;
}

TLaySpinEdit* SizeField(QWidget* Parent, const char* Name, float Min, float Max, float Step, int Decimals)
{
    auto* e = new TLaySpinEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->Min = Min;
    e->Max = Max;
    e->Step = Step;
    e->NachkommaStellen = Decimals;
    return e;
}

// The small pictures of the ground-plane and keep-out buttons: they have to
// fit status panel 3 beside the clearance field.
QIcon StatusIcon(bool KeepOut)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    if (KeepOut) {
        p.drawRect(1, 1, 13, 13);
        // Hatches the square with seven parallel diagonals. For k = 0 the line runs from (2, 14)
        // to (14, 2); k = -12 shifts it to start at (-10, 14) and k = 12 to end at (26, 2). The
        // parts outside the 16 x 16 pixmap are clipped, so no end points need computing.
        for (int k = -12; k <= 12; k += 4) p.drawLine(2 + k, 14, 14 + k, 2);
    } else {
        // The earth symbol.
        p.drawLine(8, 1, 8, 7);
        p.drawLine(2, 7, 14, 7);
        p.drawLine(4, 10, 12, 10);
        p.drawLine(6, 13, 10, 13);
    }
    return QIcon(pm);
}

} // namespace

// Meant to run once, while the form is being set up. The order of the steps is a precondition of
// the functions called: they test the menu pointers before use, so a button built before
// CreateMenus would not fail, it would just end up without its menu.
void TForm1::CreateControls()
{
    setObjectName(QStringLiteral("Form1"));
    resize(1100, 760);
    CreateMenus();
    CreateToolBar();
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("P_Main"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    CreateToolPanel();
    // CreateToolPanel gives the panel the form as its parent; adding it to this layout moves it
    // under the central widget. The same happens to P_Board and P_Makro when the splitter takes
    // them.
    row->addWidget(ToolPanel);
    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Dragging the handle stops at a pane's minimum width instead of folding the pane away, so the
    // macro panel disappears only by being hidden.
    Splitter1->setChildrenCollapsible(false);
    CreateBoardArea();
    CreateMakroPanel();
    Splitter1->addWidget(P_Board);
    Splitter1->addWidget(P_Makro);
    // When the window grows, the board pane takes the extra width and the macro panel keeps the
    // width the user gave it.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    row->addWidget(Splitter1, 1);
    setCentralWidget(central);
    CreateStatusBar();

    // The timer is only made and connected here. It gets no interval and is not started, so
    // nothing is saved automatically until other code starts it.
    AutoSaveTimer = new QTimer(this);
    AutoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    connect(AutoSaveTimer, &QTimer::timeout, this, [this] { AutoSaveTimerTimer(); });
    // Comes after all the controls exist, as the connecting functions work on the finished menus
    // and panels. The texts follow last because they are assigned by object name: a control
    // created after that call would keep its German caption.
    ConnectMenus();
    ApplyEnglishTexts();
}

// Needs ToolButtons to exist already, since the button joins the group here. Mode becomes the
// group's id for the button; it must differ from button to button and must not be -1, which Qt
// takes as a request to choose an id itself. The button is not placed in a layout yet, which the
// caller does for the whole group.
QToolButton* TForm1::ToolButton(QWidget* Parent, const char* Name, const QString& Caption, int Mode)
{
    QToolButton* b = Button(Parent, Name, Caption);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ToolButtons->addButton(b, Mode);
    return b;
}

void TForm1::CreateToolPanel()
{
    ToolPanel = new QWidget(this);
    ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    ToolPanel->setFixedWidth(kToolPanelWidth);
    auto* outer = new QVBoxLayout(ToolPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    Tool_ScrollBox = new QScrollArea(ToolPanel);
    Tool_ScrollBox->setObjectName(QStringLiteral("Tool_ScrollBox"));
    Tool_ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tool_ScrollBox->setWidgetResizable(true);
    // Has no parent until setWidget hands it to the scroll area at the end. The column is filled
    // before that, so the scroll area gets a widget whose layout is complete.
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(2, 2, 2, 2);
    col->setSpacing(1);

    // One group: exactly one tool is pressed. The id is the tool mode
    // (the photo view is the zoom tool with its window).
    ToolButtons = new QButtonGroup(this);
    // With an exclusive group, pressing one tool releases the previous one, and clicking the
    // pressed tool again does not release it. Qt does this without any code in the handlers.
    ToolButtons->setExclusive(true);
    SB_Standard = ToolButton(inner, "SB_Standard", QStringLiteral("Standard"), 0);
    SB_Zoom = ToolButton(inner, "SB_Zoom", QStringLiteral("Zoom"), 3);
    SB_Line = ToolButton(inner, "SB_Line", QStringLiteral("Leiterbahn"), 1);
    SB_Circle = ToolButton(inner, "SB_Circle", QString::fromUtf8("Lötauge"), 2);
    // Splits the button in two: the main part selects the pad tool, the small arrow beside it
    // opens the menu of pad shapes. With InstantPopup, as on the grid button, a click could only
    // open the menu and never select the tool.
    SB_Circle->setPopupMode(QToolButton::MenuButtonPopup);
    SB_SMDPad = ToolButton(inner, "SB_SMDPad", QStringLiteral("SMD-Pad"), 14);
    SB_Ring = ToolButton(inner, "SB_Ring", QStringLiteral("Kreisring"), 6);
    SB_Polygon = ToolButton(inner, "SB_Polygon", QString::fromUtf8("Fläche"), 5);
    SB_Vieleck = ToolButton(inner, "SB_Vieleck", QStringLiteral("Vieleck"), 10);
    SB_LineText = ToolButton(inner, "SB_LineText", QStringLiteral("Text"), 7);
    SB_Connect = ToolButton(inner, "SB_Connect", QStringLiteral("Luftlinien"), 9);
    SB_Test = ToolButton(inner, "SB_Test", QStringLiteral("Test"), 8);
    SB_AutoRoute = ToolButton(inner, "SB_AutoRoute", QStringLiteral("Autoroute"), 11);
    SB_Messen = ToolButton(inner, "SB_Messen", QStringLiteral("Messen"), 13);
    SB_RealAnsicht = ToolButton(inner, "SB_RealAnsicht", QStringLiteral("Fotoansicht"), 103);
    // Gives the group a pressed button from the start. The clicked signal is not emitted by
    // setChecked, so this sets the look of the button and does not run a click.
    SB_Standard->setChecked(true);
    // The buttons appear in the column in the order in which they joined the group above, so
    // moving a ToolButton call moves the button on screen. The grid button is added separately
    // because it is no tool and must not release one.
    for (QAbstractButton* b : ToolButtons->buttons()) col->addWidget(b);
    if (LAForm_Popup) SB_Circle->setMenu(LAForm_Popup);

    col->addSpacing(6);
    SB_Raster = Button(inner, "SB_Raster", QString());
    SB_Raster->setPopupMode(QToolButton::InstantPopup);
    SB_Raster->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SB_Raster->setStyleSheet(QStringLiteral("font-family: monospace"));
    if (RasterPopup) SB_Raster->setMenu(RasterPopup);
    col->addWidget(SB_Raster);

    // The size fields, each in its container with the arrow of its presets.
    auto container = [&](QFrame*& C, const char* Name, QLabel*& L, const char* LabelName, const QString& Text,
                         QToolButton*& Arrow, const char* ArrowName, QMenu* Presets) {
        // C, L and Arrow are references to members of the form, so the call fills those members as
        // well as building the box. Row 0 holds the label over columns 0 and 1 and the arrow in
        // column 2; the grid is returned so that the caller can put the fields into rows 1 and 2
        // across all three columns.
        C = Panel(inner, Name);
        auto* g = new QGridLayout(C);
        g->setContentsMargins(3, 3, 3, 3);
        g->setSpacing(2);
        L = Label(C, LabelName, Text);
        g->addWidget(L, 0, 0, 1, 2);
        Arrow = Button(C, ArrowName, QString());
        Arrow->setArrowType(Qt::DownArrow);
        Arrow->setPopupMode(QToolButton::InstantPopup);
        if (Presets) Arrow->setMenu(Presets);
        g->addWidget(Arrow, 0, 2);
        col->addWidget(C);
        return g;
    };
    QGridLayout* g = container(SB_LineContainer, "SB_LineContainer", Label1, "Label1", QStringLiteral("Breite"),
                               SB_LineArrow, "SB_LineArrow", LinienPopup);
    // A track width may go down to 0, as may the inner pad diameter below, while the outer
    // diameter starts at 0.1 and the SMD sides at 0.01.
    SE_Breite = SizeField(SB_LineContainer, "SE_Breite", 0, 99.9f, 0.1f, 1);
    g->addWidget(SE_Breite, 1, 0, 1, 3);
    g = container(SB_LoetaugenContainer, "SB_LoetaugenContainer", Label2, "Label2", QString::fromUtf8("Lötauge"),
                  SB_LoetaugenArrow, "SB_LoetaugenArrow", LA_Popup);
    SE_Aussen = SizeField(SB_LoetaugenContainer, "SE_Aussen", 0.1f, 99.9f, 0.1f, 1);
    SE_Innen = SizeField(SB_LoetaugenContainer, "SE_Innen", 0, 99.9f, 0.1f, 1);
    g->addWidget(SE_Aussen, 1, 0, 1, 3);
    g->addWidget(SE_Innen, 2, 0, 1, 3);
    g = container(SB_SMDContainer, "SB_SMDContainer", Label3, "Label3", QStringLiteral("SMD"), SB_SMDArrow,
                  "SB_SMDArrow", SMD_Popup);
    SE_SMDPad_X = SizeField(SB_SMDContainer, "SE_SMDPad_X", 0.01f, 9.99f, 0.01f, 2);
    SE_SMDPad_Y = SizeField(SB_SMDContainer, "SE_SMDPad_Y", 0.01f, 9.99f, 0.01f, 2);
    g->addWidget(SE_SMDPad_X, 1, 0, 1, 3);
    g->addWidget(SE_SMDPad_Y, 2, 0, 1, 3);
    col->addStretch(1);

    // The board overview: the board's outline with the visible part in it.
    BV_PlatinenZoom = Panel(inner, "BV_PlatinenZoom", QFrame::Box);
    BV_PlatinenZoom->setFixedSize(95, 90);
    // The frames of the overview are in no layout, so their places have to be set by hand.
    // SH_Platine is created after its sibling BV_Platine and therefore lies above it. SH_Zoom is a
    // child of SH_Platine: its position counts from that frame's corner and it is clipped at the
    // frame's edge.
    BV_Platine = Panel(BV_PlatinenZoom, "BV_Platine", QFrame::Box);
    SH_Platine = Panel(BV_PlatinenZoom, "SH_Platine", QFrame::NoFrame);
    SH_Platine->setAutoFillBackground(true);
    SH_Zoom = Panel(SH_Platine, "SH_Zoom", QFrame::Box);
    col->addWidget(BV_PlatinenZoom, 0, Qt::AlignHCenter);

    Tool_ScrollBox->setWidget(inner);
    outer->addWidget(Tool_ScrollBox);
}

// Arranges a grid of two columns. Row 0 holds the empty corner and the horizontal ruler, row 1 the
// vertical ruler and the scroll area, row 2 the tabs. Only row 1 and column 1 stretch, so the
// rulers keep their thickness and stay exactly as long as the drawing area beside them.
void TForm1::CreateBoardArea()
{
    P_Board = new QWidget(this);
    P_Board->setObjectName(QStringLiteral("P_Board"));
    auto* grid = new QGridLayout(P_Board);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* corner = new QWidget(P_Board);
    corner->setFixedSize(kRulerThickness, kRulerThickness);
    HScalePaintBox = new QWidget(P_Board);
    HScalePaintBox->setObjectName(QStringLiteral("HScalePaintBox"));
    HScalePaintBox->setFixedHeight(kRulerThickness);
    VScalePaintbox = new QWidget(P_Board);
    VScalePaintbox->setObjectName(QStringLiteral("VScalePaintbox"));
    VScalePaintbox->setFixedWidth(kRulerThickness);
    for (QWidget* r : {corner, HScalePaintBox, VScalePaintbox}) {
        // A plain child widget does not fill its own background, so without this the white set in
        // the palette would not show.
        r->setAutoFillBackground(true);
        QPalette p = r->palette();
        p.setColor(QPalette::Window, Qt::white);
        r->setPalette(p);
    }
    HMarker = Panel(HScalePaintBox, "HMarker", QFrame::VLine);
    // A line one pixel wide over the full ruler thickness; VMarker is the same turned by 90
    // degrees. Both are children of their rulers, so their positions are ruler coordinates, and
    // both start hidden.
    HMarker->setGeometry(0, 0, 1, kRulerThickness);
    HMarker->hide();
    VMarker = Panel(VScalePaintbox, "VMarker", QFrame::HLine);
    VMarker->setGeometry(0, 0, kRulerThickness, 1);
    VMarker->hide();

    ScrollBoxEx1 = new TScrollBoxEx(P_Board);
    ScrollBoxEx1->setObjectName(QStringLiteral("ScrollBoxEx1"));
    // The drawing area keeps the size it is given instead of being stretched to the viewport; that
    // difference in size is what the scroll bars work on.
    ScrollBoxEx1->setWidgetResizable(false);
    // A board smaller than the viewport stays in the top left corner, next to the start of both
    // rulers. Centred, it would be shifted against them.
    ScrollBoxEx1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBoxEx1->setFocusPolicy(Qt::StrongFocus);
    PaintBox1 = new TBufferedView;
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // Without tracking, Qt sends move events only while a mouse button is held down.
    PaintBox1->setMouseTracking(true);
    ScrollBoxEx1->setWidget(PaintBox1);
    // Events for the viewport pass through the form's eventFilter before the viewport handles
    // them.
    ScrollBoxEx1->viewport()->installEventFilter(this);
    // Scrolling moves the ruler of its direction and the overview's view rectangle.
    ScrollBoxEx1->OnScroll = [this](QObject*, unsigned short, bool Horz) {
        RepaintRuler(Horz);
        UpdateOverviewRect();
    };
    PaintBox1->OnPaint = [this](TCanvas& C) { PaintBox1Paint(C); };
    // The origin marker sits on the board.
    K0_Shape = Panel(PaintBox1, "K0_Shape", QFrame::Box);
    // As a child of PaintBox1 the marker scrolls along with the board. The odd size gives it a
    // true middle pixel, 4 pixels in from each edge, which can lie exactly on the origin.
    K0_Shape->resize(9, 9);
    K0_Shape->setStyleSheet(QStringLiteral("border: 1px solid yellow"));

    // The measuring panel belongs to the viewport and not to PaintBox1: scrolling moves PaintBox1
    // inside the viewport, while this panel stays where it is.
    P_Messen = Panel(ScrollBoxEx1->viewport(), "P_Messen", QFrame::Panel);
    P_Messen->setFrameShadow(QFrame::Raised);
    // A panel of its own colour over the board, whatever the board shows.
    P_Messen->setAutoFillBackground(true);
    P_Messen->setPalette(QApplication::palette());
    auto* m = new QGridLayout(P_Messen);
    L_DX = Label(P_Messen, "L_DX", QString());
    L_DY = Label(P_Messen, "L_DY", QString());
    L_Abstand1 = Label(P_Messen, "L_Abstand1", QStringLiteral("Abstand:"));
    L_Abstand = Label(P_Messen, "L_Abstand", QString());
    L_Winkel1 = Label(P_Messen, "L_Winkel1", QStringLiteral("Winkel:"));
    L_Winkel = Label(P_Messen, "L_Winkel", QString());
    m->addWidget(L_DX, 0, 0, 1, 2);
    m->addWidget(L_DY, 1, 0, 1, 2);
    m->addWidget(L_Abstand1, 2, 0);
    m->addWidget(L_Abstand, 2, 1);
    m->addWidget(L_Winkel1, 3, 0);
    m->addWidget(L_Winkel, 3, 1);
    P_Messen->hide();

    TabSet = new QTabBar(P_Board);
    TabSet->setObjectName(QStringLiteral("TabSet"));
    TabSet->setShape(QTabBar::RoundedSouth);
    TabSet->setExpanding(false);
    TabSet->setDrawBase(false);
    TabSet->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    TabSet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabSet, &QTabBar::currentChanged, this, [this](int I) {
        if (!FTabsSyncing) TabSetChange(I);
    });
    connect(TabSet, &QTabBar::customContextMenuRequested, this, [this](const QPoint& At) {
        // The position comes in the tab bar's own coordinates, while popup expects screen
        // coordinates.
        if (PlatinenPopup) PlatinenPopup->popup(TabSet->mapToGlobal(At));
    });

    grid->addWidget(corner, 0, 0);
    grid->addWidget(HScalePaintBox, 0, 1);
    grid->addWidget(VScalePaintbox, 1, 0);
    grid->addWidget(ScrollBoxEx1, 1, 1);
    // The tabs sit left below the drawing area.
    auto* tabs = new QHBoxLayout;
    // The left margin equals the ruler's thickness, so the first tab starts below the left edge of
    // the drawing area and not below the ruler.
    tabs->setContentsMargins(kRulerThickness, 0, 0, 0);
    tabs->addWidget(TabSet);
    tabs->addStretch(1);
    grid->addLayout(tabs, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
}

// Creates the panel and stacks its parts from top to bottom. The buttons get no click handlers
// here; of the two folder buttons only SB_MakroDir opens a menu.
void TForm1::CreateMakroPanel()
{
    P_Makro = Panel(this, "P_Makro");
    P_Makro->setMinimumWidth(150);
    auto* col = new QVBoxLayout(P_Makro);
    col->setContentsMargins(2, 2, 2, 2);
    // The title bar with the panel's close button.
    Panel6 = Label(P_Makro, "Panel6", QStringLiteral("Makrobibliothek"));
    Panel6->setFrameShape(QFrame::Panel);
    Panel6->setFrameShadow(QFrame::Raised);
    Panel6->setContentsMargins(3, 1, 1, 1);
    // The title is a label that carries a layout of its own: the label draws the text at the left,
    // and the stretch pushes the close button to the right edge.
    auto* title = new QHBoxLayout(Panel6);
    title->setContentsMargins(0, 0, 1, 0);
    title->addStretch();
    SpeedButton1 = Button(Panel6, "SpeedButton1", QStringLiteral("x"));
    title->addWidget(SpeedButton1);
    col->addWidget(Panel6);
    auto* head = new QHBoxLayout;
    SB_MakroDir = Button(P_Makro, "SB_MakroDir", QStringLiteral("..."));
    SB_MakroDir->setPopupMode(QToolButton::InstantPopup);
    if (MakroPopup) SB_MakroDir->setMenu(MakroPopup);
    SB_MakroDirSelect = Button(P_Makro, "SB_MakroDirSelect", QStringLiteral("..."));
    head->addWidget(SB_MakroDir, 1);
    head->addWidget(SB_MakroDirSelect);
    col->addLayout(head);
    LB_Makro = new QListWidget(P_Makro);
    LB_Makro->setObjectName(QStringLiteral("LB_Makro"));
    // The list has stretch 2 and the preview below stretch 1, so they share spare height two to
    // one; of 90 extra pixels the list gets 60. The preview does not shrink below its 120 pixels.
    col->addWidget(LB_Makro, 2);
    P_MakroVorschau = Panel(P_Makro, "P_MakroVorschau", QFrame::Panel);
    P_MakroVorschau->setMinimumHeight(120);
    auto* pv = new QVBoxLayout(P_MakroVorschau);
    pv->setContentsMargins(1, 1, 1, 1);
    PB_Makro = new QWidget(P_MakroVorschau);
    PB_Makro->setObjectName(QStringLiteral("PB_Makro"));
    PB_Makro->setCursor(Qt::PointingHandCursor);
    pv->addWidget(PB_Makro);
    col->addWidget(P_MakroVorschau, 1);
    auto* switches = new QHBoxLayout;
    // Each tuple holds the address of a member pointer, so the assignment in the loop fills the
    // form's own member. The three are independent switches that can be on together, unlike the
    // tools in their exclusive group.
    for (auto [button, name, text] : {std::tuple{&SB_MakroSpiegeln, "SB_MakroSpiegeln", "S"},
                                      std::tuple{&SB_MakroLayerChange, "SB_MakroLayerChange", "L"},
                                      std::tuple{&SB_MakroDurchkontaktieren, "SB_MakroDurchkontaktieren", "D"}}) {
        *button = Button(P_Makro, name, QString::fromLatin1(text));
        (*button)->setCheckable(true);
        switches->addWidget(*button);
    }
    SB_MakroSave = Button(P_Makro, "SB_MakroSave", QStringLiteral("+"));
    SB_MakroDelete = Button(P_Makro, "SB_MakroDelete", QStringLiteral("-"));
    switches->addStretch();
    switches->addWidget(SB_MakroSave);
    switches->addWidget(SB_MakroDelete);
    col->addLayout(switches);
    P_MakroText = new QWidget(P_Makro);
    P_MakroText->setObjectName(QStringLiteral("P_MakroText"));
    auto* texts = new QVBoxLayout(P_MakroText);
    texts->setContentsMargins(0, 0, 0, 0);
    E_Makrotext1 = new QLineEdit(P_MakroText);
    E_Makrotext1->setObjectName(QStringLiteral("E_Makrotext1"));
    E_Makrotext2 = new QLineEdit(P_MakroText);
    E_Makrotext2->setObjectName(QStringLiteral("E_Makrotext2"));
    for (QLineEdit* e : {E_Makrotext1, E_Makrotext2}) {
        e->setMaxLength(50);
        texts->addWidget(e);
    }
    col->addWidget(P_MakroText);
    // Hidden explicitly before it goes into the splitter. An explicit hide survives being added to
    // a parent and showing the window, so the panel stays away until it is shown on purpose.
    P_Makro->hide();
}

// Packs everything into one widget that fills the status bar. The order of the calls on row is the
// order from left to right.
void TForm1::CreateStatusBar()
{
    Statuszeile = new QStatusBar(this);
    Statuszeile->setObjectName(QStringLiteral("Statuszeile"));
    Statuszeile->setSizeGripEnabled(true);
    setStatusBar(Statuszeile);
    auto* bar = new QWidget(Statuszeile);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(4);

    // The status line's commands on the board end a floating text first;
    // the unit and layer-colour buttons only show.
    SB_Layoutgroesse = Button(bar, "SB_Layoutgroesse", QString());
    // Has to stand before the connect that follows. Qt runs the slots of a signal in the order
    // they were connected, so the floating text is ended first and the command then finds the
    // board in its final state.
    EndFloatingTextFirst(SB_Layoutgroesse);
    connect(SB_Layoutgroesse, &QToolButton::clicked, this, [this] { SB_Layoutgroesse2Click(); });
    row->addWidget(SB_Layoutgroesse);

    // The layers: a visibility button (bold while shown) and the active-layer radio button of each.
    P_LayerBK = Panel(bar, "P_LayerBK", QFrame::Panel);
    P_LayerBK->setAutoFillBackground(true);
    auto* layers = new QHBoxLayout(P_LayerBK);
    layers->setContentsMargins(3, 0, 3, 0);
    layers->setSpacing(2);
    const char* buttonNames[4] = {"SB_K1", "SB_B1", "SB_K2", "SB_B2"};
    const char* radioNames[4] = {"RB_K1", "RB_B1", "RB_K2", "RB_B2"};
    const char* captions[4] = {"K1", "B1", "K2", "B2"};
    QToolButton** buttons[4] = {&SB_K1, &SB_B1, &SB_K2, &SB_B2};
    QRadioButton** radios[4] = {&RB_K1, &RB_B1, &RB_K2, &RB_B2};
    // Index i turns into layer number i + 1, in the order K1, B1, K2, B2; K2 has i = 2 and layer
    // 3. The same number goes into the Tag property and into both handlers, so the four arrays
    // must keep the same order. The lambdas copy i, as the loop variable is gone when they run.
    for (int i = 0; i < 4; ++i) {
        QRadioButton* r = new QRadioButton(P_LayerBK);
        r->setObjectName(QString::fromLatin1(radioNames[i]));
        r->setProperty("Tag", i + 1);
        QToolButton* b = Button(P_LayerBK, buttonNames[i], QString::fromLatin1(captions[i]));
        b->setProperty("Tag", i + 1);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        *radios[i] = r;
        *buttons[i] = b;
        layers->addWidget(r);
        layers->addWidget(b);
        EndFloatingTextFirst(r);
        EndFloatingTextFirst(b);
        connect(r, &QRadioButton::clicked, this, [this, i] { RB_K1Click(i + 1); });
        connect(b, &QToolButton::clicked, this, [this, i] { SB_K1Click(i + 1); });
    }
    // Radio buttons with the same parent exclude each other, so checking K1 is enough to leave one
    // active layer marked. Only clicked is connected, and setChecked does not emit it, so
    // RB_K1Click does not run here.
    RB_K1->setChecked(true);
    row->addWidget(P_LayerBK);

    // Status panel 3: the ground plane of the active side, its clearance
    // and the keep-out area tool.
    P_AutoMasse = new QWidget(bar);
    P_AutoMasse->setObjectName(QStringLiteral("P_AutoMasse"));
    auto* plane = new QHBoxLayout(P_AutoMasse);
    plane->setContentsMargins(0, 0, 0, 0);
    plane->setSpacing(1);
    SB_AutoMasse = Button(P_AutoMasse, "SB_AutoMasse", QStringLiteral("Masse"));
    SB_AutoMasse->setToolTip(Txt("Masse", "Ground plane"));
    SB_AutoMasse->setCheckable(true);
    SE_FreistanzOffset = SizeField(P_AutoMasse, "SE_FreistanzOffset", 0, 5.0f, 0.1f, 1);
    SB_Sperrflaeche = Button(P_AutoMasse, "SB_Sperrflaeche", QString::fromUtf8("Sperrfläche"));
    SB_Sperrflaeche->setToolTip(Txt("Sperrfläche", "Keep-out area"));
    SB_Sperrflaeche->setCheckable(true);
    for (QToolButton* b : {SB_AutoMasse, SB_Sperrflaeche}) {
        // Only the keep-out button gets the hatched square, the other one the earth symbol. With
        // the icon-only style the captions stay set but are not drawn; the tool tips carry the
        // meaning.
        b->setIcon(StatusIcon(b == SB_Sperrflaeche));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    plane->addWidget(SB_AutoMasse);
    plane->addWidget(SE_FreistanzOffset, 1);
    plane->addWidget(SB_Sperrflaeche);
    row->addWidget(P_AutoMasse);
    EndFloatingTextFirst(SB_AutoMasse);
    connect(SB_AutoMasse, &QToolButton::clicked, this, [this] { SB_AutoMasseClick(); });
    connect(SB_Sperrflaeche, &QToolButton::clicked, this, [this] { SB_SperrflaecheClick(); });
    // The edit reports through callbacks and not through signals. Entering, leaving and changing
    // go to separate handlers of the form, which need no argument because there is only this one
    // clearance field.
    SE_FreistanzOffset->OnEditEnter = [this](TLaySpinEdit*) { SE_FreistanzOffsetEnter(); };
    SE_FreistanzOffset->OnEditExit = [this](TLaySpinEdit*) { SE_FreistanzOffsetExit(); };
    SE_FreistanzOffset->OnEditChange = [this](TLaySpinEdit*) { SE_FreistanzOffsetChange(); };

    L_XPos = Label(bar, "L_XPos", QStringLiteral("X: "));
    L_YPos = Label(bar, "L_YPos", QStringLiteral("Y: "));
    for (QLabel* l : {L_XPos, L_YPos}) {
        // A fixed least width keeps the items to the right from moving as the coordinates gain or
        // lose digits, as long as the text fits into 90 pixels.
        l->setMinimumWidth(90);
        row->addWidget(l);
    }
    SB_Einheit = Button(bar, "SB_Einheit", QStringLiteral("M"));
    SB_LayerInfo = Button(bar, "SB_LayerInfo", QStringLiteral("?"));
    row->addWidget(SB_Einheit);
    row->addWidget(SB_LayerInfo);
    L_Hilfetext = Label(bar, "L_Hilfetext", QString());
    // The hint of one line or two takes the panel's height, not its own:
    // were the status line to follow its text, the drawing area would
    // change height with each hint, and the whole board be drawn anew.
    L_Hilfetext->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    row->addWidget(L_Hilfetext, 1);
    Statuszeile->addWidget(bar, 1);
}

// Creates the buttons from a table and then connects commands. Buttons with a fifth value of true
// are not hooked to EndFloatingTextFirst; rows without it get the default false.
void TForm1::CreateToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    struct TDef {
        QToolButton** Button;
        const char* Name;
        const char* Caption;
        const char* Hint;
        // The view's buttons and the two that only open a menu leave a
        // floating text as it is (see the menus' table).
        bool KeepsText = false;
    };
    // Captions and hints hold umlauts and arrows and are read as UTF-8, the names as Latin-1. The
    // order of the rows is the order on the tool bar.
    const TDef defs[] = {
        {&TB_Neu, "TB_Neu", "Neu", "Neues Layout"},
        {&TB_Open, "TB_Open", "Öffnen", "Layout öffnen"},
        {&TB_Save, "TB_Save", "Speichern", "Layout speichern"},
        {&TB_Print, "TB_Print", "Drucken", "Layout drucken"},
        {&TB_Undo, "TB_Undo", "↶", "Rückgängig"},
        {&TB_Redo, "TB_Redo", "↷", "Wiederherstellen"},
        {&TB_Cut, "TB_Cut", "Aussch.", "Ausschneiden"},
        {&TB_Copy, "TB_Copy", "Kopieren", "Kopieren"},
        {&TB_Paste, "TB_Paste", "Einfügen", "Einfügen"},
        {&TB_Delete, "TB_Delete", "Löschen", "Löschen"},
        {&TB_Duplizieren, "TB_Duplizieren", "Dupl.", "Duplizieren"},
        {&TB_Rotieren, "TB_Rotieren", "Rot.", "Rotieren"},
        {&TB_HSpiegeln, "TB_HSpiegeln", "↔", "Horizontal spiegeln"},
        {&TB_VSpiegeln, "TB_VSpiegeln", "↕", "Vertikal spiegeln"},
        {&TB_Ausrichten, "TB_Ausrichten", "Ausr.", "Ausrichten", true},
        {&TB_AmRasterAusrichten, "TB_AmRasterAusrichten", "Raster", "Am Raster ausrichten"},
        {&TB_ClearConnections, "TB_ClearConnections", "Luftl.", "Luftlinien entfernen"},
        {&TB_Gruppieren, "TB_Gruppieren", "Grp.", "Gruppieren"},
        {&TB_GruppeAufloesen, "TB_GruppeAufloesen", "Aufl.", "Gruppierung aufheben"},
        {&TB_Zoom, "TB_Zoom", "Zoom", "Zoom", true},
        {&TB_Neuzeichnen, "TB_Neuzeichnen", "Neu zeichnen", "Neu zeichnen", true},
        {&TB_Vorlage, "TB_Vorlage", "Vorlage", "Vorlage"},
        {&TB_Makro, "TB_Makro", "Makro", "Makrobibliothek", true},
        {&TB_Info, "TB_Info", "Info", "Projektinfo"},
    };
    // The floating-text hook is attached inside this loop, ahead of the connects further down, so
    // it runs before the button's command.
    for (const TDef& d : defs) {
        QToolButton* b = Button(ToolBar1, d.Name, QString::fromUtf8(d.Caption));
        b->setToolTip(QString::fromUtf8(d.Hint));
        ToolBar1->addWidget(b);
        *d.Button = b;
        if (!d.KeepsText) EndFloatingTextFirst(b);
    }
    TB_Zoom->setPopupMode(QToolButton::InstantPopup);
    if (Zoom_Popup) TB_Zoom->setMenu(Zoom_Popup);
    // The button only opens its menu. Its entries end a floating text themselves when chosen,
    // since their rows in the menu table lack fKeepsText; opening the menu and leaving it again
    // changes nothing.
    TB_Ausrichten->setPopupMode(QToolButton::InstantPopup);
    if (AusrichtenPopup) TB_Ausrichten->setMenu(AusrichtenPopup);
    connect(TB_Save, &QToolButton::clicked, this, [this] { SB_SaveClick(); });
    connect(TB_Neu, &QToolButton::clicked, this, [this] { SB_NeuClick(); });
    connect(TB_Open, &QToolButton::clicked, this, [this] { SB_LoadClick(); });
    connect(TB_Info, &QToolButton::clicked, this, [this] { TB_InfoClick(); });
    connect(TB_Makro, &QToolButton::clicked, this, [this] { SB_MakrofensterClick(); });
    connect(TB_Print, &QToolButton::clicked, this, [this] { SB_PrintClick(); });
    connect(TB_Neuzeichnen, &QToolButton::clicked, this, [this] { Redraw(); });
    connect(TB_Vorlage, &QToolButton::clicked, this, [this] { Vorlage1Click(); });
    connect(TB_ClearConnections, &QToolButton::clicked, this, [this] { TB_ClearConnectionsClick(); });
}

} // namespace mobrik
