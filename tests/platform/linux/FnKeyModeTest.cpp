#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/linux/hardware/AppleTouchBarMode.h"
#include "platform/linux/hardware/CompositeFnKeyMode.h"
#include "platform/linux/hardware/HidAppleFnKeyMode.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace pulcro::testing {
namespace {

constexpr const char* kHidApple = "module/hid_apple/parameters/fnmode";
constexpr const char* kAppleSpi = "module/applespi/parameters/fnmode";
constexpr const char* kTouchBar = "bus/hid/drivers/hid-appletb-kbd/0003:05AC:8302.0003/mode";

// A sysfs folder of the test's own holding the mode files the kernel has on one machine.
class SysfsModes {
public:
    QString root() const { return dir_.path(); }
    QString path(const char* file) const { return dir_.filePath(QString::fromLatin1(file)); }
    void set(const char* file, const QByteArray& value) {
        QDir().mkpath(QFileInfo(path(file)).path());
        QFile f(path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(value);
    }
    // The value as a module or attribute shows it, without the line end.
    QByteArray value(const char* file) const {
        QFile f(path(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("(none)");
    }
    // The backend LinuxPlatform builds for this folder.
    std::unique_ptr<FnKeyMode> backend() const {
        return CompositeFnKeyMode::of(hidAppleFnKeyMode(root()), appleTouchBarMode(root()));
    }

private:
    QTemporaryDir dir_;
};

// One file of a machine: the value it holds, and what a lock leaves in it ("" where it holds
// nothing to read).
struct Place {
    const char* file;
    const char* before;
    const char* duringLock;
};

// The lock's three steps on a machine's files: what a read finds, what the lock's write leaves,
// and that the restore leaves every file as it was. The top row reads as sending function keys
// before the lock as functionKeysFirst says, and during it as duringLock says.
void expectLockAndRestore(std::initializer_list<Place> places, bool functionKeysFirst,
                          bool duringLock = true) {
    SysfsModes sysfs;
    std::size_t readable = 0;
    for (const Place& place : places) {
        sysfs.set(place.file, QByteArray(place.before) + (*place.before ? "\n" : ""));
        readable += *place.before ? 1 : 0;
    }
    auto mode = sysfs.backend();
    ASSERT_NE(mode, nullptr);
    const FnKeyModeState saved = mode->read();
    EXPECT_EQ(saved.functionKeysFirst, functionKeysFirst);
    ASSERT_EQ(saved.places.size(), readable);
    for (const Place& place : places) {
        if (!*place.before)
            continue;
        const auto found = std::ranges::find(saved.places, sysfs.path(place.file).toStdString(),
                                             &std::pair<std::string, std::string>::first);
        ASSERT_NE(found, saved.places.end()) << place.file;
        EXPECT_EQ(found->second, place.before) << place.file;
    }
    mode->writeFunctionKeysFirst();
    for (const Place& place : places)
        EXPECT_EQ(sysfs.value(place.file), place.duringLock) << place.file;
    EXPECT_EQ(mode->read().functionKeysFirst, duringLock);
    mode->restore(saved);
    for (const Place& place : places)
        EXPECT_EQ(sysfs.value(place.file), place.before) << place.file;
}

// One file's value, how it reads and what a lock leaves in it.
struct ModeRow {
    const char* before;
    bool functionKeysFirst;
    const char* duringLock;
};

void expectLockAndRestore(const char* file, const ModeRow& row) {
    SCOPED_TRACE(std::string(file) + " holding " + row.before);
    expectLockAndRestore({{file, row.before, row.duringLock}}, row.functionKeysFirst);
}

// Both fn-mode modules take the same values; a lock writes 2 and gives back exactly the value it
// found, known or not.
TEST(AppleFnMode, everyValueOfEachModuleIsReadAndPutBackAsItWas) {
    const ModeRow rows[] = {
        {"0", true, "0"},  // no fn translation: F1..F12 already, left alone
        {"1", false, "2"}, // media keys first
        {"2", true, "2"},  // function keys first
        {"3", false, "2"}, // left to the driver: media first on Apple's keyboards
        {"4", true, "4"},  // F-keys never translated: F1..F12 already
        {"7", false, "2"}, // a value of a later kernel
        {"auto", false, "2"},
    };
    for (const char* module : {kHidApple, kAppleSpi})
        for (const ModeRow& row : rows)
            expectLockAndRestore(module, row);
}

TEST(AppleTouchBar, everyModeIsReadAndPutBackAsItWas) {
    const ModeRow rows[] = {
        {"0", false, "1"}, // Escape only
        {"1", true, "1"},  // function keys
        {"2", false, "1"}, // media and brightness keys
        {"3", false, "1"}, // off
        {"9", false, "1"},
    };
    for (const ModeRow& row : rows)
        expectLockAndRestore(kTouchBar, row);
}

// A machine with several of them: the top row sends function keys only when all do, the lock
// changes only those that do not, and each gets its own value back.
TEST(AppleFnMode, eachPlaceOfAMachineKeepsItsOwnValue) {
    expectLockAndRestore({{kHidApple, "2", "2"}, {kAppleSpi, "3", "2"}, {kTouchBar, "2", "1"}},
                         false);
}

// Nothing to read: nothing is written, and nothing is put back; the top row that part belongs to
// cannot be said to send function keys.
TEST(AppleFnMode, aValueThatCannotBeReadIsLeftAlone) {
    expectLockAndRestore({{kHidApple, "1", "2"}, {kTouchBar, "", ""}}, false, false);
}

// Without either module or a Touch Bar there is no backend: the platform's answer for a missing
// service reads nothing and writes nothing.
TEST(AppleFnMode, aMachineWithoutThemHasNoBackend) {
    SysfsModes sysfs;
    QDir().mkpath(sysfs.path("module/usbhid/parameters"));
    QDir().mkpath(sysfs.path("bus/hid/drivers/hid-appletb-kbd"));
    EXPECT_EQ(hidAppleFnKeyMode(sysfs.root()), nullptr);
    EXPECT_EQ(appleTouchBarMode(sysfs.root()), nullptr);
    EXPECT_EQ(sysfs.backend(), nullptr);
}

// The parameter stands for a file that even root may not open for writing: a read-only sysfs
// attribute (the kernel refuses a write open of an attribute that takes no writes, whoever asks),
// so the case runs as root too. Its value, "1", reads as media keys first.
TEST(AppleFnMode, withoutWriteAccessTheWriteDoesNothing) {
    const QString readOnlyAttribute = QStringLiteral("/sys/kernel/fscaps");
    QFile attribute(readOnlyAttribute);
    if (!attribute.open(QIODevice::ReadOnly) || attribute.readAll() != "1\n")
        GTEST_SKIP() << "needs sysfs with the read-only attribute /sys/kernel/fscaps holding 1";
    attribute.close();
    SysfsModes sysfs;
    sysfs.set(kHidApple, "1\n");
    ASSERT_TRUE(QFile::remove(sysfs.path(kHidApple)));
    ASSERT_TRUE(QFile::link(readOnlyAttribute, sysfs.path(kHidApple)));
    auto mode = sysfs.backend();
    ASSERT_NE(mode, nullptr);
    const FnKeyModeState saved = mode->read();
    EXPECT_FALSE(saved.functionKeysFirst);
    mode->writeFunctionKeysFirst();
    EXPECT_EQ(sysfs.value(kHidApple), "1");
    EXPECT_FALSE(mode->read().functionKeysFirst);
    mode->restore(saved);
    EXPECT_EQ(sysfs.value(kHidApple), "1");
}

// The engine on the real backend over a folder: every way a lock ends gives the Touch Bar and
// the fn mode back, and the top-row test does the same.
TEST(AppleTouchBar, everyEndingOfALockGivesTheModesBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* name;
        bool tapAvailable;
        std::function<void(KeyboardBlocker&, SimulatedPlatform&)> end;
    };
    const Row rows[] = {
        {"unlock", true, [](KeyboardBlocker& e, SimulatedPlatform&) { e.unlock(); }},
        {"sleep", true,
         [](KeyboardBlocker&, SimulatedPlatform& p) {
             p.emitSessionEvent(SessionEvent::prepareForSleep);
         }},
        {"display lost", true,
         [](KeyboardBlocker& e, SimulatedPlatform&) { e.restoreBeforeExit(); }},
        {"engine ends", true, [](KeyboardBlocker&, SimulatedPlatform&) {}},
        {"tap refused", false, [](KeyboardBlocker&, SimulatedPlatform&) {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SysfsModes sysfs;
        sysfs.set(kHidApple, "3\n");
        sysfs.set(kTouchBar, "2\n");
        auto mode = sysfs.backend();
        ASSERT_NE(mode, nullptr);
        SimulatedPlatform platform;
        platform.fnKeyModeOverride = mode.get();
        platform.tapAvailable = row.tapAvailable;
        SettingsStore settings(dir.filePath(QStringLiteral("settings-%1.json").arg(row.name)));
        {
            KeyboardBlocker engine(platform, settings);
            engine.lock();
            EXPECT_EQ(engine.isLocked(), row.tapAvailable);
            if (row.tapAvailable) {
                EXPECT_EQ(sysfs.value(kHidApple), "2");
                EXPECT_EQ(sysfs.value(kTouchBar), "1");
            }
            row.end(engine, platform);
            if (std::string(row.name) != "engine ends") {
                EXPECT_EQ(sysfs.value(kHidApple), "3");
                EXPECT_EQ(sysfs.value(kTouchBar), "2");
            }
        }
        EXPECT_EQ(sysfs.value(kHidApple), "3");
        EXPECT_EQ(sysfs.value(kTouchBar), "2");
    }

    SysfsModes sysfs;
    sysfs.set(kTouchBar, "3\n");
    auto mode = sysfs.backend();
    SimulatedPlatform platform;
    platform.fnKeyModeOverride = mode.get();
    SettingsStore settings(dir.filePath(QStringLiteral("settings-detection.json")));
    KeyboardBlocker engine(platform, settings);
    engine.startDetection();
    EXPECT_EQ(sysfs.value(kTouchBar), "1");
    engine.stopDetection();
    EXPECT_EQ(sysfs.value(kTouchBar), "3");
}

} // namespace
} // namespace pulcro::testing
