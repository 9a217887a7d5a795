#pragma once
// The tab strip under a document's sheets or boards. It tells which tabs
// are fully in view and scrolls the strip by one tab, so that a window can
// keep the selected tab off the edges of the visible range.
#include <QTabBar>

#include <functional>

class TTabSet : public QTabBar {
    Q_OBJECT
public:
    explicit TTabSet(QWidget* Parent = nullptr);

    // Index of the first and the last tab fully in view; -1 without tabs.
    int FirstVisibleTab() const;
    int LastVisibleTab() const;
    // Scrolls the strip one tab to the left or right; false when it cannot.
    bool ScrollOneTab(bool Right);
    // Keeps Tab off the edges of the strip: one tab to the left when it is
    // the first in view with tabs hidden before it, to the right until it
    // is no longer the last in view while tabs follow.
    void KeepTabInView(int Tab);

    // A mouse button went down on the strip (before the tab bar acts).
    std::function<void(Qt::MouseButton Button, int X, int Y)> OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    // A strip that is not shown yet does not tell its layout that its
    // height changed with its first tab; these do.
    void tabInserted(int Index) override;
    void tabRemoved(int Index) override;

private:
    // The room the tabs are shown in (without the scroll buttons).
    QRect TabArea() const;
};
