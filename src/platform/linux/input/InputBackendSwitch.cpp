/*
 * Passes each call to one of two backends according to the mode at that moment. createTap() and
 * requestTap() also note which backend they asked, so that lastRefusal() keeps answering from it
 * after setMode(), while the other queries follow the current mode.
 */
#include "InputBackendSwitch.h"

#include "platform/linux/wayland/FullScreenHoldTapService.h"

namespace pulcro {

// Without a hold object the mode falls back to complete and no choice is offered, whatever the
// choice says. The tests read the member hold_, which is declared before offersChoice_ and mode_
// and so is already set; the parameter has been moved from by then.
InputBackendSwitch::InputBackendSwitch(std::unique_ptr<InputTapService> completeTap,
                                       std::unique_ptr<InputAccess> completeAccess,
                                       std::unique_ptr<FullScreenHoldTapService> hold,
                                       InputBackendChoice choice)
    : completeTap_(std::move(completeTap)), completeAccess_(std::move(completeAccess)),
      hold_(std::move(hold)), offersChoice_(choice.userChooses && hold_),
      mode_(choice.backend == InputBackend::fullScreenHold && hold_ ? LockMode::fullScreen
                                                                    : LockMode::complete) {}

// Defined here because deleting hold_ needs the complete FullScreenHoldTapService, which the
// header only declares.
InputBackendSwitch::~InputBackendSwitch() = default;

InputTapService& InputBackendSwitch::current() const {
    if (holding())
        return *hold_;
    return *completeTap_;
}

std::unique_ptr<InputTap>
InputBackendSwitch::createTap(TapScope scope, InputFilterCallback callback, void* userData) {
    asked_ = &current();
    return asked_->createTap(scope, callback, userData);
}

std::unique_ptr<PendingTap> InputBackendSwitch::requestTap(TapScope scope,
                                                           InputFilterCallback callback,
                                                           void* userData, TapAnswer answer) {
    // Noted before the request, so that lastRefusal() already points to this backend if the answer
    // comes during the call.
    asked_ = &current();
    return asked_->requestTap(scope, callback, userData, std::move(answer));
}

TapRefusal InputBackendSwitch::lastRefusal() const {
    // Before the first request there is no backend to ask, and a default refusal is returned.
    return asked_ ? asked_->lastRefusal() : TapRefusal{};
}

KeyCodeSet InputBackendSwitch::undeliverableKeys() const {
    return current().undeliverableKeys();
}

bool InputBackendSwitch::seesBuiltInPointerOnly() const {
    return current().seesBuiltInPointerOnly();
}

bool InputBackendSwitch::holdsPowerKey() const {
    return current().holdsPowerKey();
}

bool InputBackendSwitch::isGranted(bool prompt) {
    if (holding())
        return true;
    return completeAccess_->isGranted(prompt);
}

InputAccessRoute InputBackendSwitch::route() const {
    if (holding())
        return InputAccessRoute::fullScreen;
    return completeAccess_->route();
}

void InputBackendSwitch::setMode(LockMode mode) {
    // Where no choice is offered, the mode set at construction stays for good.
    if (offersChoice_)
        mode_ = mode;
}

void InputBackendSwitch::setHoldWindow(HoldWindow* window) {
    // The window goes to the hold in either mode, so it need not be set again after a switch to
    // full screen.
    if (hold_)
        hold_->setWindow(window);
}

} // namespace pulcro
