// The keymap a real sway gives Pulcro's own keyboard of Qt's seat. The seat's keyboard is the
// test compositor's virtual keyboard (wtype), whose keymap has one key, of one level, for "x".
#include "MainLoopWait.h"
#include "WaylandTestEnvironment.h"
#include "platform/linux/wayland/SeatKeymapLegendSource.h"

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

} // namespace
} // namespace pulcro
