#include "X11GrabWatchdog.h"

#include <cstdlib>

namespace pulcro {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(100);

// Every request sent before it has been processed by the server when this returns.
void sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
} // namespace

std::unique_ptr<X11GrabWatchdog> X11GrabWatchdog::create(std::chrono::milliseconds stallLimit) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) {
        xcb_disconnect(c);
        return nullptr;
    }
    // A 1x1 input-only window off screen: viewable once mapped, never seen, never managed.
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    sync(c);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<X11GrabWatchdog>(new X11GrabWatchdog(c, w, stallLimit));
}

X11GrabWatchdog::X11GrabWatchdog(xcb_connection_t* connection, xcb_window_t window,
                                 std::chrono::milliseconds stallLimit)
    : connection_(connection), window_(window), stallLimit_(stallLimit) {
    beat();
    thread_ = std::thread([this] { run(); });
}

X11GrabWatchdog::~X11GrabWatchdog() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
}

bool X11GrabWatchdog::arm(const std::function<bool(xcb_window_t)>& grab) {
    std::lock_guard lock(mutex_);
    beat();
    if (!mapped_) {
        xcb_map_window(connection_, window_);
        sync(connection_);
        mapped_ = true;
    }
    armed_ = grab(window_);
    if (!armed_)
        unmapLocked();
    return armed_;
}

void X11GrabWatchdog::disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
    unmapLocked();
}

bool X11GrabWatchdog::isArmed() const {
    std::lock_guard lock(mutex_);
    return armed_;
}

void X11GrabWatchdog::beat() {
    lastBeat_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

void X11GrabWatchdog::unmapLocked() {
    if (!mapped_)
        return;
    xcb_unmap_window(connection_, window_);
    xcb_flush(connection_);
    mapped_ = false;
}

void X11GrabWatchdog::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, kPollInterval);
        if (stop_ || !armed_)
            continue;
        const Clock::time_point last{Clock::duration{lastBeat_.load(std::memory_order_relaxed)}};
        if (Clock::now() - last < stallLimit_)
            continue;
        armed_ = false;
        unmapLocked();
        fired_.store(true);
    }
}

} // namespace pulcro
