// Renumbering the components of the chosen sheets in one run, and the
// option that puts the sheet number in front of designators.
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/Form1.h"

#include "schematic/editor/DialogKit.h"
#include "schematic/editor/SmallDialogs.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/Hourglass.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>

namespace tavlo {

namespace {
// The picture of a tool button at the picker's size.
QImage ButtonPicture(const std::vector<QIcon>& Images, int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Images.size())) return QImage();
    return Images[static_cast<size_t>(Index)].pixmap(20, 20).toImage();
}

constexpr int AutoNumImage = 13;   // TB_AutoNum's picture in IL_Tools
} // namespace

void TForm1::ConnectAutoNumHandlers()
{
    connect(TB_AutoNum, &QToolButton::clicked, this, [this] { TB_AutoNumClick(); });
    connect(Bauteilenumerieren1, &QAction::triggered, this, [this] { TB_AutoNumClick(); });
    connect(PageNoBauteile, &QAction::triggered, this, [this] { PageNoBauteileClick(); });
}

void TForm1::TB_AutoNumClick()
{
    if (!CurrentSheet || Sheets.empty()) return;
    const auto repaint = qScopeGuard([this] {
        if (CurrentSheet) RepaintSheet(CurrentSheet);
    });

    TAutoNumDlg picker(this);
    picker.SetPicture(ButtonPicture(IL_Tools, AutoNumImage));
    const int tabs = Blatt_Tabs->count();
    for (int i = 0; i < tabs; ++i) picker.LB_Seiten->addItem(Blatt_Tabs->tabText(i));
    const int tab = TabIndex();
    if (tab >= 0 && tab < picker.LB_Seiten->count()) picker.LB_Seiten->item(tab)->setSelected(true);
    if (TDialogService::Execute(picker) != mrOk) return;

    TAutoNum2Dlg options(this);
    switch (CurrentSheet->NumberingOrder) {
    case 1: options.RB_Hoch->setChecked(true); break;
    case 2: options.RB_Links->setChecked(true); break;
    default: options.RB_Keine->setChecked(true); break;
    }
    options.SE_Raster->setValue(CurrentSheet->NumberingBand / 10);
    if (TDialogService::Execute(options) != mrOk) return;

    // Read before anything changes: the settings every sheet takes and
    // the sheets to renumber.
    const Byte order = options.RB_Hoch->isChecked() ? 1 : options.RB_Links->isChecked() ? 2 : 0;
    const int band = options.SE_Raster->value() * 10;
    const std::vector<bool> chosen = picker.Selection();

    THourglass wait;
    TF_Fortschritt& progress = F_Fortschritt();
    const auto done = qScopeGuard([&progress] { progress.hide(); });
    progress.L_Titel->clear();
    progress.ProgressBar->setValue(0);
    progress.show();
    progress.repaint();
    // One list for the whole run: a prefix goes on counting from sheet to
    // sheet.
    TAutoNumList next;
    for (size_t i = 0; i < Sheets.size(); ++i) {
        TEditor* s = Sheets[i];
        s->NumberingOrder = order;
        s->NumberingBand = band;
        if (i >= chosen.size() || !chosen[i]) continue;
        progress.L_Titel->setText(Lang3("Blatt ", "Page ", "Page ") + QLatin1Char('"') +
                                  Blatt_Tabs->tabText(static_cast<int>(i)) + QLatin1Char('"'));
        progress.ProgressBar->setValue(0);
        progress.L_Titel->repaint();
        s->AutoNumberComponents(next, [&progress](int Percent) { progress.ProgressBar->setValue(Percent); });
    }
}

void TForm1::PageNoBauteileClick()
{
    ComponentsWithPageNumber = ComponentsWithPageNumber ? 0 : 1;
    PageNoBauteile->setChecked(ComponentsWithPageNumber != 0);
    // The option is stored with the document.
    DocumentModified = 1;
    if (CurrentSheet) RepaintSheet(CurrentSheet);
}

} // namespace tavlo
