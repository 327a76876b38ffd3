#pragma once

#include "InputBackendChoice.h"
#include "platform/InputAccess.h"
#include "platform/InputTap.h"
#include "platform/LockModes.h"

#include <memory>

namespace pulcro {

class FullScreenHoldTapService;

// The platform's input tap, input access and lock modes in one: the complete backend (the input
// guard, or the X11 grab) and, on a Wayland compositor that offers it, the full-screen hold.
// Each lock goes to the backend of the current mode; a tap asked for answers from the backend
// that was asked, whatever the mode has become since. Main thread only.
class InputBackendSwitch final : public InputTapService, public InputAccess, public LockModes {
public:
    // hold: none where the session has no full-screen hold. choice: the backend chosen at start,
    // and whether the user picks between the two.
    InputBackendSwitch(std::unique_ptr<InputTapService> completeTap,
                       std::unique_ptr<InputAccess> completeAccess,
                       std::unique_ptr<FullScreenHoldTapService> hold, InputBackendChoice choice);
    ~InputBackendSwitch() override;

    // InputTapService
    std::unique_ptr<InputTap> createTap(TapScope scope, InputFilterCallback callback,
                                        void* userData) override;
    std::unique_ptr<PendingTap> requestTap(TapScope scope, InputFilterCallback callback,
                                           void* userData, TapAnswer answer) override;
    TapRefusal lastRefusal() const override;
    KeyCodeSet undeliverableKeys() const override;
    bool seesBuiltInPointerOnly() const override;
    bool holdsPowerKey() const override;

    // InputAccess: the full-screen hold needs nothing granted.
    bool isGranted(bool prompt) override;
    InputAccessRoute route() const override;

    // LockModes
    bool offersChoice() const override { return offersChoice_; }
    LockMode mode() const override { return mode_; }
    void setMode(LockMode mode) override;
    void setHoldWindow(HoldWindow* window) override;

private:
    bool holding() const { return mode_ == LockMode::fullScreen && hold_; }
    InputTapService& current() const;

    std::unique_ptr<InputTapService> completeTap_;
    std::unique_ptr<InputAccess> completeAccess_;
    std::unique_ptr<FullScreenHoldTapService> hold_;
    const bool offersChoice_;
    LockMode mode_;
    // The backend the last tap was asked of: its refusal is the one to report.
    InputTapService* asked_ = nullptr;
};

} // namespace pulcro
