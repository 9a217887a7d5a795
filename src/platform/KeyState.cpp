#include "platform/KeyState.h"

#include <QGuiApplication>

namespace {
TKeyState::Handler& handlerRef()
{
    static TKeyState::Handler h;
    return h;
}
} // namespace

bool TKeyState::IsDown(int VirtualKey)
{
    if (handlerRef()) return handlerRef()(VirtualKey);
    if (!qGuiApp) return false;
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

TScriptedKeys::TScriptedKeys(std::initializer_list<int> Down)
{
    for (int k : Down) FDown[k & 0xFF] = true;
    TKeyState::SetHandler([this](int k) { return FDown[k & 0xFF]; });
}

TScriptedKeys::~TScriptedKeys() { TKeyState::SetHandler({}); }
void TScriptedKeys::Press(int Key) { FDown[Key & 0xFF] = true; }
void TScriptedKeys::Release(int Key) { FDown[Key & 0xFF] = false; }
