// The keyboard-shortcuts-inhibit binding against a real sway: while a focused window of ours
// holds an active inhibitor, sway's own key binding does not act and the key reaches the window.
#include "HeadlessCompositor.h"
#include "MainLoopWait.h"
#include "WaylandTestEnvironment.h"
#include "platform/linux/wayland/ShortcutsInhibitManager.h"
#include "platform/linux/wayland/ShortcutsInhibitor.h"

#include <QKeyEvent>
#include <QRasterWindow>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

using testing::compositor;
using testing::waitUntil;

class KeyWindow final : public QRasterWindow {
public:
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override {}
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

class ShortcutsInhibitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::waylandSkipReason().empty())
            GTEST_SKIP() << testing::waylandSkipReason();
        manager = ShortcutsInhibitManager::fromQt();
        ASSERT_NE(manager, nullptr) << "sway offers zwp_keyboard_shortcuts_inhibit_manager_v1";
        window.showFullScreen();
        ASSERT_TRUE(waitUntil([&] { return window.isExposed() && window.isActive(); }));
    }
    void TearDown() override {
        inhibitor.reset();
        window.hide();
        // Back to the window's workspace for the next test.
        if (testing::waylandSkipReason().empty())
            compositor().command("workspace 1");
    }

    // Ctrl+Alt+K through the virtual keyboard; true once sway or the window has seen it.
    void pressBinding(int bindingsBefore, int pressesBefore) {
        ASSERT_TRUE(compositor().type("-M ctrl -M alt -k k -m alt -m ctrl"));
        ASSERT_TRUE(waitUntil([&] {
            return compositor().bindingCount() > bindingsBefore || window.presses > pressesBefore;
        }));
    }

    std::unique_ptr<ShortcutsInhibitManager> manager;
    std::unique_ptr<ShortcutsInhibitor> inhibitor;
    KeyWindow window;
};

TEST_F(ShortcutsInhibitTest, activeInhibitorKeepsTheBindingFromActing) {
    inhibitor = manager->inhibit(window);
    ASSERT_NE(inhibitor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return inhibitor->isActive(); }));

    const int before = compositor().bindingCount();
    pressBinding(before, 0);
    EXPECT_EQ(compositor().bindingCount(), before);
    EXPECT_GT(window.presses, 0);

    // Without the inhibitor the binding acts again.
    inhibitor.reset();
    pressBinding(before, window.presses);
    EXPECT_EQ(compositor().bindingCount(), before + 1);
}

// sway takes the keyboard focus away without saying the inhibitor is inactive (it only stops
// applying): the window's own focus is what tells a hold that it is over.
TEST_F(ShortcutsInhibitTest, focusTakenByTheCompositorShowsAsTheWindowsFocus) {
    inhibitor = manager->inhibit(window);
    ASSERT_NE(inhibitor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return inhibitor->isActive(); }));

    ASSERT_TRUE(compositor().command("workspace 2"));
    EXPECT_TRUE(waitUntil([&] { return !window.isActive(); }));
    // Elsewhere the binding acts again.
    const int before = compositor().bindingCount();
    pressBinding(before, window.presses);
    EXPECT_EQ(compositor().bindingCount(), before + 1);
}

TEST_F(ShortcutsInhibitTest, noSurfaceNoInhibitor) {
    KeyWindow hidden;
    EXPECT_EQ(manager->inhibit(hidden), nullptr);
}

} // namespace
} // namespace pulcro
