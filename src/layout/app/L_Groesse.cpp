/*
 * Lets the user enter a board's width, height and name, and holds back an OK until both sides pass
 * the size check. OK and Cancel both end in done, which asks FormCloseQuery whether to close;
 * OkPressed tells the two apart there. Showing the dialog clears that flag through FormActivate.
 * The name is not checked, only limited in length.
 */
#include "layout/app/L_Groesse.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/Numbers.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrik {

TL_Groesse::TL_Groesse(QWidget* Parent) : QDialog(Parent)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("L_Groesse"));
    setWindowTitle(Txt("Layout", "Board properties"));
    auto* size = new QGroupBox(Txt("Layoutgrösse (max. 300x300 mm)", "Board size (max. 300 x 300 mm)"), this);
    auto* sizeForm = new QFormLayout(size);
    Breite = new QLineEdit(size);
    Breite->setObjectName(QStringLiteral("Breite"));
    Hoehe = new QLineEdit(size);
    Hoehe->setObjectName(QStringLiteral("Hoehe"));
    sizeForm->addRow(Txt("Breite [mm]:", "Width (mm):"), Breite);
    sizeForm->addRow(Txt("Höhe [mm]:", "Height (mm):"), Hoehe);
    auto* name = new QGroupBox(QStringLiteral("Name"), this);
    auto* nameLayout = new QVBoxLayout(name);
    E_Name = new QLineEdit(name);
    E_Name->setObjectName(QStringLiteral("E_Name"));
    // Applies to text set by code as well as to typing: the line edit cuts it at 30 characters.
    E_Name->setMaxLength(MaxName);
    nameLayout->addWidget(E_Name);
    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(Txt("&Abbrechen", "&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(size);
    layout->addWidget(name);
    layout->addLayout(buttons);
}

void TL_Groesse::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormActivate();
}

void TL_Groesse::FormActivate()
{
    // A successful OK leaves the flag set, so it must be cleared here; otherwise Cancel at the
    // next showing would be checked like an OK.
    OkPressed = false;
    Breite->setFocus();
}

void TL_Groesse::Button1Click()
{
    OkPressed = true;
    accept();
}

bool TL_Groesse::SizeValid(const QString& Width, const QString& Height, double& W, double& H)
{
    // W and H are written even when the result is false, which is why FormCloseQuery passes locals
    // and copies them to CheckedWidth and CheckedHeight only on success.
    W = LeadingNumber(Width);
    H = LeadingNumber(Height);
    return W >= 1 && W <= 300 && H >= 1 && H <= 300;
}

QString TL_Groesse::SizeMessage(int Language)
{
    if (Language == 0) return QString::fromUtf8("Der Wert muß zwischen 1..300 mm liegen.");
    // Every language without German texts reads English: the close is
    // refused, so the user must learn why.
    return QStringLiteral("Please enter values from 1 mm to 300 mm.");
}

bool TL_Groesse::FormCloseQuery()
{
    if (!OkPressed) return true;
    double w = 0, h = 0;
    if (SizeValid(Breite->text(), Hoehe->text(), w, h)) {
        CheckedWidth = w;
        CheckedHeight = h;
        return true;
    }
    const QString text = SizeMessage(mobrik::Language);
    if (!text.isEmpty()) TMessageService::Show(text, MobrikTitle(), mtInformation, mbOK, mrOk);
    // After a refusal the flag must drop, because done runs the check for every result: left set,
    // it would make Cancel fail on the same bad size.
    OkPressed = false;
    return false;
}

void TL_Groesse::done(int Result)
{
    // Skipping QDialog::done leaves the dialog open.
    if (!FormCloseQuery()) return;
    QDialog::done(Result);
}

} // namespace mobrik
