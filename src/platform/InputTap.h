#pragma once

#include "InputEvent.h"
#include "LockRefusal.h"
#include "model/KeyCodeSet.h"

#include <functional>
#include <memory>

namespace pulcro {

// A live interception of the session's input. While it exists and is attached and
// enabled, every event of its scope reaches the callback before any other program, and a
// dropped event reaches no one. Destroying it gives the input back at once.
class InputTap {
public:
    virtual ~InputTap() = default;
    // Start delivering events to the callback from the main loop.
    virtual void attach() = 0;
    // Stop delivering events; the tap still holds the input until destroyed.
    virtual void detach() = 0;
    // Enable or re-enable filtering (after the tap lost its hold).
    virtual void setEnabled(bool enabled) = 0;
};

// A tap being taken. Destroying it before the answer abandons the attempt: what the backend
// started for it (a password dialog, the input guard) is ended, and the answer never comes.
class PendingTap {
public:
    virtual ~PendingTap() = default;
};

// The answer to a tap asked for: the tap, or nullptr when none could be made.
using TapAnswer = std::function<void(std::unique_ptr<InputTap> tap)>;

class InputTapService {
public:
    virtual ~InputTapService() = default;
    // A tap for the events of scope, or nullptr when the process may not intercept input
    // (no permission, a grab held by someone else).
    virtual std::unique_ptr<InputTap> createTap(TapScope scope, InputFilterCallback callback,
                                                void* userData) = 0;
    // Starts taking a tap without waiting on the main thread: answer is called once, from the
    // main loop, and may destroy the PendingTap from within. A backend that needs no wait
    // answers before returning, and then returns nullptr (the default: createTap at once).
    virtual std::unique_ptr<PendingTap> requestTap(TapScope scope, InputFilterCallback callback,
                                                   void* userData, TapAnswer answer) {
        answer(createTap(scope, callback, userData));
        return nullptr;
    }
    // Why the last tap asked for (made at once or answered later) was not made; a backend sets
    // it before it answers.
    virtual TapRefusal lastRefusal() const { return {}; }
    // Keys of the layout that this backend can never deliver (X11 cannot carry fn).
    virtual KeyCodeSet undeliverableKeys() const = 0;
    // True when the taps see the pointer events of the built-in pointing devices only: external
    // mice are never intercepted, so they reach the desktop whatever the filter answers.
    virtual bool seesBuiltInPointerOnly() const = 0;
    // True when the taps hold the power key themselves (an evdev grab): nobody else, logind
    // included, sees it, so a press of it is harmless whatever logind's inhibitors say. A press
    // such a tap only observed arrives marked so (InputEvent::observed) and is not held.
    virtual bool holdsPowerKey() const { return false; }
};

} // namespace pulcro
