// Routines the window calls whose work comes with later parts of the
// program: they keep their names and do what they can yet.
#include "schematic/app/Form1.h"

#include "schematic/app/Bibo.h"

#include <QToolButton>

namespace tavlo {

void TForm1::SpeichernClick() { SaveChanges(); }

// Nothing can be written yet: the save question then keeps the changes.
bool TForm1::SaveChanges() { return false; }

} // namespace tavlo
