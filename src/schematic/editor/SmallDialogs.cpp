/*
 * Builds three small windows widget by widget and centres each one when it is shown. The
 * constructors of the two dialogs lay out the fields with German captions, route both buttons
 * through done and end in FormCreate, which puts the captions into the program's language. On
 * showing, the base class gets the event first, then the window is centred, and in the dialogs
 * FormShow then sets the focus. Values live only in the widgets, so a caller sets and reads those
 * directly.
 */
#include "schematic/editor/SmallDialogs.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace tavlo {

// The offset is half the free space, added to the area's own corner, since a second screen need
// not start at 0. A window 226 pixels wide in an area 1920 wide from x = 0 lands at (1920 - 226) /
// 2 = 847. With no screen at all the window stays where it is.
void CentreOnScreen(QWidget& W)
{
    QScreen* screen = W.screen() ? W.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame counts too, because move places the corner of the frame, not of the contents.
    const QSize size = W.frameGeometry().size();
    W.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

// ---- TRasterDlg

TRasterDlg::TRasterDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("RasterDlg"));
    setWindowTitle(QStringLiteral("Raster einrichten"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Raster"), this), "GroupBox1");
    Label1 = Named(new QLabel(QStringLiteral("Rasterweite in 1/10 mm:"), GroupBox1), "Label1");
    SE_Raster = Named(new QSpinBox(GroupBox1), "SE_Raster");
    // A spacing below 0.1 mm is no grid; there is no upper bound.
    SE_Raster->setRange(1, INT_MAX);
    SE_Raster->setValue(1);
    CB_RasterSichtbar = Named(new QCheckBox(QStringLiteral("&Raster sichtbar"), GroupBox1), "CB_RasterSichtbar");
    CB_Kontrast = Named(new QCheckBox(QStringLiteral("starker &Kontrast"), GroupBox1), "CB_Kontrast");
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* g = new QVBoxLayout(GroupBox1);
    g->addWidget(Label1);
    g->addWidget(SE_Raster);
    g->addWidget(CB_RasterSichtbar);
    g->addWidget(CB_Kontrast);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Comes last: the captions go to widgets that must exist by now.
    FormCreate();
}

void TRasterDlg::FormCreate() { SetLanguageCaptions(); }

// Lang3 takes the German, English and French text in that order.
void TRasterDlg::SetLanguageCaptions()
{
    setWindowTitle(Lang3("Raster einrichten", "Grid properties", "Propriétés grille"));
    GroupBox1->setTitle(Lang3("Raster", "Grid", "Grille"));
    Label1->setText(Lang3("Rasterweite in 1/10 mm:", "Grid distance in 1/10 mm", "Dimension grille (pas de 1/10 mm)"));
    CB_RasterSichtbar->setText(Lang3("&Raster sichtbar", "&visible", "&visible"));
    CB_Kontrast->setText(Lang3("starker &Kontrast", "&more contrast", "plus de &contraste"));
    OKBtn->setText(QStringLiteral("&OK"));
    CancelBtn->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
}

void TRasterDlg::FormShow()
{
    SE_Raster->setFocus();
    SE_Raster->selectAll();
}

// Runs at each showing, so a dialog used again is centred anew and its number selected, ready to
// be overtyped.
void TRasterDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    CentreOnScreen(*this);
    FormShow();
}

// ---- TWertDlg

TWertDlg::TWertDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("WertDlg"));
    setWindowTitle(QStringLiteral("Automatische Werteingabe"));
    Wert = Named(new QLineEdit(this), "Wert");
    Wert->setMinimumWidth(240);
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Wert);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormCreate();
}

void TWertDlg::FormCreate() { SetLanguageCaptions(); }

void TWertDlg::SetLanguageCaptions()
{
    setWindowTitle(Lang3("Automatische Werteingabe", "Request type/value", "Type/valeur"));
    OKBtn->setText(QStringLiteral("&OK"));
    CancelBtn->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
}

void TWertDlg::FormShow() { Wert->setFocus(); }

// Centring waits until here because the layout has given the dialog its size by now; in the
// constructor it would still have a default size.
void TWertDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    CentreOnScreen(*this);
    FormShow();
}

// ---- TF_Fortschritt

TF_Fortschritt& F_Fortschritt() { return KeptDialog<TF_Fortschritt>(); }

// Positions are fixed pixels instead of a layout, which works because the window cannot be
// resized. A title wider than the label's 205 pixels is cut, not wrapped.
TF_Fortschritt::TF_Fortschritt(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_Fortschritt"));
    setFixedSize(226, 50);
    Panel1 = Named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(0, 0, 226, 50);
    L_Titel = Named(new QLabel(Panel1), "L_Titel");
    L_Titel->setGeometry(10, 7, 205, 14);
    ProgressBar = Named(new QProgressBar(Panel1), "ProgressBar");
    ProgressBar->setGeometry(10, 23, 203, 16);
    // QProgressBar ignores a value outside the range, so a command scales its count first: step 30
    // of 120 is 25.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
}

void TF_Fortschritt::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    CentreOnScreen(*this);
}

} // namespace tavlo
