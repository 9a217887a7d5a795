/*
 * Lets the user choose resolution and colour for a bitmap of the board and shows what the picture
 * will cost. The caller puts the board size into WidthMM and HeightMM; UpdateInfo turns it, with
 * the slider and the colour choice, into PixelsX, PixelsY and MemoryKB and fills the labels.
 * Slider and radio buttons run UpdateInfo again on each change. Closing with OK goes through done,
 * which consults FormCloseQuery, and that judges by the MemoryKB of the last UpdateInfo.
 */
#include "layout/app/ExportDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "platform/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <cmath>

namespace mobrik {

namespace {
QString U(const char* Text) { return QString::fromUtf8(Text); }
} // namespace

// Leaves the figures empty: the board size is still 0 here, so UpdateInfo has to run once the
// caller has set it. The context help button in the window flags is what leads to the help branch
// in event.
TExportDlg::TExportDlg(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)
{
    setObjectName(QStringLiteral("ExportDlg"));
    setWindowTitle(U("Bitmap-Export (alle sichtbaren Layer)"));

    GroupBox1 = Named(new QGroupBox(U("Auflösung"), this), "GroupBox1");
    TrackBar = Named(new QSlider(Qt::Horizontal, GroupBox1), "TrackBar");
    // The slider position is the dpi value itself; Dpi returns it unscaled.
    TrackBar->setRange(100, 600);
    TrackBar->setValue(300);
    TrackBar->setTickInterval(20);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setMinimumWidth(220);
    Label2 = Named(new QLabel(U("gering"), GroupBox1), "Label2");
    Label4 = Named(new QLabel(U("hoch"), GroupBox1), "Label4");
    Label1 = Named(new QLabel(U("Originalgrösse:"), GroupBox1), "Label1");
    Label5 = Named(new QLabel(U("Auflösung (dpi):"), GroupBox1), "Label5");
    Label3 = Named(new QLabel(U("Grösse der Bitmap in Pixel:"), GroupBox1), "Label3");
    Label7 = Named(new QLabel(U("Speicherbedarf:"), GroupBox1), "Label7");
    L_Original = Named(new QLabel(GroupBox1), "L_Original");
    L_dpi = Named(new QLabel(GroupBox1), "L_dpi");
    L_Pixel = Named(new QLabel(GroupBox1), "L_Pixel");
    L_Speicher = Named(new QLabel(GroupBox1), "L_Speicher");
    {
        auto* g = new QGridLayout(GroupBox1);
        g->addWidget(Label2, 0, 0);
        g->addWidget(TrackBar, 0, 1);
        g->addWidget(Label4, 0, 2);
        const std::pair<QLabel*, QLabel*> rows[] = {
            {Label1, L_Original}, {Label5, L_dpi}, {Label3, L_Pixel}, {Label7, L_Speicher}};
        // Row 0 holds the slider, so the figures start at row 1, each caption spanning two
        // columns.
        int r = 1;
        for (const auto& [caption, value] : rows) {
            g->addWidget(caption, r, 0, 1, 2);
            g->addWidget(value, r++, 2);
        }
    }
    GroupBox2 = Named(new QGroupBox(U("Farbe"), this), "GroupBox2");
    RB_Farbe = Named(new QRadioButton(U("&Farbe"), GroupBox2), "RB_Farbe");
    RB_SW = Named(new QRadioButton(U("&S/W"), GroupBox2), "RB_SW");
    RB_SW->setChecked(true);
    {
        auto* v = new QVBoxLayout(GroupBox2);
        v->addWidget(RB_Farbe);
        v->addWidget(RB_SW);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    // Connected only after the start values are set and the labels exist, since UpdateInfo writes
    // to those labels.
    connect(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    // clicked reports the user's clicks but not setChecked, so code that switches the colour must
    // call UpdateInfo itself.
    connect(RB_SW, &QRadioButton::clicked, this, [this] { RB_SWClick(); });
    connect(RB_Farbe, &QRadioButton::clicked, this, [this] { RB_SWClick(); });

    // Comes last because it relabels widgets made above, CancelBtn included.
    if (Language == 1) SetEnglishTexts();
}

void TExportDlg::SetEnglishTexts()
{
    setWindowTitle(U("Bitmap export (all visible layers)"));
    GroupBox1->setTitle(U("Resolution"));
    Label2->setText(U("Low"));
    Label4->setText(U("High"));
    Label1->setText(U("Size:"));
    Label5->setText(U("Resolution:"));
    Label3->setText(U("Pixels:"));
    Label7->setText(U("Memory:"));
    GroupBox2->setTitle(U("Format"));
    RB_Farbe->setText(U("&Colored"));
    // The doubled ampersand shows as a plain one: the button reads B&W, with B as its shortcut.
    RB_SW->setText(U("&B&&W"));
    CancelBtn->setText(U("&Cancel"));
}

int TExportDlg::Dpi() const { return TrackBar->value(); }

void TExportDlg::UpdateInfo()
{
    const QLocale locale = QLocale::system();
    const int d = Dpi();
    L_Original->setText(locale.toString(static_cast<double>(WidthMM), 'f', 1) + QStringLiteral(" mm x ") +
                        locale.toString(static_cast<double>(HeightMM), 'f', 1) + QStringLiteral(" mm"));
    L_dpi->setText(QString::number(d) + QStringLiteral(" dpi"));
    // Half-even rounding throughout; a board read from a file may be of any
    // size, so the figures are held in 64 bits until they are shown.
    const double px = std::nearbyint(d * static_cast<double>(WidthMM) / 25.4);
    const double py = std::nearbyint(d * static_cast<double>(HeightMM) / 25.4);
    // 160 x 100 mm at 300 dpi gives 1889.76 and 1181.10, so 1890 x 1181 pixels. The clamp keeps
    // the conversion to int defined for huge or negative sizes.
    PixelsX = static_cast<int>(std::clamp(px, 0.0, 2147483647.0));
    PixelsY = static_cast<int>(std::clamp(py, 0.0, 2147483647.0));
    L_Pixel->setText(QString::number(PixelsX) + QStringLiteral(" x ") + QString::number(PixelsY));
    const double k = std::nearbyint(static_cast<double>(PixelsX) * static_cast<double>(PixelsY) / 1024.0);
    // Colour counts three bytes a pixel, black and white one bit. For 1890 x 1181 pixels k is
    // 2180: 6540 kB in colour, 272 kB in black and white.
    const double kb = RB_SW->isChecked() ? std::trunc(k / 8) : k * 3;
    MemoryKB = static_cast<int>(std::min(kb, 2147483647.0));
    L_Speicher->setText(QString::number(MemoryKB) + QStringLiteral(" kB"));
}

// Call it after the board size is set, as it computes the figures at once. The memory is still
// reckoned at the colour rate though not shown, so the question above the limit applies here too.
void TExportDlg::MakeGifVariant()
{
    RB_Farbe->setChecked(true);
    RB_SW->setEnabled(false);
    // The hidden label also marks the variant: event picks the help topic by it.
    L_Speicher->hide();
    Label7->hide();
    setWindowTitle(QStringLiteral("GIF-Export"));
    UpdateInfo();
}

// A figure equal to the limit passes unasked. 160 x 100 mm at 600 dpi in colour comes to 26157 kB
// and asks; in black and white it is 1089 kB and does not.
bool TExportDlg::FormCloseQuery()
{
    if (MemoryKB <= MemoryLimitKB) return true;
    // Languages without a text of their own get the English question rather
    // than a dialog that cannot be confirmed.
    const QString text =
        Language == 0
            ? U("Das erstellen von so großen Bitmaps kann das System instabil\rwerden lassen, wenn nicht genügend "
                "freier Speicher vorhanden ist.\r\rMöchten Sie trotzdem fortfahren ?")
            : U("You are about to create a large bitmap.\rBetter make sure that your work is saved.\r\rContinue ?");
    return TMessageService::Show(text, MobrikTitle(), mtWarning, mbYesNo, mrNo) == mrYes;
}

// Returning without the base call keeps the dialog open with its settings; Cancel is never
// questioned.
void TExportDlg::done(int Result)
{
    if (Result == QDialog::Accepted && !FormCloseQuery()) return;
    QDialog::done(Result);
}

bool TExportDlg::event(QEvent* Event)
{
    // Sent when the title bar's help button is pressed. The mode is left at once, so that the next
    // click is not taken as a What's This query, and the help topic opens instead.
    if (Event->type() == QEvent::EnterWhatsThisMode) {
        QWhatsThis::leaveWhatsThisMode();
        // isHidden tests for the explicit hide; isVisible would also be false while the dialog
        // itself is not shown.
        RequestHelp(L_Speicher->isHidden() ? GifHelpTopic : HelpTopic);
        return true;
    }
    return QDialog::event(Event);
}

} // namespace mobrik
