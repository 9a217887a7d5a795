// Cut, copy, paste and duplicate: menu items, pop-up items and tool
// buttons that hand the command to the sheet of the selected tab.
#include "schematic/app/Form1.h"

#include "schematic/editor/Editor.h"

#include <QAction>
#include <QToolButton>

#include <initializer_list>

namespace tavlo {

void TForm1::ConnectClipboardHandlers()
{
    const auto on = [this](std::initializer_list<QAction*> Items, QToolButton* Button, void (TForm1::*Handler)()) {
        for (QAction* a : Items) connect(a, &QAction::triggered, this, Handler);
        connect(Button, &QToolButton::clicked, this, Handler);
    };
    on({Ausschneiden1, Ausschneiden2}, TB_Cut, &TForm1::Ausschneiden1Click);
    on({Kopieren1, Kopieren2}, TB_Copy, &TForm1::Kopieren1Click);
    on({Einfuegen1, Einfgen1}, TB_Paste, &TForm1::Einfuegen1Click);
    on({Duplizieren1, Duplizieren2}, TB_Duplizieren, &TForm1::Duplizieren1Click);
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
