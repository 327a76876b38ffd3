#pragma once

#include "ShortcutsInhibitManager.h"
#include "platform/HoldWindow.h"
#include "platform/InputTap.h"

#include <QString>

#include <chrono>
#include <memory>

namespace pulcro {

// Locks held by a full-screen window of ours on a Wayland compositor that offers the
// keyboard-shortcuts-inhibit protocol: no privileges and no password. What the compositor keeps
// for itself still acts (console switching, SysRq, GNOME's Super+Esc). The taps answer later:
// the window must be shown and focused, and the compositor may ask the user first (GNOME).
class FullScreenHoldTapService final : public InputTapService {
public:
    // How long the compositor may take to give the window the keyboard (GNOME asks the user).
    static constexpr std::chrono::milliseconds kStartLimit{60000};

    // nullptr where the compositor does not offer the protocol (or this is no Wayland session).
    static std::unique_ptr<FullScreenHoldTapService> create();
    FullScreenHoldTapService(std::unique_ptr<ShortcutsInhibitManager> manager,
                             std::chrono::milliseconds startLimit = kStartLimit);

    // The application's cleaning view; without it no tap can be made.
    void setWindow(HoldWindow* window) { window_ = window; }

    // Never at once: the hold needs the main loop (see requestTap).
    std::unique_ptr<InputTap> createTap(TapScope scope, InputFilterCallback callback,
                                        void* userData) override;
    std::unique_ptr<PendingTap> requestTap(TapScope scope, InputFilterCallback callback,
                                           void* userData, TapAnswer answer) override;
    // Keys come through the compositor's XKB keymap, which carries no fn.
    KeyCodeSet undeliverableKeys() const override;
    // The window sees every pointing device's events over it, and it covers the output.
    bool seesBuiltInPointerOnly() const override { return false; }

    TapRefusal lastRefusal() const override { return lastRefusal_; }

private:
    std::unique_ptr<ShortcutsInhibitManager> manager_;
    const std::chrono::milliseconds startLimit_;
    HoldWindow* window_ = nullptr;
    TapRefusal lastRefusal_;
};

} // namespace pulcro
