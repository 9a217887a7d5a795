#include "layout/app/AutoRouterDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/LaySpinEdit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

namespace mobrik {

TAutoRouter::TAutoRouter(QWidget* Parent)
    : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AutoRouter"));
    setWindowTitle(QStringLiteral("Autorouter"));
    Label1 = new QLabel(Txt("Breite:", "Width:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(Txt("Abstand:", "Distance:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    SE_AutoWidth = new TLaySpinEdit(this);
    SE_AutoWidth->setObjectName(QStringLiteral("SE_AutoWidth"));
    SE_AutoAbstand = new TLaySpinEdit(this);
    SE_AutoAbstand->setObjectName(QStringLiteral("SE_AutoAbstand"));
    for (TLaySpinEdit* e : {SE_AutoWidth, SE_AutoAbstand}) {
        e->Min = 0.1f;
        e->Max = 9.9f;
        e->Step = 0.1f;
        e->NachkommaStellen = 1;
        e->SetValue(0.1f);
    }
    P_AutoInfo = new QLabel(this);
    P_AutoInfo->setObjectName(QStringLiteral("P_AutoInfo"));
    P_AutoInfo->setFrameShape(QFrame::Panel);
    P_AutoInfo->setFrameShadow(QFrame::Sunken);
    P_AutoInfo->setStyleSheet(QStringLiteral("color: blue"));
    P_AutoInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    P_AutoInfo->setText(Txt(" Bereit", " Ready"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(SE_AutoWidth, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(SE_AutoAbstand, 1, 1);
    layout->addWidget(P_AutoInfo, 2, 0, 1, 2);
}

void TAutoRouter::SetStatus(const QString& Text)
{
    P_AutoInfo->setText(QLatin1Char(' ') + Text);
    P_AutoInfo->repaint();
}

void TAutoRouter::closeEvent(QCloseEvent* Event)
{
    QDialog::closeEvent(Event);
    if (OnClosed) OnClosed(this);
}

} // namespace mobrik
