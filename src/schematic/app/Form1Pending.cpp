// Routines the window calls whose work comes with later parts of the
// program: they keep their names and do what they can yet.
#include "schematic/app/Form1.h"

#include "schematic/app/Bibo.h"

#include <QToolButton>

namespace tavlo {


// A text's placeholders are expanded into its display text; until they
// are, a text shows what was typed.
void TForm1::UpdateDisplayText(TElement* Sender) {}

} // namespace tavlo
