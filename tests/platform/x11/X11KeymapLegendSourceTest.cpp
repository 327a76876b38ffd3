// The legends of the X server's keymap, read on Qt's own connection to a private Xvfb: a new
// keymap (setxkbmap) and a layout switch (the server's group lock) change what the main window's
// keyboard draws.
#include "platform/linux/xkb/X11KeymapLegendSource.h"
#include "MainLoopWait.h"
#include "X11TestEnvironment.h"
#include "XvfbServer.h"
#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/SystemAppearance.h"
#include "platform/testing/SimulatedPlatform.h"
#include "ui/main/ContentViewModel.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace pulcro {
namespace {

using testing::waitUntil;

class X11KeymapLegendSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::x11SkipReason().empty())
            GTEST_SKIP() << testing::x11SkipReason();
        if (testing::findExecutable("setxkbmap").empty())
            GTEST_SKIP() << "setxkbmap is not installed (package x11-xkb-utils)";
        ASSERT_TRUE(setxkbmap({"us"}));
        ASSERT_TRUE(dir.isValid());
        source = X11KeymapLegendSource::create();
        ASSERT_NE(source, nullptr);
        settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        blocker = std::make_unique<KeyboardBlocker>(platform, *settings);
        palette = std::make_unique<ThemePalette>(*settings, appearance);
        view = std::make_unique<ContentViewModel>(
            *blocker, *settings, *palette,
            ContentViewModel::Services{platform.workspace(), platform.timers(), platform.clock(),
                                       source.get()},
            [](const QDateTime&) { return false; });
    }

    // The server's keymap set as a user's desktop would set it.
    static bool setxkbmap(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("setxkbmap"),
                QStringList{"-display", QString::fromStdString(testing::x11Display())} + args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }
    // Locks the server's keyboard group from another client, as a layout-switch key does.
    static void lockGroup(std::uint8_t group) {
        xcb_connection_t* c = xcb_connect(testing::x11Display().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(c), 0);
        std::free(xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr));
        xcb_xkb_latch_lock_state(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, /*lockGroup=*/1, group, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }
    // What the main window's keyboard draws on that key: its legend kind and characters.
    QString drawn(KeyCode code) const {
        VirtualKeyItem* item = view->keyboard()->itemForKey(code);
        if (!item)
            return QStringLiteral("<no key>");
        return item->displayKind() + ' ' + item->primary() + ' ' + item->secondary();
    }

    QTemporaryDir dir;
    SimulatedPlatform platform;
    FixedSystemAppearance appearance;
    std::unique_ptr<X11KeymapLegendSource> source;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<KeyboardBlocker> blocker;
    std::unique_ptr<ThemePalette> palette;
    std::unique_ptr<ContentViewModel> view;
};

TEST_F(X11KeymapLegendSourceTest, aNewKeymapChangesTheDrawnLegends) {
    EXPECT_EQ(drawn(KEY_Y), "letter Y ");
    EXPECT_EQ(drawn(KEY_GRAVE), "textWithSecondary ` ~");

    QSignalSpy items(view->keyboard(), &VirtualKeyboardModel::itemsChanged);
    ASSERT_TRUE(setxkbmap({"de"}));
    ASSERT_TRUE(waitUntil([&] { return drawn(KEY_Y) == "letter Z "; }))
        << drawn(KEY_Y).toStdString();
    EXPECT_EQ(drawn(KEY_GRAVE), "textWithSecondary ^ \u00b0");
    // Keys without a character keep their own legends.
    EXPECT_EQ(drawn(KEY_ENTER), "symbol return.left ");
    EXPECT_EQ(drawn(KEY_F1), "symbol sun.min ");

    ASSERT_TRUE(setxkbmap({"fr"}));
    ASSERT_TRUE(waitUntil([&] { return drawn(KEY_Q) == "letter A "; }))
        << drawn(KEY_Q).toStdString();
    EXPECT_EQ(drawn(KEY_1), "textWithSecondary & 1");
    // setxkbmap sends several notifications; each keymap is read and drawn once.
    EXPECT_EQ(items.count(), 2);

    ASSERT_TRUE(setxkbmap({"us"}));
    ASSERT_TRUE(waitUntil([&] { return drawn(KEY_Q) == "letter Q "; }));
}

TEST_F(X11KeymapLegendSourceTest, aLayoutSwitchDrawsTheOtherGroupsLegends) {
    ASSERT_TRUE(setxkbmap({"us,ru"}));
    ASSERT_TRUE(waitUntil([&] { return source->legends().find(KEY_Q) != nullptr; }));
    EXPECT_EQ(drawn(KEY_Q), "letter Q ");
    lockGroup(1);
    ASSERT_TRUE(waitUntil([&] { return drawn(KEY_Q) == "letter \u0419 "; }))
        << drawn(KEY_Q).toStdString();
    lockGroup(0);
    ASSERT_TRUE(waitUntil([&] { return drawn(KEY_Q) == "letter Q "; }));
    ASSERT_TRUE(setxkbmap({"us"}));
}

} // namespace
} // namespace pulcro
