#pragma once

#include "SysfsTopRowMode.h"

#include <memory>

namespace pulcro {

// The fn mode of Apple keyboards: the "fnmode" parameter of hid_apple (USB, Bluetooth, T2 and
// Apple Silicon keyboards) and of applespi (the SPI keyboards of 2015-17 MacBooks), each where
// its module is loaded. 0: no fn translation, the keys send F1..F12; 1: media keys first;
// 2: function keys first; 3: left to the driver, media keys first on Apple's own keyboards;
// 4 (newer kernels): the F-keys are never translated, F1..F12 always. A lock writes 2.
// The modules' parameter files under sysfsRoot ("/sys" on a real system; tests pass a folder they
// built) that exist; nullptr when neither module is there.
std::unique_ptr<SysfsTopRowMode> hidAppleFnKeyMode(const QString& sysfsRoot);

} // namespace pulcro
