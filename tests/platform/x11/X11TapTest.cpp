#include "MainLoopWait.h"
#include "RecordingFilter.h"
#include "X11GrabPlatform.h"
#include "X11TestEnvironment.h"
#include "XClient.h"

#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/desktop/ProgramLayout.h"
#include "platform/linux/evdev/InputDeviceAccess.h"
#include "platform/linux/x11/X11InputTap.h"
#include "platform/linux/x11/X11InputTapService.h"
#include "platform/linux/x11/X11Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace pulcro::testing {
namespace {

constexpr std::uint8_t xkey(int evdev) {
    return static_cast<std::uint8_t>(evdev + 8);
}
// A key outside the layout that ends each burst of injected keys.
constexpr std::uint8_t kSentinel = xkey(KEY_PAUSE);
constexpr KeyCode kSentinelCode = KEY_PAUSE;
constexpr auto kKeyboardAndPointer = TapScope::keyboardAndPointer;
constexpr auto kKeyboardOnly = TapScope::keyboard;
// The X server's first master pointer, the one every client uses unless told otherwise.
constexpr std::uint16_t kCorePointer = 2;

bool sawKeyUp(const Recorder& rec, KeyCode code) {
    for (const InputEvent& e : rec.events)
        if (e == InputEvent::key(code, false))
            return true;
    return false;
}

// The events before the sentinel's key down.
std::vector<InputEvent> beforeSentinel(const Recorder& rec) {
    std::vector<InputEvent> out;
    for (const InputEvent& e : rec.events) {
        if (e.kind == InputKind::key && e.code == kSentinelCode)
            break;
        out.push_back(e);
    }
    return out;
}

// A window of this process that counts the clicks and wheel steps Qt delivers to it.
class ClickWindow : public QRasterWindow {
public:
    std::vector<Qt::MouseButton> presses;
    int wheels = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override { presses.push_back(e->button()); }
    void wheelEvent(QWheelEvent*) override { ++wheels; }
    void paintEvent(QPaintEvent*) override {}
};

// The devices a lock finds attached, as the pointing-device service would list them.
class ListedDevices final : public PointingDevices {
public:
    std::vector<PointingDevice> devices;
    std::vector<PointingDevice> list() override { return devices; }
};

class X11Tap : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11SkipReason().empty())
            GTEST_SKIP() << "needs a private X server: " << x11SkipReason();
        connection = X11Session::connection();
        ASSERT_NE(connection, nullptr);
        other = std::make_unique<XClient>(x11Display());
        input = std::make_unique<XClient>(x11Display());
        pad = std::make_unique<XClient>(x11Display());
        ASSERT_TRUE(other->ok() && input->ok() && pad->ok());
        other->createWindow(800, 500, 200, 200);
        input->moveTo(900, 600); // over the other client's window, away from ours
        padPointer = pad->addPointer("pad");
        ASSERT_TRUE(padPointer) << "the server made no second pointer";
        pad->usePointer(*padPointer);
        const auto device = pad->deviceNamed("pad XTEST pointer");
        ASSERT_TRUE(device);
        padDevice = *device;
        pad->moveTo(50, 750); // over no window: what reaches one was sent again
    }
    void TearDown() override {
        blocker.reset();
        platform.reset();
        padPlatform.reset();
        tap.reset();
        window.reset();
        if (padPointer)
            pad->removePointer(*padPointer);
    }

    // Injects the sentinel and runs the main loop until the tap delivered it.
    void flushThroughTap() {
        input->tap(kSentinel);
        ASSERT_TRUE(waitUntil([&] { return sawKeyUp(rec, kSentinelCode); }));
    }
    // The tap as a lock makes it, with the second pointer's device as the built-in pad.
    std::unique_ptr<X11InputTap> createTap(TapScope scope) {
        return X11InputTap::create(
            connection, scope, &Recorder::callback, &rec,
            [this](const X11PointerDevice& d) { return d.id == padDevice; }, watchdogProgram());
    }
    void makeTap(TapScope scope) {
        tap = createTap(scope);
        ASSERT_NE(tap, nullptr);
        tap->attach();
        tap->setEnabled(true);
    }
    KeyboardBlocker& makeEngine() {
        platform = std::make_unique<X11GrabPlatform>(connection);
        settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        blocker = std::make_unique<KeyboardBlocker>(*platform, *settings);
        return *blocker;
    }
    // The engine on the real tap, with the second pointer as the built-in pad and, when
    // withMouse, a USB mouse listed too.
    KeyboardBlocker& makeEngineWithPad(bool withMouse) {
        // The second pointer's device is listed as the built-in touchpad.
        listed.devices = {{true, "pad XTEST pointer"}};
        if (withMouse)
            listed.devices.push_back({false, "Logitech USB Optical Mouse"});
        padPlatform = std::make_unique<X11GrabPlatform>(connection, &listed);
        settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        blocker = std::make_unique<KeyboardBlocker>(*padPlatform, *settings);
        return *blocker;
    }
    ClickWindow& showWindow() {
        window = std::make_unique<ClickWindow>();
        window->setFlag(Qt::BypassWindowManagerHint);
        window->setGeometry(100, 100, 200, 200);
        window->show();
        EXPECT_TRUE(waitUntil([&] { return window->isExposed(); }));
        return *window;
    }
    // Blocks the main thread (no events handled) until the watchdog has given the keyboard back.
    bool stallUntilTheWatchdogReleases() {
        QElapsedTimer stalled;
        stalled.start();
        while (stalled.elapsed() < 15000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!keyboardIsHeld()) {
                EXPECT_GE(stalled.elapsed(), 1900) << "released before the stall limit";
                return true;
            }
        }
        return false;
    }
    // Whether someone holds the keyboard: a grab attempt that is released at once.
    bool keyboardIsHeld() {
        XClient probe(x11Display());
        const auto status = probe.grabKeyboard();
        probe.ungrab();
        return status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }

    xcb_connection_t* connection = nullptr;
    std::unique_ptr<XClient> other; // a program that should get nothing while the tap holds input
    std::unique_ptr<XClient> input; // the keyboard and a mouse, on the core pointer
    std::unique_ptr<XClient> pad;   // the built-in touchpad, on a pointer of its own
    std::optional<std::uint16_t> padPointer;
    std::uint16_t padDevice = 0;
    Recorder rec;
    std::unique_ptr<X11InputTap> tap;
    QTemporaryDir dir;
    std::unique_ptr<X11GrabPlatform> platform;
    ListedDevices listed;
    std::unique_ptr<X11GrabPlatform> padPlatform;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<KeyboardBlocker> blocker;
    std::unique_ptr<ClickWindow> window;
};

const auto key = InputEvent::key;
const auto modifier = InputEvent::modifier;
const auto media = InputEvent::mediaKey;
const auto button = InputEvent::pointerButton;
const InputEvent motion = InputEvent::motion();
const InputEvent scroll = InputEvent::scroll();
constexpr auto kLeft = PointerButton::left;
constexpr auto kRight = PointerButton::right;
constexpr auto kOther = PointerButton::other;

TEST_F(X11Tap, eachKeyClassArrivesAsItsKindWithTheKernelCode) {
    struct Row {
        const char* what;
        int evdev;
        std::vector<InputEvent> expected; // press, release
    };
    const std::vector<Row> rows = {
        {"letter", KEY_A, {key(KEY_A, true, false), key(KEY_A, false, false)}},
        {"digit", KEY_5, {key(KEY_5, true, false), key(KEY_5, false, false)}},
        {"punctuation",
         KEY_SEMICOLON,
         {key(KEY_SEMICOLON, true, false), key(KEY_SEMICOLON, false, false)}},
        {"modifier", KEY_LEFTSHIFT, {modifier(KEY_LEFTSHIFT), modifier(KEY_LEFTSHIFT)}},
        {"command", KEY_RIGHTMETA, {modifier(KEY_RIGHTMETA), modifier(KEY_RIGHTMETA)}},
        {"caps lock", KEY_CAPSLOCK, {modifier(KEY_CAPSLOCK), modifier(KEY_CAPSLOCK)}},
        {"arrow", KEY_UP, {key(KEY_UP, true, false), key(KEY_UP, false, false)}},
        {"media key", KEY_PLAYPAUSE, {media(KEY_PLAYPAUSE, true), media(KEY_PLAYPAUSE, false)}},
        {"brightness key",
         KEY_BRIGHTNESSDOWN,
         {media(KEY_BRIGHTNESSDOWN, true), media(KEY_BRIGHTNESSDOWN, false)}},
        {"outside the layout", KEY_KP1, {key(KEY_KP1, true, false), key(KEY_KP1, false, false)}},
        {"power button",
         KEY_POWER,
         {key(kTouchIdKeyCode, true, false), key(kTouchIdKeyCode, false, false)}},
    };
    makeTap(kKeyboardOnly);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rec.events.clear();
        input->tap(xkey(row.evdev));
        flushThroughTap();
        EXPECT_EQ(beforeSentinel(rec), row.expected);
    }
    EXPECT_EQ(other->receive().keyPresses, 0);
}

TEST_F(X11Tap, aHeldKeyRepeatsAsKeyDownsOnly) {
    makeTap(kKeyboardOnly);
    input->key(xkey(KEY_J), true);
    // The server repeats a held key after its repeat delay (660 ms by default).
    ASSERT_TRUE(waitUntil([&] { return rec.events.size() >= 3; }));
    input->key(xkey(KEY_J), false);
    flushThroughTap();
    const std::vector<InputEvent> seen = beforeSentinel(rec);
    ASSERT_GE(seen.size(), 4u);
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_EQ(seen[i], key(KEY_J, true, false)) << "event " << i;
    EXPECT_EQ(seen.back(), key(KEY_J, false, false));
}

TEST_F(X11Tap, syntheticEventsAreNeverCounted) {
    ClickWindow& w = showWindow();
    makeTap(kKeyboardOnly);
    input->sendSyntheticKey(static_cast<xcb_window_t>(w.winId()), xkey(KEY_A));
    flushThroughTap();
    EXPECT_TRUE(beforeSentinel(rec).empty());
}

TEST_F(X11Tap, pointerEventsArriveAsButtonsMotionAndScrolls) {
    struct Row {
        const char* what;
        std::function<void(XClient&)> act;
        std::vector<InputEvent> expected;
    };
    const std::vector<Row> rows = {
        {"left click", [](XClient& c) { c.click(1); }, {button(kLeft, true), button(kLeft, false)}},
        {"right click",
         [](XClient& c) { c.click(3); },
         {button(kRight, true), button(kRight, false)}},
        {"middle click",
         [](XClient& c) { c.click(2); },
         {button(kOther, true), button(kOther, false)}},
        {"extra button",
         [](XClient& c) { c.click(8); },
         {button(kOther, true), button(kOther, false)}},
        {"wheel step", [](XClient& c) { c.click(4); }, {scroll, scroll}},
        {"move", [](XClient& c) { c.moveTo(910, 610); }, {motion}},
        {"left drag",
         [](XClient& c) {
             c.button(1, true);
             c.moveTo(920, 620);
             c.button(1, false);
         },
         {button(kLeft, true), motion, button(kLeft, false)}},
        {"right drag",
         [](XClient& c) {
             c.button(3, true);
             c.moveTo(930, 630);
             c.button(3, false);
         },
         {button(kRight, true), motion, button(kRight, false)}},
        {"middle drag",
         [](XClient& c) {
             c.button(2, true);
             c.moveTo(940, 640);
             c.button(2, false);
         },
         {button(kOther, true), motion, button(kOther, false)}},
    };
    makeTap(kKeyboardAndPointer);
    EXPECT_EQ(tap->grabbedDevices(), (std::vector<std::uint16_t>{padDevice}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rec.events.clear();
        row.act(*pad);
        flushThroughTap();
        EXPECT_EQ(beforeSentinel(rec), row.expected);
    }
    EXPECT_EQ(other->receive().buttonPresses, 0);
}

// With trackpad blocking: a mouse is never held and never reaches the filter; the pad's motion
// moves nothing, its left button is sent again where the pointer is, its right button is gone;
// keys reach no one.
TEST_F(X11Tap, eachPointingDeviceFollowsItsOwnRule) {
    struct Row {
        const char* what;
        std::function<void()> act;
        int otherPresses;                 // button presses the other client received
        bool pointerMoved;                // the core pointer left (900, 600)
        std::vector<InputEvent> filtered; // what reached the filter
    };
    const std::vector<Row> rows = {
        {"mouse left click", [&] { input->click(1); }, 1, false, {}},
        {"mouse right click", [&] { input->click(3); }, 1, false, {}},
        {"mouse motion", [&] { input->moveTo(910, 610); }, 0, true, {}},
        {"pad motion", [&] { pad->moveTo(300, 300); }, 0, false, {motion}},
        {"pad left click",
         [&] { pad->click(1); },
         1,
         false,
         {button(kLeft, true), button(kLeft, false)}},
        {"pad right click",
         [&] { pad->click(3); },
         0,
         false,
         {button(kRight, true), button(kRight, false)}},
        {"key",
         [&] { input->tap(xkey(KEY_A)); },
         0,
         false,
         {key(KEY_A, true, false), key(KEY_A, false, false)}},
    };
    rec.passLeftClicks = true;
    makeTap(kKeyboardAndPointer);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        input->moveTo(900, 600);
        other->receive();
        other->resetCounts();
        rec.events.clear();
        row.act();
        flushThroughTap();
        const XClient::Counts got = other->receive();
        EXPECT_EQ(got.buttonPresses, row.otherPresses);
        EXPECT_EQ(got.keyPresses, 0);
        EXPECT_EQ(input->pointerPosition(kCorePointer) != std::make_pair(900, 600),
                  row.pointerMoved);
        EXPECT_EQ(beforeSentinel(rec), row.filtered);
    }
}

TEST_F(X11Tap, otherProgramsGetNothingUntilTheTapIsDestroyed) {
    makeTap(kKeyboardAndPointer);
    const pid_t watchdog = tap->watchdogPid();
    input->tap(xkey(KEY_A));
    pad->click(1);
    flushThroughTap();
    XClient::Counts got = other->receive();
    EXPECT_EQ(got.keyPresses, 0);
    EXPECT_EQ(got.buttonPresses, 0);

    // Given back at once: no main loop runs between the destruction and the next key.
    tap.reset();
    input->tap(xkey(KEY_A));
    pad->moveTo(900, 620);
    pad->click(1);
    got = other->receive();
    EXPECT_EQ(got.keyPresses, 1);
    EXPECT_EQ(got.buttonPresses, 1);
    // The watchdog program ended with the tap, and was reaped.
    EXPECT_EQ(::kill(watchdog, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// A pad press passed and sent again whose release the lock never sees: the button is let go when
// the grab ends, however it ends, so it does not stay down on the desktop.
TEST_F(X11Tap, aPadButtonSentAgainIsLetGoWhenTheGrabEnds) {
    struct Ending {
        const char* what;
        std::function<void()> end;
    };
    const std::vector<Ending> endings = {
        {"tap destroyed", [&] { tap.reset(); }},
        {"tap disabled", [&] { tap->setEnabled(false); }},
        {"watchdog gone",
         [&] {
             ::kill(tap->watchdogPid(), SIGKILL);
             ASSERT_TRUE(waitUntil([&] { return !keyboardIsHeld(); }));
             ASSERT_TRUE(waitUntil([&] { return !tap->isGrabbed(); }));
         }},
    };
    rec.passLeftClicks = true;
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        makeTap(kKeyboardAndPointer);
        pad->button(1, true);
        ASSERT_TRUE(waitUntil([&] { return input->buttonHeld(1); })) << "the press was not sent";
        ending.end();
        EXPECT_TRUE(waitUntil([&] { return !input->buttonHeld(1); }));
        tap.reset();
        pad->button(1, false);
    }
}

TEST_F(X11Tap, aWatchdogThatDiesTakesTheGrabWithItAndIsStartedAgain) {
    makeTap(kKeyboardAndPointer);
    const pid_t first = tap->watchdogPid();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    // Its connection closing destroys the grab window: input is back without Pulcro acting.
    ASSERT_TRUE(waitUntil([&] { return !keyboardIsHeld(); }));
    ASSERT_TRUE(waitUntil([&] { return !rec.events.empty(); }));
    EXPECT_EQ(rec.events.front(), InputEvent::tapLost(TapLoss::afterStall));
    EXPECT_FALSE(tap->isGrabbed());

    tap->setEnabled(true);
    EXPECT_TRUE(tap->isGrabbed());
    EXPECT_TRUE(keyboardIsHeld());
    EXPECT_NE(tap->watchdogPid(), first);
    other->resetCounts();
    pad->click(3);
    EXPECT_EQ(other->receive().buttonPresses, 0);
}

TEST_F(X11Tap, aKeyboardOnlyTapLeavesThePointerFree) {
    makeTap(kKeyboardOnly);
    EXPECT_TRUE(keyboardIsHeld());
    input->click(1);
    EXPECT_EQ(other->receive().buttonPresses, 1);
}

TEST_F(X11Tap, aGrabHeldElsewhereRefusesTheTap) {
    ASSERT_EQ(other->grabKeyboard(), XCB_GRAB_STATUS_SUCCESS);
    EXPECT_EQ(createTap(kKeyboardOnly), nullptr);
    other->ungrab();

    // A refused grab of the pad gives the keyboard back too.
    ASSERT_EQ(other->grabDevice(padDevice), XCB_GRAB_STATUS_SUCCESS);
    EXPECT_EQ(createTap(kKeyboardAndPointer), nullptr);
    EXPECT_FALSE(keyboardIsHeld());
    other->ungrab();
}

TEST_F(X11Tap, theEngineLocksMarksAndUnlocksThroughTheRealTap) {
    KeyboardBlocker& e = makeEngine();
    EXPECT_TRUE(e.hasPermission());
    EXPECT_EQ(e.undeliverableKeys(), (KeyCodeSet{kFnKeyCode}));
    EXPECT_EQ(e.requiredKeyCount(), 63);
    e.lock();
    ASSERT_TRUE(e.isLocked());
    EXPECT_EQ(e.statusDetail(), QStringLiteral("Teclado y trackpad bloqueados."));

    for (int k : {KEY_A, KEY_1, KEY_LEFTSHIFT, KEY_PLAYPAUSE, KEY_KP1, KEY_LEFT})
        input->tap(xkey(k));
    ASSERT_TRUE(waitUntil([&] { return e.cleanedKeys().contains(KEY_LEFT); }));
    EXPECT_EQ(e.cleanedKeys(), (KeyCodeSet{KEY_A, KEY_1, KEY_LEFTSHIFT, KEY_F8, KEY_LEFT}));
    EXPECT_EQ(other->receive().keyPresses, 0);

    for (int i = 0; i < 3; ++i)
        input->tap(xkey(KEY_ESC));
    ASSERT_TRUE(waitUntil([&] { return !e.isLocked(); }));
    EXPECT_EQ(e.statusDetail(), QStringLiteral("Teclado activo."));
    input->tap(xkey(KEY_A));
    EXPECT_EQ(other->receive().keyPresses, 1);
}

// The whole chain: the pointing-device service names the pad, the tap grabs it alone, the engine's
// filter decides, passed clicks are sent again. With and without a mouse attached.
TEST_F(X11Tap, theEngineBlocksThePadAloneAndOnlyThePadLightsTheTrackpad) {
    struct Row {
        const char* what;
        bool mouse; // a mouse row: only when a mouse is attached
        std::function<void()> act;
        int otherPresses;
        bool pointerMoved;
        bool touched;
    };
    const std::vector<Row> rows = {
        {"mouse left click", true, [&] { input->click(1); }, 1, false, false},
        {"mouse right click", true, [&] { input->click(3); }, 1, false, false},
        {"mouse motion", true, [&] { input->moveTo(910, 610); }, 0, true, false},
        {"pad motion", false, [&] { pad->moveTo(300, 300); }, 0, false, true},
        {"pad left click", false, [&] { pad->click(1); }, 1, false, true},
        {"pad right click", false, [&] { pad->click(3); }, 0, false, true},
        {"pad wheel", false, [&] { pad->click(5); }, 0, false, true},
        {"keys", false, [&] { input->tap(xkey(KEY_A)); }, 0, false, false},
    };
    for (const bool withMouse : {true, false}) {
        SCOPED_TRACE(withMouse ? "a mouse attached" : "no mouse");
        KeyboardBlocker& e = makeEngineWithPad(withMouse);
        e.lock();
        ASSERT_TRUE(e.isLocked());
        EXPECT_EQ(e.hasExternalMouse(), withMouse);
        for (const Row& row : rows) {
            if (row.mouse && !withMouse)
                continue;
            SCOPED_TRACE(row.what);
            input->moveTo(900, 600);
            e.setTrackpadTouched(false);
            e.setCleanedKeys({});
            other->receive();
            other->resetCounts();
            row.act();
            // A key after the row: its mark comes after every step the row queued.
            input->tap(xkey(KEY_B));
            ASSERT_TRUE(waitUntil([&] { return e.cleanedKeys().contains(KEY_B); }));
            const XClient::Counts got = other->receive();
            EXPECT_EQ(got.buttonPresses, row.otherPresses);
            EXPECT_EQ(got.keyPresses, 0);
            EXPECT_EQ(input->pointerPosition(kCorePointer) != std::make_pair(900, 600),
                      row.pointerMoved);
            EXPECT_EQ(e.trackpadTouched(), row.touched);
        }
        e.unlock();
        blocker.reset();
    }
}

TEST_F(X11Tap, thePadsLeftClickReachesPulcrosOwnWindowOnce) {
    ClickWindow& w = showWindow();
    KeyboardBlocker& e = makeEngineWithPad(false);
    e.lock();
    ASSERT_TRUE(e.isLocked());
    input->moveTo(200, 200);
    pad->click(3);
    pad->click(1);
    ASSERT_TRUE(waitUntil([&] { return !w.presses.empty(); }));
    input->tap(xkey(KEY_B));
    ASSERT_TRUE(waitUntil([&] { return e.cleanedKeys().contains(KEY_B); }));
    EXPECT_EQ(w.presses, (std::vector<Qt::MouseButton>{Qt::LeftButton}));
    EXPECT_TRUE(e.trackpadTouched());
}

// This server has no built-in pointing device: every pointer is a mouse, which a lock never
// holds, also over Pulcro's own window, and which never lights the trackpad.
TEST_F(X11Tap, theEngineLeavesEveryMouseAlone) {
    ClickWindow& w = showWindow();
    KeyboardBlocker& e = makeEngine();
    e.lock();
    ASSERT_TRUE(e.isLocked());
    input->moveTo(200, 200);
    input->click(3);
    input->click(4);
    input->click(1);
    ASSERT_TRUE(waitUntil([&] { return w.presses.size() == 2 && w.wheels == 1; }));
    EXPECT_EQ(w.presses, (std::vector<Qt::MouseButton>{Qt::RightButton, Qt::LeftButton}));
    input->tap(xkey(KEY_B));
    ASSERT_TRUE(waitUntil([&] { return e.cleanedKeys().contains(KEY_B); }));
    EXPECT_FALSE(e.trackpadTouched());
}

TEST_F(X11Tap, aRefusedGrabLeavesTheEngineUnlocked) {
    KeyboardBlocker& e = makeEngine();
    ASSERT_EQ(other->grabKeyboard(), XCB_GRAB_STATUS_SUCCESS);
    e.lock();
    EXPECT_FALSE(e.isLocked());
    EXPECT_EQ(e.lockRefusalCause(), LockRefusal::keyboardBusy);
    EXPECT_EQ(e.statusDetail(),
              QStringLiteral("Otro programa tiene el teclado: ciérralo y vuelve a bloquear."));
    // The other client keeps its grab: the keyboard is still its alone.
    input->tap(xkey(KEY_A));
    EXPECT_EQ(other->receive().keyPresses, 1);
    EXPECT_TRUE(keyboardIsHeld());
}

TEST_F(X11Tap, aStalledMainThreadGivesInputBackAndTheEngineTakesItAgain) {
    KeyboardBlocker& e = makeEngine();
    e.lock();
    ASSERT_TRUE(e.isLocked());

    // The main thread stops handling events; the watchdog gives the keyboard back by itself.
    ASSERT_TRUE(stallUntilTheWatchdogReleases());
    input->tap(xkey(KEY_A));
    EXPECT_EQ(other->receive().keyPresses, 1);

    // The main loop runs again: the filter hears "disabled by timeout" and re-enables the tap.
    ASSERT_TRUE(waitUntil([&] { return keyboardIsHeld(); }));
    EXPECT_TRUE(e.isLocked());
    other->resetCounts();
    input->tap(xkey(KEY_B));
    ASSERT_TRUE(waitUntil([&] { return e.cleanedKeys().contains(KEY_B); }));
    EXPECT_EQ(other->receive().keyPresses, 0);
}

TEST_F(X11Tap, aWatchdogTimeoutReachesTheFilterAsTapReleased) {
    makeTap(kKeyboardOnly);
    ASSERT_TRUE(stallUntilTheWatchdogReleases());
    ASSERT_TRUE(waitUntil([&] { return !rec.events.empty(); }));
    EXPECT_EQ(rec.events.front(), InputEvent::tapLost(TapLoss::afterStall));
    EXPECT_FALSE(tap->isGrabbed());
    tap->setEnabled(true);
    EXPECT_TRUE(tap->isGrabbed());
    EXPECT_TRUE(keyboardIsHeld());
}

TEST_F(X11Tap, theGrabServesARealX11SessionOnly) {
    if (InputDeviceAccess::direct())
        GTEST_SKIP() << "this user may open the input devices: the input guard serves X11 too";
    LinuxPlatform x11;
    EXPECT_TRUE(x11.inputAccess().isGranted(false));
    // X cannot carry fn.
    EXPECT_EQ(x11.inputTap().undeliverableKeys() & ANSIKeyboardLayout().allKeyCodes(),
              (KeyCodeSet{kFnKeyCode}));
    // Under XWayland a grab would hold the X clients only: the input guard's backend takes over,
    // which delivers every key, fn included.
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_EQ(X11Session::connection(), nullptr);
    LinuxPlatform xwayland;
    EXPECT_TRUE(xwayland.inputTap().undeliverableKeys().empty());
    EXPECT_TRUE(xwayland.inputTap().seesBuiltInPointerOnly());
    ::unsetenv("WAYLAND_DISPLAY");
}

} // namespace
} // namespace pulcro::testing
