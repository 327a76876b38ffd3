#pragma once

#include "platform/InputEvent.h"

#include <ostream>
#include <vector>

namespace pulcro {

inline void PrintTo(const InputEvent& e, std::ostream* os) {
    static const char* const kinds[] = {"key",    "modifier", "media key", "button",
                                        "motion", "scroll",   "tap lost"};
    *os << "{" << kinds[static_cast<int>(e.kind)];
    switch (e.kind) {
    case InputKind::key:
        *os << " " << e.code << (e.down ? " down" : " up") << (e.repeat ? " repeat" : "");
        break;
    case InputKind::modifier:
        *os << " " << e.code;
        break;
    case InputKind::mediaKey:
        *os << " " << e.code << (e.down ? " down" : " up");
        break;
    case InputKind::button:
        *os << " " << static_cast<int>(e.button) << (e.down ? " down" : " up");
        break;
    case InputKind::tapLost:
        *os << " " << static_cast<int>(e.loss);
        break;
    default:
        break;
    }
    *os << "}";
}

namespace testing {

// Stands in for the engine's filter in the tap tests (which link the platform): records what the
// tap delivers and answers drop, or pass for left button presses and releases (the built-in
// pad's rule) when passLeftClicks is set.
struct Recorder {
    std::vector<InputEvent> events;
    bool passLeftClicks = false;
    static FilterResult callback(const InputEvent& e, void* self) {
        auto* r = static_cast<Recorder*>(self);
        r->events.push_back(e);
        const bool left = e.kind == InputKind::button && e.button == PointerButton::left;
        return r->passLeftClicks && left ? FilterResult::pass : FilterResult::drop;
    }
};

} // namespace testing
} // namespace pulcro
