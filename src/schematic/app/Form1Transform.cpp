// Select all, rotate, scale and mirror: menu items and tool buttons that
// hand the command to the sheet of the selected tab.
#include "schematic/app/Form1.h"

#include "schematic/editor/Editor.h"

#include <QAction>
#include <QToolButton>

namespace tavlo {

// Several menu items and buttons share one handler, so a command does the same wherever it is
// chosen. Run this once, after the actions and buttons exist: a second run would connect each of
// them twice, and one click on TB_Rotieren would then turn the selection by 180 degrees instead of
// 90.
void TForm1::ConnectTransformHandlers()
{
    // The inner lambda takes no argument, so the checked flag that triggered sends is dropped and
    // the handlers need no parameter.
    auto onAction = [this](QAction* A, void (TForm1::*Handler)()) {
        connect(A, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
    };
    auto onButton = [this](QToolButton* B, void (TForm1::*Handler)()) {
        connect(B, &QToolButton::clicked, this, [this, Handler] { (this->*Handler)(); });
    };
    onAction(Allesmarkieren1, &TForm1::Allesmarkieren1Click);
    onAction(Rotieren3, &TForm1::TB_RotierenClick);
    onButton(TB_Rotieren, &TForm1::TB_RotierenClick);
    for (QAction* a : {Rotieren1, Rotieren2}) onAction(a, &TForm1::Rotieren1Click);
    for (QAction* a : {Skalieren1, Skalieren2}) onAction(a, &TForm1::Skalieren1Click);
    for (QAction* a : {Horizontalspiegeln1, Horizontalspiegeln2}) onAction(a, &TForm1::TB_SpiegelnHClick);
    for (QAction* a : {Vertikalspiegeln1, Vertikalspiegeln2}) onAction(a, &TForm1::TB_SpiegelnVClick);
    onButton(TB_SpiegelnH, &TForm1::TB_SpiegelnHClick);
    onButton(TB_SpiegelnV, &TForm1::TB_SpiegelnVClick);
}

void TForm1::Allesmarkieren1Click()
{
    // Without a sheet the command does nothing; the handlers below keep the same rule.
    if (TEditor* s = TabSheet()) s->SelectAll();
}

void TForm1::TB_RotierenClick()
{
    // A fixed quarter turn, whereas Rotieren1Click leaves the rotation to RotateByDialog.
    if (TEditor* s = TabSheet()) s->RotateSelection(90.0);
}

void TForm1::Rotieren1Click()
{
    if (TEditor* s = TabSheet()) s->RotateByDialog();
}

void TForm1::Skalieren1Click()
{
    if (TEditor* s = TabSheet()) s->ScaleSelection();
}

void TForm1::TB_SpiegelnHClick()
{
    if (TEditor* s = TabSheet()) s->MirrorHorizontal();
}

void TForm1::TB_SpiegelnVClick()
{
    if (TEditor* s = TabSheet()) s->MirrorVertical();
}

} // namespace tavlo
