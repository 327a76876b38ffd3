#pragma once

#include <QObject>

struct wl_display;
struct zwp_keyboard_shortcuts_inhibitor_v1;

namespace pulcro {

// One window's hold on the compositor's shortcuts. The compositor says when it takes effect
// (the window has the keyboard focus) and when it stops (the focus went elsewhere, or the user
// took the shortcuts back with the compositor's own means). Destroying it gives them back.
// Main thread only: its events arrive on the queue Qt dispatches there.
class ShortcutsInhibitor final : public QObject {
    Q_OBJECT
public:
    ShortcutsInhibitor(wl_display* display, zwp_keyboard_shortcuts_inhibitor_v1* inhibitor);
    ~ShortcutsInhibitor() override;

    // The compositor's shortcuts are inhibited now.
    bool isActive() const { return active_; }

    // From the protocol's listener.
    void setActive(bool active);

signals:
    void activeChanged();

private:
    wl_display* const display_;
    zwp_keyboard_shortcuts_inhibitor_v1* const inhibitor_;
    bool active_ = false;
};

} // namespace pulcro
