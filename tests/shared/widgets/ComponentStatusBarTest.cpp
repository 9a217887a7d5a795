#include "shared/widgets/ComponentStatusBar.h"

#include <QAccessible>
#include <QStatusBar>

#include <gtest/gtest.h>

// Assistive technology sees the status line as a status bar, as it sees
// Qt's own.
TEST(ComponentStatusBar, IsAStatusBarToAssistiveTechnology)
{
    TComponentStatusBar bar;
    QStatusBar qt;
    ASSERT_EQ(QAccessible::queryAccessibleInterface(&qt)->role(), QAccessible::StatusBar);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StatusBar);
    EXPECT_EQ(a->object(), &bar);
}
