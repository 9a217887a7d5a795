/*
 * Tells whether a key or mouse button is down and maps Qt keys to virtual-key codes. IsDown asks
 * the one handler kept by handlerRef and turns to Qt only when that is empty. TScriptedKeys
 * installs a handler that reads its own table and empties it again at its end.
 */
#include "platform/KeyState.h"

#include <QGuiApplication>

namespace {
TKeyState::Handler& handlerRef()
{
    // Built on first use, so SetHandler also works while other static objects are being
    // constructed.
    static TKeyState::Handler h;
    return h;
}
} // namespace

bool TKeyState::IsDown(int VirtualKey)
{
    if (handlerRef()) return handlerRef()(VirtualKey);
    if (!qGuiApp) return false;
    // Asks the window system for the present state, where keyboardModifiers would give that of the
    // last event received.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    switch (VirtualKey) {
    case VK_SHIFT: return m & Qt::ShiftModifier;
    case VK_CONTROL: return m & Qt::ControlModifier;
    case VK_MENU: return m & Qt::AltModifier;
    case VK_LBUTTON: return QGuiApplication::mouseButtons() & Qt::LeftButton;
    case VK_RBUTTON: return QGuiApplication::mouseButtons() & Qt::RightButton;
    default: return false;
    }
}

void TKeyState::SetHandler(Handler H) { handlerRef() = std::move(H); }

int VirtualKeyFromQt(int QtKey, bool Keypad)
{
    // The ranges run in step, so an offset is enough: Key_C gives 0x43, keypad 7 gives 0x67 and
    // Key_F5 gives 0x74.
    if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) return 'A' + (QtKey - Qt::Key_A);
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return Keypad ? VK_NUMPAD0 + (QtKey - Qt::Key_0) : '0' + (QtKey - Qt::Key_0);
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F12) return VK_F1 + (QtKey - Qt::Key_F1);
    switch (QtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Asterisk: return Keypad ? VK_MULTIPLY : 0;
    case Qt::Key_Plus: return Keypad ? VK_ADD : 0;
    case Qt::Key_Minus: return Keypad ? VK_SUBTRACT : 0;
    case Qt::Key_Period: return Keypad ? VK_DECIMAL : 0;
    case Qt::Key_Slash: return Keypad ? VK_DIVIDE : 0;
    default: return 0;
    }
}

TScriptedKeys::TScriptedKeys(std::initializer_list<int> Down)
{
    // The mask keeps the index inside the 256 entries.
    for (int k : Down) FDown[k & 0xFF] = true;
    // The handler holds a pointer to this object, so it must be removed before the object goes.
    TKeyState::SetHandler([this](int k) { return FDown[k & 0xFF]; });
}

// Leaves no handler at all, not the one that was set before.
TScriptedKeys::~TScriptedKeys() { TKeyState::SetHandler({}); }
void TScriptedKeys::Press(int Key) { FDown[Key & 0xFF] = true; }
void TScriptedKeys::Release(int Key) { FDown[Key & 0xFF] = false; }
