#pragma once

#include <string>

namespace pulcro::testing {

// The private X server of this test process, started by main() before the Qt application.
// Empty reason: the server runs and Qt is connected to it on the "xcb" platform. Built with
// PULCRO_TEST_WIDGETS the application object is a QApplication.
const std::string& x11SkipReason();
const std::string& x11Display();
// Why a test that types and clicks on the private X server through xdotool cannot run (no server,
// no xdotool); empty when it can.
std::string x11InputSkipReason();

} // namespace pulcro::testing
