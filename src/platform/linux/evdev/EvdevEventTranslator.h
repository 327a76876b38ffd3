#pragma once

#include "guard/GuardProtocol.h"
#include "platform/InputEvent.h"

#include <cstdint>
#include <optional>

namespace pulcro {

// Turns the kernel events the input guard reports into the engine's event form: keys through the
// one Linux key table (modifiers as flags changed, media keys as auxiliary key events), the
// built-in pointing devices' buttons, motion, touches and wheels into the pointer types. Pure
// apart from which pointer buttons are held, which chooses between moved and dragged.
class EvdevEventTranslator {
public:
    // nullopt for what means nothing to the engine (synchronisation, LEDs, key repeats of
    // modifiers, buttons of keyboards); such events are dropped without asking the filter.
    std::optional<InputEvent> translate(const guard::Event& event);

private:
    std::optional<InputEvent> keyboardEvent(std::uint16_t type, std::uint16_t code,
                                            std::int32_t value) const;
    std::optional<InputEvent> pointerEvent(std::uint16_t type, std::uint16_t code,
                                           std::int32_t value);
    InputEvent motion() const;

    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool otherHeld_ = false;
};

} // namespace pulcro
