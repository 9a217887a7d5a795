#pragma once
// Asynchronous keyboard and mouse-button state (Shift, Ctrl, Alt, left
// button) from one service, so that tests can set it.
#include <functional>

enum TVirtualKey : int { VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12 };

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
