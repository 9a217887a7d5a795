/*
 * Lets the user enter a text's wording, height and orientation and carries them to and from a
 * TObjekt. The constructor builds the controls with starting values; SetValues loads them from an
 * object and Apply writes them back. The two conversions of the height are inverses only while
 * both use the same PixelsPerInch. Neither call shows the dialog or keeps a reference to the
 * object.
 */
#include "layout/app/TXT_Dlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/MySpinEdit.h"
#include "layout/board/Objekt.h"
#include "platform/Codec1252.h"
#include "platform/Numerics.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mobrik {

TTXT_Dlg::TTXT_Dlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("TXT_Dlg"));
    setWindowTitle(Txt("Texteingabe", "Text"));
    auto* text = new QGroupBox(QStringLiteral("Text"), this);
    Edit1 = Named(new QLineEdit(text), "Edit1");
    // The limit also holds for setText: a longer O.Text is cut to 15 characters in SetValues, and
    // Apply then writes back the cut text.
    Edit1->setMaxLength(15);
    (new QVBoxLayout(text))->addWidget(Edit1);
    auto* height = new QGroupBox(Txt("Hoehe [mm]", "Height [mm]"), this);
    SE_Hoehe = Named(new TMySpinEdit(height), "SE_Hoehe");
    SE_Hoehe->MinValue = 1.0f;
    SE_Hoehe->MaxValue = 99.9f;
    SE_Hoehe->Increment = 0.1f;
    SE_Hoehe->NachkommaStellen = 1;
    SE_Hoehe->SetValue(1.0f);
    (new QVBoxLayout(height))->addWidget(SE_Hoehe);
    auto* turn = new QGroupBox(Txt("Ausrichtung", "Orientation"), this);
    auto* tl = new QHBoxLayout(turn);
    // The four buttons share one parent, so Qt keeps them exclusive and checking one clears the
    // others.
    RB_0 = Named(new QRadioButton(QString::fromUtf8("0°"), turn), "RB_0");
    RB_90 = Named(new QRadioButton(QString::fromUtf8("90°"), turn), "RB_90");
    RB_180 = Named(new QRadioButton(QString::fromUtf8("180°"), turn), "RB_180");
    RB_270 = Named(new QRadioButton(QString::fromUtf8("270°"), turn), "RB_270");
    for (QRadioButton* r : {RB_0, RB_90, RB_180, RB_270}) tl->addWidget(r);
    RB_0->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(height);
    layout->addWidget(turn);
    AddOkCancelRow(this, layout, BitBtn1, BitBtn2, "BitBtn1", "BitBtn2");
    BitBtn2->setText(Txt("&Abbrechen", "&Cancel"));
}

// The fallback of 96 keeps SetValues from dividing by zero.
int TTXT_Dlg::PixelsPerInch() const { return logicalDpiY() > 0 ? logicalDpiY() : 96; }

void TTXT_Dlg::SetValues(const TObjekt& O)
{
    // Width holds the negative font height in board units.
    SE_Hoehe->SetValue(static_cast<float>(-O.Width / static_cast<double>(PixelsPerInch()) * 72 / 100));
    Edit1->setText(AnsiToQString(O.Text));
    // An angle other than 90, 180 or 270 shows as 0°, and Apply then stores 0.
    switch (O.Angle) {
    case 90: RB_90->setChecked(true); break;
    case 180: RB_180->setChecked(true); break;
    case 270: RB_270->setChecked(true); break;
    default: RB_0->setChecked(true); break;
    }
}

void TTXT_Dlg::Apply(TObjekt& O)
{
    // The inner Round removes float noise by going to whole hundredths first. At 96 pixels per
    // inch 12.0 becomes 1200, then 96 * 1200 / 72 = 1600, stored as -1600; SetValues turns that
    // back into 12.0.
    O.Width = -Round(PixelsPerInch() * static_cast<double>(Round(SE_Hoehe->GetValue() * 100.0)) / 72);
    O.Text = QStringToAnsi(Edit1->text());
    O.Angle = RB_90->isChecked() ? 90 : RB_180->isChecked() ? 180 : RB_270->isChecked() ? 270 : 0;
}

void TTXT_Dlg::showEvent(QShowEvent* Event)
{
    // The focus is set on each showing, since a dialog that is reused would otherwise keep it
    // where it was last.
    QDialog::showEvent(Event);
    Edit1->setFocus();
}

} // namespace mobrik
