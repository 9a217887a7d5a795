/*
 * Asks the user where a sheet should be inserted and turns the answer into a document index. The
 * constructor builds the widgets with German texts, checks the last-page button and then lets
 * FormCreate replace the texts for two other languages. The click handlers keep the page field
 * enabled just while a position relative to a page is chosen. After the dialog closes, TargetIndex
 * combines the checked button, the page field and the caller's sheet count.
 */
#include "schematic/app/BlattEinfuegenDlg.h"

#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavlo {

TBlattEinfuegenDlg::TBlattEinfuegenDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("BlattEinfuegenDlg"));
    setWindowTitle(QStringLiteral("Blatt einfügen"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Position"), this), "GroupBox1");
    RB_Anfang = Named(new QRadioButton(QStringLiteral("&Erstes Blatt"), GroupBox1), "RB_Anfang");
    RB_Ende = Named(new QRadioButton(QStringLiteral("&Letztes Blatt"), GroupBox1), "RB_Ende");
    RB_Vor = Named(new QRadioButton(QStringLiteral("&Vor"), GroupBox1), "RB_Vor");
    RB_Nach = Named(new QRadioButton(QStringLiteral("&Nach"), GroupBox1), "RB_Nach");
    L_Blatt = Named(new QLabel(QStringLiteral("Blatt:"), GroupBox1), "L_Blatt");
    SE_Blatt = Named(new QSpinBox(GroupBox1), "SE_Blatt");
    // Pages count from 1 for the user. No maximum is set here, so Qt's default of 99 holds until
    // the caller sets the real one.
    SE_Blatt->setMinimum(1);
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* g = new QGridLayout(GroupBox1);
    g->addWidget(RB_Anfang, 0, 0, 1, 2);
    g->addWidget(RB_Ende, 1, 0, 1, 2);
    g->addWidget(RB_Vor, 2, 0);
    g->addWidget(RB_Nach, 3, 0);
    g->addWidget(L_Blatt, 2, 1);
    g->addWidget(SE_Blatt, 3, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    // Checking a button from code emits no clicked signal, so the page field is disabled by hand
    // here to match the preselected choice. A caller that checks another button itself has to run
    // the matching handler too.
    RB_Ende->setChecked(true);
    L_Blatt->setEnabled(false);
    SE_Blatt->setEnabled(false);
    connect(RB_Anfang, &QRadioButton::clicked, this, [this] { RB_AnfangClick(); });
    connect(RB_Ende, &QRadioButton::clicked, this, [this] { RB_AnfangClick(); });
    connect(RB_Vor, &QRadioButton::clicked, this, [this] { RB_VorClick(); });
    connect(RB_Nach, &QRadioButton::clicked, this, [this] { RB_VorClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Runs last because it writes to widgets that must exist by then.
    FormCreate();
}

void TBlattEinfuegenDlg::FormCreate()
{
    // Any language other than 1 and 2 keeps the German texts of the constructor.
    if (Language == 1) {
        setWindowTitle(QStringLiteral("Insert page"));
        RB_Anfang->setText(QStringLiteral("First page"));
        RB_Ende->setText(QStringLiteral("Last page"));
        RB_Vor->setText(QStringLiteral("Before"));
        RB_Nach->setText(QStringLiteral("After"));
        L_Blatt->setText(QStringLiteral("Page:"));
        CancelBtn->setText(QStringLiteral("&Cancel"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("Insérer page"));
        RB_Anfang->setText(QStringLiteral("Première page"));
        RB_Ende->setText(QStringLiteral("Dernière page"));
        RB_Vor->setText(QStringLiteral("Avant"));
        RB_Nach->setText(QStringLiteral("Après"));
        L_Blatt->setText(QStringLiteral("Page:"));
        CancelBtn->setText(QStringLiteral("&Annuler"));
    }
}

void TBlattEinfuegenDlg::RB_AnfangClick()
{
    L_Blatt->setEnabled(false);
    SE_Blatt->setEnabled(false);
}

void TBlattEinfuegenDlg::RB_VorClick()
{
    L_Blatt->setEnabled(true);
    SE_Blatt->setEnabled(true);
}

TInsertChoice TBlattEinfuegenDlg::Choice() const
{
    if (RB_Ende->isChecked()) return TInsertChoice::Last;
    if (RB_Vor->isChecked()) return TInsertChoice::Before;
    if (RB_Nach->isChecked()) return TInsertChoice::After;
    // First is also the answer if no button is checked.
    return TInsertChoice::First;
}

// The page field's value goes along even while the field is disabled, as the page number the user
// sees, not as an index.
int TBlattEinfuegenDlg::TargetIndex(int Count) const { return InsertTargetIndex(Choice(), SE_Blatt->value(), Count); }

} // namespace tavlo
