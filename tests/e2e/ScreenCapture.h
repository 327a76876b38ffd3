#pragma once

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <sys/types.h>

#include <vector>

namespace pulcro::testing {

// What the test's X server shows, read back through a connection of the test.
class ScreenCapture {
public:
    explicit ScreenCapture(xcb_connection_t* connection);

    // The viewable top-level window of a process (by _NET_WM_PID), or 0.
    xcb_window_t windowOfProcess(pid_t pid) const;
    // All its viewable top-level windows.
    std::vector<xcb_window_t> windowsOfProcess(pid_t pid) const;
    // Whether window a is stacked above window b (both children of the root).
    bool isAbove(xcb_window_t a, xcb_window_t b) const;
    // Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void requestClose(xcb_window_t window) const;
    // A window's rectangle in root coordinates; empty when it is gone.
    QRect rectOf(xcb_window_t window) const;
    // The pixels of a root rectangle; null on failure.
    QImage grab(const QRect& rect) const;

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t pidAtom_ = XCB_NONE;
};

} // namespace pulcro::testing
