/*
 * Shows a preview of a sheet as the printer would place it, and prints one, several or all sheets.
 * Screen and printer share the OnPrint callback, which gets a canvas, an origin, scales and a
 * shift. Printer metrics are copied into members, LayoutPage places the paper, shadow, page and
 * frame boxes from them, and painting derives the scales from the page box. MetricsValid holds
 * layout back until metrics were read, and PreviewPrinting holds it back while the scale members
 * carry printer values. The dragged offset is kept free of the scale, so it suits both outputs.
 */
#include "schematic/app/DruckVorschau.h"

#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/TabSet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavlo {

namespace {
// Right and Bottom lie one past the last pixel, which is why they are built from the width and
// height: QRect's own right() is one less. A box at 10 with width 100 gives 10 to 110.
TRect BoundsOf(const QWidget* W)
{
    const QRect g = W->geometry();
    return TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

// The reverse of BoundsOf. A rectangle whose edges are crossed, as a tiny panel may produce,
// becomes an empty box instead of one with a negative size.
void SetBounds(QWidget* W, const TRect& R)
{
    W->setGeometry(R.Left, R.Top, std::max(0, R.Right - R.Left), std::max(0, R.Bottom - R.Top));
}

// Sets the flag for the life of the scope, also when a sheet's drawing
// throws: a preview left "printing" would never paint again.
struct TFlagScope {
    bool& Flag;
    explicit TFlagScope(bool& F) : Flag(F) { Flag = true; }
    // The flag goes to false, not to its former value, so two scopes on the same flag must not be
    // nested.
    ~TFlagScope() { Flag = false; }
};
} // namespace

// ---------------------------------------------------------------- page view parts

TPreviewBox::TPreviewBox(QWidget* Parent, bool TakesMouse) : QWidget(Parent)
{
    // The page view paints every pixel; the boxes only hold bounds.
    setAttribute(Qt::WA_TransparentForMouseEvents, !TakesMouse);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The three mouse handlers leave out the base class, so the event stays accepted and does not
// travel on to the panel. Positions are relative to the box.
void TPreviewBox::mousePressEvent(QMouseEvent* Event)
{
    if (OnMouseDown) OnMouseDown(Event);
}

void TPreviewBox::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove) OnMouseMove(Event);
}

void TPreviewBox::mouseReleaseEvent(QMouseEvent* Event)
{
    if (OnMouseUp) OnMouseUp(Event);
}

TPreviewPanel::TPreviewPanel(QWidget* Parent) : QWidget(Parent)
{
    // Qt erases nothing before a paint event, so the buffer has to cover the whole panel;
    // PaintPanel begins by filling it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // OnPaint is looked up at each drawing, so the window can assign it after the panel was built.
    FView.OnPaint = [this](TCanvas& C) {
        if (OnPaint) OnPaint(C);
    };
}

TPreviewPanel::~TPreviewPanel() { FView.Release(); }

// Every use of the buffer starts here. A hidden or empty panel gives the buffer up and returns
// false, and the caller must then leave FView's image alone; otherwise the buffer is fitted to the
// panel's size.
bool TPreviewPanel::PlaceBuffer()
{
    if (!isVisible() || width() <= 0 || height() <= 0) {
        FView.Release();
        return false;
    }
    FView.Place(size(), QPoint(0, 0));
    return true;
}

// Draws into the buffer at once. update() merely schedules the copy to the screen, which
// paintEvent makes later.
void TPreviewPanel::Repaint()
{
    if (!PlaceBuffer()) return;
    FView.InvalidateAll();
    FView.RenderPending();
    update();
}

const QImage& TPreviewPanel::Image()
{
    // A static null image, so that the returned reference stays valid when there is no buffer.
    static const QImage none;
    if (!PlaceBuffer()) return none;
    FView.RenderPending();
    return FView.Image();
}

void TPreviewPanel::paintEvent(QPaintEvent* Event)
{
    if (!PlaceBuffer()) return;
    FView.RenderPending();
    QPainter p(this);
    // Buffer and panel have the same size and origin, so each exposed rectangle is copied from the
    // same place.
    for (const QRect& r : Event->region()) p.drawImage(r, FView.Image(), r);
}

void TPreviewPanel::resizeEvent(QResizeEvent*)
{
    // The owner goes first because its handler moves the boxes that the next drawing reads.
    // Afterwards the whole buffer counts as stale.
    if (OnResize) OnResize();
    if (PlaceBuffer()) FView.InvalidateAll();
}

void TPreviewPanel::hideEvent(QHideEvent*) { FView.Release(); }

// ---------------------------------------------------------------- the window

TDruckVorschau::TDruckVorschau(TPreviewOwner& Owner, QWidget* Parent) : QDialog(Parent), FOwner(Owner)
{
    setObjectName(QStringLiteral("DruckVorschau"));
    setWindowTitle(QStringLiteral("Vorschau"));
    Panel1 = Named(new QWidget(this), "Panel1");
    B_Setup = Named(new QPushButton(QStringLiteral("&Setup..."), Panel1), "B_Setup");
    B_Print = Named(new QPushButton(QStringLiteral("&Drucken"), Panel1), "B_Print");
    B_Close = Named(new QPushButton(QStringLiteral("&Schließen"), Panel1), "B_Close");
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Skalierung"), Panel1), "GroupBox1");
    RB_1zu1 = Named(new QRadioButton(QStringLiteral("1:1"), GroupBox1), "RB_1zu1");
    RB_Frei = Named(new QRadioButton(QStringLiteral("frei"), GroupBox1), "RB_Frei");
    // Checked before any signal is connected, so RB_FreiClick does not run here; the slider and
    // the spin box are enabled by default, which fits this choice.
    RB_Frei->setChecked(true);
    TB_Prozent = Named(new QSlider(Qt::Horizontal, GroupBox1), "TB_Prozent");
    // The slider and the spin box share one range, so a value taken from one fits the other
    // unchanged.
    TB_Prozent->setRange(MinPercent, MaxPercent);
    TB_Prozent->setValue(100);
    TB_Prozent->setPageStep(10);
    TB_Prozent->setTickPosition(QSlider::NoTicks);
    SE_Prozent = Named(new QSpinBox(GroupBox1), "SE_Prozent");
    SE_Prozent->setRange(MinPercent, MaxPercent);
    SE_Prozent->setValue(100);
    Label1 = Named(new QLabel(QStringLiteral("%"), GroupBox1), "Label1");
    B_Zentrieren = Named(new QPushButton(QStringLiteral("&Zentrieren"), Panel1), "B_Zentrieren");
    B_Anpassen = Named(new QPushButton(QStringLiteral("&Anpassen"), Panel1), "B_Anpassen");
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Orientierung"), Panel1), "GroupBox2");
    RB_Hoch = Named(new QRadioButton(QStringLiteral("Hochformat"), GroupBox2), "RB_Hoch");
    RB_Quer = Named(new QRadioButton(QStringLiteral("Querformat"), GroupBox2), "RB_Quer");
    GroupBox3 = Named(new QGroupBox(QStringLiteral("Drucken"), Panel1), "GroupBox3");
    RB_Aktuell = Named(new QRadioButton(QStringLiteral("Aktuelles Blatt"), GroupBox3), "RB_Aktuell");
    // This choice goes with the selection field and its button being disabled below, the state
    // RB_AktuellClick would set.
    RB_Aktuell->setChecked(true);
    RB_All = Named(new QRadioButton(QStringLiteral("Alle Blätter"), GroupBox3), "RB_All");
    RB_Auswahl = Named(new QRadioButton(QStringLiteral("Auswahl"), GroupBox3), "RB_Auswahl");
    E_Auswahl = Named(new QLineEdit(GroupBox3), "E_Auswahl");
    E_Auswahl->setEnabled(false);
    B_Auswahl = Named(new QPushButton(QStringLiteral("..."), GroupBox3), "B_Auswahl");
    B_Auswahl->setEnabled(false);
    B_Auswahl->setFixedWidth(28);
    B_AllPages = Named(new QPushButton(QStringLiteral("&Übernehmen"), Panel1), "B_AllPages");
    cb_Blattanzeigen = Named(new QCheckBox(QStringLiteral("&Blatt anzeigen"), Panel1), "cb_Blattanzeigen");

    Panel2 = Named(new QWidget(this), "Panel2");
    P_Seite = Named(new TPreviewPanel(Panel2), "P_Seite");
    SH_Shadow = Named(new TPreviewBox(P_Seite), "SH_Shadow");
    SH_Papier = Named(new TPreviewBox(P_Seite), "SH_Papier");
    SH_Papier->setEnabled(false);
    PB_Rahmen = Named(new TPreviewBox(P_Seite), "PB_Rahmen");
    // The one box that takes the mouse: dragging starts here, while the other boxes let mouse
    // events through to what lies beneath.
    PB_Seite = Named(new TPreviewBox(P_Seite, true), "PB_Seite");
    PB_Seite->setCursor(Qt::SizeAllCursor);
    SpeedButton1 = Named(new QToolButton(P_Seite), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("?"));
    Tabs = Named(new TTabSet(Panel2), "Tabs");
    Tabs->setShape(QTabBar::TriangularSouth);

    // Left panel.
    auto* g1 = new QGridLayout(GroupBox1);
    g1->addWidget(RB_1zu1, 0, 0, 1, 3);
    g1->addWidget(RB_Frei, 1, 0, 1, 3);
    g1->addWidget(TB_Prozent, 2, 0, 1, 3);
    g1->addWidget(SE_Prozent, 3, 0, 1, 2);
    g1->addWidget(Label1, 3, 2);
    auto* g2 = new QVBoxLayout(GroupBox2);
    g2->addWidget(RB_Hoch);
    g2->addWidget(RB_Quer);
    auto* g3 = new QGridLayout(GroupBox3);
    g3->addWidget(RB_Aktuell, 0, 0, 1, 2);
    g3->addWidget(RB_All, 1, 0, 1, 2);
    g3->addWidget(RB_Auswahl, 2, 0, 1, 2);
    g3->addWidget(E_Auswahl, 3, 0);
    g3->addWidget(B_Auswahl, 3, 1);
    auto* left = new QVBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{B_Setup, B_Print, B_Close, GroupBox1, B_Zentrieren, B_Anpassen,
                                                      GroupBox2, GroupBox3, B_AllPages, cb_Blattanzeigen})
        left->addWidget(w);
    left->addStretch();
    Panel1->setFixedWidth(190);
    auto* right = new QVBoxLayout(Panel2);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(P_Seite, 1);
    right->addWidget(Tabs);
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(Panel1);
    all->addWidget(Panel2, 1);

    P_Seite->OnPaint = [this](TCanvas& C) { PaintPanel(C); };
    P_Seite->OnResize = [this] {
        // The help button is in no layout, so each resize puts it 4 pixels from the top right
        // corner: in a panel 600 wide, a button 24 wide goes to x 572.
        SpeedButton1->move(P_Seite->width() - SpeedButton1->width() - 4, 4);
        P_SeiteResize();
    };
    PB_Seite->OnMouseDown = [this](QMouseEvent* E) { PB_SeiteMouseDown(E->position().toPoint().x(), E->position().toPoint().y()); };
    PB_Seite->OnMouseMove = [this](QMouseEvent* E) { PB_SeiteMouseMove(E->position().toPoint().x(), E->position().toPoint().y()); };
    PB_Seite->OnMouseUp = [this](QMouseEvent* E) { PB_SeiteMouseUp(E->position().toPoint().x(), E->position().toPoint().y()); };

    connect(B_Setup, &QPushButton::clicked, this, [this] { B_SetupClick(); });
    connect(B_Print, &QPushButton::clicked, this, [this] { B_PrintClick(); });
    connect(B_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // toggled also fires for the button that loses its check, hence the test of On. Unlike clicked
    // it reacts to setChecked from code too, which CheckOrientation and B_AnpassenClick rely on.
    connect(RB_1zu1, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_1zu1Click();
    });
    connect(RB_Frei, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_FreiClick();
    });
    // The slider and the spin box set each other. This ends by itself, since setting a value that
    // is already there emits no valueChanged.
    connect(TB_Prozent, &QSlider::valueChanged, this, [this] { TB_ProzentChange(); });
    connect(SE_Prozent, &QSpinBox::valueChanged, this, [this] { SE_ProzentChange(); });
    connect(SE_Prozent, &QSpinBox::editingFinished, this, [this] { SE_ProzentAfterExit(); });
    connect(B_Zentrieren, &QPushButton::clicked, this, [this] { B_ZentrierenClick(); });
    connect(B_Anpassen, &QPushButton::clicked, this, [this] { B_AnpassenClick(); });
    connect(RB_Hoch, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_HochClick();
    });
    connect(RB_Quer, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_QuerClick();
    });
    connect(cb_Blattanzeigen, &QCheckBox::toggled, this, [this] { CB_BlattAnzeigenClick(); });
    connect(RB_Aktuell, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_AktuellClick();
    });
    connect(RB_All, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_AktuellClick();
    });
    connect(RB_Auswahl, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_AuswahlClick();
    });
    connect(B_Auswahl, &QPushButton::clicked, this, [this] { B_AuswahlClick(); });
    connect(B_AllPages, &QPushButton::clicked, this, [this] { B_AllPagesClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Tabs, &QTabBar::currentChanged, this, [this](int I) { TabBarChanged(I); });

    setWindowState(Qt::WindowMaximized);
    FormCreate();
}

TDruckVorschau::~TDruckVorschau() = default;

void TDruckVorschau::FormCreate()
{
    PreviewPrinting = false;
    SetLanguageCaptions();
    // Layout and page painting stay off until ReadPrinterMetrics has run. The window can be shown
    // in that state, as FormActivate skips the printer while PreviewFirstShow is set.
    MetricsValid = false;
    PreviewDragging = false;
    PreviewOffsetX = PreviewOffsetY = 0;
}

void TDruckVorschau::SetLanguageCaptions()
{
    if (Language != 1 && Language != 2) return;
    const bool en = Language == 1;
    struct TRow {
        QWidget* W;
        const char* En;
        const char* Fr;
    };
    const TRow rows[] = {
        {GroupBox1, "Scale", "Echelle"},
        {RB_Frei, "User", "Personnalisée"},
        {B_Zentrieren, "C&enter", "C&entrer"},
        {B_Anpassen, "&Fit to page", "&Remplir la page"},
        {B_Print, "&Print", "&Imprimer"},
        {B_Close, "&Close", "&Fermer"},
        {GroupBox2, "Orientation", "Orientation"},
        {RB_Hoch, "P&ortrait", "P&ortrait"},
        {RB_Quer, "&Landscape", "&Paysage"},
        {cb_Blattanzeigen, "Pagesize", "Taille-page"},
        {GroupBox3, "Printing", "Impression"},
        {RB_Aktuell, "Current page", "Page courante"},
        {RB_All, "All pages", "Toutes les pages"},
        {RB_Auswahl, "Selection", "Sélection"},
        {B_Setup, nullptr, "Réglages..."},
        {B_AllPages, "Apply", "Appliquer"},
    };
    setWindowTitle(QString::fromUtf8(en ? "Preview" : "Pré-visualisation"));
    for (const TRow& r : rows) {
        const char* t = en ? r.En : r.Fr;
        // A null text keeps the caption from the constructor; in English this applies to B_Setup.
        if (!t) continue;
        const QString text = QString::fromUtf8(t);
        if (auto* g = qobject_cast<QGroupBox*>(r.W)) g->setTitle(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(r.W)) b->setText(text);
    }
}

void TDruckVorschau::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormActivate();
}

// PreviewFirstShow (set from start-up until the first print command):
// until then showing the preview does not look at the printer.
void TDruckVorschau::FormActivate()
{
    if (!PreviewFirstShow) CheckOrientation();
}

// Offers to turn the printer's paper when it disagrees with the document. Whatever the answer, the
// metrics are read again and the page is laid out, so this is also the way to take over a changed
// printer.
void TDruckVorschau::CheckOrientation()
{
    TPrinterService& printer = FOwner.Printer();
    const TPrinterOrientation o = printer.Orientation();
    if ((o == poPortrait && !DocPortrait) || (o == poLandscape && DocPortrait)) {
        const QString text =
            Lang3("Die Papierausrichtung des Druckers stimmt nicht mit der des Dokumentes überein.\rSoll der Drucker "
                  "automatisch angepasst werden?",
                  "The paper format is different from the documents format.\rChange printer setup automatically?",
                  "Le format du papier est différent de celui du document.\rChanger automatiquement les paramètres "
                  "d´impression ?");
        if (TMessageService::Show(text, QStringLiteral("Tavlo"), mtConfirmation, mbYesNo, mrYes) == mrYes) {
            // The printer is set before the button is checked. If the check changes, the button's
            // toggled handler sets the orientation again and lays out the page.
            printer.SetOrientation(DocPortrait ? poPortrait : poLandscape);
            (DocPortrait ? RB_Hoch : RB_Quer)->setChecked(true);
        }
    }
    // Needed even after a "Yes": a button that was already checked emits nothing, so no handler
    // has read the new metrics.
    ReadPrinterMetrics();
    LayoutPage();
}

// Has to run after every change of printer or orientation, since layout, scales and fitting work
// on these copies. It also replaces the window title with the printer's name.
void TDruckVorschau::ReadPrinterMetrics()
{
    TPrinterService& printer = FOwner.Printer();
    const TPreviewMetrics m = ReadPreviewMetrics(printer.Metrics());
    DpiX = m.DpiX;
    DpiY = m.DpiY;
    PrintableWidth = m.PrintableWidth;
    PrintableHeight = m.PrintableHeight;
    PhysicalWidth = m.PhysicalWidth;
    PhysicalHeight = m.PhysicalHeight;
    PageAspect = m.PageAspect;
    setWindowTitle(printer.PrinterName());
    LeftMarginDivisor = m.LeftMarginDivisor;
    RightMarginDivisor = m.RightMarginDivisor;
    TopMarginDivisor = m.TopMarginDivisor;
    BottomMarginDivisor = m.BottomMarginDivisor;
    MetricsValid = true;
}

// Packs the members into the structure that the layout and fitting functions take. A metric added
// to ReadPrinterMetrics has to be added here too, or those functions would see its default.
TPreviewMetrics TDruckVorschau::Metrics() const
{
    TPreviewMetrics m;
    m.DpiX = DpiX;
    m.DpiY = DpiY;
    m.PrintableWidth = PrintableWidth;
    m.PrintableHeight = PrintableHeight;
    m.PhysicalWidth = PhysicalWidth;
    m.PhysicalHeight = PhysicalHeight;
    m.PageAspect = PageAspect;
    m.LeftMarginDivisor = LeftMarginDivisor;
    m.RightMarginDivisor = RightMarginDivisor;
    m.TopMarginDivisor = TopMarginDivisor;
    m.BottomMarginDivisor = BottomMarginDivisor;
    return m;
}

void TDruckVorschau::LayoutPage()
{
    // During printing the scale members hold printer values, so a resize must not start a repaint
    // that would overwrite them.
    if (!MetricsValid || PreviewPrinting) return;
    const TPreviewLayout l = LayoutPreviewPage(P_Seite->width(), P_Seite->height(), Metrics());
    SetBounds(SH_Papier, l.Paper);
    SetBounds(SH_Shadow, l.Shadow);
    SetBounds(PB_Seite, l.Page);
    SetBounds(PB_Rahmen, l.Frame);
    // The parts moved: the view shows them anew.
    PaintPage();
}

void TDruckVorschau::P_SeiteResize()
{
    if (MetricsValid) LayoutPage();
}

TRect TDruckVorschau::PageRect() const { return BoundsOf(PB_Seite); }
TRect TDruckVorschau::PaperRect() const { return BoundsOf(SH_Papier); }
// FPageCanvas is set while PaintPanel draws the page; a call at another time finds it null and
// draws nothing.
void TDruckVorschau::PaintFrame() { PB_RahmenPaint(); }

void TDruckVorschau::PB_RahmenPaint()
{
    if (!FPageCanvas) return;
    TCanvas& c = *FPageCanvas;
    // The canvas is borrowed in the middle of a drawing, so its mapping and clipping are saved
    // here and restored at the end.
    const int saved = c.SaveDC();
    // With MM_TEXT and both origins at zero one unit is one pixel, so the box bounds serve
    // directly as coordinates whatever mapping was set before.
    c.SetMapMode(MM_TEXT);
    c.SetWindowOrgEx(0, 0);
    c.SetViewportOrgEx(0, 0);
    const TRect f = BoundsOf(PB_Rahmen);
    // The frame box's own canvas: clipped to it, whatever the page clips.
    const TRegion clip = CreateRectRgn(f.Left, f.Top, f.Right, f.Bottom);
    c.SelectClipRgn(&clip);
    // A clear brush leaves the inside of the frame as it was.
    c.Brush.Style = bsClear;
    c.Pen = TPen();
    c.Pen.Style = psDot;
    c.Pen.Color = clRed;
    c.Pen.Width = 1;
    c.Rectangle(f.Left, f.Top, f.Right, f.Bottom);
    c.Pen.Style = psSolid;
    c.RestoreDC(saved);
}

// Starts afresh from the page box each time, because ApplyFreeScale multiplies the members in
// place and PrintPage leaves printer scales in them.
void TDruckVorschau::ComputePageScales()
{
    PreviewScaleX = PageViewScale(PB_Seite->width(), PrintableWidth, DpiX);
    PreviewScaleY = PageViewScale(PB_Seite->height(), PrintableHeight, DpiY);
    ApplyFreeScale();
}

// Must run once after each new computation: a scale of 4 at 50 percent becomes 2, and a second
// call would make it 1. With 1:1 checked the scales stay as computed.
void TDruckVorschau::ApplyFreeScale()
{
    if (!RB_Frei->isChecked()) return;
    PreviewScaleX = PreviewScaleX / 100 * TB_Prozent->value();
    PreviewScaleY = PreviewScaleY / 100 * TB_Prozent->value();
}

void TDruckVorschau::PaintPage()
{
    if (!MetricsValid || PreviewPrinting) return;
    // The scales follow even while nothing is shown.
    ComputePageScales();
    P_Seite->Repaint();
}

// Paints from back to front: window colour, shadow, paper, frame, then the sheet. While a job is
// printing the sheet is left out, so the paper appears without its contents.
void TDruckVorschau::PaintPanel(TCanvas& C)
{
    const int saved = C.SaveDC();
    C.SetMapMode(MM_TEXT);
    C.SetWindowOrgEx(0, 0);
    C.SetViewportOrgEx(0, 0);
    C.Pen = TPen();
    C.Brush = TBrush();
    C.Brush.Color = FromQColor(palette().color(QPalette::Window));
    C.FillRect(TRect(0, 0, P_Seite->width(), P_Seite->height()));
    if (MetricsValid) {
        C.Brush.Color = clBlack;
        C.FillRect(BoundsOf(SH_Shadow));
        C.Brush.Color = clWhite;
        C.Pen.Color = clBlack;
        const TRect paper = BoundsOf(SH_Papier);
        C.Rectangle(paper.Left, paper.Top, paper.Right, paper.Bottom);
        // Tells PrintPage where to draw. Without it PrintPage would ask for a repaint, which leads
        // back here.
        FPageCanvas = &C;
        PB_RahmenPaint();
        if (!PreviewPrinting) {
            ComputePageScales();
            const TRect page = BoundsOf(PB_Seite);
            const TRegion clip = CreateRectRgn(page.Left, page.Top, page.Right, page.Bottom);
            // Keeps a shifted or enlarged sheet inside the printable page, so that it does not run
            // over the margins and the window background.
            C.SelectClipRgn(&clip);
            C.Brush.Style = bsSolid;
            C.Brush.Color = clWhite;
            C.FillRect(page);
            C.Pen.Style = psSolid;
            try {
                PrintPage(false);
            } catch (...) {
                // Cleared before the exception leaves, since the canvas is valid just for this
                // call and a later PrintPage would otherwise draw on it.
                FPageCanvas = nullptr;
                C.RestoreDC(saved);
                throw;
            }
        }
        FPageCanvas = nullptr;
    }
    C.RestoreDC(saved);
}

// Draws the sheet on the preview or prints it as a job. The preview path reports true; the printer
// path reports whether the job was started and ended successfully.
bool TDruckVorschau::PrintPage(bool ToPrinter)
{
    if (!ToPrinter) {
        // Without a canvas the call comes from outside a paint. PaintPage then repaints the panel,
        // and PaintPanel calls back here with the canvas set.
        if (!FPageCanvas) {
            PaintPage();
            return true;
        }
        // The offset is independent of the scale and becomes pixels here: 10 at a scale of 2.5
        // shifts by 25.
        const TPoint shift(Round(PreviewOffsetX * PreviewScaleX), Round(PreviewOffsetY * PreviewScaleY));
        if (OnPrint)
            OnPrint(*FPageCanvas, TPoint(PB_Seite->x(), PB_Seite->y()), static_cast<float>(PreviewScaleX),
                    static_cast<float>(PreviewScaleY), shift, cb_Blattanzeigen->isChecked(), true, this);
        return true;
    }
    TPrinterService& printer = FOwner.Printer();
    bool ok = false;
    {
        // The inner block ends the flag before the message and the repaint below, because
        // PaintPage does nothing while it is set.
        TFlagScope printing(PreviewPrinting);
        // These overwrite the screen scales; the PaintPage call at the end derives those again.
        // The user's percentage applies on paper as well.
        PreviewScaleX = PrinterScale(DpiX);
        PreviewScaleY = PrinterScale(DpiY);
        ApplyFreeScale();
        const TPoint shift(Round(PreviewOffsetX * PreviewScaleX), Round(PreviewOffsetY * PreviewScaleY));
        printer.Title = QStringLiteral("Tavlo 6.0 - [") + FOwner.DocumentFileName() + QStringLiteral("]");
        if (printer.BeginDoc()) {
            try {
                if (OnPrint)
                    OnPrint(*printer.Canvas(), TPoint(0, 0), static_cast<float>(PreviewScaleX),
                            static_cast<float>(PreviewScaleY), shift, false, false, nullptr);
            } catch (...) {
                // The started job is dropped before the exception goes on, so no half-drawn sheet
                // is ended as a normal job.
                printer.Abort();
                throw;
            }
            // A BeginDoc that fails skips this and leaves ok false, so both failures are reported
            // in one place.
            ok = printer.EndDoc();
        }
    }
    if (!ok) ShowPrintFailure(printer);
    PaintPage();
    return ok;
}

void TDruckVorschau::ShowPrintFailure(TPrinterService& Printer)
{
    if (!Printer.FailureToReport()) return;
    // Names what the user chose as the destination: the file when printing into one, otherwise the
    // printer.
    const QString target = Printer.ToFile() ? Printer.OutputFileName() : Printer.PrinterName();
    TMessageService::Show(PrintFailureMessage(Printer.LastResult(), target, Printer.LastError(), Language),
                          QStringLiteral("Tavlo"), mtError, mbOK, mrOk);
}

// ---------------------------------------------------------------- dragging

void TDruckVorschau::PB_SeiteMouseDown(int X, int Y)
{
    PreviewDragging = true;
    // In the page box's coordinates, the same as those the move handler receives.
    DragPoint = TPoint(X, Y);
}

void TDruckVorschau::PB_SeiteMouseMove(int X, int Y)
{
    if (!PreviewDragging) return;
    // A page view too small for a scale has nothing to move.
    if (PreviewScaleX > 0) PreviewOffsetX += (DragPoint.X - X) / PreviewScaleX;
    if (PreviewScaleY > 0) PreviewOffsetY += (DragPoint.Y - Y) / PreviewScaleY;
    // Each move counts from the previous one, so the steps add up in the offset.
    DragPoint = TPoint(X, Y);
    PaintPage();
}

void TDruckVorschau::PB_SeiteMouseUp(int, int) { PreviewDragging = false; }

// ---------------------------------------------------------------- scale

void TDruckVorschau::RB_1zu1Click()
{
    // The percentage stays in both widgets and applies again once RB_Frei is checked.
    TB_Prozent->setEnabled(false);
    SE_Prozent->setEnabled(false);
    PaintPage();
}

void TDruckVorschau::RB_FreiClick()
{
    TB_Prozent->setEnabled(true);
    SE_Prozent->setEnabled(true);
    PaintPage();
}

void TDruckVorschau::TB_ProzentChange()
{
    // The spin box follows just while the user works the slider. When the change came from the
    // spin box, writing back is left out so that typing is not disturbed.
    if (TB_Prozent->hasFocus() || TB_Prozent->isSliderDown()) SE_Prozent->setValue(TB_Prozent->value());
    PaintPage();
}

// The repaint comes from the slider: a new value makes it emit valueChanged, and TB_ProzentChange
// paints.
void TDruckVorschau::SE_ProzentChange() { TB_Prozent->setValue(SE_Prozent->value()); }

void TDruckVorschau::SE_ProzentAfterExit() { SE_Prozent->setValue(SE_Prozent->value()); }

void TDruckVorschau::B_ZentrierenClick()
{
    // Written as a negation so that a scale that is not a number is refused too, along with zero
    // and negative ones.
    if (!(PreviewScaleX > 0) || !(PreviewScaleY > 0)) return;
    const TFloatRect& b = PictureBounds;
    const double ew = static_cast<double>(b.X2) - b.X1, eh = static_cast<double>(b.Y2) - b.Y1;
    // Centres the drawing on the whole paper, not on the printable page. The last argument is the
    // page's distance from the paper's edge: with the page at x 30 and the paper at 20 it is 10.
    PreviewOffsetX = CentredOffset(b.X1, ew, SH_Papier->width(), PreviewScaleX, PB_Seite->x() - SH_Papier->x());
    PreviewOffsetY = CentredOffset(b.Y1, eh, SH_Papier->height(), PreviewScaleY, PB_Seite->y() - SH_Papier->y());
    PaintPage();
}

void TDruckVorschau::B_AnpassenClick()
{
    const TFloatRect& b = PictureBounds;
    const double ew = static_cast<double>(b.X2) - b.X1, eh = static_cast<double>(b.Y2) - b.Y1;
    const int percent = FitPercent(Metrics(), ew, eh);
    // 0 means there is no percentage to use, so scale and offset stay as they are.
    if (percent == 0) return;
    // The order matters: free scaling must be on and the percentage set before the offsets are
    // worked out. The change handlers repaint and thereby refresh PreviewScaleX and PreviewScaleY,
    // which CentredOffset uses below.
    RB_Frei->setChecked(true);
    TB_Prozent->setValue(percent);
    // Reads the slider back because it limits the value to its range. The copy is explicit, as
    // TB_ProzentChange skips it when the user is not working the slider.
    SE_Prozent->setValue(TB_Prozent->value());
    if (!(PreviewScaleX > 0) || !(PreviewScaleY > 0)) return;
    // Centred on the printable page here, the area the percentage was fitted to, so there is no
    // margin to allow for.
    PreviewOffsetX = CentredOffset(b.X1, ew, PB_Seite->width(), PreviewScaleX, 0);
    PreviewOffsetY = CentredOffset(b.Y1, eh, PB_Seite->height(), PreviewScaleY, 0);
    PaintPage();
}

// ---------------------------------------------------------------- orientation, printer

void TDruckVorschau::RB_HochClick()
{
    // The orientation goes first, since the metrics read next depend on it.
    FOwner.Printer().SetOrientation(poPortrait);
    ReadPrinterMetrics();
    LayoutPage();
}

void TDruckVorschau::RB_QuerClick()
{
    FOwner.Printer().SetOrientation(poLandscape);
    ReadPrinterMetrics();
    LayoutPage();
}

void TDruckVorschau::B_SetupClick()
{
    // The setup dialog may have changed the printer or its paper, so the check runs again and
    // reads the metrics anew.
    if (FOwner.Printer().ExecuteSetupDialog(this)) CheckOrientation();
}

void TDruckVorschau::CB_BlattAnzeigenClick() { PaintPage(); }

// ---------------------------------------------------------------- which sheets

void TDruckVorschau::RB_AktuellClick()
{
    E_Auswahl->setEnabled(false);
    B_Auswahl->setEnabled(false);
}

void TDruckVorschau::RB_AuswahlClick()
{
    E_Auswahl->setEnabled(true);
    B_Auswahl->setEnabled(true);
}

void TDruckVorschau::B_AuswahlClick()
{
    if (!PagePicker) return;
    QListWidget* list = PagePicker->LB_Seiten;
    // Marks the rows the text field names before the list opens, so the user continues from the
    // written selection. Cancelling leaves the text unchanged.
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(SelectionNames(E_Auswahl->text(), i));
    if (TDialogService::Execute(*PagePicker) == mrOk) E_Auswahl->setText(SelectionText(PagePicker->Selection()));
}

// Prints each sheet by first making it the shown one, because PrintPage has no sheet argument and
// the owner switches sheets in OnTabsChange.
bool TDruckVorschau::PrintSheets(const std::vector<int>& Sheets, bool ReturnToShown)
{
    // Taken before the loop, as SelectTab changes FShownTab.
    const int shown = FShownTab;
    bool ok = true;
    for (const int i : Sheets) {
        SelectTab(i);
        // The first refusal ends the command: one message, not one a sheet.
        if (!PrintPage(true)) {
            ok = false;
            break;
        }
    }
    // Also runs after a failure. If no tab was shown before, the value is -1 and SelectTab ignores
    // it.
    if (ReturnToShown) SelectTab(shown);
    return ok;
}

void TDruckVorschau::B_PrintClick()
{
    TPrinterService& printer = FOwner.Printer();
    // Into a PDF file every sheet of the command becomes a page of one
    // file; a printer still gets a job a sheet.
    printer.BeginBatch();
    bool ok = true;
    if (RB_Aktuell->isChecked()) {
        ok = PrintPage(true);
    } else if (RB_All->isChecked()) {
        std::vector<int> all;
        for (int i = 0; i < TabCount(); ++i) all.push_back(i);
        // Printing all sheets returns to the one shown before; printing a selection stays on the
        // last one reached.
        ok = PrintSheets(all, true);
    } else if (RB_Auswahl->isChecked() && PagePicker) {
        std::vector<int> chosen;
        const std::vector<bool> s = PagePicker->Selection();
        // Rows beyond the last tab are dropped, in case the list holds more entries than there are
        // sheets.
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] && static_cast<int>(i) < TabCount()) chosen.push_back(static_cast<int>(i));
        ok = PrintSheets(chosen, false);
    }
    // PrintPage has already dealt with the failure message, so the batch is aborted and closed
    // without another one.
    if (!ok) {
        printer.Abort();
        printer.EndBatch();
        return;
    }
    // Closing the batch can fail by itself after every sheet succeeded; this is where that gets
    // reported.
    if (!printer.EndBatch()) ShowPrintFailure(printer);
}

void TDruckVorschau::B_AllPagesClick()
{
    if (OnApplyToAll) OnApplyToAll(this);
}

void TDruckVorschau::SpeedButton1Click()
{
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    // The event queue takes ownership of the event, so it is not deleted here. A preview without a
    // parent has no window to ask and does nothing.
    if (main) QCoreApplication::postEvent(main, new THelpRequestEvent(HelpTopicPrintPreview));
}

// ---------------------------------------------------------------- tabs

void TDruckVorschau::SetTabCaptions(const QStringList& Captions)
{
    // Removing and adding tabs moves the current index; without the blocker each move would run
    // TabBarChanged and ask the owner to change sheets.
    const QSignalBlocker quiet(Tabs);
    while (Tabs->count() > 0) Tabs->removeTab(Tabs->count() - 1);
    for (const QString& c : Captions) Tabs->addTab(c);
    // No sheet counts as shown now, so the next SelectTab takes effect even for index 0.
    FShownTab = -1;
}

int TDruckVorschau::TabCount() const { return Tabs->count(); }

// Clicks and printing both change sheets through here. The owner is asked first and may refuse by
// clearing allow; FShownTab and the strip change just after its consent.
void TDruckVorschau::SelectTab(int Index)
{
    if (Index == FShownTab || Index < 0 || Index >= Tabs->count()) return;
    bool allow = true;
    if (OnTabsChange) OnTabsChange(this, Index, allow);
    if (!allow) return;
    FShownTab = Index;
    // Otherwise moving the strip would call TabBarChanged and start the change a second time.
    const QSignalBlocker quiet(Tabs);
    Tabs->setCurrentIndex(Index);
}

// A click on the strip: the strip shows the sheet being left until the
// owner has taken the change.
void TDruckVorschau::TabBarChanged(int Index)
{
    {
        // QTabBar has already moved when it sends the signal, so the strip is put back quietly. If
        // the owner refuses, it then already shows the right sheet.
        const QSignalBlocker quiet(Tabs);
        Tabs->setCurrentIndex(FShownTab);
    }
    SelectTab(Index);
}

} // namespace tavlo
