#pragma once

#include "platform/InputEvent.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace pulcro::testing {

// One event as a tap delivered it to the filter.
struct Seen {
    std::uint32_t type;
    std::int64_t keyCode;
    std::int64_t data1;
    bool operator==(const Seen&) const = default;
};

inline void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{type " << s.type << ", key " << s.keyCode << ", data1 0x" << std::hex << s.data1
        << std::dec << "}";
}

// Stands in for the engine's filter in the tap tests (which link the platform): records what the
// tap delivers and answers drop, or pass for left button presses and releases (the built-in
// pad's rule) when passLeftClicks is set.
struct Recorder {
    std::vector<Seen> events;
    bool passLeftClicks = false;
    static FilterResult callback(const InputEvent& e, void* self) {
        auto* r = static_cast<Recorder*>(self);
        r->events.push_back({e.type, e.keyCode, e.data1});
        const bool left = e.type == event_type::leftMouseDown || e.type == event_type::leftMouseUp;
        return r->passLeftClicks && left ? FilterResult::pass : FilterResult::drop;
    }
};

} // namespace pulcro::testing
