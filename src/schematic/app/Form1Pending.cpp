// Routines the window calls whose work comes with later parts of the
// program: they keep their names and do what they can yet.
#include "schematic/app/Form1.h"

#include "schematic/app/Bibo.h"

#include <QToolButton>

namespace tavlo {

// The library pages of the current library folder fill CB_Bibo.
void TForm1::FillLibraryPageList() {}

// The library panel's page is written back to its file after a change.
void TForm1::SaveLibraryPage(TEditor* Sender) {}

// A drag out of the library panel ended.
void TForm1::BiboEndDrag(TBibo* Sender, QObject* Target, int X, int Y) {}

// A text's placeholders are expanded into its display text; until they
// are, a text shows what was typed.
void TForm1::UpdateDisplayText(TElement* Sender) {}

void TForm1::UpdateHintButtonGlyph() { SB_Hint->setChecked(false); }

void TForm1::SpeichernClick() { SaveChanges(); }

// Nothing can be written yet: the save question then keeps the changes.
bool TForm1::SaveChanges() { return false; }

} // namespace tavlo
