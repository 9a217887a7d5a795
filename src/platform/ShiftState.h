#pragma once
// What a mouse handler is told with every event: the button that went down
// or up, and the keys and buttons held at that moment.
#include <Qt>

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Flags of a shift state.
enum TShiftFlag : unsigned {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64,
};
using TShiftState = unsigned;

inline TShiftState ShiftStateOf(Qt::KeyboardModifiers Keys, Qt::MouseButtons Buttons, bool Double = false)
{
    TShiftState s = 0;
    if (Keys & Qt::ShiftModifier) s |= ssShift;
    if (Keys & Qt::AltModifier) s |= ssAlt;
    if (Keys & Qt::ControlModifier) s |= ssCtrl;
    if (Buttons & Qt::LeftButton) s |= ssLeft;
    if (Buttons & Qt::RightButton) s |= ssRight;
    if (Buttons & Qt::MiddleButton) s |= ssMiddle;
    if (Double) s |= ssDouble;
    return s;
}
