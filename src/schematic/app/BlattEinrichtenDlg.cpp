/*
 * Lets the user set a sheet's paper format, size, orientation and name. Picking a format writes
 * both size fields according to the orientation, switching the orientation swaps them, and
 * entering a size field by hand sets the format back to "Frei". SizesPortrait records which
 * orientation the fields currently hold, so it has to agree with them before a radio button is
 * checked.
 */
#include "schematic/app/BlattEinrichtenDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "schematic/app/MainWindowTexts.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/objects/ElementSettings.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tavlo {

namespace {
QSpinBox* SizeField(QWidget* Parent, const char* Name)
{
    auto* s = Named(new QSpinBox(Parent), Name);
    // Values outside the range are clamped to it ("Frei" sets 50).
    s->setRange(50, 999);
    return s;
}
} // namespace

// For a short side of 210 the product is 296.98, which gives 297; 0 stays 0.
int PaperLongSide(int ShortSide) { return Round(ShortSide * std::sqrt(2.0)); }

TBlattEinrichten_Dlg::TBlattEinrichten_Dlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("BlattEinrichten_Dlg"));
    setWindowTitle(QStringLiteral("Blatt einrichten"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Blattformat"), this), "GroupBox1");
    Label1 = Named(new QLabel(QStringLiteral("Format:"), GroupBox1), "Label1");
    CB_Format = Named(new QComboBox(GroupBox1), "CB_Format");
    // The position in this list is the index into PaperShortSides, so both need the same order and
    // length: "A4" is entry 2 and finds 210 there.
    for (const char* f : {"Frei", "A3", "A4", "A5", "B4", "B5", "C3", "C4", "C5"})
        CB_Format->addItem(QString::fromLatin1(f));
    Label2 = Named(new QLabel(QStringLiteral("Breite:"), GroupBox1), "Label2");
    SE_Breite = SizeField(GroupBox1, "SE_Breite");
    Label3 = Named(new QLabel(QStringLiteral("Höhe:"), GroupBox1), "Label3");
    SE_Hoehe = SizeField(GroupBox1, "SE_Hoehe");
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Ausrichtung"), this), "GroupBox2");
    RB_Hoch = Named(new QRadioButton(QStringLiteral("&Hochformat"), GroupBox2), "RB_Hoch");
    RB_Quer = Named(new QRadioButton(QStringLiteral("&Querformat"), GroupBox2), "RB_Quer");
    GroupBox3 = Named(new QGroupBox(QStringLiteral("Blattname"), this), "GroupBox3");
    E_Name = Named(new QLineEdit(GroupBox3), "E_Name");
    E_Name->setMaxLength(MaxSheetNameLength);
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* g1 = new QGridLayout(GroupBox1);
    g1->addWidget(Label1, 0, 0);
    g1->addWidget(CB_Format, 0, 1, 1, 2);
    g1->addWidget(Label2, 1, 0);
    g1->addWidget(SE_Breite, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("mm"), GroupBox1), 1, 2);
    g1->addWidget(Label3, 2, 0);
    g1->addWidget(SE_Hoehe, 2, 1);
    g1->addWidget(new QLabel(QStringLiteral("mm"), GroupBox1), 2, 2);
    auto* g2 = new QVBoxLayout(GroupBox2);
    g2->addWidget(RB_Hoch);
    g2->addWidget(RB_Quer);
    auto* g3 = new QVBoxLayout(GroupBox3);
    g3->addWidget(E_Name);
    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(GroupBox3);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    // Only the user's pick runs the format rule, as the list's change
    // event does; checking an orientation runs its rule however it comes.
    connect(CB_Format, &QComboBox::activated, this, [this] { CB_FormatChange(); });
    // One connection serves both buttons: they exclude each other within the group box, so
    // checking RB_Quer unchecks RB_Hoch and that toggles it as well.
    connect(RB_Hoch, &QRadioButton::toggled, this, [this] { RB_HochClick(); });
    // A spin box has no signal for gaining the focus, so the dialog watches the events of both
    // fields in eventFilter.
    SE_Breite->installEventFilter(this);
    SE_Hoehe->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormCreate();
}

void TBlattEinrichten_Dlg::FormCreate()
{
    struct TRow {
        QWidget* W;
        const char* En;
        const char* Fr;
    };
    // Other languages keep the German texts from the constructor.
    if (Language != 1 && Language != 2) return;
    const bool en = Language == 1;
    setWindowTitle(QString::fromUtf8(en ? "Page properties" : "Propriétés page"));
    const TRow rows[] = {
        {GroupBox1, "Format", "Format"}, {GroupBox2, "Orientation", "Orientation"}, {GroupBox3, "Name", "Nom"},
        {Label2, "Width:", "Largeur:"},  {Label3, "Height:", "Hauteur:"},          {RB_Hoch, "&Portrait", "&Portrait"},
        {RB_Quer, "&Landscape", "&Paysage"}, {OKBtn, "&OK", "&OK"},               {CancelBtn, "&Cancel", "&Annuler"},
    };
    // QWidget has no common setter for its text, so the type decides: a title for group boxes, a
    // text for labels and for both kinds of button.
    for (const TRow& r : rows) {
        const QString t = QString::fromUtf8(en ? r.En : r.Fr);
        if (auto* g = qobject_cast<QGroupBox*>(r.W)) g->setTitle(t);
        else if (auto* l = qobject_cast<QLabel*>(r.W)) l->setText(t);
        else if (auto* b = qobject_cast<QAbstractButton*>(r.W)) b->setText(t);
    }
}

void TBlattEinrichten_Dlg::FormShow() { E_Name->setFocus(); }

// Runs each time the dialog is shown, so the name field gets the focus again on a second use.
void TBlattEinrichten_Dlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    CentreOnScreen(*this);
    FormShow();
}

// Works from the short side: "A4" in portrait gives width 210 and height 297, in landscape the
// reverse. "Frei" has 0 as its short side, and the fields raise that to their minimum of 50.
void TBlattEinrichten_Dlg::CB_FormatChange()
{
    const int i = CB_Format->currentIndex();
    // currentIndex is -1 while nothing is selected; that case is treated like "Frei" instead of
    // reading outside the array.
    const int s = i >= 0 && i < static_cast<int>(PaperShortSides.size()) ? PaperShortSides[static_cast<size_t>(i)] : 0;
    if (RB_Hoch->isChecked()) {
        SE_Breite->setValue(s);
        SE_Hoehe->setValue(PaperLongSide(s));
    } else {
        SE_Hoehe->setValue(s);
        SE_Breite->setValue(PaperLongSide(s));
    }
}

void TBlattEinrichten_Dlg::RB_HochClick()
{
    // The swap happens just when the button and the sizes disagree, so a repeated call does
    // nothing. Sizes of 210 by 297 become 297 by 210 when landscape is checked, and SizesPortrait
    // turns false.
    if (RB_Hoch->isChecked() == SizesPortrait) return;
    const int w = SE_Breite->value();
    SE_Breite->setValue(SE_Hoehe->value());
    SE_Hoehe->setValue(w);
    SizesPortrait = RB_Hoch->isChecked();
}

// Changing the index from code does not emit activated, so CB_FormatChange stays out and the sizes
// in the fields survive.
void TBlattEinrichten_Dlg::SE_BreiteEnter()
{
    // Sizes typed by hand are no longer a paper format.
    if (CB_Format->currentIndex() != 0) CB_Format->setCurrentIndex(0);
}

// The filter merely observes: the event goes on to the base class, so the spin box still receives
// its focus.
bool TBlattEinrichten_Dlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusIn && (Watched == SE_Breite || Watched == SE_Hoehe)) SE_BreiteEnter();
    return QDialog::eventFilter(Watched, Event);
}

} // namespace tavlo
