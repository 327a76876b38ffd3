/*
 * Finds out whether the application is a client of an X11 session proper, and answers questions
 * that need the X server. connection() is the gate: inputFocusWindow() goes through it, while
 * displayAcceptsClients() opens and closes a connection of its own and so needs no application
 * object.
 */
#include "X11Session.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

namespace pulcro {

namespace {
// Either variable is enough: a set WAYLAND_DISPLAY counts even when XDG_SESSION_TYPE says "x11".
bool isWaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}
} // namespace

xcb_connection_t* X11Session::connection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || isWaylandSession())
        return nullptr;
    xcb_connection_t* c = x11->connection();
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    return c;
}

bool X11Session::displayAcceptsClients() {
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    const bool reachable = probe && xcb_connection_has_error(probe) == 0;
    // A failed xcb_connect also returns an object that has to be released, so this runs in both
    // cases.
    xcb_disconnect(probe);
    return reachable;
}

std::uint32_t X11Session::inputFocusWindow() {
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!reply)
        return 0;
    // The reply is heap memory owned here: the focus is copied out before it is freed.
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    // None and PointerRoot name no window.
    return focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT ? 0 : focus;
}

} // namespace pulcro
