#pragma once

#include "SysfsTopRowMode.h"

#include <memory>

namespace pulcro {

// The Touch Bar of T2 MacBooks: the "mode" attribute of each device bound to the
// hid-appletb-kbd driver. 0: Escape only; 1: function keys; 2: media and brightness keys;
// 3: off. A lock shows the function keys (1), as it asks of the rest of the top row.
// The Touch Bars under sysfsRoot ("/sys" on a real system); nullptr when there is none.
std::unique_ptr<SysfsTopRowMode> appleTouchBarMode(const QString& sysfsRoot);

} // namespace pulcro
