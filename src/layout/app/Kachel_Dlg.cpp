/*
 * Builds a dialog with two whole-number fields for the tile counts and one decimal field for the
 * gap, all reachable through public pointers. The constructor first writes German captions, and
 * SetEnglishTexts replaces them when Language is 1. The choice is made once, while the dialog is
 * built.
 */
#include "layout/app/Kachel_Dlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/MySpinEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mobrik {

namespace {
QString U(const char* Text) { return QString::fromUtf8(Text); }
} // namespace

TKachel_Dlg::TKachel_Dlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("Kachel_Dlg"));
    setWindowTitle(U("Kacheln"));
    GroupBox1 = Named(new QGroupBox(U("Anzahl der Kacheln"), this), "GroupBox1");
    KachelX = Named(new QSpinBox(GroupBox1), "KachelX");
    KachelY = Named(new QSpinBox(GroupBox1), "KachelY");
    for (QSpinBox* s : {KachelX, KachelY}) {
        // At least one tile each way, so the product of the two counts stays between 1 and 400.
        s->setRange(1, 20);
        s->setValue(1);
    }
    {
        auto* h = new QHBoxLayout(GroupBox1);
        h->addWidget(KachelX);
        h->addWidget(new QLabel(QStringLiteral("x"), GroupBox1));
        h->addWidget(KachelY);
    }
    GroupBox2 = Named(new QGroupBox(U("Abstand der Kacheln"), this), "GroupBox2");
    Abstand = Named(new TMySpinEdit(GroupBox2), "Abstand");
    Abstand->MinValue = 0;
    Abstand->MaxValue = 50;
    Abstand->Increment = 0.1f;
    Abstand->NachkommaStellen = 1;
    Abstand->SetValue(0);
    Label1 = Named(new QLabel(U("mm"), GroupBox2), "Label1");
    {
        auto* h = new QHBoxLayout(GroupBox2);
        h->addWidget(Abstand);
        h->addWidget(Label1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    // Has to stay behind AddOkCancelRow: SetEnglishTexts writes to CancelBtn, which nothing
    // earlier in the constructor sets.
    if (Language == 1) SetEnglishTexts();
}

void TKachel_Dlg::SetEnglishTexts()
{
    setWindowTitle(U("Tile"));
    GroupBox1->setTitle(U("Number of tiles"));
    GroupBox2->setTitle(U("Distance between tiles"));
    CancelBtn->setText(U("&Cancel"));
}

} // namespace mobrik
