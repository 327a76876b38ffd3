#pragma once

#include "model/KeyCode.h"

#include <cstdint>

namespace pulcro {

// What an intercepted event is. Modifier and lock keys (shift, control, alt, meta, caps lock,
// fn) are modifier changes, the top row's media actions are media keys, every other key is a key.
enum class InputKind : std::uint8_t { key, modifier, mediaKey, button, motion, scroll, tapLost };

enum class PointerButton : std::uint8_t { left, right, other };

// Why a tap lost its hold on the input.
enum class TapLoss : std::uint8_t {
    // Its watchdog released the input because the main loop stalled; it can be taken again.
    afterStall,
    // The system took the input away; it can be taken again.
    takenBySystem,
    // The helper that held the input ended: the input is free for good, so the lock is over.
    ended,
    // Another window took the keyboard (the compositor moved the focus of a full-screen hold):
    // the input is free for good, and the user is told why the lock ended.
    keyboardTaken,
    // The helper that held the input saw the session stop being the active one (a user switch,
    // the screen locked) and gave everything back: the lock ends as a user switch ends it.
    sessionEnded,
};

// The events a tap takes: the keyboard's alone, or the pointer's too.
enum class TapScope : std::uint8_t { keyboard, keyboardAndPointer };

// One intercepted event, with what the filter needs of its kind and nothing else.
struct InputEvent {
    InputKind kind = InputKind::key;
    KeyCode code = 0;    // key, modifier, media key: the kernel key code
    bool down = false;   // key, media key, button
    bool repeat = false; // key: the auto-repeat of a held key (down is true)
    PointerButton button = PointerButton::left;
    TapLoss loss = TapLoss::afterStall;
    // key: seen beside the system rather than held (a power button that shares its device with
    // the lid switch, which must stay free): the system acts on it unless told not to.
    bool observed = false;

    static constexpr InputEvent key(KeyCode code, bool down, bool repeat = false) {
        return {InputKind::key, code, down, repeat && down};
    }
    static constexpr InputEvent modifier(KeyCode code) { return {InputKind::modifier, code}; }
    static constexpr InputEvent mediaKey(KeyCode code, bool down) {
        return {InputKind::mediaKey, code, down};
    }
    static constexpr InputEvent pointerButton(PointerButton which, bool down) {
        return {InputKind::button, 0, down, false, which};
    }
    static constexpr InputEvent motion() { return {InputKind::motion}; }
    static constexpr InputEvent scroll() { return {InputKind::scroll}; }
    static constexpr InputEvent tapLost(TapLoss why) {
        return {InputKind::tapLost, 0, false, false, PointerButton::left, why};
    }

    constexpr bool isPointer() const {
        return kind == InputKind::button || kind == InputKind::motion || kind == InputKind::scroll;
    }
    bool operator==(const InputEvent&) const = default;
};

// Whether a tap of this scope delivers the event; a lost hold always reaches the filter.
constexpr bool tapDelivers(TapScope scope, const InputEvent& event) {
    return !event.isPointer() || scope == TapScope::keyboardAndPointer;
}

enum class FilterResult : std::uint8_t { pass, drop };

// The filter the tap calls for every event it takes, on the main thread. Plain function pointer
// so the tap's hot path allocates nothing.
using InputFilterCallback = FilterResult (*)(const InputEvent& event, void* userData);

} // namespace pulcro
