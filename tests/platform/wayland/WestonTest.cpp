// weston offers no keyboard-shortcuts-inhibit manager: nothing can hold its keys from a window.
// Its headless backend has no seat.
#include "WaylandTestEnvironment.h"
#include "platform/linux/wayland/SeatKeymapLegendSource.h"
#include "platform/linux/wayland/ShortcutsInhibitManager.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace pulcro {
namespace {

TEST(WestonTest, offersNoShortcutsInhibitManager) {
    if (!testing::waylandSkipReason().empty())
        GTEST_SKIP() << testing::waylandSkipReason();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    EXPECT_EQ(ShortcutsInhibitManager::fromQt(), nullptr);
}

TEST(WestonTest, aCompositorWithoutASeatGivesNoSeatLegends) {
    if (!testing::waylandSkipReason().empty())
        GTEST_SKIP() << testing::waylandSkipReason();
    EXPECT_EQ(SeatKeymapLegendSource::create(), nullptr);
}

} // namespace
} // namespace pulcro
