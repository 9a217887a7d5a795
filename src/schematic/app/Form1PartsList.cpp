// The parts list command: the sheets to list are picked, their components
// gathered and the list shown by the sheet of the selected tab.
#include "platform/Codec1252.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/app/SListForm.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/PartsListWindow.h"
#include "schematic/objects/Bauteil.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QListWidget>
#include <QToolButton>

namespace tavlo {

void TForm1::ConnectPartsListHandlers()
{
    connect(Stcklisteerstellen1, &QAction::triggered, this, [this] { TB_SListClick(); });
    connect(TB_SList, &QToolButton::clicked, this, [this] { TB_SListClick(); });
}

TSListForm& TForm1::PartsListForm()
{
    if (!SListForm) {
        SListForm = new TSListForm(this);
        SListForm->Printer = [this] { return &Printer(); };
        SetPartsListWindow(SListForm);
    }
    return *SListForm;
}

void TForm1::TB_SListClick()
{
    TEditor* shown = TabSheet();
    if (!shown) return;
    TAutoNumDlg picker(this);
    picker.setWindowTitle(Lang3("Stückliste erstellen", "Create component list", "Créer liste composants"));
    picker.SetPicture(TB_SList->icon().pixmap(20, 20).toImage());
    for (int i = 0; i < Blatt_Tabs->count(); ++i) picker.LB_Seiten->addItem(Blatt_Tabs->tabText(i));
    if (QListWidgetItem* item = picker.LB_Seiten->item(TabIndex())) item->setSelected(true);
    if (TDialogService::Execute(picker) != mrOk) return;

    std::vector<TBauteil*> components;
    std::vector<AnsiString> names;
    const std::vector<bool> chosen = picker.Selection();
    for (size_t i = 0; i < chosen.size() && i < Sheets.size(); ++i) {
        if (!chosen[i]) continue;
        const std::vector<TBauteil*> c = TSheet::CollectComponents(Sheets[i]->Elements);
        // The list sets every designator again, so that its placeholders
        // are expanded as of now; done here first, a sheet whose labels
        // change that way is repainted.
        bool changed = false;
        for (TBauteil* k : c) {
            const AnsiString shown = k->DesignatorLabel->DisplayText;
            k->DesignatorLabel->SetText(k->DesignatorLabel->Text());
            changed = changed || k->DesignatorLabel->DisplayText != shown;
        }
        if (changed) Sheets[i]->SheetContentReplaced();
        components.insert(components.end(), c.begin(), c.end());
        names.push_back(QStringToAnsi(picker.LB_Seiten->item(static_cast<int>(i))->text()));
    }
    PartsListForm();
    shown->ShowPartsList(components, names);
}

} // namespace tavlo
