/*
 * Binds the compositor's shortcuts-inhibit manager on the connection Qt already has, and makes
 * inhibitors for single windows from it. fromQt looks for the global with one blocking round trip
 * on a private queue and then moves the manager to Qt's queue; inhibit later fetches the window's
 * surface and the seat from Qt. The display, surface and seat are borrowed from Qt, while the
 * manager proxy is owned here.
 */
#include "ShortcutsInhibitManager.h"

#include "ShortcutsInhibitor.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

namespace pulcro {

namespace {

// A separate flag says whether the global was seen, so no value of name has to stand for its
// absence.
struct Found {
    std::uint32_t name = 0;
    bool present = false;
};

void onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) != 0)
        return;
    auto* found = static_cast<Found*>(data);
    found->name = name;
    found->present = true;
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

// The native resources asked for below exist only on Qt's Wayland platform; on another one the
// callers get null and give up.
QPlatformNativeInterface* waylandNative() {
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return nullptr;
    return QGuiApplication::platformNativeInterface();
}

} // namespace

std::unique_ptr<ShortcutsInhibitManager> ShortcutsInhibitManager::fromQt() {
    QPlatformNativeInterface* native = waylandNative();
    if (!native)
        return nullptr;
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    if (!display)
        return nullptr;

    // A queue of our own for the one round trip: Qt's queue is dispatched by Qt alone.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    // Only the wrapper changes queue. The registry inherits it from there, and Qt's display stays
    // on its own.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    Found found;
    wl_registry_add_listener(registry, &kRegistryListener, &found);
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;

    zwp_keyboard_shortcuts_inhibit_manager_v1* manager = nullptr;
    if (answered && found.present) {
        // Version 1 is the lowest a global can have, so this bind fits whatever version was
        // announced.
        manager = static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(wl_registry_bind(
            registry, found.name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
        // The inhibitors made from it answer on the queue Qt dispatches on the main thread.
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(manager), nullptr);
    }
    // The registry must go before the queue it is attached to; the manager was moved away above.
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    if (!manager)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ShortcutsInhibitManager>(new ShortcutsInhibitManager(display, manager));
}

ShortcutsInhibitManager::ShortcutsInhibitManager(wl_display* display,
                                                 zwp_keyboard_shortcuts_inhibit_manager_v1* manager)
    : display_(display), manager_(manager) {}

// Uses Qt's connection, so it has to run before Qt closes that. The flush sends the destroy
// request without waiting for other traffic.
ShortcutsInhibitManager::~ShortcutsInhibitManager() {
    zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(manager_);
    wl_display_flush(display_);
}

// The window must not already have a live inhibitor for this seat: the protocol treats a second
// one for the same surface and seat as an error. The result starts inactive until the compositor
// says otherwise.
std::unique_ptr<ShortcutsInhibitor> ShortcutsInhibitManager::inhibit(QWindow& window) {
    QPlatformNativeInterface* native = waylandNative();
    // handle() is null until Qt has created the platform window, and before that there is no
    // surface to ask for.
    if (!native || !window.handle())
        return nullptr;
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    auto* seat = static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat"));
    if (!surface || !seat)
        return nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor =
        zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(manager_, surface, seat);
    if (!inhibitor)
        return nullptr;
    return std::make_unique<ShortcutsInhibitor>(display_, inhibitor);
}

} // namespace pulcro
