/*
 * Builds a fixed-size box whose widgets are placed by hand instead of by a Qt layout. The
 * constructor creates them and FormCreate works out their places from the picture panel's current
 * size, which is why LoadPicture resizes the panel and then calls FormCreate again. WebLabel is a
 * plain label that an event filter makes act like a link. MakeStartScreen takes the window's size
 * from the picture, so the picture has to be loaded first; a LoadPicture after it would bring back
 * the full box's size.
 */
#include "schematic/app/InfoDlg.h"

#include "platform/BmpFile.h"
#include "platform/Desktop.h"
#include "platform/Picture.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace tavlo {

namespace {
// The form's width and the picture panel's place and size as the form
// gives them; a larger picture widens the box.
constexpr int kFormWidth = 392;
constexpr int kImageLeft = 12, kImageTop = 12;
// With the left margin on both sides the panel fills the form's width: 12 + 368 + 12 = 392.
constexpr int kImageWidth = 368, kImageHeight = 188;
constexpr int kImageBorder = 3;   // the panel's lowered inner bevel and border
} // namespace

TInfoDlg::TInfoDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("InfoDlg"));
    setWindowTitle(QStringLiteral("Info"));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    // P_Image is declared as a plain QWidget; MakeStartScreen casts it back to QFrame, so it must
    // stay one.
    P_Image = frame;
    P_Image->setObjectName(QStringLiteral("P_Image"));
    P_Image->setGeometry(kImageLeft, kImageTop, kImageWidth, kImageHeight);
    Titel = new QLabel(P_Image);
    Titel->setObjectName(QStringLiteral("Titel"));
    Titel->move(kImageBorder, kImageBorder);

    L_Adresse = new QLabel(this);
    L_Adresse->setObjectName(QStringLiteral("L_Adresse"));
    L_Adresse->setAlignment(Qt::AlignHCenter);
    L_Adresse->setText(QStringLiteral("Tavlo 6.0\nSchaltplan-Editor\n\nTavlo-Team\nPostfach 60\nD-00000 Beispielstadt"));
    L_Adresse->move(0, kImageTop + kImageHeight + 12);

    WebLabel = new QLabel(WebAddress(), this);
    WebLabel->setObjectName(QStringLiteral("WebLabel"));
    WebLabel->setCursor(Qt::PointingHandCursor);
    QPalette blue = WebLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    WebLabel->setPalette(blue);
    // A QLabel has no signals for the mouse entering, leaving or clicking it, so eventFilter
    // watches for them.
    WebLabel->installEventFilter(this);

    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->resize(75, 25);
    // Default and cancel button: Enter and Escape both close the box.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

QString TInfoDlg::WebAddress() { return QStringLiteral("https://www.tavlo.example/"); }

void TInfoDlg::FormCreate()
{
    // The centring below reads the labels' widths, so they must first fit their texts.
    L_Adresse->adjustSize();
    WebLabel->adjustSize();
    // A picture 500 wide gives a panel of 506 and a box of 12 * 2 + 506 = 530; a small one leaves
    // the box at 392.
    const int width = std::max(kFormWidth, P_Image->x() * 2 + P_Image->width());
    // bottom() of a QRect is the last row inside it, so 13 leaves a gap of 12: a panel at 12 with
    // height 188 ends at 199 and the label starts at 212.
    L_Adresse->move((width - L_Adresse->width()) / 2, P_Image->geometry().bottom() + 13);
    WebLabel->move((width - WebLabel->width()) / 2, L_Adresse->y() + L_Adresse->height() + 10);
    OKBtn->move((width - OKBtn->width()) / 2, WebLabel->y() + 34);
    // A fixed dialog frame.
    setFixedSize(width, OKBtn->y() + 65);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        // The available area can start away from (0, 0), for instance beside a task bar, so its
        // origin is added.
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - this->width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

bool TInfoDlg::LoadPicture(const QString& FileName)
{
    const TDecodedPicture pic = LoadBmpFile(FileName);
    if (!pic.Ok()) return false;
    Titel->setPixmap(QPixmap::fromImage(pic.Image));
    // No layout sizes Titel, and the panel's new size is taken from it next.
    Titel->adjustSize();
    // The panel is sized by its picture, the box round the panel.
    P_Image->resize(Titel->width() + 2 * kImageBorder, Titel->height() + 2 * kImageBorder);
    FormCreate();
    return true;
}

void TInfoDlg::MakeStartScreen()
{
    // Qt hides a visible window when its flags change, so this belongs before the window is shown.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    for (QWidget* w : {static_cast<QWidget*>(L_Adresse), static_cast<QWidget*>(WebLabel),
                       static_cast<QWidget*>(OKBtn)})
        w->hide();
    // The picture alone, without the panel's bevel.
    static_cast<QFrame*>(P_Image)->setFrameStyle(QFrame::NoFrame);
    // The offset of kImageBorder made room for the bevel, which is now gone.
    Titel->move(0, 0);
    P_Image->setGeometry(0, 0, Titel->width(), Titel->height());
    setFixedSize(P_Image->size());
}

void TInfoDlg::SB_HomepageClick()
{
    // Only a web address leaves the program.
    TDesktop::OpenWebAddress(WebAddress());
}

void TInfoDlg::WebLabelMouseEnter()
{
    QFont f = WebLabel->font();
    f.setUnderline(true);
    WebLabel->setFont(f);
    WebLabel->repaint();
}

void TInfoDlg::WebLabelMouseExit()
{
    QFont f = WebLabel->font();
    f.setUnderline(false);
    WebLabel->setFont(f);
    WebLabel->repaint();
}

bool TInfoDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == WebLabel) {
        switch (Event->type()) {
        case QEvent::Enter:
            WebLabelMouseEnter();
            break;
        case QEvent::Leave:
            WebLabelMouseExit();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) SB_HomepageClick();
            break;
        default:
            break;
        }
    }
    // The event is passed on, not consumed, so the label still handles it itself.
    return QDialog::eventFilter(Watched, Event);
}

} // namespace tavlo
