#include "platform/linux/InputBackendChoice.h"
#include "platform/linux/evdev/GuardLocator.h"
#include "platform/linux/evdev/InputDeviceAccess.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace pulcro {
namespace {

TEST(InputBackendChoice, theGuardEverywhereButOnX11WhereItWouldNeedAPassword) {
    EXPECT_EQ(chooseInputBackend(false, false), InputBackend::guard); // Wayland, console
    EXPECT_EQ(chooseInputBackend(false, true), InputBackend::guard);
    EXPECT_EQ(chooseInputBackend(true, true), InputBackend::guard); // X11, root or input group
    EXPECT_EQ(chooseInputBackend(true, false), InputBackend::x11Grab);
}

TEST(GuardLocator, directlyWhenDevicesOpenElseThroughPkexecWithoutAnAgentOfItsOwn) {
    const GuardLaunch direct = GuardLocator::launch("/usr/libexec/pulcro/pulcro-guard", true);
    EXPECT_EQ(direct.program, "/usr/libexec/pulcro/pulcro-guard");
    EXPECT_TRUE(direct.arguments.isEmpty());
    EXPECT_FALSE(direct.throughPkexec);
    const GuardLaunch viaPolkit =
        GuardLocator::launch("/usr/libexec/pulcro/pulcro-guard", false, "/usr/bin/pkexec");
    EXPECT_EQ(viaPolkit.program, "/usr/bin/pkexec");
    EXPECT_EQ(viaPolkit.arguments,
              (QStringList{"--disable-internal-agent", "/usr/libexec/pulcro/pulcro-guard"}));
    EXPECT_TRUE(viaPolkit.throughPkexec);
    EXPECT_FALSE(GuardLocator::isInstalled("/bin/sh"));
}

TEST(InputDeviceAccess, anEventNodeThisUserMayOpen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(InputDeviceAccess::direct(dir.path())); // no devices at all
    QFile mouse(dir.filePath("mouse0"));
    ASSERT_TRUE(mouse.open(QIODevice::WriteOnly));
    mouse.close();
    EXPECT_FALSE(InputDeviceAccess::direct(dir.path())); // only event nodes count
    QFile event(dir.filePath("event3"));
    ASSERT_TRUE(event.open(QIODevice::WriteOnly));
    event.close();
    EXPECT_TRUE(InputDeviceAccess::direct(dir.path()));
    if (::geteuid() != 0) {
        ASSERT_TRUE(event.setPermissions(QFileDevice::ReadOwner));
        EXPECT_FALSE(InputDeviceAccess::direct(dir.path())); // readable is not enough
    }
}

} // namespace
} // namespace pulcro
