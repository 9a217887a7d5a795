/*
 * Asks for one number and closes with OK only if the text parses and lies within the limits.
 * OKBtnClick runs FormCloseQuery, which normalises the text and either fills Value or shows the
 * permitted range. Cancel goes straight to done, so Value then keeps its earlier content.
 */
#include "schematic/editor/WertEingabeDlg.h"

#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/objects/ElementSettings.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavlo {

TWertEingabeDlg& WertEingabeDlg() { return KeptDialog<TWertEingabeDlg>(); }

QString ShortestDecimal(double V)
{
    // Plain digits (no "1e+06" for the default limits); an exponent only
    // for the very small and the very large.
    const double a = std::fabs(V);
    // Zero needs its own test because it lies below 1e-4. So 1000000 gives "1000000", while
    // 0.00001 gives "1e-05".
    const bool plain = a == 0 || (a >= 1e-4 && a < 1e15);
    return QString::number(V, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

TWertEingabeDlg::TWertEingabeDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("WertEingabeDlg"));
    setWindowTitle(QStringLiteral("Eingabe"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(Edit1);
    AddButtonRow(column, {}, {OKBtn, CancelBtn});
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Comes last because SetLanguageCaptions writes to both buttons, which must exist by then.
    FormCreate();
}

void TWertEingabeDlg::FormCreate()
{
    MinValue = -1000000.0;
    MaxValue = 1000000.0;
    SetLanguageCaptions();
}

void TWertEingabeDlg::SetLanguageCaptions()
{
    switch (Language) {
    case 1:
        OKBtn->setText(QStringLiteral("&OK"));
        CancelBtn->setText(QStringLiteral("&Cancel"));
        break;
    case 2:
        OKBtn->setText(QStringLiteral("&OK"));
        CancelBtn->setText(QStringLiteral("&Annuler"));
        break;
    // Other language numbers keep the German captions set in the constructor.
    default: break;
    }
}

bool TWertEingabeDlg::FormCloseQuery()
{
    QString text = Edit1->text();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    Edit1->setText(text);
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Written so that a NaN is refused: both comparisons are false for it, even though the parse
    // succeeds.
    if (ok && MinValue <= v && v <= MaxValue) {
        Value = v;
        return true;
    }
    const QString lo = ShortestDecimal(MinValue), hi = ShortestDecimal(MaxValue);
    const QString message = Language == 0
                                ? QStringLiteral("Der Wert muss zwischen ") + lo + QStringLiteral(" ... ") + hi +
                                      QStringLiteral(" liegen.")
                                : QStringLiteral("The value must be ") + lo + QStringLiteral(" ... ") + hi +
                                      QStringLiteral(" .");
    TMessageService::Show(message, QStringLiteral("Tavlo"), mtInformation, mbOK, mrOk);
    return false;
}

bool TWertEingabeDlg::OKBtnClick()
{
    if (!FormCloseQuery()) return false;
    done(mrOk);
    return true;
}

void TWertEingabeDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    CentreOnScreen(*this);
    // Runs at each showing, after the caller has filled Edit1, so the first key typed replaces the
    // proposed number.
    Edit1->selectAll();
    Edit1->setFocus();
}

} // namespace tavlo
