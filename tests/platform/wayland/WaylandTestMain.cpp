/*
 * Runs the Wayland tests against a private compositor: it is started first, the environment then
 * points Qt at it, and only after that is the application built, since Qt picks its platform
 * plugin at construction. If no compositor starts, the reason given becomes the skip reason and Qt
 * runs offscreen.
 */
#include "HeadlessCompositor.h"
#include "WaylandTestEnvironment.h"

#include <QGuiApplication>
#ifdef PULCRO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication; // the whole program: its tray item needs widgets
#else
using TestApplication = QGuiApplication;
#endif
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace pulcro::testing {

namespace {
std::string gSkipReason = "the compositor was not started";
std::unique_ptr<HeadlessCompositor> gCompositor;
} // namespace

const std::string& waylandSkipReason() {
    return gSkipReason;
}
// Call this only while waylandSkipReason() is empty; otherwise gCompositor is null here.
HeadlessCompositor& compositor() {
    return *gCompositor;
}

} // namespace pulcro::testing

int main(int argc, char** argv) {
    using namespace pulcro::testing;
    ::testing::InitGoogleTest(&argc, argv);

    // Listing the tests (ctest discovery) needs no compositor.
    if (!::testing::GTEST_FLAG(list_tests)) {
        std::string whyNot;
        gCompositor = PULCRO_TEST_COMPOSITOR(whyNot);
        if (gCompositor)
            gSkipReason.clear();
        else
            gSkipReason = whyNot;
    }
    if (gCompositor) {
        ::setenv("XDG_RUNTIME_DIR", gCompositor->runtimeDir().c_str(), 1);
        ::setenv("WAYLAND_DISPLAY", gCompositor->socket().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        ::setenv("XDG_SESSION_TYPE", "wayland", 1);
        ::unsetenv("DISPLAY");
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int rc = 0;
    {
        // The inner block destroys the application, and its Wayland connection, before the
        // compositor is stopped below.
        TestApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    gCompositor.reset();
    return rc;
}
