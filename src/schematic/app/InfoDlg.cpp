#include "schematic/app/InfoDlg.h"

#include "platform/BmpFile.h"
#include "platform/Streams.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace tavlo {

TInfoDlg::TInfoDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("InfoDlg"));
    setWindowTitle(QStringLiteral("Info"));
    P_Image = new QWidget(this);
    P_Image->setObjectName(QStringLiteral("P_Image"));
    Titel = new QLabel(P_Image);
    Titel->setObjectName(QStringLiteral("Titel"));
    auto* l = new QVBoxLayout(P_Image);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Titel);
}

bool TInfoDlg::LoadPicture(const QString& FileName)
{
    TMemoryStream file;
    if (!file.LoadFromFile(FileName)) return false;
    const TDecodedPicture pic = DecodeBmp(file.Data(), true);
    if (!pic.Ok()) return false;
    Titel->setPixmap(QPixmap::fromImage(pic.Image));
    Titel->adjustSize();
    P_Image->adjustSize();
    return true;
}

void TInfoDlg::MakeStartScreen()
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    P_Image->move(0, 0);
    setFixedSize(P_Image->size());
}

} // namespace tavlo
