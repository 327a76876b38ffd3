#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

namespace pulcro {

// Gives the input back when Pulcro stops handling events while a grab is held (stopped, hung,
// or too busy). X ends a grab only when its client ungrabs or disconnects, or when the grab
// window stops being viewable, so the grab window belongs to a small program of its own,
// pulcro-x11-watchdog, on its own connection: it unmaps the window when the heartbeats that
// beat() sends stop for two seconds, and exits (its window going with it) when this object is
// destroyed or Pulcro dies. A stopped Pulcro cannot keep it from doing so. Main thread only.
class X11GrabWatchdog {
public:
    // The program's file name among Pulcro's helper programs.
    static constexpr const char* kProgramName = "pulcro-x11-watchdog";
    // nullptr when the program cannot be started or cannot reach the display.
    static std::unique_ptr<X11GrabWatchdog> start(const std::string& program);
    // Ends the program; its window, and every grab on it, go with its connection.
    ~X11GrabWatchdog();

    X11GrabWatchdog(const X11GrabWatchdog&) = delete;
    X11GrabWatchdog& operator=(const X11GrabWatchdog&) = delete;

    // Has the grab window mapped (the server has processed it on return) and calls grab with
    // it; the watch starts when grab returns true. A program that died is started again.
    bool arm(const std::function<bool(xcb_window_t grabWindow)>& grab);
    // Stops watching and has the grab window unmapped, which ends any grab on it.
    void disarm();
    // The main loop is alive; also reads what the watchdog reported. Cheap, never blocks.
    void beat();
    // True once after the watchdog ended a grab on its own (or died while one was held).
    bool takeFired();
    bool isArmed() const { return armed_; }
    pid_t pid() const { return pid_; }

private:
    X11GrabWatchdog(std::string program) : program_(std::move(program)) {}
    bool spawn();
    void stop();
    bool send(char message);
    // Reads what has arrived; with waitForMapped, blocks (bounded) until the map is confirmed.
    bool readReports(bool waitForMapped);

    const std::string program_;
    pid_t pid_ = -1;
    int socket_ = -1;
    xcb_window_t window_ = XCB_NONE;
    bool armed_ = false;
    bool fired_ = false;
};

} // namespace pulcro
