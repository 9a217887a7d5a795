#pragma once
// The layout editor's own pictures and cursors, drawn in code: the arrows
// of the spin buttons, the two states of the value wheel and its cursor,
// and the six tool cursors the main window loads at start.
#include <QCursor>
#include <QPixmap>
#include <QString>

namespace mobrik {

// A picture by its resource name: "MySpinUp", "MySpinDown", "RAD1" (the
// wheel), "RAD2" (the wheel under the mouse). A null picture for other
// names.
QPixmap ResourceBitmap(const QString& Name);

// A cursor by its resource name: "SE_CURSOR" (the wheel's), "LUPE",
// "TEST", "CHANGER", "CONNECT", "AUTOROUTE", "RING". The arrow cursor for
// other names.
QCursor ResourceCursor(const QString& Name);

// The screen's cursor table as the main window fills it at start: slots 1
// "LUPE", 2 "TEST", 3 "CHANGER", 4 "CONNECT", 5 "AUTOROUTE", 6 "RING";
// 1001 the wheel's cursor. Slot 0 and unknown slots are the arrow.
void LoadCursor(int Slot, const QString& Name);
QCursor Cursor(int Slot);

constexpr int crLupe = 1, crTest = 2, crChanger = 3, crConnect = 4, crAutoRoute = 5, crRing = 6;
constexpr int crSpinWheel = 1001;

} // namespace mobrik
