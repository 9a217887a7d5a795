/*
 * Shows the choices for the photo view and ties the document's photo-view flag to the window's
 * visibility. Clicks, showing and hiding all end in Changed, which calls OnChanged if it is set;
 * closing additionally calls OnClosed. The receiver reads the state from the public buttons and
 * can tell a show or hide from a click by InShowHide.
 */
#include "layout/app/RealAnsichtDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mobrik {

TRealAnsichtDlg::TRealAnsichtDlg(std::uint8_t* RealAnsicht, QWidget* Parent)
    : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint), FRealAnsicht(RealAnsicht)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("RealAnsichtDlg"));
    setWindowTitle(Txt("Fotoansicht", "Photoview"));
    RB_K1 = new QRadioButton(Txt("Seite 1 = K1/B1", "Side 1 = C1/S1"), this);
    RB_K1->setObjectName(QStringLiteral("RB_K1"));
    RB_K1->setChecked(true);
    RB_K2 = new QRadioButton(Txt("Seite 2 = K2/B2  (gespiegelt)", "Side 2 = C2/S2 (mirrored)"), this);
    RB_K2->setObjectName(QStringLiteral("RB_K2"));
    CB_Bestueckung = new QCheckBox(Txt("Mit Bestückung", "with silkscreen"), this);
    CB_Bestueckung->setObjectName(QStringLiteral("CB_Bestueckung"));
    CB_Bestueckung->setChecked(true);
    CB_XRay = new QCheckBox(Txt("Durchscheinend", "X-Ray"), this);
    CB_XRay->setObjectName(QStringLiteral("CB_XRay"));
    CB_XRay->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{RB_K1, RB_K2, CB_Bestueckung, CB_XRay}) {
        layout->addWidget(b);
        // clicked comes from user actions and not from setChecked, and it comes once per choice.
        // With toggled, switching sides would report twice, once for each radio button.
        connect(b, &QAbstractButton::clicked, this, [this] { Changed(); });
    }
}

void TRealAnsichtDlg::Changed()
{
    if (OnChanged) OnChanged(this);
}

void TRealAnsichtDlg::FormShow()
{
    // The flag is written before Changed so that the receiver already sees the new state.
    // InShowHide is 1 just for the length of that call.
    if (FRealAnsicht) *FRealAnsicht = 1;
    InShowHide = 1;
    Changed();
    InShowHide = 0;
}

void TRealAnsichtDlg::FormHide()
{
    if (FRealAnsicht) *FRealAnsicht = 0;
    InShowHide = 1;
    Changed();
    InShowHide = 0;
}

void TRealAnsichtDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TRealAnsichtDlg::hideEvent(QHideEvent* Event)
{
    QDialog::hideEvent(Event);
    FormHide();
}

void TRealAnsichtDlg::closeEvent(QCloseEvent* Event)
{
    // The base class hides a visible dialog here, so hideEvent has already cleared the flag and
    // sent OnChanged by the time OnClosed runs.
    QDialog::closeEvent(Event);
    if (OnClosed) OnClosed(this);
}

void TRealAnsichtDlg::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(Event);
}

} // namespace mobrik
