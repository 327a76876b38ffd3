/*
 * Checks how SysfsLightLevel picks the display and keyboard lights from a sysfs tree, turns their
 * raw numbers into a level from 0 to 1, watches for changes and sends new levels. Reads come from
 * the files of a SysfsTree, while writes leave as brightness requests on a bus, where LogindWrites
 * collects them. Tests that need no request hand over a bus address with nothing behind it. Each
 * test fills its tree before it asks for a level, because the choice of devices depends on what
 * the tree holds at that moment.
 */
#include "PrivateBus.h"
#include "StandInLogindTest.h"
#include "platform/linux/hardware/SysfsLightLevel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace pulcro::testing {
namespace {

using Request = StandInLogind::BrightnessRequest;

// A sysfs tree of the test's own: class/<subsystem>/<device>/ with the files the kernel has.
class SysfsTree {
public:
    QString root() const { return dir_.path(); }
    // The files live in devices/<device>, and the class folder only points there. Both parent
    // folders are made first because neither linking nor opening a file creates them. The device
    // name alone picks the folder, so one name used under two subsystems would mean one shared set
    // of files.
    void add(const QString& subsystem, const QString& device,
             std::initializer_list<std::pair<const char*, const char*>> files) {
        const QString path = dir_.filePath("devices/" + device);
        QDir().mkpath(path);
        QDir().mkpath(dir_.filePath("class/" + subsystem));
        // As in sysfs, the class entry is a link to the device's folder.
        QFile::link(path, dir_.filePath("class/" + subsystem + "/" + device));
        for (const auto& [name, value] : files)
            set(device, name, value);
    }
    // Replaces the whole content, and an empty value leaves an empty file. The device's folder
    // must already have been made by add, since opening the file does not create it.
    void set(const QString& device, const char* file, const char* value) {
        QFile f(dir_.filePath("devices/" + device + "/" + file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(value);
    }

private:
    // The folder is deleted together with this object, so a tree has to outlive the reads of the
    // levels made from it.
    QTemporaryDir dir_;
};

TEST(SysfsLightLevel, displayBacklightChoiceAndScale) {
    struct Device {
        const char* name;
        const char* type;
        const char* max;
        const char* level;
    };
    struct Row {
        const char* name;
        std::vector<Device> devices;
        // The name expected from devices(), which for a display holds exactly one entry.
        const char* chosen; // nullptr: the backend declines
        double level;
    };
    // The type ranks before the order of the list: firmware and platform each win over a raw
    // device named ahead of them. The level is the raw value divided by the maximum, so 700 of
    // 1000 gives 0.7 and 45 of 100 gives 0.45. A maximum of 0 would mean dividing by zero, so
    // a_broken is passed over although firmware would otherwise put it first.
    const Row rows[] = {
        {"one raw device", {{"intel_backlight", "raw", "1000", "700\n"}}, "intel_backlight", 0.7},
        {"firmware before raw",
         {{"intel_backlight", "raw", "1000", "100\n"}, {"acpi_video0", "firmware", "10", "6\n"}},
         "acpi_video0",
         0.6},
        {"platform before raw",
         {{"amdgpu_bl0", "raw", "255", "0\n"}, {"apple_backlight", "platform", "100", "45\n"}},
         "apple_backlight",
         0.45},
        {"zero maximum is skipped",
         {{"a_broken", "firmware", "0", "0\n"}, {"b_good", "raw", "200", "50\n"}},
         "b_good",
         0.25},
        {"no devices", {}, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SysfsTree tree;
        // Made here because add runs only for rows with devices; the last row thus meets an empty
        // backlight class, not a missing one.
        QDir().mkpath(tree.root() + "/class/backlight");
        for (const Device& d : row.devices)
            tree.add("backlight", d.name,
                     {{"type", d.type},
                      {"max_brightness", d.max},
                      {"actual_brightness", d.level},
                      {"brightness", d.level}});
        auto level =
            SysfsLightLevel::displayBrightness(tree.root(), LogindBrightness("unix:path=/none"));
        if (!row.chosen) {
            EXPECT_EQ(level, nullptr);
            continue;
        }
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->subsystem(), "backlight");
        EXPECT_EQ(level->devices(), QStringList{row.chosen});
        // An empty optional must not be dereferenced, so the test stops here if the level could
        // not be read.
        ASSERT_TRUE(level->read().has_value());
        // The level is the result of a floating-point division, hence a tolerance and not an exact
        // comparison.
        EXPECT_NEAR(*level->read(), row.level, 1e-9);
    }
}

TEST(SysfsLightLevel, displayReadsWhatTheHardwareShows) {
    SysfsTree tree;
    // The two files differ so that the result tells which one was read: actual_brightness gives
    // 600 / 1000 = 0.6, while brightness would give 0.7.
    tree.add("backlight", "intel_backlight",
             {{"type", "raw"},
              {"max_brightness", "1000"},
              {"brightness", "700"},
              {"actual_brightness", "600"}});
    auto level =
        SysfsLightLevel::displayBrightness(tree.root(), LogindBrightness("unix:path=/none"));
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(*level->read(), 0.6, 1e-9);
}

TEST(SysfsLightLevel, keyboardBacklightIsTheKbdBacklightLed) {
    SysfsTree tree;
    // The other LED is lit at its full 1 of 1, so taking it by mistake would read as 1.0 and not
    // as 51 / 255 = 0.2.
    tree.add("leds", "input3::capslock", {{"max_brightness", "1"}, {"brightness", "1"}});
    tree.add("leds", "smc::kbd_backlight", {{"max_brightness", "255"}, {"brightness", "51"}});
    auto level =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness("unix:path=/none"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->subsystem(), "leds");
    EXPECT_EQ(level->devices(), QStringList{"smc::kbd_backlight"});
    EXPECT_NEAR(*level->read(), 0.2, 1e-9);

    // With LEDs present but no keyboard backlight among them, the answer is no level at all, not a
    // level without devices.
    SysfsTree none;
    none.add("leds", "input3::capslock", {{"max_brightness", "1"}, {"brightness", "1"}});
    EXPECT_EQ(SysfsLightLevel::keyboardBacklight(none.root(), LogindBrightness("unix:path=/none")),
              nullptr);
}

// The lights of each kind of machine as its kernel drivers register them: the display
// backlight the desktop uses, and every keyboard backlight LED.
TEST(SysfsLightLevel, theLightsOfEachModel) {
    struct Backlight {
        const char* name;
        const char* type;
    };
    struct Row {
        const char* model;
        std::vector<Backlight> backlights;
        std::vector<const char*> leds;
        const char* display; // nullptr: none
        QStringList keyboard;
    };
    // The gmux rows list their two devices in opposite order and expect the same choice, so the
    // order of creation does not matter. On the 9,1 row firmware beats both platform and raw. A
    // keyboard LED is known by kbd_backlight at the end of its name: the bare name counts, as does
    // a name with a colour before it, but kbd_backlight_trigger::x does not. The numbered
    // apple::kbd_backlight_1 counts as well.
    const Row rows[] = {
        {"MacBook Air M1, Asahi",
         {{"apple-panel-bl", "raw"}},
         {"kbd_backlight", "input0::capslock"},
         "apple-panel-bl",
         {"kbd_backlight"}},
        {"MacBook Pro 16,1, T2",
         {{"intel_backlight", "raw"}, {"gmux_backlight", "platform"}},
         {"apple::kbd_backlight", "input3::capslock", "input3::numlock"},
         "gmux_backlight",
         {"apple::kbd_backlight"}},
        {"MacBook Pro 15,1, T2 with a second keyboard",
         {{"gmux_backlight", "platform"}, {"intel_backlight", "raw"}},
         {":white:kbd_backlight", "apple::kbd_backlight", "apple::kbd_backlight_1"},
         "gmux_backlight",
         {":white:kbd_backlight", "apple::kbd_backlight", "apple::kbd_backlight_1"}},
        {"MacBook 10,1, SPI keyboard",
         {{"intel_backlight", "raw"}},
         {"spi::kbd_backlight"},
         "intel_backlight",
         {"spi::kbd_backlight"}},
        {"MacBook Pro 9,1, SMC",
         {{"intel_backlight", "raw"}, {"gmux_backlight", "platform"}, {"acpi_video0", "firmware"}},
         {"smc::kbd_backlight"},
         "acpi_video0",
         {"smc::kbd_backlight"}},
        {"ThinkPad",
         {{"intel_backlight", "raw"}, {"acpi_video0", "firmware"}},
         {"tpacpi::kbd_backlight", "tpacpi::power", "platform::micmute"},
         "acpi_video0",
         {"tpacpi::kbd_backlight"}},
        {"AMD laptop",
         {{"amdgpu_bl1", "raw"}},
         {"dell::kbd_backlight", "kbd_backlight_trigger::x"},
         "amdgpu_bl1",
         {"dell::kbd_backlight"}},
        {"desktop or virtual machine", {}, {"input2::scrolllock"}, nullptr, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        SysfsTree tree;
        // Both class folders exist in every row, so the desktop row stands for a machine whose
        // classes are there but hold nothing suitable.
        QDir().mkpath(tree.root() + "/class/backlight");
        QDir().mkpath(tree.root() + "/class/leds");
        for (const Backlight& b : row.backlights)
            tree.add("backlight", b.name,
                     {{"type", b.type},
                      {"max_brightness", "100"},
                      {"brightness", "50"},
                      {"actual_brightness", "50"}});
        for (const char* led : row.leds)
            tree.add("leds", led, {{"max_brightness", "255"}, {"brightness", "0"}});
        auto display =
            SysfsLightLevel::displayBrightness(tree.root(), LogindBrightness("unix:path=/none"));
        auto keyboard =
            SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness("unix:path=/none"));
        if (row.display) {
            ASSERT_NE(display, nullptr);
            EXPECT_EQ(display->devices(), QStringList{row.display});
        } else {
            EXPECT_EQ(display, nullptr);
        }
        // An empty list in the row means that no keyboard level may be made, so the pointer itself
        // is checked.
        if (row.keyboard.isEmpty()) {
            EXPECT_EQ(keyboard, nullptr);
        } else {
            ASSERT_NE(keyboard, nullptr);
            EXPECT_EQ(keyboard->devices(), row.keyboard);
        }
    }
}

// Several keyboard LEDs: the level is the first that can be read.
TEST(SysfsLightLevel, severalKeyboardLedsReadAsTheFirstReadableOne) {
    SysfsTree tree;
    // The maximum is valid, so this LED still belongs to the level; only its empty brightness
    // makes it unreadable and moves the read on to the next one.
    tree.add("leds", "a::kbd_backlight", {{"max_brightness", "10"}, {"brightness", ""}});
    tree.add("leds", "b::kbd_backlight", {{"max_brightness", "255"}, {"brightness", "51"}});
    // Its 0.9 is far from the 0.2 expected from b, so taking the last LED, the brightest one or a
    // mean of b and c (0.55) would be noticed.
    tree.add("leds", "c::kbd_backlight", {{"max_brightness", "100"}, {"brightness", "90"}});
    auto level =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness("unix:path=/none"));
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(*level->read(), 0.2, 1e-9);
}

// The kernel reports every change of a backlight, and of an LED the hardware changes by
// itself; an LED without that report must be polled, and so must a keyboard with one such LED.
TEST(SysfsLightLevel, whichLevelsReportTheirChanges) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, bool>> leds; // name, has brightness_hw_changed
        bool backlightHasActual;
        bool keyboardReports;
        bool displayReports;
    };
    // The two results do not depend on each other: the keyboard needs brightness_hw_changed on
    // each of its LEDs, the display needs actual_brightness. In the third row one LED of two lacks
    // the file, which is enough for the keyboard not to report.
    const Row rows[] = {
        {"Apple keyboard, backlight", {{"apple::kbd_backlight", false}}, true, false, true},
        {"ThinkPad keyboard", {{"tpacpi::kbd_backlight", true}}, true, true, true},
        {"one of two without the report",
         {{"a::kbd_backlight", true}, {"b::kbd_backlight", false}},
         true,
         false,
         true},
        {"backlight without actual_brightness", {{"x::kbd_backlight", true}}, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SysfsTree tree;
        for (const auto& [name, reports] : row.leds) {
            tree.add("leds", name, {{"max_brightness", "3"}, {"brightness", "1"}});
            if (reports)
                tree.set(name, "brightness_hw_changed", "1\n");
        }
        // Created without actual_brightness, so that its presence is decided by the row alone.
        tree.add("backlight", "intel_backlight",
                 {{"type", "raw"}, {"max_brightness", "100"}, {"brightness", "50"}});
        if (row.backlightHasActual)
            tree.set("intel_backlight", "actual_brightness", "50\n");
        auto keyboard =
            SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness("unix:path=/none"));
        auto display =
            SysfsLightLevel::displayBrightness(tree.root(), LogindBrightness("unix:path=/none"));
        ASSERT_TRUE(keyboard && display);
        // A null watch is how a level says that it must be polled. The watch made here is dropped
        // at the end of the statement, so it does not reach into the next row.
        EXPECT_EQ(keyboard->watchChanges([] {}) != nullptr, row.keyboardReports);
        EXPECT_EQ(display->watchChanges([] {}) != nullptr, row.displayReports);
    }
}

// A report of the kernel wakes the watch on the main loop. No backlight can be made to change
// here, so the watched attribute is one the kernel reports on in the same way (POLLPRI after a
// change, taken by reading it again): the host name, changed in a UTS namespace of a child.
TEST(SysfsLightLevel, aReportOfTheKernelWakesTheWatch) {
    const QString reported = QStringLiteral("/proc/sys/kernel/hostname");
    if (!QFile::exists(reported) || QStandardPaths::findExecutable("unshare").isEmpty())
        GTEST_SKIP() << "needs /proc/sys/kernel/hostname and unshare (util-linux)";
    SysfsTree tree;
    tree.add("leds", "tpacpi::kbd_backlight", {{"max_brightness", "2"}, {"brightness", "1"}});
    // The LED's attribute becomes a link to the kernel's file, so a watch that opens
    // brightness_hw_changed in fact waits on the host name.
    ASSERT_TRUE(QFile::link(reported,
                            tree.root() + "/devices/tpacpi::kbd_backlight/brightness_hw_changed"));
    auto level =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness("unix:path=/none"));
    ASSERT_NE(level, nullptr);
    int reports = 0;
    // The returned object keeps the watch going; the last part of the test ends it by resetting
    // this pointer.
    auto watch = level->watchChanges([&] { ++reports; });
    ASSERT_NE(watch, nullptr);
    // A second watch of the same attribute tells when the kernel's report has been delivered, so
    // "no report" is checked after one, not after a pause.
    int witnessed = 0;
    auto witness = level->watchChanges([&] { ++witnessed; });
    ASSERT_NE(witness, nullptr);
    // Handles whatever is already pending, so a watch that fires merely because it was set up
    // would show in the count below.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0) << "a report before any change";

    // The name is set inside a new UTS namespace, so the machine keeps its own host name, yet the
    // kernel still notifies those who wait on the file. The result is true as soon as one of the
    // two ways exits with 0.
    const auto changeInChild = [] {
        // As root a UTS namespace is enough; otherwise a user namespace grants it.
        for (const QStringList& args :
             {QStringList{"--uts", "hostname", "pulcro-report"},
              QStringList{"--user", "--map-root-user", "--uts", "hostname", "pulcro-report"}}) {
            if (QProcess::execute(QStringLiteral("unshare"), args) == 0)
                return true;
        }
        return false;
    };
    // The first change doubles as the check whether this system allows the namespace at all; later
    // calls are therefore asserted.
    if (!changeInChild())
        GTEST_SKIP() << "unshare may not create a UTS namespace here";
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports >= 1 && witnessed >= 1; }, 10000));
    // Taken once: one further change, one further report.
    const int taken = reports;
    const int seen = witnessed;
    ASSERT_TRUE(changeInChild());
    // Waiting for the witness as well makes sure that this change has been delivered before the
    // exact count is taken.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports > taken && witnessed > seen; }, 10000));
    // A watch that did not read the attribute after a report would find it still pending and go on
    // counting past this one.
    EXPECT_EQ(reports, taken + 1);

    // Gone with the watch.
    watch.reset();
    const int before = reports;
    const int seenBefore = witnessed;
    ASSERT_TRUE(changeInChild());
    // The witness still runs, so its count proves that the third change arrived; only then does an
    // unchanged count for the dropped watch mean something.
    EXPECT_TRUE(QTest::qWaitFor([&] { return witnessed > seenBefore; }, 10000));
    EXPECT_EQ(reports, before);
}

TEST(SysfsLightLevel, unreadableLevelsAreNone) {
    // A negative number is treated like text, as no level, and is not raised to 0.
    const std::pair<const char*, const char*> rows[] = {
        {"empty", ""}, {"text", "bright\n"}, {"negative", "-4\n"}};
    for (const auto& [name, content] : rows) {
        SCOPED_TRACE(name);
        SysfsTree tree;
        // The maximum stays valid in each row, so the level can be made and only the read has
        // nothing to give.
        tree.add("leds", "apple::kbd_backlight",
                 {{"max_brightness", "100"}, {"brightness", content}});
        auto level =
            SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness("unix:path=/none"));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->read(), std::nullopt);
    }
    SysfsTree gone;
    gone.add("leds", "apple::kbd_backlight", {{"max_brightness", "100"}, {"brightness", "5"}});
    auto level =
        SysfsLightLevel::keyboardBacklight(gone.root(), LogindBrightness("unix:path=/none"));
    ASSERT_NE(level, nullptr);
    // Removed after the level was made, so the read has to cope with a file that was there when
    // the device was chosen.
    QFile::remove(gone.root() + "/devices/apple::kbd_backlight/brightness");
    EXPECT_EQ(level->read(), std::nullopt);
    // A write without a reachable logind does nothing and does not fail.
    level->write(0.5);
}

// Gives each test a backlight at its full 937 of 937 and a dark keyboard LED. Requests sent to
// bus.address() are collected by logind and compared as subsystem, device and raw value.
class LogindWrites : public StandInLogindTest {
protected:
    void SetUp() override {
        // The base part must come first, since logindUp and the bus address depend on it. If
        // logind is not up, the tree stays empty.
        StandInLogindTest::SetUp();
        if (!logindUp())
            return;
        tree.add("backlight", "intel_backlight",
                 {{"type", "raw"}, {"max_brightness", "937"}, {"brightness", "937"}});
        tree.add("leds", "smc::kbd_backlight", {{"max_brightness", "255"}, {"brightness", "0"}});
    }
    // Waits up to ten seconds for n requests, counted from the start of the test and not from this
    // call. More than n also ends the wait, so the exact number is left to the comparison that
    // follows.
    bool waitForRequests(std::size_t n) {
        return QTest::qWaitFor([&] { return logind->brightnessRequests().size() >= n; }, 10000);
    }
    SysfsTree tree;
};

TEST_F(LogindWrites, writesGoToTheSessionInDeviceUnits) {
    auto display = SysfsLightLevel::displayBrightness(tree.root(), LogindBrightness(bus.address()));
    auto keyboard =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness(bus.address()));
    // Both pointers are used right away, so the test has to stop here if either is null.
    ASSERT_TRUE(display && keyboard);
    display->write(0.7);   // 655.9 -> 656
    keyboard->write(0.45); // 114.75 -> 115
    keyboard->write(1.5);  // clamped
    display->write(-0.2);  // clamped
    ASSERT_TRUE(waitForRequests(4));
    // The order matters too: display and keyboard were given separate LogindBrightness objects,
    // yet their requests must arrive in the order of the calls. The clamped writes come out as the
    // ends of the range, 255 for 1.5 and 0 for -0.2.
    EXPECT_EQ(logind->brightnessRequests(),
              (std::vector<Request>{{"backlight", "intel_backlight", 656},
                                    {"leds", "smc::kbd_backlight", 115},
                                    {"leds", "smc::kbd_backlight", 255},
                                    {"backlight", "intel_backlight", 0}}));
}

// Every keyboard LED is set, each in its own units.
TEST_F(LogindWrites, everyKeyboardLedIsWritten) {
    // Added after the smc LED of SetUp but expected before it below, so the requests follow the
    // names and not the order of creation.
    tree.add("leds", "apple::kbd_backlight", {{"max_brightness", "100"}, {"brightness", "0"}});
    auto keyboard =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness(bus.address()));
    ASSERT_NE(keyboard, nullptr);
    // One call makes two requests: 0.45 of 100 is 45, and 0.45 of 255 is 114.75, rounded to 115.
    keyboard->write(0.45);
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(logind->brightnessRequests(),
              (std::vector<Request>{{"leds", "apple::kbd_backlight", 45},
                                    {"leds", "smc::kbd_backlight", 115}}));
}

// On the way out of a process the request must have reached logind when the call returns.
TEST_F(LogindWrites, aWriteThatWaitsHasArrivedWhenItReturns) {
    auto keyboard =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness(bus.address()));
    ASSERT_NE(keyboard, nullptr);
    keyboard->writeAndWait(0.45);
    // There is no waitForRequests in between, unlike after a plain write: the request must already
    // be in the list.
    EXPECT_EQ(logind->brightnessRequests(),
              (std::vector<Request>{{"leds", "smc::kbd_backlight", 115}}));
}

// The restore work reads and writes from pool threads: many at once must all arrive intact.
TEST_F(LogindWrites, readsAndWritesFromSeveralThreadsAtOnce) {
    auto display = SysfsLightLevel::displayBrightness(tree.root(), LogindBrightness(bus.address()));
    ASSERT_NE(display, nullptr);
    constexpr int kThreads = 4;
    constexpr int kWrites = 50;
    std::vector<std::thread> threads;
    // Several threads may count at once, so a plain int would be a data race.
    std::atomic<int> badReads{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kWrites; ++i) {
                // The exact comparison holds because 937 / 937 is exactly 1.0. A read that gives
                // no value is also unequal to 1.0 and so counts as bad.
                if (display->read() != 1.0)
                    badReads.fetch_add(1);
                display->write(0.5);
            }
        });
    }
    // The threads use display and badReads by reference, so they must have ended before the total
    // is read and before the test returns.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(badReads.load(), 0);
    // Four threads with 50 writes each make 200 requests; a lost one would let the wait run out.
    ASSERT_TRUE(waitForRequests(kThreads * kWrites));
    // Half of 937 is 468.5, which rounds up to 469. As the requests are all alike, the order in
    // which the threads got through does not matter.
    for (const Request& r : logind->brightnessRequests())
        EXPECT_EQ(r, (Request{"backlight", "intel_backlight", 469}));
}

} // namespace
} // namespace pulcro::testing
