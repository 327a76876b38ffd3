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

// One row per session: the facts read at start, the pick the user made, and what locks.
TEST(InputBackendChoice, theGuardWhereItNeedsNoQuestionElseWhatTheSessionOffers) {
    using A = InputBackendFacts::GuardAuthorisation;
    using B = InputBackend;
    constexpr LockMode complete = LockMode::complete;
    constexpr LockMode fullScreen = LockMode::fullScreen;
    struct Row {
        const char* session;
        InputBackendFacts facts;
        LockMode preferred;
        InputBackendChoice expected;
    };
    const Row rows[] = {
        // X11 keeps the guard where the devices are open to the user, else its own grab.
        {"X11, input group", {true, true, A::no, false}, fullScreen, {B::guard}},
        {"X11, password", {true, false, A::password, false}, fullScreen, {B::x11Grab}},
        {"X11, polkit rule", {true, false, A::yes, false}, fullScreen, {B::x11Grab}},
        {"X11, nothing", {true, false, A::no, false}, complete, {B::x11Grab}},
        // Wayland: the guard wherever it asks nothing, whatever the compositor offers.
        {"Wayland, input group", {false, true, A::password, true}, fullScreen, {B::guard}},
        {"Wayland, polkit rule", {false, false, A::yes, true}, fullScreen, {B::guard}},
        // Both lock: the user's pick, the full-screen hold until then.
        {"sway, password, hold picked",
         {false, false, A::password, true},
         fullScreen,
         {B::fullScreenHold, true}},
        {"sway, password, complete picked",
         {false, false, A::password, true},
         complete,
         {B::guard, true}},
        // Only the hold locks: no pick to make.
        {"sway, guard denied", {false, false, A::no, true}, complete, {B::fullScreenHold}},
        // No protocol (weston): the guard, with its password or its guidance.
        {"weston, password", {false, false, A::password, false}, fullScreen, {B::guard}},
        {"weston, nothing", {false, false, A::no, false}, fullScreen, {B::guard}},
        {"console, input group", {false, true, A::no, false}, fullScreen, {B::guard}},
    };
    for (const Row& row : rows) {
        const InputBackendChoice got = chooseInputBackend(row.facts, row.preferred);
        EXPECT_EQ(got.backend, row.expected.backend) << row.session;
        EXPECT_EQ(got.userChooses, row.expected.userChooses) << row.session;
    }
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
