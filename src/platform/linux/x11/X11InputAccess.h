#pragma once

#include "platform/InputAccess.h"

namespace pulcro {

// Any client of an X11 session may grab the keyboard and pointer: nothing is ever asked of the
// user. Prompting only brings Pulcro to the front, which the engine does itself.
class X11InputAccess final : public InputAccess {
public:
    bool isGranted(bool) override { return true; }
    InputAccessRoute route() const override { return InputAccessRoute::x11Grab; }
};

} // namespace pulcro
