#pragma once

#include "model/KeyCodeSet.h"
#include "platform/InputEvent.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

namespace pulcro {

struct X11XIDeviceEvent;

// Turns the xcb events a grab delivers (core key, button and motion events, and the XInput 2
// device events Qt selects on its own windows) into the engine's event form. Pure: no server.
class X11EventTranslator {
public:
    // xinputOpcode: major opcode of XInputExtension on the connection; 0 when it is absent.
    explicit X11EventTranslator(std::uint8_t xinputOpcode = 0) : xinputOpcode_(xinputOpcode) {}

    // nullopt for everything that is not input from the user: other event kinds, synthetic
    // events (sent with SendEvent), malformed extension events.
    std::optional<InputEvent> translate(const xcb_generic_event_t* event) const;

    // The source device of an XInput 2 button or motion event; nullopt for every other event.
    std::optional<std::uint16_t> pointerSource(const xcb_generic_event_t* event) const;
    // Core or XInput 2 key press or release; XInput 2 button press or release.
    static bool isKey(const xcb_generic_event_t* event);
    static bool isButton(const xcb_generic_event_t* event);

    // X key codes are the kernel's plus 8.
    static constexpr std::uint32_t kKernelOffset = 8;

    static InputEvent keyEvent(std::uint8_t xKeycode, bool press);
    static std::optional<InputEvent> buttonEvent(std::uint32_t button, bool press);
    // The keys X cannot carry: the protocol has no key code above 255 (fn is KEY_FN, 464).
    static KeyCodeSet undeliverableKeys();

private:
    std::optional<InputEvent> translateXInput(const xcb_generic_event_t* event) const;
    // The event as an XInput 2 device event of this connection's extension, if it is one.
    const X11XIDeviceEvent* xinputDeviceEvent(const xcb_generic_event_t* event) const;

    std::uint8_t xinputOpcode_;
};

// libxcb's in-memory form of an XInput 2 device event (key, button, motion): the wire layout with
// libxcb's full_sequence inserted at byte 32. Only the fields the translation reads.
struct X11XIDeviceEvent {
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length; // 4-byte units beyond the first 32 bytes of the wire event
    std::uint16_t eventType;
    std::uint16_t deviceId;
    std::uint32_t time;
    std::uint32_t detail;
    std::uint32_t root;
    std::uint32_t event;
    std::uint32_t child;
    std::uint32_t fullSequence;
    std::int32_t rootX, rootY, eventX, eventY;
    std::uint16_t buttonsLen; // 4-byte units of button mask after the fixed part
    std::uint16_t valuatorsLen;
    std::uint16_t sourceId;
    std::uint16_t pad;
    std::uint32_t flags;
    std::uint32_t mods[4];
    std::uint8_t group[4];
    // followed by buttonsLen * 4 bytes of button mask and the valuators
};
static_assert(sizeof(X11XIDeviceEvent) == 84);

namespace xinput {
inline constexpr std::uint16_t keyPress = 2;
inline constexpr std::uint16_t keyRelease = 3;
inline constexpr std::uint16_t buttonPress = 4;
inline constexpr std::uint16_t buttonRelease = 5;
inline constexpr std::uint16_t motion = 6;
} // namespace xinput

} // namespace pulcro
