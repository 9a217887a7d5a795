// The help pages, the about box, the start screen and the pictures of the
// tool bar and the pad-shape menu.
#include "layout/app/AppCommon.h"
#include "layout/app/Glyphs.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/MainForm.h"
#include "platform/BmpFile.h"
#include "platform/Picture.h"
#include "platform/ProgramFiles.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mobrik {

namespace {

// The title picture beside the program; null when it is missing or
// cannot be read (the windows then show no picture).
QPixmap TitlePicture()
{
    const QString name = FindDataFile(QStringLiteral("TITEL.BMP"));
    if (name.isEmpty()) return QPixmap();
    const TDecodedPicture title = LoadBmpFile(name);
    return title.Ok() ? QPixmap::fromImage(title.Image) : QPixmap();
}

// The about box: the picture panel P_Image with the picture Titel, the
// program's name and an OK button.
class TInfoDlg : public QDialog {
public:
    explicit TInfoDlg(QWidget* Owner, bool StartScreen) : QDialog(Owner)
    {
        setObjectName(QStringLiteral("InfoDlg"));
        setWindowTitle(QStringLiteral("Info"));
        auto* col = new QVBoxLayout(this);
        P_Image = Named(new QWidget(this), "P_Image");
        auto* image = new QVBoxLayout(P_Image);
        image->setContentsMargins(0, 0, 0, 0);
        Titel = Named(new QLabel(P_Image), "Titel");
        const QPixmap picture = TitlePicture();
        if (!picture.isNull()) Titel->setPixmap(picture);
        else Titel->hide();
        image->addWidget(Titel);
        col->addWidget(P_Image);
        if (StartScreen) {
            // Without a border the picture panel fills the window.
            setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
            col->setContentsMargins(0, 0, 0, 0);
            adjustSize();
            return;
        }
        col->addWidget(new QLabel(QStringLiteral("Mobrik 4.0"), this), 0, Qt::AlignHCenter);
        auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        col->addWidget(ok, 0, Qt::AlignHCenter);
    }
    QWidget* P_Image;
    QLabel* Titel;
};

} // namespace

void TForm1::WMHelp(int Topic)
{
    // A missing help folder, map or page, or no browser: a message says so.
    ShowHelpTopic(HelpMapName(), Topic, Language, MobrikTitle());
}

void TForm1::Index1Click() { WMHelp(0); }

void TForm1::Info2Click()
{
    EraseFeedback();
    TInfoDlg dlg(this, false);
    ExecDialog(dlg);
}

void TForm1::ShowStartScreen()
{
    // Without a picture there is nothing to show.
    if (TitlePicture().isNull()) return;
    auto* screen = new TInfoDlg(this, true);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    screen->repaint();
    FStartScreen = screen;
}

void TForm1::LoadToolGlyphs()
{
    IL_Tools.clear();
    for (const char* name : ToolGlyphNames())
        IL_Tools.push_back(WithTransparentSilver(GlyphBitmap(QString::fromLatin1(name))));
    IL_LAForms.clear();
    for (const char* name : PadGlyphNames())
        IL_LAForms.push_back(WithTransparentSilver(GlyphBitmap(QString::fromLatin1(name))));

    // The tool-bar buttons and menu items by their picture index.
    const std::pair<const char*, int> buttons[] = {
        {"TB_Neu", 0},          {"TB_Open", 1},         {"TB_Save", 2},         {"TB_Print", 3},
        {"TB_Cut", 4},          {"TB_Copy", 5},         {"TB_Paste", 6},        {"TB_Delete", 7},
        {"TB_Duplizieren", 8},  {"TB_Rotieren", 9},     {"TB_HSpiegeln", 10},   {"TB_VSpiegeln", 11},
        {"TB_Ausrichten", 12},  {"TB_Gruppieren", 13},  {"TB_GruppeAufloesen", 14}, {"TB_Makro", 15},
        {"TB_Neuzeichnen", 16}, {"TB_Vorlage", 19},     {"TB_ClearConnections", 20}, {"TB_Undo", 22},
        {"TB_Redo", 23},        {"TB_Info", 26},        {"TB_Zoom", 27},        {"TB_AmRasterAusrichten", 34},
    };
    for (const auto& [name, index] : buttons)
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) {
            b->setIcon(QIcon(IL_Tools[static_cast<size_t>(index)]));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    const std::pair<const char*, int> items[] = {
        {"Neu1", 0},          {"ffnen1", 1},          {"Speichern1", 2},       {"Drucken1", 3},
        {"Ausschneiden1", 4}, {"Kopieren1", 5},       {"Einfgen1", 6},         {"Lschen1", 7},
        {"Duplizieren1", 8},  {"Rotieren1", 9},       {"Horizontalspiegeln2", 10}, {"Vertikalspiegeln2", 11},
        {"Gruppieren1", 13},  {"Gruppierungaufheben1", 14}, {"Neuzeichnen1", 16}, {"Zoomalles1", 17},
        {"ZoomPlatine1", 17}, {"ZoomalleObjekte1", 18}, {"ZoomObjekte1", 18}, {"Vorlage1", 19},
        {"Luftlinienentfernen1", 20}, {"ZoomaufMarkierung1", 21}, {"ZoomMarkierung1", 21}, {"Undo", 22},
        {"Redo", 23},         {"Zoomvorher1", 24},    {"Zoomvorher2", 24},     {"Farbendefinieren1", 25},
        {"Projektinfo1", 26}, {"Obenausrichten1", 28}, {"Untenausrichten1", 29}, {"Linksausrichten1", 30},
        {"Rechtsausrichten1", 31}, {"HorizontalMittigausrichten1", 32}, {"VertikalMittigausrichten1", 33},
        {"amRasterausrichten1", 34},
    };
    for (const auto& [name, index] : items)
        if (QAction* a = Item(QString::fromLatin1(name))) a->setIcon(QIcon(IL_Tools[static_cast<size_t>(index)]));
    // The pad-shape menu and the pad tool's button show the picture each
    // has chosen (plain or through-plated), from this one list.
    for (QAction* a : LAForm_Popup->actions()) {
        const QVariant index = a->property("ImageIndex");
        if (index.isValid() && index.toInt() >= 0) a->setIcon(PadShapePicture(index.toInt()));
    }
    if (SB_Circle && SB_Circle->property("ImageIndex").isValid())
        SB_Circle->setIcon(PadShapePicture(SB_Circle->property("ImageIndex").toInt()));
}

} // namespace mobrik
