// The command state that follows the selection; the document calls it
// after every undo snapshot.
#include "layout/app/CommandState.h"
#include "layout/app/MainForm.h"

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

} // namespace mobrik
