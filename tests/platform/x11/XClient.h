#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pulcro::testing {

// Another client of the test's X server: it injects input through XTest (as a real keyboard or
// mouse would), owns a window that counts the input it receives, and can hold grabs. It counts
// events only; it never keeps which keys they were.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool ok() const { return c_ && !xcb_connection_has_error(c_); }
    xcb_connection_t* connection() const { return c_; }
    xcb_window_t root() const { return root_; }

    // A mapped override-redirect window selecting key and button events; it takes the focus.
    xcb_window_t createWindow(int x, int y, int width, int height);
    void focus(xcb_window_t window);
    // The window that has the input focus now.
    xcb_window_t inputFocus();

    // Input through XTest.
    void key(std::uint8_t keycode, bool press);
    void tap(std::uint8_t keycode);
    void button(std::uint8_t button, bool press);
    void click(std::uint8_t button);
    void moveTo(int x, int y);

    // Returns once the server has processed every request sent so far, so the events they
    // caused are queued to their receivers.
    void sync();
    // A synthetic key press (SendEvent, which no grab stops) to a window.
    void sendSyntheticKey(xcb_window_t window, std::uint8_t keycode);

    // Reads everything received so far (after a sync) into the counts.
    struct Counts {
        int keyPresses = 0;
        int keyReleases = 0;
        int buttonPresses = 0;
        int synthetic = 0;
    };
    Counts receive();
    void resetCounts() { counts_ = {}; }

    // A grab status (XCB_GRAB_STATUS_*).
    std::uint8_t grabKeyboard();
    std::uint8_t grabPointer();
    // An XInput 2 grab of one device alone.
    std::uint8_t grabDevice(std::uint16_t device);
    void ungrab();

    // XInput 2 devices. A second pointer (a master with its own XTest device) stands in for a
    // second physical pointing device, which Xvfb cannot have: after usePointer, this client's
    // XTest input comes from that pointer's XTest device instead of the core pointer's.
    std::optional<std::uint16_t> deviceNamed(const std::string& name);
    // The new master pointer's id; nullopt when the server refuses.
    std::optional<std::uint16_t> addPointer(const std::string& name);
    void usePointer(std::uint16_t masterPointer);
    void removePointer(std::uint16_t masterPointer);
    // Whether the core pointer shows this button down.
    bool buttonHeld(std::uint8_t button);
    // Where a pointer is on the screen.
    std::pair<int, int> pointerPosition(std::uint16_t masterPointer);

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    Counts counts_;
    std::optional<std::uint16_t> grabbedDevice_;
};

} // namespace pulcro::testing
