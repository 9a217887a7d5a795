/*
 * Builds the print dialog and keeps its page preview in step with the user's choices. The
 * constructor creates the option column and the preview widgets, and most handlers then change
 * scale, position, tiling or colours and end in UpdatePreview. That method computes Layout from
 * the printer metrics and the size of P_Preview, places the page, rulers and paint box, and
 * requests repaints, which arrive in eventFilter and are drawn through a canvas. Scale, PosX, PosY
 * and Layout are the shared state: lengths are hundredths of a millimetre in board units, and
 * Scale is the reciprocal of the zoom. Nothing is laid out until a Printer is set and Scale is
 * positive.
 */
#include "layout/app/Print_Dlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/Kachel_Dlg.h"
#include "layout/app/KorrekturDlg.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MySpinEdit.h"
#include "layout/app/PrintOptionsDlg.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "shared/CustomColors.h"
#include "shared/widgets/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace mobrik {

namespace {

// The literals hold umlauts, so they are decoded as UTF-8; the source has to be compiled with that
// encoding for the labels to come out right.
QString U(const char* Text) { return QString::fromUtf8(Text); }

QFrame* ColourPanel(QWidget* Parent, const char* Name, TColor Colour)
{
    auto* p = Named(new QFrame(Parent), Name);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setFixedSize(20, 16);
    // A plain frame does not paint its Window colour unless auto fill is on; without this line the
    // panel would not show the colour it stands for.
    p->setAutoFillBackground(true);
    TPrint_Dlg::SetPanelColor(p, Colour);
    return p;
}

// A filled rectangle without a position; UpdatePreview gives the page, its shadow and the ruler
// marks their geometry later.
QFrame* Shape(QWidget* Parent, const char* Name, const QColor& Colour)
{
    auto* s = Named(new QFrame(Parent), Name);
    s->setAutoFillBackground(true);
    QPalette p = s->palette();
    p.setColor(QPalette::Window, Colour);
    s->setPalette(p);
    return s;
}

// Each colour panel before its check box, PerRow pairs to a grid row;
// returns the first row left free.
int AddColourRows(QGridLayout* Grid, std::initializer_list<std::pair<QCheckBox*, QFrame*>> Rows, int PerRow)
{
    int i = 0;
    for (const auto& [box, panel] : Rows) {
        // Each pair takes two grid columns. With PerRow 2, the fourth pair (i = 3) lands in row 1
        // with its panel in column 2 and its box in column 3.
        Grid->addWidget(panel, i / PerRow, (i % PerRow) * 2);
        Grid->addWidget(box, i / PerRow, (i % PerRow) * 2 + 1);
        ++i;
    }
    // Division rounded up, so a partly filled last row counts as used: three pairs at two per row
    // give (3 + 1) / 2 = 2.
    return (i + PerRow - 1) / PerRow;
}

} // namespace

// The palette of the panel is the only place where a layer colour is kept, so reading it back here
// yields what SetPanelColor last stored.
TColor TPrint_Dlg::PanelColor(const QFrame* Panel) { return FromQColor(Panel->palette().color(QPalette::Window)); }

void TPrint_Dlg::SetPanelColor(QFrame* Panel, TColor Colour)
{
    // Changes a copy of the palette and sets it again, which keeps the other palette roles and
    // makes Qt repaint the panel.
    QPalette p = Panel->palette();
    p.setColor(QPalette::Window, ToQColor(Colour));
    Panel->setPalette(p);
}

// Order matters here: widgets are created and given their start values first, signals are
// connected afterwards so that these values trigger no handler, and FormCreate comes last because
// it changes texts and fonts of widgets that must already exist. Every widget has a Qt parent,
// which deletes it.
TPrint_Dlg::TPrint_Dlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("Print_Dlg"));
    setWindowTitle(U("Drucken"));
    setWindowState(Qt::WindowMaximized);

    P_Left = new QWidget(this);
    P_Left->setObjectName(QStringLiteral("P_Left"));
    P_Preview = new QWidget(this);
    P_Preview->setObjectName(QStringLiteral("P_Preview"));
    P_Preview->setAutoFillBackground(true);
    {
        QPalette p = P_Preview->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));   // silver
        P_Preview->setPalette(p);
    }
    P_Preview->setMinimumSize(200, 200);

    GroupBox1 = Named(new QGroupBox(U("Layer"), P_Left), "GroupBox1");
    CB_K1 = Named(new QCheckBox(U("K1"), GroupBox1), "CB_K1");
    CB_B1 = Named(new QCheckBox(U("B1"), GroupBox1), "CB_B1");
    CB_K2 = Named(new QCheckBox(U("K2"), GroupBox1), "CB_K2");
    CB_B2 = Named(new QCheckBox(U("B2"), GroupBox1), "CB_B2");
    P_K1 = ColourPanel(GroupBox1, "P_K1", clBlack);
    P_B1 = ColourPanel(GroupBox1, "P_B1", clRed);
    P_K2 = ColourPanel(GroupBox1, "P_K2", clBlack);
    P_B2 = ColourPanel(GroupBox1, "P_B2", clRed);
    for (QCheckBox* b : {CB_K1, CB_B1, CB_K2, CB_B2}) b->setChecked(true);
    AddColourRows(new QGridLayout(GroupBox1), {{CB_K1, P_K1}, {CB_B1, P_B1}, {CB_K2, P_K2}, {CB_B2, P_B2}}, 2);
    GroupBox4 = Named(new QGroupBox(U("Sonderlayer"), P_Left), "GroupBox4");
    CB_Loetstop1 = Named(new QCheckBox(U("Lötstop 1"), GroupBox4), "CB_Loetstop1");
    CB_Loetstop2 = Named(new QCheckBox(U("Lötstop 2"), GroupBox4), "CB_Loetstop2");
    CB_Bohrplan1 = Named(new QCheckBox(U("Bohrplan 1"), GroupBox4), "CB_Bohrplan1");
    CB_Bohrplan2 = Named(new QCheckBox(U("Bohrplan 2"), GroupBox4), "CB_Bohrplan2");
    P_Loetstop1 = ColourPanel(GroupBox4, "P_Loetstop1", clBlack);
    P_Loetstop2 = ColourPanel(GroupBox4, "P_Loetstop2", clBlack);
    P_Bohrplan1 = ColourPanel(GroupBox4, "P_Bohrplan1", clBlack);
    P_Bohrplan2 = ColourPanel(GroupBox4, "P_Bohrplan2", clBlack);
    B_Options = Named(new QPushButton(U("Einstellungen..."), GroupBox4), "B_Options");
    {
        auto* g = new QGridLayout(GroupBox4);
        // The four pairs stand one to a row, so r is 4 and the button goes below them, across both
        // columns.
        const int r = AddColourRows(
            g, {{CB_Loetstop1, P_Loetstop1}, {CB_Loetstop2, P_Loetstop2}, {CB_Bohrplan1, P_Bohrplan1}, {CB_Bohrplan2, P_Bohrplan2}},
            1);
        g->addWidget(B_Options, r, 0, 1, 2);
    }
    GroupBox2 = Named(new QGroupBox(U("Optionen"), P_Left), "GroupBox2");
    Spiegeln = Named(new QCheckBox(U("&Spiegeln"), GroupBox2), "Spiegeln");
    Passkreuze = Named(new QCheckBox(U("&Passkreuze"), GroupBox2), "Passkreuze");
    Rahmen = Named(new QCheckBox(U("&Platinenumriss"), GroupBox2), "Rahmen");
    CB_Vorlage = Named(new QCheckBox(U("Vorlage"), GroupBox2), "CB_Vorlage");
    CB_Negativ = Named(new QCheckBox(U("Negativ"), GroupBox2), "CB_Negativ");
    Rahmen->setChecked(true);
    {
        auto* v = new QVBoxLayout(GroupBox2);
        for (QCheckBox* b : {Spiegeln, Passkreuze, Rahmen, CB_Vorlage, CB_Negativ}) v->addWidget(b);
    }
    GroupBox3 = Named(new QGroupBox(U("Skalierung"), P_Left), "GroupBox3");
    S_1zu1 = Named(new QRadioButton(U("1:1"), GroupBox3), "S_1zu1");
    S_Frei = Named(new QRadioButton(U("&frei"), GroupBox3), "S_Frei");
    S_Wert = Named(new QScrollBar(Qt::Horizontal, GroupBox3), "S_Wert");
    // One step is ten percent: 1 means 10%, 10 means 100% and 100 means 1000%. The lower limit of
    // 1 also keeps the division in S1Click away from zero.
    S_Wert->setRange(1, 100);
    S_Wert->setValue(10);
    // Bar and label start disabled to match the preselected 1:1 button; S1Click enables them once
    // S_Frei is checked.
    S_Wert->setEnabled(false);
    L_Scale = Named(new QLabel(U("100%"), GroupBox3), "L_Scale");
    L_Scale->setEnabled(false);
    S_1zu1->setChecked(true);
    {
        auto* g = new QGridLayout(GroupBox3);
        g->addWidget(S_1zu1, 0, 0);
        g->addWidget(S_Frei, 1, 0);
        g->addWidget(L_Scale, 1, 1);
        g->addWidget(S_Wert, 2, 0, 1, 2);
    }
    B_Zentrieren = Named(new QPushButton(U("&Zentrieren"), P_Left), "B_Zentrieren");
    B_Clipboard = Named(new QPushButton(U("Zwischenablage"), P_Left), "B_Clipboard");
    KachelBtn = Named(new QPushButton(U("K&acheln..."), P_Left), "KachelBtn");
    KorrekturBtn = Named(new QPushButton(U("&Korrektur..."), P_Left), "KorrekturBtn");
    SetupBtn = Named(new QPushButton(U("&Setup..."), P_Left), "SetupBtn");
    OKBtn = Named(new QPushButton(U("&Drucken"), P_Left), "OKBtn");
    CancelBtn = Named(new QPushButton(U("Schließen"), P_Left), "CancelBtn");
    SB_Help = Named(new QToolButton(P_Left), "SB_Help");
    SB_Help->setText(QStringLiteral("?"));
    {
        auto* v = new QVBoxLayout(P_Left);
        v->addWidget(GroupBox1);
        v->addWidget(GroupBox4);
        v->addWidget(GroupBox2);
        v->addWidget(GroupBox3);
        for (QPushButton* b : {B_Zentrieren, B_Clipboard, KachelBtn, KorrekturBtn, SetupBtn}) v->addWidget(b);
        v->addStretch();
        auto* h = new QHBoxLayout;
        h->addWidget(OKBtn);
        h->addWidget(CancelBtn);
        h->addWidget(SB_Help);
        v->addLayout(h);
    }
    P_Left->setFixedWidth(230);

    SH_Shadow = Shape(P_Preview, "SH_Shadow", Qt::gray);
    SH_Blatt = Shape(P_Preview, "SH_Blatt", Qt::white);
    PaintBox1 = new QWidget(P_Preview);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setCursor(Qt::SizeAllCursor);
    // Without tracking, Qt delivers move events only while a button is held, and the ruler marks
    // would not follow a mere hover.
    PaintBox1->setMouseTracking(true);
    PB_HRuler = new QWidget(P_Preview);
    PB_HRuler->setObjectName(QStringLiteral("PB_HRuler"));
    PB_VRuler = new QWidget(P_Preview);
    PB_VRuler->setObjectName(QStringLiteral("PB_VRuler"));
    // The marks are children of the rulers, so their positions count from the ruler's own corner,
    // not from P_Preview.
    SH_HRuler = Shape(PB_HRuler, "SH_HRuler", Qt::blue);
    SH_VRuler = Shape(PB_VRuler, "SH_VRuler", Qt::blue);
    // These are plain widgets without a paint or mouse handler of their own; eventFilter does that
    // work for them.
    for (QWidget* w : {PaintBox1, PB_HRuler, PB_VRuler, P_Preview}) w->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(P_Left);
    // Only the preview stretches; the option column keeps its fixed width, so extra window width
    // goes to the page.
    layout->addWidget(P_Preview, 1);

    // The clicked signal reports user actions only, so calling setChecked from code does not
    // redraw the preview. S_Wert below differs: its valueChanged also fires when code sets a new
    // value.
    for (QCheckBox* b : {CB_K1, CB_B1, CB_K2, CB_B2, CB_Loetstop1, CB_Loetstop2, CB_Bohrplan1, CB_Bohrplan2, Spiegeln,
                         Passkreuze, Rahmen, CB_Vorlage, CB_Negativ})
        connect(b, &QCheckBox::clicked, this, [this] { S1Click(); });
    connect(S_1zu1, &QRadioButton::clicked, this, [this] { S1Click(); });
    connect(S_Frei, &QRadioButton::clicked, this, [this] { S1Click(); });
    connect(S_Wert, &QScrollBar::valueChanged, this, [this] { S_WertChange(); });
    // Frames have no clicked signal; eventFilter turns a mouse press on one of them into
    // OnFarbeClick.
    for (QFrame* p : {P_K1, P_B1, P_K2, P_B2, P_Loetstop1, P_Loetstop2, P_Bohrplan1, P_Bohrplan2})
        p->installEventFilter(this);
    connect(B_Options, &QPushButton::clicked, this, [this] { B_OptionsClick(); });
    connect(B_Zentrieren, &QPushButton::clicked, this, [this] { B_ZentrierenClick(); });
    connect(B_Clipboard, &QPushButton::clicked, this, [this] { B_ClipboardClick(); });
    connect(KachelBtn, &QPushButton::clicked, this, [this] { KachelBtnClick(); });
    connect(KorrekturBtn, &QPushButton::clicked, this, [this] { KorrekturBtnClick(); });
    connect(SetupBtn, &QPushButton::clicked, this, [this] { SetupClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SB_Help, &QToolButton::clicked, this, [this] { SB_HelpClick(); });

    FormCreate();
}

TPrint_Dlg::~TPrint_Dlg() = default;

void TPrint_Dlg::FormCreate()
{
    // The constructor sets German texts, and language 1 replaces them. Widgets that
    // SetEnglishTexts leaves out, such as GroupBox1 and SetupBtn, show the same text in both
    // languages, so a new label with a German text needs an entry there too.
    if (Language == 1) SetEnglishTexts();
    SchriftartAnpassen(logicalDpiX());
}

void TPrint_Dlg::SetEnglishTexts()
{
    setWindowTitle(U("Print"));
    CB_K1->setText(U("C1"));
    CB_B1->setText(U("S1"));
    CB_K2->setText(U("C2"));
    CB_B2->setText(U("S2"));
    GroupBox4->setTitle(U("Special layer"));
    CB_Loetstop1->setText(U("Soldermsk1"));
    CB_Loetstop2->setText(U("Soldermsk2"));
    CB_Bohrplan1->setText(U("Drillings 1"));
    CB_Bohrplan2->setText(U("Drillings 2"));
    B_Options->setText(U("Options..."));
    GroupBox2->setTitle(U("Options"));
    Spiegeln->setText(U("Mirror"));
    Passkreuze->setText(U("Targets"));
    Rahmen->setText(U("Board outline"));
    CB_Vorlage->setText(U("Scanned copy"));
    CB_Negativ->setText(U("Invert"));
    GroupBox3->setTitle(U("Scaling"));
    S_Frei->setText(U("Scale:"));
    B_Zentrieren->setText(U("Centre"));
    B_Clipboard->setText(U("Clipboard"));
    KachelBtn->setText(U("&Tile..."));
    KorrekturBtn->setText(U("&Calibrate..."));
    OKBtn->setText(U("&Print"));
    CancelBtn->setText(U("&Cancel"));
}

void TPrint_Dlg::SchriftartAnpassen(int ScreenDpi)
{
    // At 96 dpi the default font stays. Otherwise just the family changes, while size and style
    // are taken over from P_Left.
    if (ScreenDpi == 96) return;
    QFont f = P_Left->font();
    f.setFamily(QStringLiteral("ARIAL"));
    P_Left->setFont(f);
    for (QPushButton* b : {B_Zentrieren, B_Clipboard, KachelBtn, KorrekturBtn, SetupBtn, OKBtn, CancelBtn})
        b->setFont(f);
}

// ---------------------------------------------------------------- layout of the preview

void TPrint_Dlg::UpdatePreview()
{
    // Written as a negation so that a NaN scale is turned away as well as zero and negative ones.
    if (!(Scale > 0) || !Printer) return;
    UpdateTileOrigin();
    Layout = LayoutPreview(Printer->Metrics(), P_Preview->size());
    // Kept in whole millimetres for dragging and centring, which multiply them up to hundredths.
    PrintableWidth = Layout.PrintableWidthMM;
    PrintableHeight = Layout.PrintableHeightMM;
    // The casts give the list one common element type, since a braced list of mixed pointer types
    // cannot be deduced. An invalid layout hides the whole page rather than leaving old geometry
    // on screen.
    for (QWidget* w : {static_cast<QWidget*>(SH_Blatt), static_cast<QWidget*>(SH_Shadow), PaintBox1, PB_HRuler, PB_VRuler})
        w->setVisible(Layout.Valid);
    if (!Layout.Valid) return;
    SH_Blatt->setGeometry(Layout.Page);
    // The shadow is moved by 4 pixels but is one pixel smaller each way, so 3 pixels show at the
    // right and bottom. A page at 10, 10 sized 100 x 140 gets a shadow at 14, 14 sized 99 x 139.
    SH_Shadow->setGeometry(Layout.Page.translated(4, 4).adjusted(0, 0, -1, -1));
    // The rulers lie 15 pixels thick directly outside the top and left edges of the page and run
    // along its full length, unprintable margins included.
    PB_HRuler->setGeometry(Layout.Page.left(), Layout.Page.top() - 15, Layout.Page.width(), 15);
    PB_VRuler->setGeometry(Layout.Page.left() - 15, Layout.Page.top(), 15, Layout.Page.height());
    SH_HRuler->setGeometry(0, 0, 1, 15);
    SH_VRuler->setGeometry(0, 0, 15, 1);
    PaintBox1->setGeometry(Layout.PaintBox);
    // All of these are siblings in P_Preview, so stacking decides what is seen: the shadow must
    // lie under the page, and the paint box on top to be visible and to receive the mouse.
    SH_Shadow->lower();
    PaintBox1->raise();
    // Requested explicitly because setting an unchanged geometry causes no repaint, although
    // scale, position or colours may have changed.
    PaintBox1->update();
    PB_HRuler->update();
    PB_VRuler->update();
}

void TPrint_Dlg::MoveRulerMarks(QPoint P)
{
    if (!Layout.Valid) return;
    // P counts from the paint box, the ruler from the page edge, so the margin between them is
    // added. With the page at 40, the paint box at 46 and P.x() = 10, the mark goes to 16.
    SH_HRuler->move(Layout.PaintBox.left() - Layout.Page.left() + P.x(), 0);
    SH_VRuler->move(0, Layout.PaintBox.top() - Layout.Page.top() + P.y());
}

namespace {

// Draws both rulers; only the axis differs. Zero lies at the start of the printable area, not at
// the page edge, and L.F is the number of millimetres per pixel.
void PaintRuler(TCanvas& C, const TPreviewLayout& L, bool Horizontal)
{
    C.Brush.Style = bsSolid;
    C.Brush.Color = clWhite;
    const TSize d = C.DeviceSize();
    // The background is cleared before the validity check, so an invalid layout leaves a blank
    // ruler.
    C.FillRect(TRect(0, 0, d.cx, d.cy));
    if (!L.Valid || !(L.F > 0)) return;
    C.Pen.Color = clBlack;
    C.Pen.Width = 1;
    C.Font.Name = QStringLiteral("ARIAL");
    C.Font.Height = 11;
    C.Font.Color = clBlack;
    C.Font.Style = 0;
    C.SetBkMode(TRANSPARENT);
    const int start = Horizontal ? L.PaintBox.left() - L.Page.left() : L.PaintBox.top() - L.Page.top();
    const int mm = Horizontal ? L.PrintableWidthMM : L.PrintableHeightMM;
    for (int i = 0; i <= mm; i += 10) {
        // With F = 0.5, the 10 mm tick stands 20 pixels after the start.
        const int p = start + Trunc(i / L.F);
        // Every 50 mm the tick spans the whole ruler, otherwise it is 4 pixels long. Ticks begin
        // at coordinate 15, the side next to the page, and the long one at zero gets no number.
        const int len = i % 50 == 0 ? 15 : 4;
        if (Horizontal) {
            C.MoveTo(p, 15);
            C.LineTo(p, 15 - len);
        } else {
            C.MoveTo(15, p);
            C.LineTo(15 - len, p);
        }
        if (i % 50 == 0 && i > 0) {
            const QString t = QString::number(i);
            if (Horizontal) C.TextOut(p + 2, 1, t);
            else C.TextOut(1, p + 1, t);
        }
    }
}

} // namespace

void TPrint_Dlg::PB_HRulerPaint(TCanvas& C) { PaintRuler(C, Layout, true); }

void TPrint_Dlg::PB_VRulerPaint(TCanvas& C) { PaintRuler(C, Layout, false); }

// ---------------------------------------------------------------- scale and position

void TPrint_Dlg::S1Click()
{
    // Serves the check boxes as well as the two scale buttons. For a check box the scale comes out
    // as before and the call just refreshes the preview.
    const bool free = S_Frei->isChecked();
    S_Wert->setEnabled(free);
    L_Scale->setEnabled(free);
    // The scale is the inverse of the zoom: a bar value of 20, meaning 200%, gives 0.5 board units
    // per printed unit.
    Scale = free ? 10.0 / S_Wert->value() : 1.0;
    UpdatePreview();
}

void TPrint_Dlg::S_WertChange()
{
    const int pos = std::max(1, S_Wert->value());
    const double old = Scale;
    Scale = 10.0 / pos;
    L_Scale->setText(QString::number(pos * 10) + QStringLiteral("%"));
    // The position is in board units, so it is converted to keep the same offset on paper. Going
    // from 100% to 200% turns Scale 1 into 0.5 and PosX 4000 into 2000, and both give 4000 when
    // divided by their scale. The check avoids dividing by an unset scale.
    if (old > 0) {
        PosX = Round(PosX * Scale / old);
        PosY = Round(PosY * Scale / old);
    }
    UpdatePreview();
}

void TPrint_Dlg::PaintBox1MouseDown(QPoint P)
{
    DragStart = P;
    DragPoint = P;
    Dragging = 1;
}

void TPrint_Dlg::PaintBox1MouseMove(QPoint P, bool LeftDown)
{
    MoveRulerMarks(P);
    // Hovering ends here, after the marks have moved. The button state is tested besides the flag,
    // so a release that did not reach this widget does not leave the board stuck to the mouse.
    if (!Dragging || !LeftDown) return;
    DragPoint = P;
    const int w = Layout.PaintBox.width();
    // Guards the division by the paint box width just below.
    if (w <= 0) return;
    // The board stays under the mouse in the calibrated preview.
    const double unitsPerPixel = PrintableWidth * 100.0 / w * Scale;
    // Dragging right lowers PosX while dragging down raises PosY. With 190 mm printable on 380
    // pixels, Scale 0.5 and a factor of 1, a pixel is worth 25 units, so 4 pixels to the right
    // lower PosX by 100. The value derived from the width serves both axes, as the preview has one
    // millimetre-per-pixel ratio.
    PosX = SatSub(PosX, Round((P.x() - DragStart.x()) * unitsPerPixel / FactorH()));
    PosY = SatAdd(PosY, Round((P.y() - DragStart.y()) * unitsPerPixel / FactorV()));
    // The start moves along, so the next event adds only its own distance and does not count this
    // one twice.
    DragStart = P;
    UpdatePreview();
}

void TPrint_Dlg::PaintBox1MouseUp() { Dragging = 0; }

void TPrint_Dlg::B_ZentrierenClick()
{
    // Size of the whole tile group: n boards with n - 1 gaps, so three boards of 5000 with gaps of
    // 200 take 15400. The products are formed in 64 bits because large boards times many tiles
    // could overflow an int.
    const long long groupW = static_cast<long long>(BoardWidth) * TilesX + static_cast<long long>(TilesX - 1) * TileDistance;
    const long long groupH = static_cast<long long>(BoardHeight) * TilesY + static_cast<long long>(TilesY - 1) * TileDistance;
    // The calibration stretches the print about its top left corner: the
    // middle of the printable area lies that much nearer in board units.
    PosX = SaturateToInt(-Round(PrintableWidth * 50 * Scale / FactorH()) + static_cast<double>(groupW / 2));
    // Millimetres times 50 is half the length in hundredths. A printable height of 280 at scale
    // and factor 1 gives 14000, and a group 8000 high then needs PosY 10000. The signs are
    // opposite to those of PosX, just as in dragging.
    PosY = SaturateToInt(Round(PrintableHeight * 50 * Scale / FactorV()) - static_cast<double>(groupH / 2));
    UpdatePreview();
}

// ---------------------------------------------------------------- sub-dialogs

void TPrint_Dlg::KorrekturBtnClick()
{
    if (KorrekturDlg) ExecDialog(*KorrekturDlg);
    UpdatePreview();
}

void TPrint_Dlg::KachelBtnClick()
{
    if (!Kachel_Dlg) return;
    // The dialog object outlives each call, so its fields are filled anew every time; otherwise
    // entries from a cancelled run would show up again.
    Kachel_Dlg->KachelX->setValue(TilesX);
    Kachel_Dlg->KachelY->setValue(TilesY);
    // The field shows millimetres while TileDistance holds hundredths: 250 appears as 2.5 and is
    // multiplied and rounded back on acceptance.
    Kachel_Dlg->Abstand->SetValue(static_cast<float>(TileDistance / 100.0));
    if (ExecDialog(*Kachel_Dlg) == QDialog::Accepted) {
        TilesX = Kachel_Dlg->KachelX->value();
        TilesY = Kachel_Dlg->KachelY->value();
        TileDistance = Round(Kachel_Dlg->Abstand->GetValue() * 100.0);
    }
    UpdatePreview();
}

void TPrint_Dlg::B_OptionsClick()
{
    // The two mask offsets are read from and written to the document itself, so the dialog cannot
    // run without one.
    if (!Doc) return;
    TPrintOptionsDlg d(this);
    d.SE_LABreite->SetValue(static_cast<float>(Doc->PadMaskOffset / 100.0));
    d.SE_SMDBreite->SetValue(static_cast<float>(Doc->SmdMaskOffset / 100.0));
    d.SE_Texthoehe->SetValue(static_cast<float>(DrillTextHeight / 100.0));
    d.CB_Loetaugen->setChecked(MaskPads);
    d.CB_SMDPads->setChecked(MaskSmdPads);
    // Everything is written back after this point, so cancelling leaves both the document and the
    // print settings as they were.
    if (ExecDialog(d) != QDialog::Accepted) return;
    Doc->PadMaskOffset = Round(d.SE_LABreite->GetValue() * 100.0);
    Doc->SmdMaskOffset = Round(d.SE_SMDBreite->GetValue() * 100.0);
    DrillTextHeight = Round(d.SE_Texthoehe->GetValue() * 100.0);
    MaskPads = d.CB_Loetaugen->isChecked();
    MaskSmdPads = d.CB_SMDPads->isChecked();
    UpdatePreview();
}

void TPrint_Dlg::OnFarbeClick(QFrame* Panel)
{
    TColor c = PanelColor(Panel);
    TCustomColors custom = DefaultCustomColors();
    // The defaults are filled in first, so the array has usable colours before the stored ones are
    // loaded.
    LoadCustomColors(ColorsFile, custom);
    // Cancelling returns before the panel or the colours file is touched, which also drops custom
    // colours edited in that run.
    if (!::TDialogService::ChooseColor(c, custom, this)) return;
    SetPanelColor(Panel, c);
    UpdatePreview();
    SaveCustomColors(ColorsFile, custom);
}

void TPrint_Dlg::SetupClick()
{
    if (!Printer) return;
    Printer->ExecuteSetupDialog(this);
    setWindowTitle(Printer->PrinterName());
    // Another printer or paper means other metrics, so the layout is computed again from them.
    UpdatePreview();
}

void TPrint_Dlg::B_ClipboardClick()
{
    const QImage picture = ClipboardPicture();
    // Without a picture the old clipboard content stays and no success message appears.
    if (picture.isNull()) return;
    QApplication::clipboard()->setImage(picture);
    TMessageService::Show(Txt("Die Bitmap der Druckvorschau wurde in die Zwischenablage kopiert.",
                              "The bitmap of the preview has been copied to the clipboard."),
                          MobrikTitle(), mtInformation, mbOK);
}

void TPrint_Dlg::SB_HelpClick() { RequestHelp(HelpTopic); }

void TPrint_Dlg::OKBtnClick()
{
    // The question is asked only when the print does not fit, and its default answer is No. Any
    // answer but Yes keeps the dialog open, so the position can still be corrected; accept merely
    // closes it with Accepted for the caller to act on.
    if (!PrintFitsPage() &&
        TMessageService::Show(Txt("Der Ausdruck passt nicht in den druckbaren Bereich der Seite; was darüber "
                                  "hinausgeht, wird nicht gedruckt.\rTrotzdem drucken?",
                                  "The printout does not fit into the printable area of the page; what lies beyond "
                                  "it is not printed.\rPrint anyway?"),
                              MobrikTitle(), mtConfirmation, mbYesNo, mrNo) != mrYes)
        return;
    accept();
}

// ---------------------------------------------------------------- events

void TPrint_Dlg::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    // Before the dialog is shown the sizes are not final; showEvent does the first layout.
    if (isVisible()) UpdatePreview();
}

void TPrint_Dlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    UpdatePreview();
}

// Handles events of the preview widgets and colour panels on their behalf. Returning true ends the
// event here, false lets the widget process it as usual.
bool TPrint_Dlg::eventFilter(QObject* Watched, QEvent* Event)
{
    // The preview's size is set by the box layout, so its own resize event is the one that reports
    // the size UpdatePreview works with.
    if (Watched == P_Preview && Event->type() == QEvent::Resize) {
        if (isVisible()) UpdatePreview();
        return false;
    }
    if (Event->type() == QEvent::Paint && (Watched == PaintBox1 || Watched == PB_HRuler || Watched == PB_VRuler)) {
        auto* w = static_cast<QWidget*>(Watched);
        TPainterCanvas c(w);
        if (Watched == PaintBox1) {
            c.Brush.Style = bsSolid;
            c.Brush.Color = clWhite;
            c.FillRect(TRect(0, 0, w->width(), w->height()));
            PaintBox1Paint(c);
            // The board drawing works on the same canvas, so mapping mode and origins are set back
            // to pixels before the frame is drawn; otherwise its corners would depend on whatever
            // mapping was left.
            c.SetMapMode(MM_TEXT);
            c.SetWindowOrgEx(0, 0);
            c.SetViewportOrgEx(0, 0);
            c.Pen.Color = clRed;
            c.Pen.Width = 1;
            c.Pen.Style = psDot;
            // A clear brush keeps the rectangle from covering the drawing; the frame comes last so
            // that it stays visible at the border of the printable area.
            c.Brush.Style = bsClear;
            c.Rectangle(0, 0, w->width(), w->height());
        } else if (Watched == PB_HRuler) {
            PB_HRulerPaint(c);
        } else {
            PB_VRulerPaint(c);
        }
        // The widget's own paint handling is skipped, as the drawing is complete.
        return true;
    }
    // The cast picks out the mouse events. Presses and releases of other buttons are consumed
    // without effect, so only the left one drags.
    if (Watched == PaintBox1 && dynamic_cast<QMouseEvent*>(Event)) {
        auto* m = static_cast<QMouseEvent*>(Event);
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton) PaintBox1MouseDown(m->position().toPoint());
            return true;
        case QEvent::MouseMove: PaintBox1MouseMove(m->position().toPoint(), m->buttons() & Qt::LeftButton); return true;
        case QEvent::MouseButtonRelease:
            if (m->button() == Qt::LeftButton) PaintBox1MouseUp();
            return true;
        default: break;
        }
    }
    if (Event->type() == QEvent::MouseButtonPress) {
        if (auto* panel = qobject_cast<QFrame*>(Watched)) {
            // Comparing with the known panels makes sure that only a colour panel opens the colour
            // dialog; any mouse button does so.
            for (QFrame* p : {P_K1, P_B1, P_K2, P_B2, P_Loetstop1, P_Loetstop2, P_Bohrplan1, P_Bohrplan2})
                if (p == panel) {
                    OnFarbeClick(panel);
                    return true;
                }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

} // namespace mobrik
