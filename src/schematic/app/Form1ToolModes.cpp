// Tool modes, the enabled state of the commands, locking the window while
// an element is drawn point by point, and the hint labels.
#include "schematic/app/Form1.h"

#include "platform/Colors.h"
#include "schematic/app/MainWindowTexts.h"
#include "schematic/app/MenuState.h"
#include "schematic/editor/VieleckDlg.h"
#include "shared/widgets/DialogService.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>

namespace tavlo {

void TForm1::SelectStandardTool()
{
    TB_Standard->setChecked(true);
    TB_ModeClick(TB_Standard);
}

void TForm1::TB_ModeClick(QToolButton* Sender, bool AskSpecialForm)
{
    TEditor* sheet = TabSheet();
    const int mode = ToolModeOfTag(Sender->property("Tag").toInt());
    if (!sheet || mode < 0) return;
    Sender->setChecked(true);
    sheet->ToolMode = static_cast<Byte>(mode);
    L_Hint2->clear();
    const auto [hint1, hint2] = ToolModeHints(Sender->property("Tag").toInt(), Language);
    L_Hint1->setText(hint1);
    L_Hint2->setText(hint2);
    sheet->ApplyToolMode();
    // The special form asks for its shape at once; without one the user
    // is back at selecting.
    if (Sender == TB_Vieleck && AskSpecialForm) {
        TVieleckDlg& d = VieleckDlg();
        d.LoadSettings(SpecialForms);
        if (TDialogService::Execute(d) == mrOk) d.SaveSettings(SpecialForms);
        else SelectStandardTool();
    }
}

void TForm1::PressToolButton(Byte Mode)
{
    for (QToolButton* b : FModeButtons)
        if (ToolModeOfTag(b->property("Tag").toInt()) == Mode) b->setChecked(true);
}

bool TForm1::ClipboardUsable() const
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && (m->hasFormat(ClipboardFormat) || m->hasImage() || m->hasText());
}

void TForm1::UpdateMenuState(TEditor* Sheet)
{
    if (!Sheet) return;
    const TMenuCounts counts = CountMenuState(*Sheet, static_cast<int>(Sheets.size()), ClipboardUsable(),
                                              ScrollBox_Bibo->isEnabled());
    for (const TControlState& c : MenuEnabledStates(counts)) {
        QObject* o = Control(QString::fromLatin1(c.Name));
        if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(c.Enabled);
        else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(c.Enabled);
    }
}

void TForm1::EnableMainControls(TEditor* Sender)
{
    // While a line, polygon or curve is drawn point by point nothing else
    // can be chosen. The bars are locked as a whole, so each button keeps
    // its own state for when they are unlocked.
    const bool on = !Sender->Creating;
    for (QAction* a : MainMenu1->actions()) a->setEnabled(on);
    TB_Modus->setEnabled(on);
    ToolBar1->setEnabled(on);
    Blatt_Tabs->setEnabled(on);
    // Their shortcuts are refused by the command lock, which sees Creating.
    InstallCommandLock();
}

void TForm1::SetHintLabels(TEditor* Sender, const QString& Ident, const QString& Value, TColor Color)
{
    FHintSheet = Ident.isEmpty() && Value.isEmpty() ? nullptr : Sender;
    // Set only when it changes: the hint comes with every mouse move.
    const QColor c = ToQColor(Color);
    for (QLabel* l : {L_Bezeichner, L_Wert}) {
        if (l->palette().color(QPalette::WindowText) == c) continue;
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    }
    // Only what changed is set: the labels do not flicker while the mouse
    // moves.
    if (L_Bezeichner->text() != Ident) L_Bezeichner->setText(Ident);
    if (L_Wert->text() != Value) L_Wert->setText(Value);
}

void TForm1::Bearbeiten1Click()
{
    Blattlschen1->setEnabled(!Sheets.empty());
    if (!IsComponentEditor) UpdateMenuState(CurrentSheet);
}

void TForm1::Bauteil1Click() { UpdateMenuState(CurrentSheet); }

void TForm1::Optionen1Click()
{
    const TEditor* s = TabSheet();
    Hintergrundbearbeiten->setChecked(s && s->EditBackground);
}

} // namespace tavlo
