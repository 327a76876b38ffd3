#pragma once

#include "guard/GuardProtocol.h"
#include "platform/InputEvent.h"

#include <cstdint>
#include <optional>

namespace pulcro {

// Turns the kernel events the input guard reports into the engine's typed events: keys with
// their kernel codes as they come (modifiers as modifier changes, the top row's media actions
// as media keys), the built-in pointing devices' buttons, motion, touches and wheels as pointer
// events; the keys of a device the guard observes without holding it are marked observed. Pure.
class EvdevEventTranslator {
public:
    // nullopt for what means nothing to the engine (synchronisation, LEDs, key repeats of
    // modifiers, buttons of keyboards); such events are dropped without asking the filter.
    static std::optional<InputEvent> translate(const guard::Event& event);

private:
    static std::optional<InputEvent> keyboardEvent(std::uint16_t type, std::uint16_t code,
                                                   std::int32_t value);
    static std::optional<InputEvent> pointerEvent(std::uint16_t type, std::uint16_t code,
                                                  std::int32_t value);
};

} // namespace pulcro
