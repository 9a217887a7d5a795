// The command state that follows the selection; the document calls it
// after every undo snapshot.
#include "layout/app/CommandState.h"
#include "layout/app/MainForm.h"
#include "layout/board/BoardCreators.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/SelectionEdits.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QToolButton>

namespace mobrik {

void TForm1::UpdateSelectionState()
{
    const TCommandState s = CommandState(Doc);
    for (const TCommandGroup& g : CommandGroups()) {
        const bool on = s.*g.Condition;
        for (const char* name : g.Controls) {
            const QString n = QString::fromLatin1(name);
            if (QAction* a = Item(n)) a->setEnabled(on);
            else if (QWidget* w = findChild<QWidget*>(n)) w->setEnabled(on);
        }
    }
    ToolPanelFollowSelection(s);
}

void TForm1::DeleteSelection()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    const TRect r = ConnectionRect();
    // One pass: every link to what goes is cleared before the list is packed.
    DeleteSelected(Doc);
    if (r.Right > r.Left || r.Bottom > r.Top)
        PaintBox1->InvalidateDevice(QRegion(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom))));
    PaintBox1->UpdateNow();
    UpdateSelectionState();
}

void TForm1::DeleteObjekt(int Index, TObjektList& List)
{
    ::DeleteObjekt(Doc, Index, List);
    if (&List == Doc.Objekte) Doc.ObjekteChanged();
}

void TForm1::MakeTwinPad(int Index, TObjektList& List) { ::MakeTwinPad(Doc, Index, List); }

void TForm1::DropLastUndo() { ::DropLastUndo(Doc); }

} // namespace mobrik
