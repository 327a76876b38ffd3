#include "X11TestEnvironment.h"
#include "XvfbServer.h"

#ifdef PULCRO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace pulcro::testing {

namespace {
std::string gSkipReason = "the X server was not started";
std::string gDisplay;
} // namespace

const std::string& x11SkipReason() {
    return gSkipReason;
}
const std::string& x11Display() {
    return gDisplay;
}
std::string x11InputSkipReason() {
    if (!gSkipReason.empty())
        return "needs a private X server: " + gSkipReason;
    if (findExecutable("xdotool").empty())
        return "needs xdotool (package xdotool)";
    return std::string();
}

} // namespace pulcro::testing

int main(int argc, char** argv) {
    using namespace pulcro::testing;
    ::testing::InitGoogleTest(&argc, argv);

    // Listing the tests (ctest discovery) needs no server.
    std::unique_ptr<XvfbServer> server;
    if (!::testing::GTEST_FLAG(list_tests)) {
        std::string whyNot;
        server = XvfbServer::start(whyNot);
        if (server) {
            gDisplay = server->display();
            gSkipReason.clear();
        } else {
            gSkipReason = whyNot;
        }
    }
    if (server) {
        ::setenv("DISPLAY", gDisplay.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_SESSION_TYPE", "x11", 1);
        ::unsetenv("WAYLAND_DISPLAY");
    } else if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int rc = 0;
    {
        TestApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
