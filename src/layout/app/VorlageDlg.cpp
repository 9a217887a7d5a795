/*
 * Edits the scanned template picture of each board side: its file, resolution, offsets, colour and
 * whether it is shown. Both pages come from one builder that stores their controls in the members
 * of that side, and the side number then selects them. Choosing a file sets the side's name and
 * loads it, and a failed load goes back to the name loaded before. Changes to the controls and
 * successful loads are reported through OnChanged, so that the owner can redraw while the dialog
 * is open.
 */
#include "layout/app/VorlageDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "platform/BmpFile.h"
#include "platform/Colors.h"
#include "platform/FileLoad.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "platform/Picture.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mobrik {

namespace {

// A lowered panel that reports a click (the colour panels).
class TColourPanel : public QFrame {
public:
    using QFrame::QFrame;
    // May be left empty; the click handler tests it, since calling an empty std::function throws.
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* Event) override
    {
        if (Event->button() == Qt::LeftButton && OnClick) OnClick();
    }
};

QString FilePart(const QString& Name) { return Name.isEmpty() ? QString() : QFileInfo(Name).fileName(); }

} // namespace

TVorlageDlg::TVorlageDlg(QWidget* Parent) : QDialog(Parent)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("VorlageDlg"));
    setWindowTitle(Txt("Eigenschaften der Vorlage", "Scanned copy"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = MakeSide(1);
    TabSheet2 = MakeSide(2);
    PageControl1->addTab(TabSheet1, Txt("Seite 1", "Board side 1"));
    PageControl1->addTab(TabSheet2, Txt("Seite 2", "Board side 2"));
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    // Needs the show boxes of both sides, so it runs after both pages are built.
    EnableShowBoxes();
}

// Builds one page from local variables, stores them in the members of that side and connects the
// signals last. Connected earlier, the start values set here would already call Changed.
QWidget* TVorlageDlg::MakeSide(int Side)
{
    const QString n = QString::number(Side);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet") + n);
    auto* label = new QLabel(page);
    label->setObjectName(QStringLiteral("L_Dateiname") + n);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: navy"));
    auto* load = new QPushButton(Txt("&Vorlage laden...", "&Load bitmap..."), page);
    load->setObjectName(Side == 1 ? QStringLiteral("B_Suchen1") : QStringLiteral("B_Suchen"));
    auto* dpi = new QSpinBox(page);
    dpi->setObjectName(QStringLiteral("SE_DPI") + n);
    dpi->setRange(20, 2400);
    dpi->setValue(600);
    dpi->setSuffix(QStringLiteral(" [dpi]"));
    auto* x = new QSpinBox(page);
    auto* y = new QSpinBox(page);
    x->setObjectName(QStringLiteral("SE_XOffset") + n);
    y->setObjectName(QStringLiteral("SE_YOffset") + n);
    for (QSpinBox* s : {x, y}) {
        // Side 1 takes offsets from 0 upwards, side 2 also negative ones down to -1000.
        s->setRange(Side == 1 ? 0 : -1000, 1000);
        s->setValue(0);
    }
    auto* colour = new TColourPanel(page);
    colour->setObjectName(QStringLiteral("P_Farbe") + n);
    colour->setFrameShape(QFrame::Panel);
    colour->setFrameShadow(QFrame::Sunken);
    colour->setAutoFillBackground(true);
    colour->setMinimumSize(40, 18);
    colour->OnClick = [this, Side] { P_FarbeClick(Side); };
    auto* show = new QCheckBox(Txt("Vorlage anzeigen", "&Show bitmap"), page);
    show->setObjectName(QStringLiteral("CB_Vorlage") + n);
    auto* remove = new QPushButton(Txt("Vorlage entfernen", "Delete bitmap"), page);
    remove->setObjectName(QStringLiteral("B_Entfernen") + n);

    auto* form = new QFormLayout;
    form->addRow(Txt("Auflösung:", "Resolution:"), dpi);
    form->addRow(QStringLiteral("X-Offset:"), x);
    form->addRow(QStringLiteral("Y-Offset:"), y);
    form->addRow(Txt("Farbe:", "Color:"), colour);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(load);
    layout->addLayout(form);
    layout->addWidget(show);
    layout->addWidget(remove);

    if (Side == 1) {
        L_Dateiname1 = label, B_Suchen1 = load, SE_DPI1 = dpi, SE_XOffset1 = x, SE_YOffset1 = y;
        P_Farbe1 = colour, CB_Vorlage1 = show, B_Entfernen1 = remove;
    } else {
        L_Dateiname2 = label, B_Suchen = load, SE_DPI2 = dpi, SE_XOffset2 = x, SE_YOffset2 = y;
        P_Farbe2 = colour, CB_Vorlage2 = show, B_Entfernen2 = remove;
    }
    // Only possible after the members are assigned, because SetFarbe finds the panel through
    // P_Farbe(Side).
    SetFarbe(Side, clLime);
    connect(load, &QPushButton::clicked, this, [this, Side] { B_SuchenClick(Side); });
    connect(remove, &QPushButton::clicked, this, [this, Side] { B_EntfernenClick(Side); });
    // Setting the show box from code reports like a click.
    connect(show, &QCheckBox::toggled, this, [this] { Changed(); });
    for (QSpinBox* s : {dpi, x, y}) connect(s, &QSpinBox::valueChanged, this, [this] { Changed(); });
    return page;
}

// The panel's palette is the only place where the colour is kept; SetFarbe writes the same entry.
TColor TVorlageDlg::Farbe(int Side) const
{
    return FromQColor(P_Farbe(Side)->palette().color(QPalette::Window));
}

void TVorlageDlg::SetFarbe(int Side, TColor Colour)
{
    QFrame* panel = P_Farbe(Side);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, ToQColor(Colour));
    panel->setPalette(p);
}

void TVorlageDlg::Changed()
{
    // The callback is optional, and changes go unreported while it is not set.
    if (OnChanged) OnChanged(this);
}

void TVorlageDlg::EnableShowBoxes()
{
    // A side without a file name has nothing to show, so its box cannot be used.
    CB_Vorlage1->setEnabled(!Datei1.isEmpty());
    CB_Vorlage2->setEnabled(!Datei2.isEmpty());
}

void TVorlageDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TVorlageDlg::FormShow() { EnableShowBoxes(); }

QString TVorlageDlg::LoadFailedText(const QString& FileName, int Language)
{
    if (Language == 0) return QStringLiteral("Vorlagen-Datei ") + FileName + QStringLiteral(" kann nicht geladen werden.");
    // Every language without German texts reads English: a failed load is never silent.
    return QStringLiteral("Error loading scanned-copy-bitmap: ") + FileName;
}

int TVorlageDlg::GetBitmapDpi(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The two headers at the start of the file are enough for the resolution, so the pixels are
    // not read. A file that cannot be opened gives 0, the same as one that states no resolution.
    return BitmapDpi(f.read(BmpFileHeaderSize + BmpInfoHeaderSize));
}

int TVorlageDlg::BitmapDpi(const QByteArray& Head)
{
    // Only the resolution is wanted: a header the parser refuses, or the
    // short core header, states none, and the dpi edit makes 0 its least.
    TBmpLayout layout;
    if (!ParseBmpLayout(Head.constData(), Head.size(), layout)) return 0;
    // Turns pixels per metre into pixels per inch: 23622 * 2.54 / 100 is 599.9988, rounded to 600.
    return Round(static_cast<double>(layout.XPelsPerMeter) * 2.54 / 100);
}

// Expects the wanted file name in Datei(N) already. On success the picture, the label and the dpi
// edit follow that name and the show box is checked; on failure the user gets a message, the
// earlier name returns and the result is false.
bool TVorlageDlg::DateiLaden(int N)
{
    // A reference, so that assigning to name in the failure branch restores Datei(N) itself.
    QString& name = Datei(N);
    const size_t side = static_cast<size_t>(N == 1 ? 0 : 1);
    // The file is read once, the resolution taken from the same bytes: a
    // pipe or a device gives its bytes only once, and one without end is
    // read no further than the limit.
    QByteArray bytes;
    // Stays null when either the reading or the decoding fails, so the one test below covers both.
    QImage image;
    if (LoadWholeFile(name, MaxPictureFileBytes, bytes) == TFileLoad::Read) {
        const TDecodedPicture decoded = DecodeBmp(bytes, true);
        if (decoded.Ok()) image = decoded.Image;
    }
    if (image.isNull()) {
        const QString text = LoadFailedText(name, mobrik::Language);
        if (!text.isEmpty()) TMessageService::Show(text, MobrikTitle(), mtError, mbOK, mrOk);
        // The side keeps its own picture; taking the last file loaded
        // anywhere would give this board another board's picture.
        name = FLoadedName[side];
        L_Dateiname(N)->setText(FilePart(name));
        EnableShowBoxes();
        return false;
    }
    // Replaced only now that decoding has succeeded, so a bad file cannot cost the side its old
    // picture.
    Bitmap(N) = image;
    FLoadedName[side] = name;
    LastLoaded = name;
    SE_DPI(N)->setValue(BitmapDpi(bytes));
    if (!CB_Vorlage(N)->isChecked()) CB_Vorlage(N)->setChecked(true);
    L_Dateiname(N)->setText(FilePart(name));
    EnableShowBoxes();
    // The edits above report only when their value really changes. This call reports the new
    // picture even when the resolution is the same and the box was checked before.
    Changed();
    return true;
}

void TVorlageDlg::DateiEntfernen(int N)
{
    // If the box was checked, this reports through its toggled signal; the steps below report
    // nothing themselves.
    CB_Vorlage(N)->setChecked(false);
    Datei(N).clear();
    // Cleared along with the name, or a later failed load would bring back the name of the removed
    // file.
    FLoadedName[N == 1 ? 0 : 1].clear();
    L_Dateiname(N)->clear();
    Bitmap(N) = QImage();
}

void TVorlageDlg::B_SuchenClick(int Tag)
{
    TFileRequest r;
    r.Title = Txt("Vorlage laden", "Load bitmap");
    // A remembered folder that no longer exists is not passed on to the file dialog.
    if (!LastFolder.isEmpty() && QFileInfo(LastFolder).isDir()) r.Folder = LastFolder;
    r.Filter = QStringLiteral("Bitmaps|*.BMP");
    r.DefaultExt = QStringLiteral("BMP");
    const QString chosen = ChooseFile(this, r);
    // With no file chosen, the side's name, its picture and the remembered folder stay as they
    // are.
    if (chosen.isEmpty()) return;
    Datei(Tag == 1 ? 1 : 2) = chosen;
    // The button sits on the page of its own side, so the visible page is the side whose name was
    // just set.
    DateiLaden(PageControl1->currentIndex() + 1);
    // Remembered even when the load failed, so that the next search starts in the same folder.
    LastFolder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
}

void TVorlageDlg::B_EntfernenClick(int Side)
{
    DateiEntfernen(Side);
    // DateiEntfernen clears the file name but leaves the box enabled, so it is disabled here.
    CB_Vorlage(Side)->setEnabled(false);
}

void TVorlageDlg::P_FarbeClick(int Tag)
{
    const int side = Tag == 1 ? 1 : 2;
    QColorDialog d(ToQColor(Farbe(side)), this);
    // Whatever the user chose, the panel takes the dialog's colour.
    ExecDialog(d);
    SetFarbe(side, FromQColor(d.currentColor()));
    // SetFarbe only changes the palette and reports nothing, so the report is made here.
    Changed();
}

} // namespace mobrik
