// The input guard against the real kernel: uinput devices made here, the guard started as Pulcro
// starts it, and another reader of each device standing for the rest of the desktop. Runs inside
// the VM of run-in-vm; on any other machine every case skips.
#include "GuardPeer.h"
#include "PrivateBus.h"
#include "StandInLogind.h"
#include "UinputTestDevice.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <dirent.h>
#include <libudev.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

using namespace pulcro::guard;
using namespace pulcro::vmtest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kNeverTrapped = 2500ms;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The event node of the input device named `name`, found through sysfs.
std::string nodeNamed(const std::string& name) {
    DIR* dir = ::opendir("/sys/class/input");
    std::string found;
    while (dir && found.empty()) {
        dirent* e = ::readdir(dir);
        if (!e)
            break;
        if (std::strncmp(e->d_name, "event", 5) != 0)
            continue;
        std::ifstream f(std::string("/sys/class/input/") + e->d_name + "/device/name");
        std::string line;
        if (std::getline(f, line) && line == name)
            found = std::string("/dev/input/") + e->d_name;
    }
    if (dir)
        ::closedir(dir);
    return found;
}

// One udev property of a node, as udevadm reports it; empty when absent.
std::string udevProperty(const std::string& node, const std::string& name) {
    const std::string command = "udevadm info --query=property --name=" + node;
    FILE* p = ::popen(command.c_str(), "r");
    std::string value;
    char line[512];
    while (p && std::fgets(line, sizeof line, p)) {
        std::string l(line);
        if (l.rfind(name + "=", 0) == 0)
            value = l.substr(name.size() + 1, l.find_last_not_of("\n") - name.size());
    }
    if (p)
        ::pclose(p);
    return value;
}

using Kind = UinputTestDevice::Kind;

// The system bus of the guards started meanwhile: a private one with a stand-in logind on it.
class StandInSystemBus {
public:
    StandInSystemBus() {
        if (bus_.isRunning())
            logind_ = std::make_unique<pulcro::testing::StandInLogind>(bus_.address());
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().toLocal8Bit().constData(), 1);
    }
    ~StandInSystemBus() {
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        logind_.reset();
    }
    bool ok() const { return logind_ && logind_->isReady(); }
    pulcro::testing::StandInLogind& logind() { return *logind_; }
    // logind says the session is no longer the active one (a user switch, the screen locked).
    void switchUser() {
        logind_->active = false;
        pulcro::testing::sendSignal(
            logind_->bus(), QString::fromLatin1(pulcro::testing::StandInLogind::sessionPath),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
            {QStringLiteral("org.freedesktop.login1.Session"),
             QVariantMap{{QStringLiteral("Active"), false}}, QStringList{}});
    }

private:
    pulcro::testing::PrivateBus bus_;
    std::unique_ptr<pulcro::testing::StandInLogind> logind_;
};

// A udev rule of the test's own, in place while it lives.
class TestUdevRule {
public:
    explicit TestUdevRule(const std::string& rule) {
        ::mkdir("/run/udev/rules.d", 0755);
        std::ofstream(kPath) << rule << "\n";
        reload();
    }
    ~TestUdevRule() {
        ::unlink(kPath);
        reload();
    }

private:
    static void reload() { (void)!std::system("udevadm control --reload"); }
    static constexpr const char* kPath = "/run/udev/rules.d/50-pulcro-test.rules";
};

const Event* eventOf(const Record& r) {
    return std::get_if<Event>(&r.message);
}

class GuardVm : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("PULCRO_IN_VM"))
            return;
        keyboard = std::make_unique<UinputTestDevice>(Kind::Keyboard);
        touchpad = std::make_unique<UinputTestDevice>(Kind::BuiltInTouchpad);
        mouse = std::make_unique<UinputTestDevice>(Kind::UsbMouse);
        power = std::make_unique<UinputTestDevice>(Kind::PowerButton);
        lid = std::make_unique<UinputTestDevice>(Kind::LidSwitch);
        settleUdev();
    }
    static void TearDownTestSuite() {
        keyboard.reset();
        touchpad.reset();
        mouse.reset();
        power.reset();
        lid.reset();
    }
    void SetUp() override {
        if (!std::getenv("PULCRO_IN_VM"))
            GTEST_SKIP() << "needs real uinput and evdev: run through tests/vm/run-in-vm";
        ASSERT_TRUE(keyboard->ok() && touchpad->ok() && mouse->ok() && power->ok() && lid->ok())
            << "uinput devices could not be made";
    }

    // Starts the guard behind a peer and waits until it holds what it holds.
    std::unique_ptr<GuardPeer> lock(bool blockPointers = true,
                                    GuardPeer::Mode mode = GuardPeer::Mode::Peer) {
        auto peer = std::make_unique<GuardPeer>(mode, blockPointers);
        if (mode == GuardPeer::Mode::Direct) {
            peer->send(Hello{Role::Engine});
            peer->send(Configure{blockPointers});
        }
        EXPECT_TRUE(peer->waitFor<DeviceListEnd>(10s)) << "the guard never listed its devices";
        return peer;
    }

    // A key press and release on `device`: does `reader` see them?
    static bool readerSeesKey(UinputTestDevice& device, EvdevReader& reader, std::uint16_t code) {
        reader.pending();
        device.emit(EV_KEY, code, 1);
        device.emit(EV_KEY, code, 0);
        // Delivery to readers happens inside the write: what is not there now never comes.
        return !reader.pending().empty();
    }

    static bool eventuallySeesKey(UinputTestDevice& device, EvdevReader& reader, std::uint16_t code,
                                  std::chrono::milliseconds within) {
        const auto deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            if (readerSeesKey(device, reader, code))
                return true;
            ::poll(nullptr, 0, 5);
        }
        return false;
    }

    static inline std::unique_ptr<UinputTestDevice> keyboard, touchpad, mouse, power, lid;
};

struct DeviceCase {
    const char* name;
    Kind kind;
    std::uint16_t type;
    std::uint16_t code;
    std::int32_t on; // two values the kernel passes on one after the other
    std::int32_t off;
    bool heldByGuard;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardVmDevices : public GuardVm, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(GuardVmDevices, otherReadersGetNothingFromHeldDevicesAndEverythingFromTheRest) {
    const DeviceCase& c = GetParam();
    UinputTestDevice* device = c.kind == Kind::Keyboard          ? keyboard.get()
                               : c.kind == Kind::BuiltInTouchpad ? touchpad.get()
                               : c.kind == Kind::UsbMouse        ? mouse.get()
                               : c.kind == Kind::PowerButton     ? power.get()
                                                                 : lid.get();
    EvdevReader reader(device->devnode());
    ASSERT_TRUE(reader.ok());
    auto peer = lock(true);
    const std::size_t before = peer->records().size();
    device->emit(c.type, c.code, c.on);
    device->emit(c.type, c.code, c.off);
    const auto got = reader.pending();
    if (c.heldByGuard) {
        EXPECT_TRUE(got.empty()) << got.size() << " events reached another reader";
        EXPECT_TRUE(peer->waitFor(
            [&](const Record& r) {
                const auto* e = std::get_if<Event>(&r.message);
                return e && e->type == c.type && e->code == c.code && e->value == c.off;
            },
            5s))
            << "the guard did not hand the event to Pulcro";
    } else {
        EXPECT_EQ(got.size(), 2u);
        // A key on the held keyboard after the device's events: once the guard hands it over,
        // it would have read the earlier events too, had it opened the device.
        keyboard->emit(EV_KEY, KEY_Z, 1);
        keyboard->emit(EV_KEY, KEY_Z, 0);
        ASSERT_TRUE(peer->waitFor(
            [](const Record& r) {
                const auto* e = std::get_if<Event>(&r.message);
                return e && e->code == KEY_Z && e->value == 0;
            },
            5s));
        for (std::size_t i = before; i < peer->records().size(); ++i) {
            const auto* e = std::get_if<Event>(&peer->records()[i].message);
            EXPECT_FALSE(e && e->type == c.type && e->code == c.code)
                << "the guard read a device it must leave alone";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuardVmDevices,
    ::testing::Values(
        DeviceCase{"keyboardKey", Kind::Keyboard, EV_KEY, KEY_A, 1, 0, true},
        DeviceCase{"keyboardEscape", Kind::Keyboard, EV_KEY, KEY_ESC, 1, 0, true},
        DeviceCase{"powerButton", Kind::PowerButton, EV_KEY, KEY_POWER, 1, 0, true},
        DeviceCase{"touchpadMotion", Kind::BuiltInTouchpad, EV_ABS, ABS_X, 100, 120, true},
        DeviceCase{"touchpadRightClick", Kind::BuiltInTouchpad, EV_KEY, BTN_RIGHT, 1, 0, true},
        DeviceCase{"usbMouseMotion", Kind::UsbMouse, EV_REL, REL_X, 3, -3, false},
        DeviceCase{"usbMouseClick", Kind::UsbMouse, EV_KEY, BTN_LEFT, 1, 0, false},
        DeviceCase{"lidSwitch", Kind::LidSwitch, EV_SW, SW_LID, 1, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A power button that shares its device with the lid switch: the guard never grabs it, so the
// lid and the power key still reach another reader (logind among them); Pulcro is told of the
// power and sleep key presses alone, marked observed, and counts them only while logind's key
// inhibitor keeps them harmless (the engine's side, tested on the host).
TEST_F(GuardVm, aPowerButtonSharingTheLidsDeviceIsObservedAndTheLidStaysFree) {
    UinputTestDevice smc(Kind::LidAndPowerButton);
    ASSERT_TRUE(smc.ok());
    settleUdev();
    ASSERT_EQ(udevProperty(smc.devnode(), "ID_INPUT_SWITCH"), "1");
    EvdevReader logind(smc.devnode());
    ASSERT_TRUE(logind.ok());
    auto peer = lock(true);
    std::uint32_t id = 0;
    for (const Record& r : peer->records())
        if (const auto* added = std::get_if<DeviceAdded>(&r.message);
            added && added->kind == DeviceKind::Observed)
            id = added->id;
    ASSERT_NE(id, 0u) << "the power/lid device was not observed";
    const auto end = std::find_if(peer->records().begin(), peer->records().end(), [](auto& r) {
        return std::holds_alternative<DeviceListEnd>(r.message);
    });
    ASSERT_NE(end, peer->records().end());
    EXPECT_EQ(std::get<DeviceListEnd>(end->message).observed, 1u);

    const std::size_t before = peer->records().size();
    smc.emit(EV_SW, SW_LID, 1);
    smc.emit(EV_SW, SW_LID, 0);
    smc.emit(EV_KEY, KEY_POWER, 1);
    smc.emit(EV_KEY, KEY_POWER, 0);
    const auto seen = logind.pending();
    const auto saw = [&](std::uint16_t type, std::uint16_t code, std::int32_t value) {
        return std::any_of(seen.begin(), seen.end(), [&](const input_event& e) {
            return e.type == type && e.code == code && e.value == value;
        });
    };
    EXPECT_TRUE(saw(EV_SW, SW_LID, 1) && saw(EV_SW, SW_LID, 0)) << "the lid did not reach logind";
    EXPECT_TRUE(saw(EV_KEY, KEY_POWER, 1)) << "the power key did not reach logind";
    ASSERT_TRUE(peer->waitFor(
        [&](const Record& r) {
            const auto* e = std::get_if<Event>(&r.message);
            return e && e->device == id && e->code == KEY_POWER;
        },
        5s))
        << "Pulcro was not told of the power key";
    // Everything else the device sent stays with it: a key on the keyboard after it arrives
    // after whatever the guard would have reported.
    keyboard->emit(EV_KEY, KEY_Z, 1);
    keyboard->emit(EV_KEY, KEY_Z, 0);
    ASSERT_TRUE(peer->waitFor(
        [](const Record& r) {
            const auto* e = std::get_if<Event>(&r.message);
            return e && e->code == KEY_Z && e->value == 0;
        },
        5s));
    std::vector<Event> reported;
    for (std::size_t i = before; i < peer->records().size(); ++i)
        if (const auto* e = std::get_if<Event>(&peer->records()[i].message); e && e->device == id)
            reported.push_back(*e);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].kind, DeviceKind::Observed);
    EXPECT_EQ(reported[0].value, 1);
}

// A user switch or a screen lock, told by logind on the system bus while Pulcro goes on as if
// nothing happened: the guard gives every key back, tells Pulcro why, and ends.
TEST_F(GuardVm, aSessionThatStopsBeingActiveEndsTheGuardWithTheKeysBack) {
    StandInSystemBus system;
    ASSERT_TRUE(system.ok()) << "no stand-in logind";
    EvdevReader keys(keyboard->devnode());
    auto peer = lock(true);
    ASSERT_FALSE(readerSeesKey(*keyboard, keys, KEY_G)) << "the lock holds nothing";
    const auto switched = Clock::now();
    system.switchUser();
    EXPECT_TRUE(peer->waitFor(
        [](const Record& r) {
            const auto* e = std::get_if<Error>(&r.message);
            return e && e->code == ErrorCode::SessionEnded;
        },
        kNeverTrapped))
        << "Pulcro was not told";
    EXPECT_TRUE(eventuallySeesKey(*keyboard, keys, KEY_G, kNeverTrapped));
    std::printf("[ figure   ] keyboard back %.1f ms after logind said the session is inactive\n",
                msSince(switched));
}

// Only the caller's seat's devices are held: seat0 without logind, else the seat of the caller's
// own session, or of the user's display session when the caller is in none. A keyboard udev gives
// another seat is never held; one plugged in during the lock is given back as soon as udev says
// whose it is.
TEST_F(GuardVm, onlyTheCallersSeatsKeyboardsAreHeld) {
    const TestUdevRule seat1(
        "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{name}==\"Test seat1 keyboard*\", "
        "ENV{ID_SEAT}=\"seat1\"");
    UinputTestDevice other(Kind::Keyboard, "Test seat1 keyboard");
    ASSERT_TRUE(other.ok());
    settleUdev();
    ASSERT_EQ(udevProperty(other.devnode(), "ID_SEAT"), "seat1");
    EvdevReader seat0Keys(keyboard->devnode());
    EvdevReader seat1Keys(other.devnode());
    {
        SCOPED_TRACE("no logind: seat0");
        auto peer = lock(true);
        EXPECT_FALSE(readerSeesKey(*keyboard, seat0Keys, KEY_H));
        EXPECT_TRUE(readerSeesKey(other, seat1Keys, KEY_H)) << "another seat's keyboard was held";
        UinputTestDevice late(Kind::Keyboard, "Test seat1 keyboard plugged in");
        ASSERT_TRUE(late.ok());
        EvdevReader lateKeys(late.devnode());
        EXPECT_TRUE(eventuallySeesKey(late, lateKeys, KEY_H, kNeverTrapped))
            << "another seat's keyboard plugged in during the lock stayed held";
    }
    {
        SCOPED_TRACE("logind: the caller sits at seat1");
        StandInSystemBus system;
        ASSERT_TRUE(system.ok()) << "no stand-in logind";
        system.logind().setSeat(QStringLiteral("seat1"));
        auto peer = lock(true);
        EXPECT_FALSE(readerSeesKey(other, seat1Keys, KEY_H));
        EXPECT_TRUE(readerSeesKey(*keyboard, seat0Keys, KEY_H)) << "seat0's keyboard was held";
    }
    {
        SCOPED_TRACE(
            "logind: the caller's own session is at seat1, the user's display one at seat0");
        StandInSystemBus system;
        ASSERT_TRUE(system.ok()) << "no stand-in logind";
        system.logind().setCallerSession(
            pulcro::testing::StandInLogind::CallerSession{.uid = ::getuid(), .seat = "seat1"});
        auto peer = lock(true);
        EXPECT_GT(system.logind().pidAsked(), 0) << "the caller's session was not asked for";
        EXPECT_FALSE(readerSeesKey(other, seat1Keys, KEY_H));
        EXPECT_TRUE(readerSeesKey(*keyboard, seat0Keys, KEY_H)) << "seat0's keyboard was held";
    }
}

// Access to input nodes that are no keyboard (udev's uaccess gives the seat's user its
// gamepads) is no lock: a guard that may open nothing else refuses, and every key still reaches
// the desktop.
TEST_F(GuardVm, aGuardThatMayOpenOnlyAGamepadRefusesTheLock) {
    UinputTestDevice gamepad(Kind::Gamepad);
    ASSERT_TRUE(gamepad.ok());
    settleUdev();
    ASSERT_EQ(::chmod(gamepad.devnode().c_str(), 0666), 0);
    struct stat st {};
    ASSERT_EQ(::stat(keyboard->devnode().c_str(), &st), 0);
    ASSERT_EQ(st.st_mode & 0006, 0u) << "everyone may read the keyboard here";
    EvdevReader keys(keyboard->devnode());
    GuardPeer guard(GuardPeer::Mode::Unprivileged, false);
    guard.send(Hello{Role::Engine});
    guard.send(Configure{false});
    EXPECT_TRUE(guard.waitFor(
        [](const Record& r) {
            const auto* e = std::get_if<Error>(&r.message);
            return e && e->code == ErrorCode::NoKeyboard;
        },
        10s));
    EXPECT_EQ(guard.waitExit(kNeverTrapped), 3);
    for (const Record& r : guard.records())
        EXPECT_FALSE(std::holds_alternative<DeviceListEnd>(r.message)) << "it said it holds input";
    EXPECT_TRUE(readerSeesKey(*keyboard, keys, KEY_J));
}

// A pad press whose verdict comes after the deadline clicks nowhere; a press passed in time
// whose release is never answered does not keep the re-sent button down.
TEST_F(GuardVm, aLateVerdictIsNotResentAndTheResentButtonNeverSticks) {
    auto peer = lock(true);
    const std::string resendNode = nodeNamed("Pulcro pointer");
    ASSERT_FALSE(resendNode.empty()) << "no re-send device";
    EvdevReader desktop(resendNode);
    ASSERT_TRUE(desktop.ok());
    // The seq of the pad's next left button event with `value`, after those already answered.
    std::uint32_t answered = 0;
    auto pressSeq = [&](std::int32_t value) {
        std::uint32_t seq = 0;
        EXPECT_TRUE(peer->waitFor(
            [&](const Record& r) {
                const auto* e = eventOf(r);
                if (r.seq > answered && e && e->kind == DeviceKind::BuiltInPointer &&
                    e->code == BTN_LEFT && e->value == value)
                    seq = r.seq;
                return seq != 0;
            },
            5s));
        answered = seq;
        return seq;
    };

    touchpad->emit(EV_KEY, BTN_LEFT, 1);
    const auto pressed = Clock::now();
    const std::uint32_t late = pressSeq(1);
    // Lateness is what is tested here: the answer goes well past the 300 ms deadline.
    std::this_thread::sleep_until(pressed + 600ms);
    peer->send(Verdict{late, true});
    touchpad->emit(EV_KEY, BTN_LEFT, 0);
    peer->send(Verdict{pressSeq(0), true});
    EXPECT_FALSE(desktop.waitFor(EV_KEY, BTN_LEFT, 1, 500ms)) << "a late press was re-sent";

    touchpad->emit(EV_KEY, BTN_LEFT, 1);
    peer->send(Verdict{pressSeq(1), true});
    ASSERT_TRUE(desktop.waitFor(EV_KEY, BTN_LEFT, 1, 2s)) << "a press in time was not re-sent";
    const auto released = Clock::now();
    touchpad->emit(EV_KEY, BTN_LEFT, 0); // its verdict never comes
    EXPECT_TRUE(desktop.waitFor(EV_KEY, BTN_LEFT, 0, 2s)) << "the re-sent button stayed down";
    std::printf("[ figure   ] re-sent button up %.1f ms after the pad's, unanswered\n",
                msSince(released));
}

TEST_F(GuardVm, withoutPointerBlockingThePadStaysWithTheDesktop) {
    EvdevReader reader(touchpad->devnode());
    EvdevReader keys(keyboard->devnode());
    auto peer = lock(false);
    EXPECT_TRUE(readerSeesKey(*touchpad, reader, BTN_RIGHT));
    EXPECT_FALSE(readerSeesKey(*keyboard, keys, KEY_A));
}

TEST_F(GuardVm, aPassedLeftClickOfThePadReachesReadersOfTheResendDevice) {
    auto peer = lock(true);
    const std::string resendNode = nodeNamed("Pulcro pointer");
    ASSERT_FALSE(resendNode.empty()) << "no re-send device";
    EvdevReader desktop(resendNode);
    ASSERT_TRUE(desktop.ok());
    // libinput and Xorg take a device as a pointer from udev's tag.
    settleUdev();
    EXPECT_EQ(udevProperty(resendNode, "ID_INPUT_MOUSE"), "1");
    EXPECT_EQ(udevProperty(resendNode, "ID_INPUT_KEYBOARD"), "");
    for (const std::int32_t value : {1, 0}) {
        touchpad->emit(EV_KEY, BTN_LEFT, value);
        std::uint32_t seq = 0;
        ASSERT_TRUE(peer->waitFor(
            [&](const Record& r) {
                const auto* e = std::get_if<Event>(&r.message);
                if (e && e->kind == DeviceKind::BuiltInPointer && e->code == BTN_LEFT &&
                    e->value == value)
                    seq = r.seq;
                return seq != 0;
            },
            5s));
        peer->send(Verdict{seq, true});
        EXPECT_TRUE(desktop.waitFor(EV_KEY, BTN_LEFT, value, 2s)) << "value " << value;
    }
    // A right click the engine drops never comes out.
    touchpad->emit(EV_KEY, BTN_RIGHT, 1);
    ASSERT_TRUE(peer->waitFor(
        [](const Record& r) {
            const auto* e = std::get_if<Event>(&r.message);
            return e && e->code == BTN_RIGHT;
        },
        5s));
    peer->send(Verdict{peer->records().back().seq, false});
    touchpad->emit(EV_KEY, BTN_RIGHT, 0);
    EXPECT_FALSE(desktop.waitFor(EV_KEY, BTN_RIGHT, 1, 300ms));
}

TEST_F(GuardVm, pulcroKilledGivesInputBackAtOnce) {
    EvdevReader keys(keyboard->devnode());
    EvdevReader pad(touchpad->devnode());
    auto peer = lock(true);
    ASSERT_FALSE(readerSeesKey(*keyboard, keys, KEY_B));
    const auto killed = Clock::now();
    ::kill(peer->pid(), SIGKILL);
    EXPECT_TRUE(eventuallySeesKey(*keyboard, keys, KEY_B, kNeverTrapped));
    std::printf("[ figure   ] keyboard back %.1f ms after SIGKILL of Pulcro\n", msSince(killed));
    EXPECT_TRUE(eventuallySeesKey(*touchpad, pad, BTN_RIGHT, kNeverTrapped));
}

TEST_F(GuardVm, pulcroStoppedGivesInputBackInTimeAndContinuedTakesItAgain) {
    EvdevReader keys(keyboard->devnode());
    auto peer = lock(true);
    ASSERT_FALSE(readerSeesKey(*keyboard, keys, KEY_C));
    const auto stopped = Clock::now();
    ::kill(peer->pid(), SIGSTOP);
    EXPECT_TRUE(eventuallySeesKey(*keyboard, keys, KEY_C, kNeverTrapped));
    std::printf("[ figure   ] keyboard back %.1f ms after SIGSTOP of Pulcro\n", msSince(stopped));
    ::kill(peer->pid(), SIGCONT);
    EXPECT_TRUE(peer->waitFor<HeartbeatTimeout>(5s)) << "no timeout report after SIGCONT";
    const auto deadline = Clock::now() + 5s;
    bool held = false;
    while (!held && Clock::now() < deadline)
        held = !readerSeesKey(*keyboard, keys, KEY_C);
    EXPECT_TRUE(held) << "the keyboard was not taken again";
}

TEST_F(GuardVm, aKeyboardPluggedInDuringTheLockIsTakenQuickly) {
    auto peer = lock(true);
    const std::size_t announced = [&] {
        std::size_t n = 0;
        for (const Record& r : peer->records())
            n += std::holds_alternative<DeviceAdded>(r.message);
        return n;
    }();
    const auto plugged = Clock::now();
    UinputTestDevice late(Kind::Keyboard, "Test late keyboard");
    ASSERT_TRUE(late.ok());
    std::size_t seen = 0;
    EXPECT_TRUE(peer->waitFor(
        [&](const Record& r) {
            seen += std::holds_alternative<DeviceAdded>(r.message);
            return seen > announced;
        },
        5s));
    const double ms = msSince(plugged);
    std::printf("[ figure   ] keyboard plugged in mid-lock held after %.1f ms\n", ms);
    // The goal is 200 ms; most of it is udevd's rule run, which emulation under load can stretch,
    // so the test holds a looser bound and the figure above tells the rest.
    EXPECT_LE(ms, 1000.0);
    EvdevReader reader(late.devnode());
    EXPECT_FALSE(readerSeesKey(late, reader, KEY_D));
}

// What a compositor does with a new device: it waits for udev's event (libinput listens on the
// same netlink source), then opens the node.
class StandInCompositor {
public:
    StandInCompositor() : udev_(udev_new()) {
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr);
        udev_monitor_enable_receiving(monitor_);
    }
    ~StandInCompositor() {
        udev_monitor_unref(monitor_);
        udev_unref(udev_);
    }
    // Waits for udev's "add" of `devnode`; false when it does not come in time.
    bool waitForAdd(const std::string& devnode, std::chrono::milliseconds within) {
        const auto deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            pollfd p{udev_monitor_get_fd(monitor_), POLLIN, 0};
            ::poll(&p, 1, 50);
            while (udev_device* d = udev_monitor_receive_device(monitor_)) {
                const char* node = udev_device_get_devnode(d);
                const char* action = udev_device_get_action(d);
                const bool match =
                    node && action && devnode == node && std::strcmp(action, "add") == 0;
                udev_device_unref(d);
                if (match)
                    return true;
            }
        }
        return false;
    }

private:
    udev* udev_;
    udev_monitor* monitor_;
};

struct HotplugCase {
    const char* name;
    const char* udevDelay; // seconds udev's rules take for a new input node, or null
};

void PrintTo(const HotplugCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardVmHotplug : public GuardVm, public ::testing::WithParamInterface<HotplugCase> {};

// A keyboard plugged in during a lock while a key on it is being typed: the guard holds it
// before the desktop (which waits for udev) opens it, every time; the desktop gets no key and
// sees no key down; a mouse plugged in meanwhile stays the desktop's.
TEST_P(GuardVmHotplug, aKeyboardPluggedInDuringTheLockIsHeldBeforeTheDesktopOpensIt) {
    if (const char* delay = GetParam().udevDelay) {
        ::mkdir("/run/udev/rules.d", 0755);
        std::ofstream rules("/run/udev/rules.d/50-pulcro-test-slow.rules");
        rules << "SUBSYSTEM==\"input\", KERNEL==\"event*\", ACTION==\"add\", RUN+=\"/bin/sleep "
              << delay << "\"\n";
        rules.close();
        ASSERT_EQ(std::system("udevadm control --reload"), 0);
    }
    auto peer = lock(true);
    constexpr int kCycles = 8;
    std::vector<double> held, desktop;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        StandInCompositor compositor;
        std::size_t added = 0;
        for (const Record& r : peer->records())
            added += std::holds_alternative<DeviceAdded>(r.message);
        const auto plugged = Clock::now();
        UinputTestDevice late(Kind::Keyboard, "Test hotplugged keyboard " + std::to_string(cycle));
        ASSERT_TRUE(late.ok());
        late.emit(EV_KEY, KEY_K, 1); // typed as it is plugged in
        std::size_t seen = 0;
        ASSERT_TRUE(peer->waitFor(
            [&](const Record& r) {
                seen += std::holds_alternative<DeviceAdded>(r.message);
                return seen > added;
            },
            5s));
        held.push_back(msSince(plugged));
        ASSERT_TRUE(compositor.waitForAdd(late.devnode(), 10s)) << "udev never told about it";
        desktop.push_back(msSince(plugged));
        EXPECT_LT(held.back(), desktop.back()) << "the desktop was told before the guard held it";
        EvdevReader reader(late.devnode());
        ASSERT_TRUE(reader.ok());
        late.emit(EV_KEY, KEY_K, 0);
        late.emit(EV_KEY, KEY_L, 1);
        late.emit(EV_KEY, KEY_L, 0);
        EXPECT_TRUE(reader.pending().empty()) << "a key reached the desktop";
    }
    std::sort(held.begin(), held.end());
    std::sort(desktop.begin(), desktop.end());
    std::printf("[ figure   ] %s: plugged -> held %.1f / %.1f / %.1f ms, plugged -> udev tells "
                "the desktop %.1f / %.1f / %.1f ms (min / median / max of %d)\n",
                GetParam().name, held.front(), held[held.size() / 2], held.back(), desktop.front(),
                desktop[desktop.size() / 2], desktop.back(), kCycles);

    // A mouse is the desktop's as soon as udev says what it is.
    StandInCompositor compositor;
    UinputTestDevice mouse(Kind::UsbMouse, "Test hotplugged mouse");
    ASSERT_TRUE(mouse.ok());
    ASSERT_TRUE(compositor.waitForAdd(mouse.devnode(), 10s));
    EvdevReader reader(mouse.devnode());
    EXPECT_TRUE(eventuallySeesKey(mouse, reader, BTN_LEFT, kNeverTrapped));
    if (GetParam().udevDelay) {
        ::unlink("/run/udev/rules.d/50-pulcro-test-slow.rules");
        (void)!std::system("udevadm control --reload");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GuardVmHotplug,
                         ::testing::Values(HotplugCase{"udevAsItIs", nullptr},
                                           HotplugCase{"udevSlowedBy800ms", "0.8"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardVm, aKeyHeldAtLockTimeIsNotLeftStuck) {
    EvdevReader desktop(keyboard->devnode());
    keyboard->emit(EV_KEY, KEY_LEFTSHIFT, 1);
    ASSERT_TRUE(desktop.waitFor(EV_KEY, KEY_LEFTSHIFT, 1, 1s));
    auto peer = lock(true);
    ASSERT_FALSE(peer->records().empty());
    // The keyboard waits: its release still reaches the desktop.
    keyboard->emit(EV_KEY, KEY_LEFTSHIFT, 0);
    EXPECT_TRUE(desktop.waitFor(EV_KEY, KEY_LEFTSHIFT, 0, 1s)) << "shift left stuck down";
    const auto deadline = Clock::now() + 5s;
    bool held = false;
    while (!held && Clock::now() < deadline)
        held = !readerSeesKey(*keyboard, desktop, KEY_E);
    EXPECT_TRUE(held) << "the keyboard was never taken after the key went up";
}

struct EndingCase {
    const char* name;
    std::vector<std::uint8_t> bytes; // sent after hello and configure; empty: a signal
    int signal;
    int exitStatus;
};

std::vector<std::uint8_t> recordBytes(std::uint32_t seq, const Message& m, int corruptAt = -1,
                                      std::uint8_t value = 0) {
    RecordBytes b = encode(seq, m);
    if (corruptAt >= 0)
        b[static_cast<std::size_t>(corruptAt)] = value;
    return {b.begin(), b.end()};
}

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardVmEndings : public GuardVm, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(GuardVmEndings, endTheGuardWithEverythingGivenBack) {
    EvdevReader keys(keyboard->devnode());
    EvdevReader pad(touchpad->devnode());
    auto guard = lock(true, GuardPeer::Mode::Direct);
    ASSERT_FALSE(readerSeesKey(*keyboard, keys, KEY_F));
    if (GetParam().signal)
        ::kill(guard->pid(), GetParam().signal);
    else
        guard->sendRaw(GetParam().bytes);
    EXPECT_EQ(guard->waitExit(kNeverTrapped), GetParam().exitStatus);
    EXPECT_TRUE(readerSeesKey(*keyboard, keys, KEY_F));
    EXPECT_TRUE(readerSeesKey(*touchpad, pad, BTN_RIGHT));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuardVmEndings,
    ::testing::Values(EndingCase{"garbage", std::vector<std::uint8_t>(32, 0x5a), 0, 2},
                      EndingCase{"otherVersion", recordBytes(3, Heartbeat{}, 2, 9), 0, 2},
                      EndingCase{"oversized", recordBytes(3, Heartbeat{}, 4, 0xff), 0, 2},
                      EndingCase{"outOfOrder", recordBytes(7, Heartbeat{}), 0, 2},
                      EndingCase{"verdictForNoEvent", recordBytes(3, Verdict{999, true}), 0, 2},
                      EndingCase{"release", recordBytes(3, Release{}), 0, 0},
                      EndingCase{"sigterm", {}, SIGTERM, 0}, EndingCase{"sigint", {}, SIGINT, 0},
                      EndingCase{"sighup", {}, SIGHUP, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--peer") == 0)
        return runPeer(argv[2], std::strcmp(argv[3], "1") == 0);
    ::testing::InitGoogleTest(&argc, argv);
    // The stand-in logind's bus connections need one.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
