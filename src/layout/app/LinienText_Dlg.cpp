/*
 * Builds the text properties dialog and translates between its controls and the program's data.
 * SetValues goes from a layout text to the controls, and Params goes from the controls to the
 * builder's parameters. Both use the same numbering for width, style and orientation, so a change
 * to one must be made in the other. The automatic numbering has no counterpart in SetValues and
 * keeps its setting when a text is loaded.
 */
#include "layout/app/LinienText_Dlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/MySpinEdit.h"
#include "layout/board/Objekt.h"
#include "platform/Codec1252.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mobrik {

TLinienText_Dlg::TLinienText_Dlg(QWidget* Parent) : QDialog(Parent)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("LinienText_Dlg"));
    setWindowTitle(Txt("Texteigenschaften", "Text"));

    auto* text = new QGroupBox(QStringLiteral("Text"), this);
    E_Text = Named(new QLineEdit(text), "E_Text");
    // The limit also holds for setText, so a longer layout text loaded by SetValues is cut to its
    // first 50 characters.
    E_Text->setMaxLength(50);
    (new QVBoxLayout(text))->addWidget(E_Text);

    auto* height = new QGroupBox(Txt("Hoehe [mm]", "Height (mm)"), this);
    SE_Hoehe = Named(new TMySpinEdit(height), "SE_Hoehe");
    // Limits, step and starting value are in millimetres, while a layout text stores its height in
    // hundredths.
    SE_Hoehe->MinValue = 0.1f;
    SE_Hoehe->MaxValue = 50.0f;
    SE_Hoehe->Increment = 0.1f;
    SE_Hoehe->NachkommaStellen = 1;
    SE_Hoehe->SetValue(5.0f);
    (new QVBoxLayout(height))->addWidget(SE_Hoehe);

    // Creates the buttons of one group and stores each through the address of its member. Radio
    // buttons exclude one another when they share a parent, so every independent choice needs a
    // group box of its own.
    auto radios = [](QGroupBox* Box, std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, QString>>> Items) {
        auto* l = new QVBoxLayout(Box);
        for (const auto& [field, def] : Items) {
            *field = Named(new QRadioButton(def.second, Box), def.first);
            l->addWidget(*field);
        }
    };
    auto* strength = new QGroupBox(Txt("Stärke", "Width"), this);
    radios(strength, {{&RB_Duenn, {"RB_Duenn", Txt("Dünn", "&Thin")}},
                      {&RB_Normal, {"RB_Normal", QStringLiteral("Normal")}},
                      {&RB_Dick, {"RB_Dick", Txt("Dick", "&Bold")}}});
    // One button of each group is checked from the start. Params relies on this middle value when
    // it finds neither of the outer two checked.
    RB_Normal->setChecked(true);
    auto* orientation = new QGroupBox(Txt("Ausrichtung", "Orientation"), this);
    radios(orientation, {{&RB_0, {"RB_0", QString::fromUtf8("0°")}},
                         {&RB_90, {"RB_90", QString::fromUtf8("90°")}},
                         {&RB_180, {"RB_180", QString::fromUtf8("180°")}},
                         {&RB_270, {"RB_270", QString::fromUtf8("270°")}}});
    RB_0->setChecked(true);
    auto* style = new QGroupBox(Txt("Stil", "Style"), this);
    radios(style, {{&RB_Stil_Eng, {"RB_Stil_Eng", Txt("Eng", "Narrow")}},
                   {&RB_Stil_Normal, {"RB_Stil_Normal", QStringLiteral("Normal")}},
                   {&RB_Stil_Weit, {"RB_Stil_Weit", Txt("Weit", "Wide")}}});
    RB_Stil_Normal->setChecked(true);

    auto* mirror = new QGroupBox(Txt("Spiegeln", "Mirror"), this);
    auto* ml = new QVBoxLayout(mirror);
    CB_Horz = Named(new QCheckBox(QStringLiteral("Horizontal"), mirror), "CB_Horz");
    CB_Vert = Named(new QCheckBox(Txt("Vertikal", "Vertical"), mirror), "CB_Vert");
    ml->addWidget(CB_Horz);
    ml->addWidget(CB_Vert);

    auto* automatic = new QGroupBox(Txt("Automatik", "Automatic"), this);
    auto* al = new QGridLayout(automatic);
    CB_WillsteZahl = Named(new QCheckBox(Txt("Zahl an Text anhängen", "Add number"), automatic), "CB_WillsteZahl");
    SE_Start = Named(new QSpinBox(automatic), "SE_Start");
    // Params passes on whether a number is appended, but does not read this starting number.
    SE_Start->setRange(0, 9999);
    SE_Start->setValue(0);
    al->addWidget(CB_WillsteZahl, 0, 0, 1, 2);
    al->addWidget(new QLabel(Txt("Beginnen bei:", "Start at:"), automatic), 1, 0);
    al->addWidget(SE_Start, 1, 1);

    BitBtn1 = Named(new QPushButton(QStringLiteral("&OK"), this), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = Named(new QPushButton(Txt("&Abbrechen", "&Cancel"), this), "BitBtn2");
    // Both buttons merely close the dialog with a different result. Cancel does not put the
    // controls back, so edits made before it are still there at the next showing.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(text, 0, 0, 1, 3);
    grid->addWidget(height, 1, 0);
    grid->addWidget(mirror, 1, 1);
    grid->addWidget(automatic, 1, 2);
    grid->addWidget(strength, 2, 0);
    grid->addWidget(orientation, 2, 1);
    grid->addWidget(style, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 3, 0, 1, 3);
}

// Runs at every showing, not just the first, because the dialog is used again. With the old text
// selected, typing replaces it at once.
void TLinienText_Dlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    E_Text->setFocus();
    E_Text->selectAll();
}

// Reads the controls as they stand and changes nothing, so it can be called whether or not the
// dialog is open.
TLineTextParams TLinienText_Dlg::Params()
{
    TLineTextParams p;
    p.Text = QStringToAnsi(E_Text->text());
    p.Height = SE_Hoehe->GetValue();
    // Thin is 0, normal 1 and bold 2. Normal is the fallback, and the style below follows the same
    // pattern with narrow, normal and wide.
    p.Strength = RB_Duenn->isChecked() ? 0 : RB_Dick->isChecked() ? 2 : 1;
    p.Style = RB_Stil_Eng->isChecked() ? 0 : RB_Stil_Weit->isChecked() ? 2 : 1;
    // Counts steps of 90 degrees: 180° gives 2, 270° gives 3, and no match gives 0.
    p.QuarterTurns = RB_90->isChecked() ? 1 : RB_180->isChecked() ? 2 : RB_270->isChecked() ? 3 : 0;
    p.MirrorH = CB_Horz->isChecked();
    p.MirrorV = CB_Vert->isChecked();
    p.AppendNumber = CB_WillsteZahl->isChecked();
    return p;
}

// A layout text keeps its properties in general-purpose fields: X2 is the height, Y2 the stroke
// width, Width the style and Angle the number of quarter turns.
void TLinienText_Dlg::SetValues(const TObjekt& O)
{
    E_Text->setText(AnsiToQString(O.Text));
    // Hundredths of a millimetre become millimetres: an X2 of 500 shows as 5.0.
    SE_Hoehe->SetValue(static_cast<float>(O.X2 / 100.0));
    // The position in each array is the stored number, so the order must match the numbers Params
    // gives out.
    QRadioButton* strength[] = {RB_Duenn, RB_Normal, RB_Dick};
    QRadioButton* style[] = {RB_Stil_Eng, RB_Stil_Normal, RB_Stil_Weit};
    QRadioButton* turns[] = {RB_0, RB_90, RB_180, RB_270};
    // A value outside the array is skipped and leaves the group's previous choice standing.
    // Checking a button unchecks the others in its box.
    if (O.Y2 >= 0 && O.Y2 <= 2) strength[O.Y2]->setChecked(true);
    if (O.Width >= 0 && O.Width <= 2) style[O.Width]->setChecked(true);
    if (O.Angle >= 0 && O.Angle <= 3) turns[O.Angle]->setChecked(true);
    CB_Horz->setChecked(O.MirrorH != 0);
    CB_Vert->setChecked(O.MirrorV != 0);
}

} // namespace mobrik
