/*
 * Builds a tabbed dialog with one page per special form and copies its control states from and to
 * a TSpecialFormSettings. The constructor creates each control with its range and start value and
 * wires the buttons. LoadSettings and SaveSettings are mirror images, so a new setting needs a
 * control in the constructor and a line in both. OK and Cancel only end the dialog with a result
 * code; the settings object changes when the caller runs SaveSettings. CB_TabTextClick derives the
 * enabled state of the text-height controls from the check box and runs after construction,
 * toggling and loading.
 */
#include "schematic/editor/VieleckDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "schematic/editor/DialogKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// Corners and star points have no upper bound of their own; beyond this
// many the form is a circle on any screen.
constexpr int kMaxCorners = 360;

// The range must be set before the value: a new QSpinBox covers 0 to 99, so a start value of 120
// set first would be cut to 99. A value outside Min to Max is clamped to the nearer limit.
QSpinBox* Spin(QWidget* Parent, const char* Name, int Min, int Max, int Value)
{
    auto* s = Named(new QSpinBox(Parent), Name);
    s->setRange(Min, Max);
    s->setValue(Value);
    return s;
}

QLabel* Caption(QWidget* Parent, const char* Name, const QString& Text)
{
    return Named(new QLabel(Text, Parent), Name);
}

// A page of label and control rows.
QGridLayout* Rows(QWidget* Page, std::initializer_list<std::pair<QWidget*, QWidget*>> Rows)
{
    // Constructing the layout with Page installs it there and gives Page ownership. A widget takes
    // only one layout, so this runs once per page.
    auto* g = new QGridLayout(Page);
    int row = 0;
    for (const auto& [label, control] : Rows) {
        if (label) g->addWidget(label, row, 0);
        // With a label the control sits in column 1; without one it starts in column 0 and spans
        // both columns, so radio buttons and check boxes line up with the captions.
        g->addWidget(control, row, label ? 1 : 0, 1, label ? 1 : 2);
        ++row;
    }
    // After the loop row is the index just past the last entry, and that empty row takes the spare
    // height, so the controls stay together at the top. With the four entries of the polygon page,
    // rows 0 to 3 are filled and row 4 stretches.
    g->setRowStretch(row, 1);
    return g;
}

} // namespace

TVieleckDlg& VieleckDlg() { return KeptDialog<TVieleckDlg>(); }

TVieleckDlg::TVieleckDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("TVieleckDlg"));
    setWindowTitle(Lang3("Spezialform", "Special form", "Formes spéciales"));
    // A default-constructed settings object supplies the start values of the spin boxes and check
    // boxes, so those defaults are kept in one place. The radio buttons are set directly below.
    const TSpecialFormSettings d;
    PageControl = Named(new QTabWidget(this), "PageControl");

    const QString edges = Lang3("Ecken:", "Edges:", "Bords:");
    const QString offset = Lang3("Winkeloffset:", "Angle offset:", "Offset angle:");
    const QString asLine = Lang3("Als Linie", "As line", "Comme une ligne");
    const QString asPolygon = Lang3("Als Polygon", "As polygon", "Comme un polygone");

    TabSheet1 = Named(new QWidget(PageControl), "TabSheet1");
    Label1 = Caption(TabSheet1, "Label1", edges);
    SE_Ecken = Spin(TabSheet1, "SE_Ecken", 3, kMaxCorners, d.Ecken);
    Label2 = Caption(TabSheet1, "Label2", offset);
    SE_WinkelOffset = Spin(TabSheet1, "SE_WinkelOffset", 0, 360, d.WinkelOffset);
    RB_VieleckLinie = Named(new QRadioButton(asLine, TabSheet1), "RB_VieleckLinie");
    RB_VieleckPolygon = Named(new QRadioButton(asPolygon, TabSheet1), "RB_VieleckPolygon");
    // Radio buttons with the same parent exclude each other, so checking this one clears
    // RB_VieleckLinie. The pair on the star page has another parent and forms a group of its own.
    RB_VieleckPolygon->setChecked(true);
    Rows(TabSheet1, {{Label1, SE_Ecken}, {Label2, SE_WinkelOffset}, {nullptr, RB_VieleckLinie},
                     {nullptr, RB_VieleckPolygon}});
    PageControl->addTab(TabSheet1, Lang3("Vieleck", "Polygon", "Polygone"));

    TabSheet2 = Named(new QWidget(PageControl), "TabSheet2");
    Label3 = Caption(TabSheet2, "Label3", Lang3("Zacken:", "Edges:", "Bords:"));
    SE_SternZacken = Spin(TabSheet2, "SE_SternZacken", 3, kMaxCorners, d.SternZacken);
    Label4 = Caption(TabSheet2, "Label4", offset);
    SE_SternWinkelOffset = Spin(TabSheet2, "SE_SternWinkelOffset", 0, 360, d.SternWinkelOffset);
    Label5 = Caption(TabSheet2, "Label5", Lang3("Zackentiefe:", "Edge depth:", "Profond.bords:"));
    // A depth beyond 100 % would turn the inner corners outwards.
    SE_SternZackenTiefe = Spin(TabSheet2, "SE_SternZackenTiefe", 0, 100, d.SternZackenTiefe);
    // The suffix is display only: a box showing "50 %" still returns 50 from value().
    SE_SternZackenTiefe->setSuffix(QStringLiteral(" %"));
    RB_SternLinie = Named(new QRadioButton(asLine, TabSheet2), "RB_SternLinie");
    RB_SternPolygon = Named(new QRadioButton(asPolygon, TabSheet2), "RB_SternPolygon");
    RB_SternPolygon->setChecked(true);
    Rows(TabSheet2, {{Label3, SE_SternZacken}, {Label4, SE_SternWinkelOffset}, {Label5, SE_SternZackenTiefe},
                     {nullptr, RB_SternLinie}, {nullptr, RB_SternPolygon}});
    PageControl->addTab(TabSheet2, Lang3("Stern", "Star", "Etoile"));

    TabSheet3 = Named(new QWidget(PageControl), "TabSheet3");
    L_Spalten = Caption(TabSheet3, "L_Spalten", Lang3("Spalten:", "Columns:", "Colonnes:"));
    SE_TabSpalten = Spin(TabSheet3, "SE_TabSpalten", 1, 50, d.TabSpalten);
    L_Zeilen = Caption(TabSheet3, "L_Zeilen", Lang3("Zeilen:", "Rows:", "Lignes:"));
    SE_TabZeilen = Spin(TabSheet3, "SE_TabZeilen", 1, 50, d.TabZeilen);
    CB_TabRahmen = Named(new QCheckBox(Lang3("Rahmen", "Frame", "Cadre"), TabSheet3), "CB_TabRahmen");
    CB_TabRahmen->setChecked(d.TabRahmen);
    CB_TabText = Named(new QCheckBox(Lang3("Textfelder hinterlegen", "Text labels", "Etiquette texte"), TabSheet3),
                       "CB_TabText");
    CB_TabText->setChecked(d.TabText);
    L_TabTexthoehe = Caption(TabSheet3, "L_TabTexthoehe", Lang3("Texthöhe:", "Text height:", "Hauteur texte:"));
    SE_TabTextHoehe = Spin(TabSheet3, "SE_TabTextHoehe", 5, 100, d.TabTextHoehe);
    L_TabZellenhoehe = Caption(TabSheet3, "L_TabZellenhoehe",
                               Lang3("% der Zellenhoehe", "% of cell height", "% hauteur cellule"));
    QGridLayout* table = Rows(TabSheet3, {{L_Spalten, SE_TabSpalten}, {L_Zeilen, SE_TabZeilen},
                                          {nullptr, CB_TabRahmen}, {nullptr, CB_TabText},
                                          {L_TabTexthoehe, SE_TabTextHoehe}});
    // Row 4 is the text-height row, the fifth entry in the list above, and column 2 is the place
    // right of its spin box. Adding or removing an entry before that row means changing this
    // number too.
    table->addWidget(L_TabZellenhoehe, 4, 2);
    PageControl->addTab(TabSheet3, Lang3("Tabelle", "Table", "Table"));

    TabSheet4 = Named(new QWidget(PageControl), "TabSheet4");
    Label7 = Caption(TabSheet4, "Label7", Lang3("Schwingungen:", "Waves:", "Ondulations:"));
    SE_SinusSchwingungen = Spin(TabSheet4, "SE_SinusSchwingungen", 1, 20, d.SinusSchwingungen);
    Rows(TabSheet4, {{Label7, SE_SinusSchwingungen}});
    PageControl->addTab(TabSheet4, Lang3("Sinuskurve", "Sine curve", "Courbe sinus"));

    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this), "CancelBtn");
    auto* column = new QVBoxLayout(this);
    column->addWidget(PageControl);
    AddButtonRow(column, {}, {OKBtn, CancelBtn});
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // toggled also fires when setChecked changes the state from code, not only on a click.
    connect(CB_TabText, &QCheckBox::toggled, this, [this] { CB_TabTextClick(); });
    // The start state of CB_TabText was set before the connection existed, so it has to be applied
    // once by hand.
    CB_TabTextClick();
}

void TVieleckDlg::CB_TabTextClick()
{
    const bool on = CB_TabText->isChecked();
    // Disabling a spin box keeps its number, so SaveSettings still stores the text height while
    // the cell texts are off and it is there again when they are switched back on.
    SE_TabTextHoehe->setEnabled(on);
    L_TabTexthoehe->setEnabled(on);
    L_TabZellenhoehe->setEnabled(on);
}

// Spin boxes clamp what they are given, so a corner count of 2 in S appears as 3, and a later
// SaveSettings writes 3 back.
void TVieleckDlg::LoadSettings(const TSpecialFormSettings& S)
{
    PageControl->setCurrentIndex(S.Page);
    SE_Ecken->setValue(S.Ecken);
    SE_WinkelOffset->setValue(S.WinkelOffset);
    (S.VieleckPolygon ? RB_VieleckPolygon : RB_VieleckLinie)->setChecked(true);
    SE_SternZacken->setValue(S.SternZacken);
    SE_SternWinkelOffset->setValue(S.SternWinkelOffset);
    SE_SternZackenTiefe->setValue(S.SternZackenTiefe);
    (S.SternPolygon ? RB_SternPolygon : RB_SternLinie)->setChecked(true);
    SE_TabSpalten->setValue(S.TabSpalten);
    SE_TabZeilen->setValue(S.TabZeilen);
    CB_TabRahmen->setChecked(S.TabRahmen);
    CB_TabText->setChecked(S.TabText);
    SE_TabTextHoehe->setValue(S.TabTextHoehe);
    SE_SinusSchwingungen->setValue(S.SinusSchwingungen);
    // setChecked emits nothing when the state is unchanged, so the direct call makes the enabled
    // state right in either case.
    CB_TabTextClick();
}

// Stores the parameters of all pages, not only the active one, so the entries for the other forms
// are kept as well.
void TVieleckDlg::SaveSettings(TSpecialFormSettings& S) const
{
    // The index follows the order of the addTab calls: 0 polygon, 1 star, 2 table, 3 sine curve.
    // Reordering the pages would change the meaning of stored values.
    S.Page = PageControl->currentIndex();
    S.Ecken = SE_Ecken->value();
    S.WinkelOffset = SE_WinkelOffset->value();
    // One flag is enough for the pair, since false means that the line button is the checked one.
    S.VieleckPolygon = RB_VieleckPolygon->isChecked();
    S.SternZacken = SE_SternZacken->value();
    S.SternWinkelOffset = SE_SternWinkelOffset->value();
    S.SternZackenTiefe = SE_SternZackenTiefe->value();
    S.SternPolygon = RB_SternPolygon->isChecked();
    S.TabSpalten = SE_TabSpalten->value();
    S.TabZeilen = SE_TabZeilen->value();
    S.TabRahmen = CB_TabRahmen->isChecked();
    S.TabText = CB_TabText->isChecked();
    S.TabTextHoehe = SE_TabTextHoehe->value();
    S.SinusSchwingungen = SE_SinusSchwingungen->value();
}

} // namespace tavlo
