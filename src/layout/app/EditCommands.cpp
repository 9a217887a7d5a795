// The command state that follows the selection; the document calls it
// after every undo snapshot.
#include "layout/app/CommandState.h"
#include "layout/app/MainForm.h"
#include "layout/board/BoardCreators.h"
#include "layout/board/BoardEdits.h"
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
}

void TForm1::DeleteSelection()
{
    if (!Doc.Objekte) return;
    Doc.SaveUndo();
    const TRect r = ConnectionRect();
    TObjektList& list = *Doc.Objekte;
    // From the end, so that the indexes still to visit stay where they are.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)]->Selected) ::DeleteObjekt(Doc, i, list);
    Doc.ObjekteChanged();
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
