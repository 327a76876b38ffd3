// The X11 lock on a real Xorg server (dummy video driver, libinput input driver) reading real
// uinput devices: a USB keyboard, a built-in touchpad on the i8042 bus and a USB mouse. Pulcro's
// engine runs on the real Linux platform, so udev says which device is built in; another X
// client watches what reaches it. Runs inside the VM of run-in-vm; elsewhere every case skips.
#include "UinputTestDevice.h"

#include "MainLoopWait.h"
#include "X11GrabPlatform.h"
#include "XClient.h"
#include "XvfbServer.h"

#include "engine/KeyboardBlocker.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"
#include "platform/linux/x11/X11PointerDevices.h"
#include "platform/linux/x11/X11Session.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Qt's signal keyword would eat UinputTestDevice::emit; this file emits no Qt signals.
#undef emit

using namespace pulcro;
using namespace pulcro::testing;
using namespace pulcro::vmtest;
using Kind = UinputTestDevice::Kind;

namespace {

std::string gSkipReason = "not inside the real-kernel VM (run through tests/vm/run-in-vm)";
std::unique_ptr<XvfbServer> gServer;
std::unique_ptr<UinputTestDevice> gKeyboard, gTouchpad, gMouse;

constexpr std::uint16_t kCorePointer = 2;
// A point over the other client's window; the pointer is put back there before each case.
constexpr std::pair<int, int> kHome{900, 600};

// A dummy screen and the libinput driver for every device (Debian's catch-all classes).
constexpr const char* kXorgConfig = R"(Section "ServerFlags"
    Option "AutoAddDevices" "true"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 16384
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1280x800" 83.46 1280 1344 1480 1680 800 801 804 828
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x800"
    EndSubSection
EndSection
)";

// A finger down on the touchpad, moved across it in small steps, and lifted. libinput reads a
// large step in a short time as a sensor jump and drops it, so the steps are a quarter of a
// millimetre and each frame waits for a round trip to the server before the next.
void strokeTouchpad(UinputTestDevice& pad, XClient& roundTrips) {
    int x = 1000;
    const int y = 1500;
    pad.emitFrame({{EV_ABS, ABS_MT_SLOT, 0},
                   {EV_ABS, ABS_MT_TRACKING_ID, 1},
                   {EV_ABS, ABS_MT_POSITION_X, x},
                   {EV_ABS, ABS_MT_POSITION_Y, y},
                   {EV_KEY, BTN_TOUCH, 1},
                   {EV_KEY, BTN_TOOL_FINGER, 1},
                   {EV_ABS, ABS_X, x},
                   {EV_ABS, ABS_Y, y}});
    for (int i = 0; i < 40; ++i) {
        roundTrips.sync();
        roundTrips.sync();
        x += 10;
        pad.emitFrame({{EV_ABS, ABS_MT_POSITION_X, x}, {EV_ABS, ABS_X, x}});
    }
    roundTrips.sync();
    pad.emitFrame(
        {{EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_KEY, BTN_TOUCH, 0}, {EV_KEY, BTN_TOOL_FINGER, 0}});
}

void click(UinputTestDevice& device, std::uint16_t button) {
    device.emit(EV_KEY, button, 1);
    device.emit(EV_KEY, button, 0);
}

void tapKey(UinputTestDevice& keyboard, std::uint16_t key) {
    keyboard.emit(EV_KEY, key, 1);
    keyboard.emit(EV_KEY, key, 0);
}

class X11Vm : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gSkipReason.empty())
            GTEST_SKIP() << gSkipReason;
        other = std::make_unique<XClient>(gServer->display());
        ASSERT_TRUE(other->ok());
        other->createWindow(800, 500, 200, 200);
        ASSERT_TRUE(waitUntil([&] { return padDevice() && keyboardDevice(); }, 30000))
            << "Xorg never added the touchpad and the keyboard";
    }
    void TearDown() override {
        blocker.reset();
        platform.reset();
    }

    std::optional<std::uint16_t> padDevice() { return other->deviceNamed("Test touchpad"); }
    std::optional<std::uint16_t> mouseDevice() { return other->deviceNamed("Test USB mouse"); }
    std::optional<std::uint16_t> keyboardDevice() { return other->deviceNamed("Test keyboard"); }

    // A lock with the keyboard layout picked in the options ("auto", "ansi", "iso", "jis").
    KeyboardBlocker& lockedEngine(const char* layoutChoice = "auto") {
        // As root here the guard could run; this is the X11 grab's test.
        platform = std::make_unique<X11GrabPlatform>(X11Session::connection());
        settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        settings->writeText(settings::keyboardLayout, QString::fromLatin1(layoutChoice));
        blocker = std::make_unique<KeyboardBlocker>(*platform, *settings);
        blocker->lock();
        EXPECT_TRUE(blocker->isLocked());
        return *blocker;
    }

    // Whether another client could grab this device alone now (then lets it go).
    bool grabbable(std::uint16_t device) {
        XClient probe(gServer->display());
        const bool ok = probe.grabDevice(device) == XCB_GRAB_STATUS_SUCCESS;
        probe.ungrab();
        return ok;
    }

    struct Row {
        const char* what;
        bool mouse; // needs the mouse
        std::function<void()> act;
        int otherPresses;  // button presses the other client gets
        bool pointerMoved; // the pointer leaves kHome
        bool touched;      // the engine's trackpadTouched
    };
    std::vector<Row> rows() {
        return {
            {"mouse motion", true, [] { gMouse->emit(EV_REL, REL_X, 40); }, 0, true, false},
            {"mouse left click", true, [] { click(*gMouse, BTN_LEFT); }, 1, false, false},
            {"mouse right click", true, [] { click(*gMouse, BTN_RIGHT); }, 1, false, false},
            {"pad motion", false, [&] { strokeTouchpad(*gTouchpad, *other); }, 0, false, true},
            {"pad left click", false, [] { click(*gTouchpad, BTN_LEFT); }, 1, false, true},
            {"pad right click", false, [] { click(*gTouchpad, BTN_RIGHT); }, 0, false, true},
            {"keys", false, [] { tapKey(*gKeyboard, KEY_A); }, 0, false, false},
        };
    }

    // Runs the table against a lock; mouse rows only when the mouse is attached.
    void runRows(KeyboardBlocker& e, bool withMouse) {
        for (const Row& row : rows()) {
            if (row.mouse && !withMouse)
                continue;
            SCOPED_TRACE(row.what);
            other->moveTo(kHome.first, kHome.second);
            e.setTrackpadTouched(false);
            e.setCleanedKeys({});
            other->receive();
            other->resetCounts();
            row.act();
            // What is awaited arrives; what must not arrive is judged after a key typed later
            // has been marked, since every step of the case was queued before it.
            if (row.otherPresses > 0) {
                EXPECT_TRUE(
                    waitUntil([&] { return other->receive().buttonPresses >= row.otherPresses; }));
            }
            if (row.touched) {
                EXPECT_TRUE(waitUntil([&] { return e.trackpadTouched(); }));
            }
            if (row.pointerMoved) {
                EXPECT_TRUE(
                    waitUntil([&] { return other->pointerPosition(kCorePointer) != kHome; }));
            }
            tapKey(*gKeyboard, KEY_B);
            ASSERT_TRUE(waitUntil([&] { return e.cleanedKeys().contains(KEY_B); }));
            const XClient::Counts got = other->receive();
            EXPECT_EQ(got.buttonPresses, row.otherPresses);
            EXPECT_EQ(got.keyPresses, 0);
            EXPECT_EQ(other->pointerPosition(kCorePointer) != kHome, row.pointerMoved);
            EXPECT_EQ(e.trackpadTouched(), row.touched);
        }
    }

    std::unique_ptr<XClient> other; // another program, with a window under the pointer
    QTemporaryDir dir;
    std::unique_ptr<X11GrabPlatform> platform;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<KeyboardBlocker> blocker;
};

// The X server names the kernel device each input driver reads: that is how the pad udev calls
// built in is found among the X devices, by node rather than by name.
TEST_F(X11Vm, theServerNamesTheNodeOfEachDevice) {
    std::string padNode;
    for (const X11PointerDevice& d : X11PointerDevices::list(X11Session::connection()))
        if (d.id == *padDevice())
            padNode = d.node;
    EXPECT_EQ(padNode, gTouchpad->devnode());
    bool listedBuiltIn = false;
    X11GrabPlatform platform(X11Session::connection());
    for (const PointingDevice& d : platform.pointingDevices().list())
        listedBuiltIn = listedBuiltIn || (d.builtIn && d.eventNode == gTouchpad->devnode());
    EXPECT_TRUE(listedBuiltIn) << "udev does not list the touchpad as built in with its node";
}

TEST_F(X11Vm, withAMouseAttachedOnlyThePadIsHeld) {
    ASSERT_TRUE(waitUntil([&] { return mouseDevice().has_value(); }, 30000));
    KeyboardBlocker& e = lockedEngine();
    EXPECT_TRUE(e.hasExternalMouse());
    EXPECT_FALSE(grabbable(*padDevice())) << "the built-in touchpad is not held";
    EXPECT_TRUE(grabbable(*mouseDevice())) << "the USB mouse is held";
    runRows(e, true);
    e.unlock();
    EXPECT_TRUE(grabbable(*padDevice()));
}

TEST_F(X11Vm, withNoMouseThePadIsHeldTheSameWay) {
    gMouse.reset();
    settleUdev();
    ASSERT_TRUE(waitUntil([&] { return !mouseDevice().has_value(); }, 30000));
    KeyboardBlocker& e = lockedEngine();
    EXPECT_FALSE(e.hasExternalMouse());
    EXPECT_FALSE(grabbable(*padDevice()));
    runRows(e, false);
}

// The extra key of an ISO keyboard reaches the engine as KEY_102ND: on the ISO layout it is one of
// the keys a complete cleaning needs, and pressing it last completes one; ANSI has no such key.
TEST_F(X11Vm, onIsoTheExtraKeyCountsTowardsACompleteCleaning) {
    {
        KeyboardBlocker& e = lockedEngine("ansi");
        EXPECT_FALSE(e.requiredKeys().contains(KEY_102ND));
        tapKey(*gKeyboard, KEY_102ND);
        tapKey(*gKeyboard, KEY_B);
        ASSERT_TRUE(waitUntil([&] { return e.cleanedKeys().contains(KEY_B); }));
        EXPECT_FALSE(e.cleanedKeys().contains(KEY_102ND));
        e.unlock();
        blocker.reset();
    }
    KeyboardBlocker& e = lockedEngine("iso");
    ASSERT_EQ(e.layout().modelID(), "iso");
    ASSERT_TRUE(e.requiredKeys().contains(KEY_102ND));
    KeyCodeSet allButOne = e.requiredKeys();
    allButOne.erase(KEY_102ND);
    e.setCleanedKeys(allButOne);
    ASSERT_EQ(e.cleanedRequiredCount(), e.requiredKeyCount() - 1);
    tapKey(*gKeyboard, KEY_102ND);
    ASSERT_TRUE(waitUntil([&] { return e.cleanedRequiredCount() == e.requiredKeyCount(); }));
    EXPECT_DOUBLE_EQ(e.progress(), 1.0);
    EXPECT_EQ(other->receive().keyPresses, 0); // held from the other client all the while
    e.unlock();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("PULCRO_IN_VM") && !::testing::GTEST_FLAG(list_tests)) {
        gKeyboard = std::make_unique<UinputTestDevice>(Kind::Keyboard);
        gTouchpad = std::make_unique<UinputTestDevice>(Kind::BuiltInTouchpad);
        gMouse = std::make_unique<UinputTestDevice>(Kind::UsbMouse);
        settleUdev();
        const std::string config = "/tmp/pulcro-xorg.conf";
        std::ofstream(config) << kXorgConfig;
        std::string whyNot;
        if (!gKeyboard->ok() || !gTouchpad->ok() || !gMouse->ok())
            gSkipReason = "uinput devices could not be made";
        else if ((gServer = XvfbServer::startXorg(config, whyNot)))
            gSkipReason.clear();
        else
            gSkipReason = whyNot;
    }
    if (gServer) {
        ::setenv("DISPLAY", gServer->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_SESSION_TYPE", "x11", 1);
        ::unsetenv("WAYLAND_DISPLAY");
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int rc = 0;
    {
        QGuiApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    gServer.reset();
    // What the server made of the devices, for a failure seen only inside the VM.
    if (rc != 0 && gSkipReason.empty())
        std::system("grep -iE 'touchpad|mouse|keyboard|libinput|EE' /tmp/pulcro-xorg.log >&2");
    gMouse.reset();
    gTouchpad.reset();
    gKeyboard.reset();
    return rc;
}
