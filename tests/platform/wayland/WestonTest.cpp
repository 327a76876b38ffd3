// weston offers no keyboard-shortcuts-inhibit manager: nothing can hold its keys from a window.
// Its headless backend has no seat.
#include "WaylandTestEnvironment.h"
#include "platform/linux/LinuxPlatform.h"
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

// The real platform on weston offers no full-screen lock: a lock needs the input guard there.
TEST(WestonTest, theFullScreenLockIsNotOffered) {
    if (!testing::waylandSkipReason().empty())
        GTEST_SKIP() << testing::waylandSkipReason();
    LinuxPlatform platform(QStringLiteral(PULCRO_RESOURCE_DIR));
    EXPECT_FALSE(platform.lockModes().offersChoice());
    EXPECT_EQ(platform.lockModes().mode(), LockMode::complete);
    platform.lockModes().setMode(LockMode::fullScreen);
    EXPECT_EQ(platform.lockModes().mode(), LockMode::complete);
    platform.inputAccess().isGranted(false);
    EXPECT_NE(platform.inputAccess().route(), InputAccessRoute::fullScreen);
}

} // namespace
} // namespace pulcro
