#pragma once
// Asynchronous keyboard and mouse-button state (Shift, Ctrl, Alt, left
// button) from one service, so that tests can set it.
#include <functional>

// The window system's virtual-key codes, which key handlers receive.
// Letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30).
enum TVirtualKey : int {
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
    VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
    VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F12 = 0x7B,
};

// The virtual-key code of a Qt key (Qt::Key), 0 for keys without one.
// Keypad keys give their keypad codes when Keypad is set.
int VirtualKeyFromQt(int QtKey, bool Keypad = false);

class TKeyState {
public:
    using Handler = std::function<bool(int)>;
    // Whether the key or button is down now.
    static bool IsDown(int VirtualKey);
    static void SetHandler(Handler H);   // empty handler: ask the window system
};

// Test helper: keys pressed for the lifetime of the object.
class TScriptedKeys {
public:
    explicit TScriptedKeys(std::initializer_list<int> Down = {});
    ~TScriptedKeys();
    void Press(int Key);
    void Release(int Key);

private:
    bool FDown[256] = {};
};
