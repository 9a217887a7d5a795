// Cut, copy, paste and duplicate: menu items, pop-up items and tool
// buttons that hand the command to the sheet of the selected tab.
#include "schematic/app/Form1.h"

#include "schematic/editor/Editor.h"

#include <QAction>
#include <QToolButton>

#include <type_traits>

namespace tavlo {

void TForm1::ConnectClipboardHandlers()
{
    auto on = [this](auto* Sender, void (TForm1::*Handler)()) {
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(Sender)>, QAction>)
            connect(Sender, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
        else
            connect(Sender, &QToolButton::clicked, this, [this, Handler] { (this->*Handler)(); });
    };
    for (QAction* a : {Ausschneiden1, Ausschneiden2}) on(a, &TForm1::Ausschneiden1Click);
    for (QAction* a : {Kopieren1, Kopieren2}) on(a, &TForm1::Kopieren1Click);
    for (QAction* a : {Einfuegen1, Einfgen1}) on(a, &TForm1::Einfuegen1Click);
    for (QAction* a : {Duplizieren1, Duplizieren2}) on(a, &TForm1::Duplizieren1Click);
    on(TB_Cut, &TForm1::Ausschneiden1Click);
    on(TB_Copy, &TForm1::Kopieren1Click);
    on(TB_Paste, &TForm1::Einfuegen1Click);
    on(TB_Duplizieren, &TForm1::Duplizieren1Click);
}

void TForm1::Ausschneiden1Click()
{
    if (TEditor* s = TabSheet()) s->CutSelection();
}

void TForm1::Kopieren1Click()
{
    if (TEditor* s = TabSheet()) s->CopySelection();
}

void TForm1::Einfuegen1Click()
{
    if (TEditor* s = TabSheet()) s->PasteClipboard();
}

void TForm1::Duplizieren1Click()
{
    if (TEditor* s = TabSheet()) s->DuplicateSelection();
}

} // namespace tavlo
