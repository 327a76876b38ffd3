// The keymap a real sway gives Pulcro's own keyboard of Qt's seat. The seat's keyboard is the
// test compositor's virtual keyboard (wtype), whose keymap has one key, of one level, for "x",
// until a keyboard of a whole layout takes the seat.
#include "MainLoopWait.h"
#include "WaylandTestEnvironment.h"
#include "platform/linux/wayland/SeatKeymapLegendSource.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

using testing::waitUntil;

TEST(SeatKeymapLegendSource, readsTheKeymapTheCompositorSendsTheSeatsKeyboard) {
    if (!testing::waylandSkipReason().empty())
        GTEST_SKIP() << testing::waylandSkipReason();
    auto source = SeatKeymapLegendSource::create();
    ASSERT_NE(source, nullptr);
    QSignalSpy changed(source.get(), &KeyboardLegendSource::changed);
    // The seat's keyboard may be another one first (none yet, or the compositor's own), whose
    // keymap the compositor sends before the virtual keyboard's.
    const auto showsX = [&] {
        // legends() answers a copy: keep it while its entries are read.
        const KeyLegends legends = source->legends();
        for (KeyCode code = 1; code < 256; ++code) {
            const KeyDisplay* d = legends.find(code);
            if (d && *d == KeyDisplay::letter("X"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(showsX)) << source->legends().size() << " legends";
    EXPECT_GE(changed.count(), 1);
}

// A German keyboard takes the seat (as a user's keyboard does when it is typed on): the legends
// follow its keymap, QWERTZ, the sharp s and a dead key's accent.
TEST(SeatKeymapLegendSource, followsTheKeymapOfTheKeyboardThatTakesTheSeat) {
    if (!testing::waylandSkipReason().empty())
        GTEST_SKIP() << testing::waylandSkipReason();
    auto source = SeatKeymapLegendSource::create();
    ASSERT_NE(source, nullptr);
    QProcess keyboard;
    keyboard.start(QStringLiteral(PULCRO_TEST_KEYBOARD_OF_LAYOUT), {QStringLiteral("de")});
    ASSERT_TRUE(keyboard.waitForStarted());
    const auto cleanup = qScopeGuard([&] {
        keyboard.kill();
        keyboard.waitForFinished();
    });
    ASSERT_TRUE(waitUntil(
        [&] { return keyboard.canReadLine() || keyboard.state() == QProcess::NotRunning; }));
    ASSERT_EQ(keyboard.readLine().trimmed(), "ready")
        << keyboard.readAllStandardError().constData();

    using D = KeyDisplay;
    const auto shows = [&](KeyCode code, const KeyDisplay& want) {
        const KeyLegends legends = source->legends();
        const KeyDisplay* d = legends.find(code);
        return d && *d == want;
    };
    EXPECT_TRUE(waitUntil([&] { return shows(KEY_Y, D::letter("Z")); }))
        << source->legends().size() << " legends";
    EXPECT_TRUE(shows(KEY_Z, D::letter("Y")));
    EXPECT_TRUE(shows(KEY_MINUS, D::textWithSecondary("\u00df", "?")));
    EXPECT_TRUE(shows(KEY_EQUAL, D::textWithSecondary("\u00b4", "`"))); // dead acute, grave
}

} // namespace
} // namespace pulcro
