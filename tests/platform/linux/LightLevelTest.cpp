#include "PrivateBus.h"
#include "StandInLogind.h"
#include "platform/linux/SysfsLightLevel.h"

#include <QDir>
#include <QFile>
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
    void set(const QString& device, const char* file, const char* value) {
        QFile f(dir_.filePath("devices/" + device + "/" + file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(value);
    }

private:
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
        const char* chosen; // nullptr: the backend declines
        double level;
    };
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
        EXPECT_EQ(level->device(), row.chosen);
        ASSERT_TRUE(level->read().has_value());
        EXPECT_NEAR(*level->read(), row.level, 1e-9);
    }
}

TEST(SysfsLightLevel, displayReadsWhatTheHardwareShows) {
    SysfsTree tree;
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
    tree.add("leds", "input3::capslock", {{"max_brightness", "1"}, {"brightness", "1"}});
    tree.add("leds", "smc::kbd_backlight", {{"max_brightness", "255"}, {"brightness", "51"}});
    auto level =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness("unix:path=/none"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->subsystem(), "leds");
    EXPECT_EQ(level->device(), "smc::kbd_backlight");
    EXPECT_NEAR(*level->read(), 0.2, 1e-9);

    SysfsTree none;
    none.add("leds", "input3::capslock", {{"max_brightness", "1"}, {"brightness", "1"}});
    EXPECT_EQ(SysfsLightLevel::keyboardBacklight(none.root(), LogindBrightness("unix:path=/none")),
              nullptr);
}

TEST(SysfsLightLevel, unreadableLevelsAreNone) {
    const std::pair<const char*, const char*> rows[] = {
        {"empty", ""}, {"text", "bright\n"}, {"negative", "-4\n"}};
    for (const auto& [name, content] : rows) {
        SCOPED_TRACE(name);
        SysfsTree tree;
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
    QFile::remove(gone.root() + "/devices/apple::kbd_backlight/brightness");
    EXPECT_EQ(level->read(), std::nullopt);
    // A write without a reachable logind does nothing and does not fail.
    level->write(0.5);
}

class LogindWrites : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
        logind = std::make_unique<StandInLogind>(bus.address());
        ASSERT_TRUE(logind->isReady());
        tree.add("backlight", "intel_backlight",
                 {{"type", "raw"}, {"max_brightness", "937"}, {"brightness", "937"}});
        tree.add("leds", "smc::kbd_backlight", {{"max_brightness", "255"}, {"brightness", "0"}});
    }
    bool waitForRequests(std::size_t n) {
        return QTest::qWaitFor([&] { return logind->brightnessRequests().size() >= n; }, 10000);
    }
    PrivateBus bus;
    std::unique_ptr<StandInLogind> logind;
    SysfsTree tree;
};

TEST_F(LogindWrites, writesGoToTheSessionInDeviceUnits) {
    auto display = SysfsLightLevel::displayBrightness(tree.root(), LogindBrightness(bus.address()));
    auto keyboard =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness(bus.address()));
    ASSERT_TRUE(display && keyboard);
    display->write(0.7);   // 655.9 -> 656
    keyboard->write(0.45); // 114.75 -> 115
    keyboard->write(1.5);  // clamped
    display->write(-0.2);  // clamped
    ASSERT_TRUE(waitForRequests(4));
    EXPECT_EQ(logind->brightnessRequests(),
              (std::vector<Request>{{"backlight", "intel_backlight", 656},
                                    {"leds", "smc::kbd_backlight", 115},
                                    {"leds", "smc::kbd_backlight", 255},
                                    {"backlight", "intel_backlight", 0}}));
}

// On the way out of a process the request must have reached logind when the call returns.
TEST_F(LogindWrites, aWriteThatWaitsHasArrivedWhenItReturns) {
    auto keyboard =
        SysfsLightLevel::keyboardBacklight(tree.root(), LogindBrightness(bus.address()));
    ASSERT_NE(keyboard, nullptr);
    keyboard->writeAndWait(0.45);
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
    std::atomic<int> badReads{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kWrites; ++i) {
                if (display->read() != 1.0)
                    badReads.fetch_add(1);
                display->write(0.5);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(badReads.load(), 0);
    ASSERT_TRUE(waitForRequests(kThreads * kWrites));
    for (const Request& r : logind->brightnessRequests())
        EXPECT_EQ(r, (Request{"backlight", "intel_backlight", 469}));
}

} // namespace
} // namespace pulcro::testing
