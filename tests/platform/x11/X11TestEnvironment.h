#pragma once

#include <string>

namespace pulcro::testing {

// The private X server of this test process, started by main() before the Qt application.
// Empty reason: the server runs and Qt is connected to it on the "xcb" platform. Built with
// PULCRO_TEST_WIDGETS the application object is a QApplication.
const std::string& x11SkipReason();
const std::string& x11Display();

} // namespace pulcro::testing
