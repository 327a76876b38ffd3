#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace pulcro {

// Whether Pulcro runs as a client of a real X11 session, and Qt's connection to it.
class X11Session {
public:
    // Qt's xcb connection when the platform is "xcb" and the session is X11 itself; nullptr on
    // other platforms, and under XWayland, where a grab would hold the X clients only.
    static xcb_connection_t* connection();
    // Whether the X server of $DISPLAY accepts a connection (before Qt opens its own).
    static bool displayAcceptsClients();
    // The window that holds the X input focus now (a grab leaves it where it was); 0 without
    // an X11 session or when the focus is on no window.
    static std::uint32_t inputFocusWindow();
};

} // namespace pulcro
