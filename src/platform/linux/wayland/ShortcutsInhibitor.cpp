/*
 * Owns one inhibitor proxy and mirrors in active_ whether the compositor is honouring it. The
 * listener functions pass the compositor's events to setActive, which signals only real changes.
 */
#include "ShortcutsInhibitor.h"

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"

#include <wayland-client.h>

namespace pulcro {

namespace {

void onActive(void* data, zwp_keyboard_shortcuts_inhibitor_v1*) {
    static_cast<ShortcutsInhibitor*>(data)->setActive(true);
}

void onInactive(void* data, zwp_keyboard_shortcuts_inhibitor_v1*) {
    static_cast<ShortcutsInhibitor*>(data)->setActive(false);
}

constexpr zwp_keyboard_shortcuts_inhibitor_v1_listener kListener{onActive, onInactive};

} // namespace

ShortcutsInhibitor::ShortcutsInhibitor(wl_display* display,
                                       zwp_keyboard_shortcuts_inhibitor_v1* inhibitor)
    : display_(display), inhibitor_(inhibitor) {
    zwp_keyboard_shortcuts_inhibitor_v1_add_listener(inhibitor_, &kListener, this);
    // The inhibit request was queued when the proxy was made; the flush sends it now.
    wl_display_flush(display_);
}

ShortcutsInhibitor::~ShortcutsInhibitor() {
    // Destroying the proxy also drops any event still queued for it: none reaches this object.
    zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor_);
    // Sends the destroy request at once, so the shortcuts are not held back until other traffic
    // flushes the connection.
    wl_display_flush(display_);
}

void ShortcutsInhibitor::setActive(bool active) {
    if (active_ == active)
        return;
    // Updated before the signal, because slots read isActive() to learn the new state.
    active_ = active;
    emit activeChanged();
}

} // namespace pulcro
