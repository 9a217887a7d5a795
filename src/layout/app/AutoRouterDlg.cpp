/*
 * Builds the autorouter's small tool window: two spin edits for track width and distance, and a
 * sunken label for status text. The constructor creates the controls first and calls ApplyFonts
 * last, because that method reaches into them. While routing runs, SetStatus replaces the label's
 * text. Closing the window is reported through OnClosed.
 */
#include "layout/app/AutoRouterDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/LaySpinEdit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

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
        // Colours are given with red in the lowest byte, so 0x00FFFF is red plus green.
        e->SetEditTextColor(0x00FFFF);   // yellow on black
        e->SetEditBKColor(0);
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
    if (logicalDpiX() != 96) ApplyFonts(logicalDpiX());
}

// Only the family changes for the window and the status label; the point size changes for the two
// edits alone. It shrinks as the resolution grows: at 144 dots per inch 96 / 144 * 8 is 5.33, cut
// to 5, plus one gives 6.
void TAutoRouter::ApplyFonts(int DotsPerInch)
{
    if (DotsPerInch <= 0 || DotsPerInch == 96) return;
    QFont f = font();
    f.setFamily(QStringLiteral("ARIAL"));
    setFont(f);
    QFont info = P_AutoInfo->font();
    info.setFamily(QStringLiteral("ARIAL"));
    P_AutoInfo->setFont(info);
    // Fraction dropped, plus one: 7 points at 120 dots per inch.
    const int size = static_cast<int>(96.0 / DotsPerInch * 8) + 1;
    for (TLaySpinEdit* e : {SE_AutoWidth, SE_AutoAbstand}) {
        QFont ef = e->Edit()->font();
        ef.setPointSize(size);
        e->Edit()->setFont(ef);
    }
}

void TAutoRouter::SetStatus(const QString& Text)
{
    P_AutoInfo->setText(QLatin1Char(' ') + Text);
    // repaint() draws at once instead of queuing an update, so the text appears even while the
    // caller keeps the event loop waiting.
    P_AutoInfo->repaint();
}

void TAutoRouter::ShowCentred(QWidget* Owner)
{
    // The size has to be settled before the move, since half of it is subtracted from the owner's
    // centre. With the centre at x 500 and a width of 200 the window starts near 400. Without an
    // owner the position is left alone.
    adjustSize();
    if (Owner) {
        const QRect o = Owner->frameGeometry();
        move(o.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    show();
    raise();
}

void TAutoRouter::closeEvent(QCloseEvent* Event)
{
    QDialog::closeEvent(Event);
    // An empty std::function throws when called, hence the test.
    if (OnClosed) OnClosed(this);
}

void TAutoRouter::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_F1) {
        RequestHelp(HelpTopic);
        Event->accept();
        return;
    }
    // A tool window, not a question: Escape does not hide it behind the
    // tool's back.
    if (Event->key() == Qt::Key_Escape) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

} // namespace mobrik
