#pragma once

#include "EvdevInputTap.h"
#include "GuardLocator.h"
#include "platform/InputTap.h"

#include <QString>

#include <optional>

namespace pulcro {

// Taps held by the input guard, on any session: Wayland, the console, or X11 when the guard
// needs no password. The guard sees every key, the fn key included, and the built-in pointing
// devices alone; external mice are never taken.
class EvdevInputTapService final : public InputTapService {
public:
    // No launch: the guard is not installed, and every tap is refused.
    explicit EvdevInputTapService(std::optional<GuardLaunch> launch,
                                  EvdevInputTap::Timing timing = {});

    std::unique_ptr<InputTap> createTap(TapScope scope, InputFilterCallback callback,
                                        void* userData) override;
    // The guard answers from the main loop: nothing waits for pkexec's dialog.
    std::unique_ptr<PendingTap> requestTap(TapScope scope, InputFilterCallback callback,
                                           void* userData, TapAnswer answer) override;
    KeyCodeSet undeliverableKeys() const override { return {}; }
    bool seesBuiltInPointerOnly() const override { return true; }
    // The guard grabs the power button's device: its KEY_POWER never reaches logind (one that
    // shares its device with the lid switch is only observed, and its presses say so).
    bool holdsPowerKey() const override { return true; }

    // Why the last tap was refused.
    TapRefusal lastRefusal() const override { return lastRefusal_; }

private:
    const std::optional<GuardLaunch> launch_;
    const EvdevInputTap::Timing timing_;
    TapRefusal lastRefusal_;
};

} // namespace pulcro
