/*
 * Builds two dialogs for numbering components: one picks pages from a list, the other chooses the
 * sorting order and a grid size. Both constructors create the named widgets, lay them out and
 * connect the buttons, which close the dialog with mrOk or mrCancel. In the page picker an event
 * filter takes over mouse presses on the list, and Selection() reads the outcome from the rows
 * themselves. In the options dialog the radio buttons switch the grid controls, which are enabled
 * only while a sorting order is chosen.
 */
#include "schematic/app/AutoNumDlg.h"

#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavlo {

namespace {
// The order of numbering as a picture: three runs of components with
// arrows, down the columns or along the rows.
QPixmap OrderPicture(bool Columns)
{
    QImage img(32, 32, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::darkBlue, 1));
    for (int k = 0; k < 3; ++k) {
        // The three runs lie at 6, 16 and 26 in the 32-pixel square. Each arrowhead goes from the
        // tip at 27 back to 24, two pixels to either side.
        const int c = 6 + k * 10;
        if (Columns) {
            p.drawLine(c, 3, c, 27);
            p.drawLine(c, 27, c - 2, 24);
            p.drawLine(c, 27, c + 2, 24);
        } else {
            p.drawLine(3, c, 27, c);
            p.drawLine(27, c, 24, c - 2);
            p.drawLine(27, c, 24, c + 2);
        }
    }
    // The painter must let go of the image before it is turned into a pixmap.
    p.end();
    return QPixmap::fromImage(img);
}
} // namespace

// ---------------------------------------------------------------- page picker

TAutoNumDlg::TAutoNumDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("AutoNumDlg"));
    setWindowTitle(Lang3("Automatische Bauteilnumerierung", "Select pages", "Sélectionner pages"));
    Panel1 = Named(new QWidget(this), "Panel1");
    // A plain child widget does not paint its background by itself; without this the white set
    // below would not show.
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Image1 = Named(new QLabel(Panel1), "Image1");
    Image1->setFixedSize(20, 20);
    Label1 = Named(new QLabel(Panel1), "Label1");
    GroupBox1 = Named(new QGroupBox(Lang3("Blätter auswählen", "Pages", "Pages"), this), "GroupBox1");
    LB_Seiten = Named(new QListWidget(GroupBox1), "LB_Seiten");
    LB_Seiten->setSelectionMode(QAbstractItemView::MultiSelection);
    // The filter sits on the viewport because that is the widget receiving the list's mouse
    // events, not the list itself.
    LB_Seiten->viewport()->installEventFilter(this);
    B_Alle = Named(new QPushButton(Lang3("&Alle auswählen", "&Select all", "&Sélectionner tout"), GroupBox1), "B_Alle");
    B_Keine = Named(new QPushButton(Lang3("Auswahl &entfernen", "&Deselect all", "&Dé-sélectionner tout"), GroupBox1),
                    "B_Keine");
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* head = new QHBoxLayout(Panel1);
    head->addWidget(Image1);
    head->addWidget(Label1, 1);
    auto* g = new QGridLayout(GroupBox1);
    g->addWidget(LB_Seiten, 0, 0, 3, 1);
    g->addWidget(B_Alle, 0, 1);
    g->addWidget(B_Keine, 1, 1);
    // The list spans three rows and the buttons take the first two. The empty third row gets the
    // spare height, which keeps the buttons together at the top.
    g->setRowStretch(2, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Panel1);
    v->addWidget(GroupBox1, 1);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    connect(B_Alle, &QPushButton::clicked, this, [this] { B_AlleClick(); });
    connect(B_Keine, &QPushButton::clicked, this, [this] { B_KeineClick(); });
    // The value given to done() is what exec() returns, so a caller compares it with mrOk or
    // mrCancel.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TAutoNumDlg::SetPicture(const QImage& Picture)
{
    // The proportions are kept within the label's fixed 20 by 20 pixels: a picture of 40 by 20
    // becomes 20 by 10.
    Image1->setPixmap(QPixmap::fromImage(Picture.scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

std::vector<bool> TAutoNumDlg::Selection() const
{
    // One flag per row in list order, so the index is the row number. With the first and third of
    // three rows selected the result is true, false, true; an empty list gives an empty vector.
    std::vector<bool> s;
    for (int i = 0; i < LB_Seiten->count(); ++i) s.push_back(LB_Seiten->item(i)->isSelected());
    return s;
}

void TAutoNumDlg::B_AlleClick()
{
    for (int i = 0; i < LB_Seiten->count(); ++i) LB_Seiten->item(i)->setSelected(true);
}

void TAutoNumDlg::B_KeineClick()
{
    for (int i = 0; i < LB_Seiten->count(); ++i) LB_Seiten->item(i)->setSelected(false);
}

// X and Y are viewport coordinates, as itemAt expects them. A press with another button or below
// the last row leaves the selection alone.
void TAutoNumDlg::LB_SeitenMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton) return;
    QListWidgetItem* item = LB_Seiten->itemAt(X, Y);
    if (!item) return;
    item->setSelected(!item->isSelected());
    // Moves the keyboard position to the pressed row. Without NoUpdate the call would also select
    // the item, and a row just switched off would come on again.
    LB_Seiten->setCurrentItem(item, QItemSelectionModel::NoUpdate);
}

// The list's own press handling would select a range while the mouse is
// dragged; a press toggles the item under it and nothing else.
bool TAutoNumDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    // The second press of a quick pair arrives as a double click, not as a press. It has to count
    // as well, or two fast clicks would toggle the row only once.
    if (Watched == LB_Seiten->viewport() &&
        (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick)) {
        auto* m = static_cast<QMouseEvent*>(Event);
        const QPoint at = m->position().toPoint();
        LB_SeitenMouseDown(m->button(), at.x(), at.y());
        // Presses of all buttons are kept from the list, including those LB_SeitenMouseDown
        // ignores; other events go on as usual.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- numbering options

TAutoNum2Dlg::TAutoNum2Dlg(QWidget* Owner) : THelpDialog(Owner, HelpTopicNumberingOptions)
{
    setObjectName(QStringLiteral("AutoNum2Dlg"));
    setWindowTitle(Lang3("Bauteilnumerierung", "Renumber", "Numérotation automatique"));
    GroupBox1 = Named(new QGroupBox(Lang3("Geometrische Sortierung", "Geometrical sort", "Trie géométrique"), this),
                      "GroupBox1");
    // The three radio buttons exclude each other because they share GroupBox1 as parent.
    RB_Keine = Named(new QRadioButton(Lang3("keine Sortierung", "&None", "&Aucun"), GroupBox1), "RB_Keine");
    RB_Hoch = Named(new QRadioButton(Lang3("Spaltenweise", "C&olumns", "C&olonnes"), GroupBox1), "RB_Hoch");
    RB_Links = Named(new QRadioButton(Lang3("Zeilenweise", "&Rows", "&Rangées"), GroupBox1), "RB_Links");
    Image2 = Named(new QLabel(GroupBox1), "Image2");
    // The numbers run against the order on screen: Image2 shows the columns beside RB_Hoch, Image1
    // the rows beside RB_Links.
    Image2->setPixmap(OrderPicture(true));
    Image1 = Named(new QLabel(GroupBox1), "Image1");
    Image1->setPixmap(OrderPicture(false));
    GB_Raster = Named(new QGroupBox(Lang3("Geometrisches Raster", "Geometrical grid", "Grille géométrique"), this),
                      "GB_Raster");
    SE_Raster = Named(new QSpinBox(GB_Raster), "SE_Raster");
    // The spin box holds its value between 5 and 50, so a grid of zero cannot be read from it.
    SE_Raster->setRange(5, 50);
    SE_Raster->setValue(5);
    L_Raster = Named(new QLabel(QStringLiteral("[mm]"), GB_Raster), "L_Raster");
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this), "CancelBtn");
    OKBtn->setDefault(true);
    // Set before the signals are connected, so it triggers no handler; the call at the end of the
    // constructor brings the grid controls into line.
    RB_Keine->setChecked(true);

    auto* g = new QGridLayout(GroupBox1);
    g->addWidget(RB_Keine, 0, 0, 1, 2);
    g->addWidget(RB_Hoch, 1, 0);
    g->addWidget(Image2, 1, 1);
    g->addWidget(RB_Links, 2, 0);
    g->addWidget(Image1, 2, 1);
    auto* r = new QHBoxLayout(GB_Raster);
    r->addWidget(SE_Raster);
    r->addWidget(L_Raster);
    r->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    v->addWidget(GB_Raster);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    // A change of choice emits toggled twice, once for the button going off and once for the one
    // coming on. Only the latter counts: from RB_Keine to RB_Hoch, just RB_HochClick runs.
    connect(RB_Keine, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_KeineClick();
    });
    connect(RB_Hoch, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_HochClick();
    });
    // Rows and columns both use the grid, so they share one handler.
    connect(RB_Links, &QRadioButton::toggled, this, [this](bool On) {
        if (On) RB_HochClick();
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    RB_KeineClick();
}

void TAutoNum2Dlg::RB_KeineClick()
{
    // Disabling keeps the number in the spin box, so it is there again when a sorting order is
    // chosen.
    SE_Raster->setEnabled(false);
    L_Raster->setEnabled(false);
    GB_Raster->setEnabled(false);
}

void TAutoNum2Dlg::RB_HochClick()
{
    // The children are enabled one by one because RB_KeineClick disabled them explicitly; Qt
    // leaves such widgets disabled when only their parent is enabled.
    SE_Raster->setEnabled(true);
    L_Raster->setEnabled(true);
    GB_Raster->setEnabled(true);
}

} // namespace tavlo
