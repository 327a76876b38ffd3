#include "platform/linux/evdev/GuardLocator.h"
#include "platform/linux/evdev/InputDeviceAccess.h"
#include "platform/linux/input/InputBackendChoice.h"

#include <QFile>
#include <QFileInfo>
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

// pkexec runs a program as root: only the installed guard, at the path the polkit action names,
// owned by root and writable by nobody else up to /, and always by that checked path.
TEST(GuardLocator, pkexecRunsOnlyARootOwnedProgramAtTheCoveredPath) {
    const QString covered = QStringLiteral("/usr/bin/true"); // root's, as an installed guard is
    ASSERT_TRUE(QFileInfo(covered).isExecutable());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath("pulcro-input-guard");
    ASSERT_TRUE(QFile::link(covered, link));
    const QString copy = dir.filePath("copy");
    ASSERT_TRUE(QFile::copy(covered, copy));

    EXPECT_EQ(GuardLocator::checkedInstall(covered, covered),
              QFileInfo(covered).canonicalFilePath());
    // A symlink to it is run by the path it resolves to, never by the link.
    EXPECT_EQ(GuardLocator::checkedInstall(link, covered), QFileInfo(covered).canonicalFilePath());
    if (::geteuid() != 0) {
        // A user's copy, even named as the covered path would be, is not root's.
        EXPECT_EQ(GuardLocator::checkedInstall(copy, copy), std::nullopt);
    }
    EXPECT_EQ(GuardLocator::checkedInstall(copy, covered), std::nullopt) << "another path";
    EXPECT_EQ(GuardLocator::checkedInstall(dir.filePath("missing"), covered), std::nullopt);
}

TEST(InputDeviceAccess, directOnlyWhenEveryKeyboardMayBeOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto node = [&](const char* name, QFileDevice::Permissions permissions) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        EXPECT_TRUE(f.setPermissions(permissions));
        return f.fileName();
    };
    const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString open1 = node("event1", rw);
    const QString open2 = node("event2", rw);
    const QString readOnly = node("event3", QFileDevice::ReadOwner);
    // A joystick open to the user is not in the list at all: only keyboards are asked about.
    EXPECT_FALSE(InputDeviceAccess::direct(QStringList{})) << "no keyboard at all";
    EXPECT_TRUE(InputDeviceAccess::direct({open1}));
    EXPECT_TRUE(InputDeviceAccess::direct({open1, open2}));
    EXPECT_FALSE(InputDeviceAccess::direct({open1, dir.filePath("event9")})) << "one missing";
    if (::geteuid() != 0) {
        EXPECT_FALSE(InputDeviceAccess::direct({open1, readOnly})) << "readable is not enough";
    }
}

} // namespace
} // namespace pulcro
