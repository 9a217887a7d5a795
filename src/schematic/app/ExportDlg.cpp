/*
 * Lets the user choose how the sheet becomes a picture, and works out the resulting size from the
 * slider's resolution and the size in mm. A click on a format button decides which controls are
 * usable and which figures show, while the slider and the colour buttons recompute the figures.
 * The results stay in the pixel and memory fields, from which the closing question and the options
 * for the export are taken. Whoever changes the size in mm must therefore call UpdateSizeInfo
 * before reading the options.
 */
#include "schematic/app/ExportDlg.h"

#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tavlo {

namespace {
// A figure of the dialog: rounded half to even, kept within an Integer
// (a sheet read from a file may hold elements far apart).
int IntegerFigure(double V)
{
    // Half to even holds in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(V);
    if (!(r >= 0)) return 0;   // NaN too
    // The limit is tested before the cast, because casting a double beyond the int range is
    // undefined behaviour.
    return r >= INT_MAX ? INT_MAX : static_cast<int>(r);
}
} // namespace

TExportDlg::TExportDlg(QWidget* Owner) : THelpDialog(Owner, HelpTopic)
{
    setObjectName(QStringLiteral("ExportDlg"));
    setWindowTitle(Lang3("Schaltplan exportieren", "Export", "Exporter"));

    GroupBox1 = Named(new QGroupBox(Lang3("Auflösung", "Size", "Taille"), this), "GroupBox1");
    TrackBar = Named(new QSlider(Qt::Horizontal, GroupBox1), "TrackBar");
    TrackBar->setRange(20, 300);
    TrackBar->setTickInterval(20);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    // Set before valueChanged is connected, so it triggers no computation; the call at the
    // constructor's end fills the labels.
    TrackBar->setValue(150);
    TrackBar->setMinimumWidth(240);
    Label1 = Named(new QLabel(Lang3("Originalgröße:", "Original", "Dim. Originale"), GroupBox1), "Label1");
    Label5 = Named(new QLabel(Lang3("Auflösung (dpi):", "Resolution (dpi)", "Résolution (dpi)"), GroupBox1), "Label5");
    Label3 = Named(new QLabel(Lang3("Größe der Bitmap in Pixel:", "Size (pixels)", "Taille (pixels)"), GroupBox1),
                   "Label3");
    Label7 = Named(new QLabel(Lang3("Speicherbedarf:", "Memory", "Mémoire"), GroupBox1), "Label7");
    L_Original = Named(new QLabel(GroupBox1), "L_Original");
    L_dpi = Named(new QLabel(GroupBox1), "L_dpi");
    L_Pixel = Named(new QLabel(GroupBox1), "L_Pixel");
    L_Speicher = Named(new QLabel(GroupBox1), "L_Speicher");
    {
        auto* g = new QGridLayout(GroupBox1);
        g->addWidget(TrackBar, 0, 0, 1, 2);
        const std::pair<QLabel*, QLabel*> rows[] = {
            {Label1, L_Original}, {Label5, L_dpi}, {Label3, L_Pixel}, {Label7, L_Speicher}};
        // Row 0 belongs to the slider. The number advances only after the value label is placed,
        // so caption and value share a row.
        int r = 1;
        for (const auto& [caption, value] : rows) {
            g->addWidget(caption, r, 0);
            g->addWidget(value, r++, 1);
        }
        g->setColumnStretch(1, 1);
    }

    GroupBox2 = Named(new QGroupBox(Lang3("Farbe", "Color", "Couleur"), this), "GroupBox2");
    RB_Farbe = Named(new QRadioButton(Lang3("&Farbe", "&Colored", "&Couleur"), GroupBox2), "RB_Farbe");
    RB_SW = Named(new QRadioButton(Lang3("&S/W", "&B && W", "&N && B"), GroupBox2), "RB_SW");
    // This can be checked together with GIF, because Options ignores it for every format but BMP.
    RB_SW->setChecked(true);
    {
        auto* v = new QVBoxLayout(GroupBox2);
        v->addWidget(RB_Farbe);
        v->addWidget(RB_SW);
    }
    GroupBox3 = Named(new QGroupBox(Lang3("Dateiformat", "Filetype", "Type de fichier"), this), "GroupBox3");
    RB_GIF = Named(new QRadioButton(QStringLiteral("&GIF"), GroupBox3), "RB_GIF");
    RB_BMP = Named(new QRadioButton(QStringLiteral("&BMP"), GroupBox3), "RB_BMP");
    RB_EMF = Named(new QRadioButton(QStringLiteral("EMF"), GroupBox3), "RB_EMF");
    RB_JPG = Named(new QRadioButton(QStringLiteral("JPG"), GroupBox3), "RB_JPG");
    RB_GIF->setChecked(true);
    {
        auto* v = new QVBoxLayout(GroupBox3);
        for (QRadioButton* b : {RB_GIF, RB_BMP, RB_EMF, RB_JPG}) v->addWidget(b);
    }

    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox2);
    right->addWidget(GroupBox3);
    top->addLayout(right);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    AddButtonRow(column, {}, {OKBtn, CancelBtn});

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    // The clicked signal follows the user's action but not setChecked, so ForceColour can switch
    // to colour without running this handler.
    connect(RB_Farbe, &QRadioButton::clicked, this, [this] { RB_FarbeClick(); });
    connect(RB_SW, &QRadioButton::clicked, this, [this] { RB_FarbeClick(); });
    connect(RB_GIF, &QRadioButton::clicked, this, [this] { RB_GIFClick(); });
    connect(RB_JPG, &QRadioButton::clicked, this, [this] { RB_GIFClick(); });
    connect(RB_BMP, &QRadioButton::clicked, this, [this] { RB_BMPClick(); });
    connect(RB_EMF, &QRadioButton::clicked, this, [this] { RB_EMFClick(); });
    UpdateSizeInfo();
}

int TExportDlg::Dpi() const { return TrackBar->value(); }

// At 150 dpi a sheet of 297 x 210 mm gives 1754 x 1240 pixels; as a BMP that is 6372 kB in colour
// or 265 kB in black and white.
void TExportDlg::UpdateSizeInfo()
{
    // One decimal in the user's notation, without grouping.
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    L_Original->setText(locale.toString(WidthMM, 'f', 1) + QStringLiteral(" mm x ") +
                        locale.toString(HeightMM, 'f', 1) + QStringLiteral(" mm"));
    const int dpi = Dpi();
    L_dpi->setText(QString::number(dpi) + QStringLiteral(" dpi"));
    PixelWidth = IntegerFigure(dpi * WidthMM / 25.4);
    PixelHeight = IntegerFigure(dpi * HeightMM / 25.4);
    L_Pixel->setText(QString::number(PixelWidth) + QStringLiteral(" x ") + QString::number(PixelHeight));
    if (RB_BMP->isChecked()) {
        // Multiplied as double, since the product of two large int sizes would overflow.
        const double pixels = static_cast<double>(PixelWidth) * PixelHeight;
        // Three bytes a pixel in colour, one bit in black and white. The division by 8 works on
        // integers and drops the rest: 2124 / 8 gives 265.
        MemoryKB = RB_Farbe->isChecked() ? IntegerFigure(pixels * 3 / 1024) : IntegerFigure(pixels / 1024) / 8;
        L_Speicher->setText(QString::number(MemoryKB) + QStringLiteral(" kB"));
    } else {
        // MemoryKB keeps the last BMP's figure here, so a reader must check the format first, as
        // FormCloseQuery does.
        L_Speicher->setText(QStringLiteral("-"));
    }
}

// Releasing the force only enables the buttons again. The earlier choice is not restored: after a
// visit to GIF, a BMP starts in colour.
void TExportDlg::ForceColour(bool Forced)
{
    if (Forced) RB_Farbe->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(RB_Farbe),
                       static_cast<QWidget*>(RB_SW)})
        w->setEnabled(!Forced);
}

void TExportDlg::SetResolutionState(bool Enabled, bool ShowValues, bool ShowMemory)
{
    for (QWidget* w : {static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(TrackBar),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label5)})
        w->setEnabled(Enabled);
    // The memory caption is greyed when the figure does not apply, while the figure itself is
    // hidden.
    Label7->setEnabled(Enabled && ShowMemory);
    for (QLabel* l : {L_Original, L_dpi, L_Pixel}) l->setVisible(ShowValues);
    L_Speicher->setVisible(ShowValues && ShowMemory);
}

void TExportDlg::RB_GIFClick()
{
    ForceColour(true);
    SetResolutionState(true, true, false);
}

void TExportDlg::RB_BMPClick()
{
    ForceColour(false);
    // MemoryKB is computed only while BMP is checked, so it has to be brought up to date on the
    // change to BMP, before its label is shown.
    UpdateSizeInfo();
    SetResolutionState(true, true, true);
}

void TExportDlg::RB_EMFClick()
{
    // An EMF offers no resolution: the slider is disabled and the figures are hidden, though the
    // fields keep their values.
    ForceColour(true);
    SetResolutionState(false, false, false);
}

bool TExportDlg::FormCloseQuery()
{
    // Exactly 25000 kB still passes without a question. A 420 x 297 mm sheet at 300 dpi takes
    // 50986 kB in colour and asks; in black and white it takes 2124 kB and does not.
    if (!RB_BMP->isChecked() || MemoryKB <= MemoryLimitKB) return true;
    const QString text =
        Lang3("Das erstellen von so großen Bitmaps kann das System instabil\rwerden lassen, wenn nicht genügend "
              "freier Speicher vorhanden ist.\r\rMöchten Sie trotzdem fortfahren ?",
              "You are about to create a large bitmap.\rMake sure you have enough memory!\r\rContinue creation of "
              "bitmap?",
              "Vous êtes sur le point de créer une grande image.\rAssurez-vous que vous disposez de suffisamment de "
              "mémoire !\r\rContinuer la création de l´image ?");
    return TMessageService::Show(text, QStringLiteral("Tavlo"), mtWarning, mbYesNo, mrNo) == mrYes;
}

void TExportDlg::done(int Result)
{
    // Returning without the base call leaves the dialog open after a refused question. Cancelling
    // passes another result and is never questioned.
    if (Result == QDialog::Accepted && !FormCloseQuery()) return;
    QDialog::done(Result);
}

TExportOptions TExportDlg::Options() const
{
    TExportOptions o;
    o.Format = RB_BMP->isChecked()   ? TExportFormat::Bmp
               : RB_JPG->isChecked() ? TExportFormat::Jpeg
               : RB_EMF->isChecked() ? TExportFormat::Emf
                                     : TExportFormat::Gif;
    // Black and white is a BMP's choice only.
    o.Monochrome = o.Format == TExportFormat::Bmp && RB_SW->isChecked();
    o.Dpi = Dpi();
    // These are the figures of the last UpdateSizeInfo, not computed afresh here.
    o.PixelWidth = PixelWidth;
    o.PixelHeight = PixelHeight;
    return o;
}

} // namespace tavlo
