/*
 * Edits two print scaling factors, H and V, which after construction change here only when an OK
 * passes the check. Each showing copies them into the text fields. OK sets OkPressed and calls
 * accept, which lands in done; there FormCloseQuery reads the fields back and either stores both
 * factors or keeps the dialog open. Cancel goes through reject and leaves H and V as they were.
 */
#include "layout/app/KorrekturDlg.h"

#include "layout/app/AppCommon.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrik {

namespace {

QString U(const char* Text) { return QString::fromUtf8(Text); }

// Either decimal separator is taken: the factors are shown with a point.
bool ReadFactor(const QString& Text, double& Value)
{
    QString t = Text.trimmed();
    // The comma becomes a point before the C locale reads the text, so "1,05" gives 1.05 and
    // "1,000" gives 1, not a thousand.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    Value = QLocale::c().toDouble(t, &ok);
    return ok;
}

} // namespace

TKorrekturDlg::TKorrekturDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("KorrekturDlg"));
    setWindowTitle(U("Korrekturfaktoren"));
    Label3 = Named(new QLabel(U("Bei einigen Druckern können geringfügige Verzerrungen bei der Druckausgabe auftreten. "
                                "Sie können hier horizontale und vertikale Korrekturfaktoren angeben. Werte größer 1 "
                                "strecken, Werte kleiner 1 stauchen den Ausdruck."),
                              this),
                   "Label3");
    Label3->setWordWrap(true);
    Label1 = Named(new QLabel(U("Horizontaler Korrekturfaktor:"), this), "Label1");
    Label2 = Named(new QLabel(U("Vertikaler Korrekturfaktor:"), this), "Label2");
    HKorrektur = Named(new QLineEdit(this), "HKorrektur");
    VKorrektur = Named(new QLineEdit(this), "VKorrektur");
    Button1 = Named(new QPushButton(U("&OK"), this), "Button1");
    Button2 = Named(new QPushButton(U("&Abbrechen"), this), "Button2");
    Button1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    auto* g = new QGridLayout;
    g->addWidget(Label1, 0, 0);
    g->addWidget(HKorrektur, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(VKorrektur, 1, 1);
    layout->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after the widgets are made, since SetEnglishTexts writes to the labels and to Button2.
    FormCreate();
}

void TKorrekturDlg::FormCreate()
{
    H = V = 1.0;
    if (Language == 1) SetEnglishTexts();
}

void TKorrekturDlg::SetEnglishTexts()
{
    setWindowTitle(U("Printer calibration"));
    Label1->setText(U("Horizontal (X):"));
    Label2->setText(U("Vertical (Y)"));
    Label3->setText(U("Some printers may produce insignificant distortions. You may enter horizontal or vertical "
                      "correction factors. Factors greater than 1 will stretch and factors smaller than 1 will jolt "
                      "the printout."));
    Button2->setText(U("&Cancel"));
}

// Overwrites whatever text was left in the fields, so an entry abandoned with Cancel is gone at
// the next showing and the last accepted factors are back.
void TKorrekturDlg::FormShow()
{
    OkPressed = false;
    HKorrektur->setText(QString::number(H, 'f', 5));
    VKorrektur->setText(QString::number(V, 'f', 5));
}

void TKorrekturDlg::showEvent(QShowEvent* Event)
{
    FormShow();
    QDialog::showEvent(Event);
}

void TKorrekturDlg::Button1Click()
{
    OkPressed = true;
    accept();
}

// Without OkPressed the close is allowed and nothing is read, which is how Cancel gets past
// half-typed text.
bool TKorrekturDlg::FormCloseQuery()
{
    if (!OkPressed) return true;
    // Disarmed before the check, so after a refusal only another click on OK arms it again.
    OkPressed = false;
    double h = 0, v = 0;
    // Both texts are read into locals first: with 1.1 and 1.3 the second fails and neither H nor V
    // changes. The limits themselves, 0.8 and 1.2, pass.
    if (ReadFactor(HKorrektur->text(), h) && ReadFactor(VKorrektur->text(), v) && h >= MinFactor && h <= MaxFactor &&
        v >= MinFactor && v <= MaxFactor) {
        H = h;
        V = v;
        return true;
    }
    // Languages without a text of their own read the English one.
    TMessageService::Show(Language == 0 ? U("Die Korrekturfaktoren müssen\rzwischen 0.8...1.2 liegen.\r")
                                        : U("Please enter values from 0.8 to 1.2"),
                          MobrikTitle(), mtInformation, mbOK);
    return false;
}

void TKorrekturDlg::done(int Result)
{
    // Returning without QDialog::done is what keeps the dialog open, with the refused texts still
    // there to correct.
    if (Result == QDialog::Accepted && !FormCloseQuery()) return;
    QDialog::done(Result);
}

} // namespace mobrik
