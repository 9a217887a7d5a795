#pragma once
// The scroll box that hosts a sheet or a board: it scrolls its one child,
// reports every scroll with its code and which bar moved, and can ask its
// owner whether a special key (arrows, Tab) belongs to it. Keys are handed
// on as the window system's virtual-key codes (Tab 9, Left 37).
#include <QScrollArea>

#include <functional>

class TScrollBoxEx : public QScrollArea {
    Q_OBJECT
public:
    // Scroll codes as the scroll messages carry them.
    enum TScrollCode : unsigned short {
        SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
    };
    using TScrollNotifyEvent = std::function<void(QObject* Sender, unsigned short Code, bool Horz)>;
    using TWantSpecialKeyEvent = std::function<void(QObject* Sender, unsigned short CharCode, bool& Wanted)>;

    explicit TScrollBoxEx(QWidget* Parent = nullptr);

    // While a thumb is dragged the content follows at once; read at the
    // start of every drag, so it may be changed at any time.
    bool SmoothScrolling = true;
    TScrollNotifyEvent OnScroll;
    TWantSpecialKeyEvent OnWantSpecialKey;

    int HorzPosition() const;
    int VertPosition() const;
    void SetPositions(int Horz, int Vert);

protected:
    bool focusNextPrevChild(bool Next) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void ConnectBar(class QScrollBar* Bar, bool Horz);
};
