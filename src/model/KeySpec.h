#pragma once

#include "KeyCode.h"
#include "KeyDisplay.h"

namespace pulcro {

// One key of the layout.
struct KeySpec {
    KeyCode keyCode = kNoKeyCode;
    KeyDisplay display;
    double widthUnits = 1.0; // in letter-key widths
    bool isModifier = false;
};

} // namespace pulcro
