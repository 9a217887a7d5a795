// Commands of the menus and tool bars that go to a sheet.
#include "schematic/app/Form1.h"

#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QToolButton>

namespace tavlo {

TEditor* TForm1::TabSheet() const
{
    const int i = Blatt_Tabs->currentIndex();
    return i >= 0 && i < static_cast<int>(Sheets.size()) ? Sheets[static_cast<size_t>(i)] : nullptr;
}

void TForm1::UndoClick()
{
    if (TEditor* s = TabSheet()) s->Undo();
}

void TForm1::TB_RedoClick()
{
    if (TEditor* s = TabSheet()) s->Redo();
}

void TForm1::ZoomBlatt1Click()
{
    if (CurrentSheet) CurrentSheet->ZoomToSheet();
    // The zoom button shows the zoom function used last.
    TB_ZoomFunction->setIcon(IL_Tools.at(22));
}

void TForm1::ZoomElemente1Click()
{
    if (!CurrentSheet || CurrentSheet->Elements.empty()) return;
    CurrentSheet->ZoomToElements();
    TB_ZoomFunction->setIcon(IL_Tools.at(23));
}

void TForm1::ZoommarkierteElemente1Click()
{
    if (!CurrentSheet || CurrentSheet->Elements.empty()) return;
    CurrentSheet->ZoomToSelection();
    TB_ZoomFunction->setIcon(IL_Tools.at(24));
}

void TForm1::NeueHilfslinie1Click()
{
    if (TEditor* s = TabSheet()) s->AddVerticalMagnetLine(true);
}

void TForm1::NeueHilfslinieHorizontal1Click()
{
    if (TEditor* s = TabSheet()) s->AddHorizontalMagnetLine(true);
}

void TForm1::ConnectViewHandlers()
{
    connect(ZoomElemente1, &QAction::triggered, this, &TForm1::ZoomElemente1Click);
    connect(ZoommarkierteElemente1, &QAction::triggered, this, &TForm1::ZoommarkierteElemente1Click);
    connect(NeueHilfslinie1, &QAction::triggered, this, &TForm1::NeueHilfslinie1Click);
    connect(NeueHilfslinieHorizontal1, &QAction::triggered, this, &TForm1::NeueHilfslinieHorizontal1Click);
}

} // namespace tavlo
