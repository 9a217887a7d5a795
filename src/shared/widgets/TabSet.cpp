/*
 * Works out which tabs lie inside the strip once its scroll buttons are subtracted, and scrolls by
 * pressing those buttons. Both index queries measure tab rectangles against TabArea; ScrollOneTab
 * compares the first index before and after a click, and KeepTabInView goes on only while that
 * changes. Nothing is cached, so a query reflects the present layout.
 */
#include "shared/widgets/TabSet.h"

#include <QMouseEvent>
#include <QToolButton>

TTabSet::TTabSet(QWidget* Parent) : QTabBar(Parent)
{
    setShape(QTabBar::RoundedSouth);
    setUsesScrollButtons(true);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(true);
}

QRect TTabSet::TabArea() const
{
    QRect area = rect();
    // The scroll buttons, while shown, take room at an end of the strip.
    for (const QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!b->isVisible()) continue;
        // QRect's right() is the last pixel inside, hence the 1. In a strip 300 wide with buttons
        // 20 wide at x 260 and 280, the right edge goes from 299 to 259, in whichever order they
        // are found.
        if (b->geometry().center().x() < width() / 2) area.setLeft(std::max(area.left(), b->geometry().right() + 1));
        else area.setRight(std::min(area.right(), b->x() - 1));
    }
    return area;
}

int TTabSet::FirstVisibleTab() const
{
    const QRect area = TabArea();
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).left() >= area.left()) return i;
    return count() > 0 ? count() - 1 : -1;
}

int TTabSet::LastVisibleTab() const
{
    const QRect area = TabArea();
    int last = -1;
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (r.left() >= area.left() && r.right() <= area.right()) last = i;
    }
    // With no tab wholly inside, as when one is wider than the area, the first index stands in.
    return last >= 0 ? last : FirstVisibleTab();
}

bool TTabSet::ScrollOneTab(bool Right)
{
    const QString name = Right ? QStringLiteral("ScrollRightButton") : QStringLiteral("ScrollLeftButton");
    auto* b = findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
    if (!b || !b->isVisible() || !b->isEnabled()) return false;
    const int before = FirstVisibleTab();
    b->click();
    update();
    // A click that moved nothing gives false, which ends the loop in KeepTabInView.
    return FirstVisibleTab() != before;
}

void TTabSet::mousePressEvent(QMouseEvent* Event)
{
    if (OnMouseDown) {
        const QPoint p = Event->position().toPoint();
        OnMouseDown(Event->button(), p.x(), p.y());
    }
    QTabBar::mousePressEvent(Event);
}

void TTabSet::tabInserted(int Index)
{
    QTabBar::tabInserted(Index);
    updateGeometry();
}

void TTabSet::tabRemoved(int Index)
{
    QTabBar::tabRemoved(Index);
    updateGeometry();
}

void TTabSet::KeepTabInView(int Tab)
{
    if (Tab < 0) return;
    if (Tab == FirstVisibleTab() && Tab >= 1) ScrollOneTab(false);
    while (Tab == LastVisibleTab() && Tab < count() - 1)
        if (!ScrollOneTab(true)) break;
}
