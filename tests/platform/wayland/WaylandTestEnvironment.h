#pragma once

#include <string>

namespace pulcro::testing {

class HeadlessCompositor;

// The private compositor of this test process, started by main() before the Qt application
// (sway or weston, chosen when the program is built). Empty reason: it runs and Qt is connected
// to it on the "wayland" platform.
const std::string& waylandSkipReason();
HeadlessCompositor& compositor();

} // namespace pulcro::testing
