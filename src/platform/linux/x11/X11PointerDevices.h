#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pulcro {

// One XInput 2 slave pointing device of the X server (a touchpad, a mouse, a pointing stick).
struct X11PointerDevice {
    std::uint16_t id = 0;
    std::string name;
    // The kernel device the X input driver reads ("Device Node"); empty when it has none, as
    // XTest's devices have.
    std::string node;
};

// Decides which devices a lock grabs: the built-in ones.
using X11PadChooser = std::function<bool(const X11PointerDevice&)>;

// The server's slave pointing devices, floating ones included (a grabbed slave floats).
class X11PointerDevices {
public:
    static std::vector<X11PointerDevice> list(xcb_connection_t* connection);
};

} // namespace pulcro
