// The help commands, the about box and the component inscription fonts
// command of the main window.
#include "platform/Codec1252.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/Bibo.h"
#include "schematic/app/BiboDialogs.h"
#include "schematic/app/Form1.h"
#include "schematic/app/InfoDlg.h"
#include "schematic/editor/BTFontDlg.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/HelpRequest.h"

#include <QAction>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

namespace tavlo {

QString HelpMapName() { return QStringLiteral("TAVLO60.MAP"); }

namespace {

// A missing help folder, map or page, or no browser: a message says so.
void ShowHelp(int Topic) { ShowHelpTopic(HelpMapName(), Topic, Language, QStringLiteral("Tavlo")); }

} // namespace

void TForm1::ConnectHelpHandlers()
{
    connect(Inhalt1, &QAction::triggered, this, [this] { Inhalt1Click(); });
    connect(Info1, &QAction::triggered, this, [this] { Info1Click(); });
    connect(Beschriftung1, &QAction::triggered, this, [this] { Beschriftung1Click(); });
    // Windows of the shared units ask through the shared handler; the help
    // is the program's, whichever window asks.
    if (!IsComponentEditor) HelpHandler() = [](int Topic) { ShowHelp(Topic); };
}

void TForm1::Inhalt1Click() { WMHelpContext(0); }

void TForm1::WMHelpContext(int Topic) { ShowHelp(Topic); }

bool TForm1::event(QEvent* Event)
{
    if (Event->type() == THelpRequestEvent::EventType()) {
        WMHelpContext(static_cast<THelpRequestEvent*>(Event)->Topic);
        return true;
    }
    return QMainWindow::event(Event);
}

void TForm1::Info1Click()
{
    TInfoDlg dlg(this);
    const QString title = FindDataFile(QStringLiteral("TITEL.BMP"));
    if (!title.isEmpty()) dlg.LoadPicture(title);
    TDialogService::Execute(dlg);
    // On a palette screen the picture displaced the sheet's colours.
    if (ScreenBitsPerPixel() > 8) return;
    if (CurrentSheet) CurrentSheet->RefreshFrames();
    if (LibraryPanel) LibraryPanel->RefreshFrames();
}

int TForm1::ScreenBitsPerPixel() const
{
    if (ScreenDepthOverride > 0) return ScreenDepthOverride;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 24;
}

void TForm1::Beschriftung1Click()
{
    TBTFontDlg d(this);
    TEditor* sheet = TabSheet();
    // The last selected component proposes the fonts and heights.
    if (sheet) {
        for (TBauteil* k : TSheet::CollectComponents(sheet->Elements)) {
            if (!k->Selected) continue;
            d.SetBezFont(FontChoiceOf(k->DesignatorLabel->Font));
            d.SE_Bez_mmHoehe->setValue(k->DesignatorLabel->Font.Height);
            d.SE_Bez_mmHoeheChange();
            d.SetWertFont(FontChoiceOf(k->ValueLabel->Font));
            d.SE_Wert_mmHoehe->setValue(k->ValueLabel->Font.Height);
            d.SE_Wert_mmHoeheChange();
        }
    }
    if (TDialogService::Execute(d) != mrOk) return;
    const auto font = [](const TFontChoice& C, int Height) {
        TTextFont f;
        f.Name = QStringToAnsi(C.Name);
        f.Style = FontStyleBits(C);
        f.Color = C.Color;
        f.Height = Height;
        return f;
    };
    const TTextFont ident = font(d.BezFont, d.SE_Bez_mmHoehe->value());
    const TTextFont value = font(d.WertFont, d.SE_Wert_mmHoehe->value());
    if (d.RB_Alles->isChecked()) {
        for (TEditor* s : Sheets) s->ApplyLabelFonts(ident, value, false);
    } else if (sheet && d.RB_Seite->isChecked()) {
        sheet->ApplyLabelFonts(ident, value, false);
    } else if (sheet && d.RB_Markierte->isChecked()) {
        sheet->ApplyLabelFonts(ident, value, true);
    }
}

} // namespace tavlo
