#pragma once

#include <functional>
#include <string>

namespace pulcro {

// What the system says about the built-in keyboard: which of the MacBook layouts it is, and
// whether the kernel exchanges the two keys that ISO keyboards report the other way round.
struct KeyboardHardwareFacts {
    // "ansi", "iso" or "jis"; "ansi" when nothing tells.
    std::string modelID = "ansi";
    // Where modelID comes from: "country" (the keyboard's HID country code), "product" (its
    // USB/HID product id), "xkb" (the session's XKB keyboard model) or "none".
    std::string source = "none";
    // hid_apple or applespi turns KEY_GRAVE into KEY_102ND and back: the key left of "1" then
    // sends KEY_GRAVE and the key beside the left shift KEY_102ND, as on other ISO keyboards.
    bool graveAnd102ndExchanged = false;

    bool operator==(const KeyboardHardwareFacts&) const = default;
};

class KeyboardHardware {
public:
    virtual ~KeyboardHardware() = default;
    // What is known now; never blocks on a slow service.
    virtual KeyboardHardwareFacts facts() = 0;
    // Called on the main thread when a later answer changes facts().
    virtual void onChange(std::function<void()> changed) = 0;
};

} // namespace pulcro
