// The main window's side of the text dialogs: the link targets of the
// document and the extended text editor they open.
#include "platform/Codec1252.h"
#include "schematic/app/ExTextDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"

#include <QLineEdit>

namespace tavlo {

void TForm1::ConnectTextDialogs()
{
    TextDialogs.CollectLinkTargets = [this](std::vector<AnsiString>& Targets) { WMCollectLinkTargets(Targets); };
    TextDialogs.EditExtendedText = [this](QString& Text, int SelStart, int SelLength) {
        if (!ExTextDlg) return false;
        ExTextDlg->Edit1->setText(Text);
        ExTextDlg->Edit1->setSelection(SelStart, SelLength);
        if (TDialogService::Execute(*ExTextDlg) != mrOk) return false;
        Text = ExTextDlg->Edit1->text();
        return true;
    };
    SetTextDialogsState(&TextDialogs);
}

void TForm1::DisconnectTextDialogs()
{
    if (&TextDialogsState() == &TextDialogs) SetTextDialogsState(nullptr);
}

void TForm1::WMCollectLinkTargets(std::vector<AnsiString>& Targets)
{
    // Texts inside groups and components are not offered: only a sheet's
    // own texts can be found again by their text.
    const AnsiString page = Language == 0 ? "Blatt " : "Page ";
    for (std::size_t i = 0; i < Sheets.size(); ++i) {
        for (const auto& e : Sheets[i]->Elements) {
            if (e->TypeCode != etText) continue;
            const auto* t = static_cast<const TText*>(e.get());
            if (!t->LinkFlag) continue;
            Targets.push_back(page + std::to_string(i + 1) + ": " + t->Text());
        }
    }
}

} // namespace tavlo
