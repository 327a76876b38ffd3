#pragma once

#include <memory>

class QWindow;
struct wl_display;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;

namespace pulcro {

class ShortcutsInhibitor;

// The compositor's keyboard-shortcuts-inhibit manager, bound on Qt's own Wayland connection:
// through it a focused window of ours receives the keys the compositor would otherwise act on
// itself (its key bindings, window switching, the launcher). Main thread only.
class ShortcutsInhibitManager {
public:
    // nullptr when Qt does not run on Wayland or the compositor does not offer the protocol.
    // Asks the compositor once for its globals (one round trip, at start, not in a lock).
    static std::unique_ptr<ShortcutsInhibitManager> fromQt();
    ~ShortcutsInhibitManager();
    ShortcutsInhibitManager(const ShortcutsInhibitManager&) = delete;
    ShortcutsInhibitManager& operator=(const ShortcutsInhibitManager&) = delete;

    // Asks the compositor to inhibit its shortcuts while the window has the keyboard focus of
    // Qt's seat. nullptr when the window has no Wayland surface yet (not shown).
    std::unique_ptr<ShortcutsInhibitor> inhibit(QWindow& window);

private:
    ShortcutsInhibitManager(wl_display* display,
                            zwp_keyboard_shortcuts_inhibit_manager_v1* manager);

    wl_display* const display_;
    zwp_keyboard_shortcuts_inhibit_manager_v1* const manager_;
};

} // namespace pulcro
