// The main window's side of the text dialogs: the link targets of the
// document and the extended text editor they open; following a link.
#include "platform/Codec1252.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "schematic/app/ExTextDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"

#include <QAction>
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

void TForm1::ConnectLinkHandlers()
{
    connect(LinkFolgen1, &QAction::triggered, this, [this] { LinkFolgen1Click(); });
    // The item lives in the sheet's pop-up menu; F8 works without it open.
    addAction(LinkFolgen1);
}

bool TForm1::FindLinkTarget(const AnsiString& Name, int& SheetIndex, TText*& Element) const
{
    if (Name.empty()) return false;
    bool found = false;
    // Every sheet is searched: when several sheets hold the target, the
    // last of them is the one reached.
    for (std::size_t i = 0; i < Sheets.size(); ++i) {
        for (TText* t : TSheet::CollectTexts(Sheets[i]->Elements)) {
            if (!t->LinkFlag || t->Text() != Name) continue;
            SheetIndex = static_cast<int>(i);
            Element = t;
            found = true;
            break;
        }
    }
    return found;
}

void TForm1::LinkFolgen1Click()
{
    TEditor* sheet = CurrentSheet;
    if (!sheet) return;
    // The first selected text in the sheet's text order that is a web
    // address or points to a target decides.
    AnsiString address, target;
    for (TText* t : TSheet::CollectTexts(sheet->Elements)) {
        if (!t->Selected) continue;
        if (t->IsHyperlink()) {
            address = t->DisplayText;
            break;
        }
        if (!t->LinkTarget.empty()) {
            target = t->LinkTarget;
            break;
        }
    }
    if (!address.empty()) {
        // Only http and https addresses are handed to the desktop.
        TDesktop::OpenWebAddress(AnsiToQString(address));
        return;
    }
    if (target.empty()) return;

    sheet->DeselectAll();
    const float zoom = sheet->Zoom;
    int index = -1;
    TText* found = nullptr;
    if (!FindLinkTarget(target, index, found)) {
        static const char* const texts[] = {"Link nicht gefunden.", "Link not found.", "Lien non trouvé."};
        TMessageService::Show(QString::fromUtf8(texts[Language <= 2 ? Language : 0]), QStringLiteral("Tavlo"),
                              mtInformation, mbOK, mrOk);
        return;
    }
    SetTabIndex(index);
    TEditor* shown = Sheets[static_cast<std::size_t>(index)];
    shown->SetZoom(zoom);
    shown->SetElementSelected(found, true);
    shown->ShowSelectionFrame();
    shown->ShowNodeHandles();
    shown->ScrollToSelection();
    UpdateMenuState(shown);
}

} // namespace tavlo
