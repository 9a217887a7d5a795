#pragma once
// What a view (sheet editor, board, ruler) needs of the window that shows
// it: the size of the visible area, the scroll position, whether it is
// shown, invalidating and updating, the cursor, the mouse grab and a posted
// mouse move. TWidgetViewHost answers for a widget inside a scroll area;
// tests drive a view with a host of their own.
#include <QCursor>
#include <QPoint>
#include <QRegion>
#include <QSize>

class QWidget;

class TViewHost {
public:
    virtual ~TViewHost() = default;
    // Visible area in device pixels.
    virtual QSize ClientSize() const = 0;
    // The view's content pixel shown at the visible area's top-left corner.
    virtual QPoint ScrollPosition() const = 0;
    // Only a shown view keeps a back buffer.
    virtual bool Shown() const = 0;
    // The area (visible-area pixels) is to be shown again from the buffer.
    virtual void Invalidate(const QRegion& Area) = 0;
    // Shows what is invalid now.
    virtual void Update() = 0;
    virtual void SetCursor(const QCursor& Cursor) = 0;
    // Confines the mouse to the view (the press-to-release grab) or frees it.
    virtual void GrabMouse(bool On) = 0;
    // Provokes a mouse move at a visible-area point, as the window system
    // does after the cursor was set there.
    virtual void PostMouseMove(const QPoint& At) = 0;
    // Scrolls so that the view's content pixel At is at the visible area's
    // top-left corner, as far as the scroll range allows.
    virtual void SetScrollPosition(const QPoint& At) {}
    // Hides the scroll bars (the visible area then takes their room) or
    // lets them show again as needed.
    virtual void ShowScrollBars(bool Shown) {}
};

// The host of a widget that is as large as its content and lies in a
// scroll area's viewport (or stands alone, showing all of itself).
class TWidgetViewHost : public TViewHost {
public:
    explicit TWidgetViewHost(QWidget* View) : FView(View) {}
    QSize ClientSize() const override;
    QPoint ScrollPosition() const override;
    bool Shown() const override;
    void Invalidate(const QRegion& Area) override;
    void Update() override;
    void SetCursor(const QCursor& Cursor) override;
    void GrabMouse(bool On) override;
    void PostMouseMove(const QPoint& At) override;
    void SetScrollPosition(const QPoint& At) override;
    void ShowScrollBars(bool Shown) override;

private:
    QWidget* FView;
};

// A host of a fixed size and scroll position, always shown, that ignores
// the rest: for views drawn off the screen (benchmarks and tests derive
// from it to watch what they need).
class TFixedViewHost : public TViewHost {
public:
    QSize Client{1600, 1000};
    QPoint Scroll;
    QSize ClientSize() const override { return Client; }
    QPoint ScrollPosition() const override { return Scroll; }
    bool Shown() const override { return true; }
    void Invalidate(const QRegion&) override {}
    void Update() override {}
    void SetCursor(const QCursor&) override {}
    void GrabMouse(bool) override {}
    void PostMouseMove(const QPoint&) override {}
};
