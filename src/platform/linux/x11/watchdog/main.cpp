// pulcro-x11-watchdog: holds the window Pulcro grabs the keyboard and the built-in pointing
// devices onto, on a connection of its own, and unmaps it (which ends those grabs) when Pulcro's
// heartbeats stop. X ends a grab only when its client ungrabs or disconnects, or when the grab
// window stops being viewable; a stopped or hung Pulcro does neither, so this program does the
// last. It exits when Pulcro's end of the socket closes; its own connection closing then
// destroys the window. It sees no input at all.
#include "platform/linux/x11/X11WatchdogProtocol.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

namespace {

namespace proto = pulcro::x11_watchdog;
using Clock = std::chrono::steady_clock;

// Every request sent before it has been processed by the server when this returns.
void sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool writeAll(const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

class GrabWindow {
public:
    GrabWindow(xcb_connection_t* c, xcb_window_t w) : c_(c), w_(w) {}
    void map() {
        if (!mapped_)
            xcb_map_window(c_, w_);
        sync(c_);
        mapped_ = true;
    }
    void unmap() {
        if (!mapped_)
            return;
        xcb_unmap_window(c_, w_);
        sync(c_);
        mapped_ = false;
    }
    bool mapped() const { return mapped_; }

private:
    xcb_connection_t* c_;
    xcb_window_t w_;
    bool mapped_ = false;
};

} // namespace

int main() {
    // Pulcro may be gone when an answer is written; that ends this program through EOF instead.
    std::signal(SIGPIPE, SIG_IGN);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return 1;
    // A 1x1 input-only window off screen: viewable once mapped, never seen, never managed.
    const xcb_window_t id = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    sync(c);
    if (xcb_connection_has_error(c))
        return 1;
    const proto::WindowId announced = id;
    if (!writeAll(&announced, sizeof announced))
        return 0;

    GrabWindow window(c, id);
    Clock::time_point lastBeat = Clock::now();
    for (;;) {
        int timeout = -1;
        if (window.mapped()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                lastBeat + proto::kStallLimit - Clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&in, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0) {
            // No heartbeat for the stall limit: give the input back.
            window.unmap();
            if (!writeAll(&proto::kReleased, 1))
                break;
            continue;
        }
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break; // Pulcro closed its end or is gone.
        for (ssize_t i = 0; i < n; ++i) {
            switch (buffer[i]) {
            case proto::kBeat:
                lastBeat = Clock::now();
                break;
            case proto::kMap:
                lastBeat = Clock::now();
                window.map();
                if (!writeAll(&proto::kMapped, 1))
                    return 0;
                break;
            case proto::kUnmap:
                lastBeat = Clock::now();
                window.unmap();
                break;
            default:
                break; // not ours: not a sign of life either
            }
        }
        if (xcb_connection_has_error(c))
            break;
    }
    xcb_disconnect(c);
    return 0;
}
