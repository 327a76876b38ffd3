#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace pulcro {

// Gives the input back when the main thread stops handling events while a grab is held. X ends
// a grab only when its client ungrabs or disconnects, or when the grab window stops being
// viewable; no other client can ungrab it. So the grab window belongs to the watchdog's own
// connection, and the watchdog's thread unmaps it when the main loop has not beaten for the
// stall limit: the equivalent of the system disabling a slow tap.
class X11GrabWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    // nullptr when no connection to the display can be made.
    static std::unique_ptr<X11GrabWatchdog> create(std::chrono::milliseconds stallLimit);
    ~X11GrabWatchdog();

    X11GrabWatchdog(const X11GrabWatchdog&) = delete;
    X11GrabWatchdog& operator=(const X11GrabWatchdog&) = delete;

    // Maps the grab window (the server has processed it on return) and calls grab with it; the
    // watch starts when grab returns true. Main thread.
    bool arm(const std::function<bool(xcb_window_t grabWindow)>& grab);
    // Stops watching and unmaps the grab window, which ends any grab on it. Main thread.
    void disarm();
    // The main loop is alive. Main thread; cheap.
    void beat();
    // True once after the watchdog ended a grab on its own.
    bool takeFired() { return fired_.exchange(false); }
    bool isArmed() const;

private:
    X11GrabWatchdog(xcb_connection_t* connection, xcb_window_t window,
                    std::chrono::milliseconds stallLimit);
    void run();
    void unmapLocked();

    xcb_connection_t* const connection_;
    const xcb_window_t window_;
    const std::chrono::milliseconds stallLimit_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool armed_ = false;
    bool mapped_ = false;
    std::atomic<Clock::rep> lastBeat_{0};
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

} // namespace pulcro
