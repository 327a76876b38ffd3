// Pulcro itself on a real sway, with the real platform: no input guard can run here, sway lets a
// window inhibit its shortcuts, so a lock is the full-screen hold shown by the program's own
// view. sway's binding does not act while locked and its key counts as cleaned; three Escapes
// give it back; sway moving the focus ends the lock and the window says why.
#include "HeadlessCompositor.h"
#include "MainLoopWait.h"
#include "RenderedContrast.h"
#include "WaylandTestEnvironment.h"
#include "app/PulcroApp.h"
#include "app/QmlHoldWindow.h"
#include "i18n/Translations.h"
#include "model/SettingsKeys.h"
#include "platform/linux/LinuxPlatform.h"
#include "ui/main/ContentViewModel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace pulcro {
namespace {

using namespace std::chrono_literals;
using testing::compositor;
using testing::waitUntil;

class PulcroOnSway : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::waylandSkipReason().empty())
            GTEST_SKIP() << testing::waylandSkipReason();
        ASSERT_TRUE(dir.isValid());
        auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        settings->writeBool(settings::onboardingComplete, true);
        app = std::make_unique<PulcroApp>(
            std::make_unique<LinuxPlatform>(QStringLiteral(PULCRO_RESOURCE_DIR)),
            std::move(settings), std::make_unique<FixedSystemAppearance>(ColorScheme::light));
        ASSERT_TRUE(app->showWindows());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->mainWindow()));
    }
    void TearDown() override {
        app.reset();
        if (testing::waylandSkipReason().empty())
            compositor().command("workspace 1");
    }
    KeyboardBlocker& engine() { return app->blocker(); }
    // The lock button, as a click on it would.
    bool lockHeld() {
        QElapsedTimer asked;
        asked.start();
        app->contentViewModel().toggleLock();
        const bool held = waitUntil([&] { return engine().isLocked(); }, 30s, 1ms);
        std::printf("lock button to keys held by Pulcro's full-screen view: %lld ms\n",
                    static_cast<long long>(asked.elapsed()));
        return held;
    }
    QQuickWindow* holdWindow() const {
        return app->holdWindow() ? app->holdWindow()->window() : nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<PulcroApp> app;
};

TEST_F(PulcroOnSway, onlyTheFullScreenLockIsOfferedWhereNoGuardCanRun) {
    EXPECT_FALSE(engine().offersLockModeChoice());
    EXPECT_EQ(engine().lockModeRaw(), QStringLiteral("fullScreen"));
    EXPECT_TRUE(engine().refreshPermission(false));
    EXPECT_EQ(app->platform().inputAccess().route(), InputAccessRoute::fullScreen);
    // No question before the first lock: there is nothing to pick.
    ASSERT_TRUE(lockHeld());
    EXPECT_FALSE(app->contentViewModel().asksLockMode());
}

TEST_F(PulcroOnSway, theBindingDoesNotActWhileLockedAndThreeEscapesGiveItBack) {
    ASSERT_TRUE(lockHeld());
    QQuickWindow* hold = holdWindow();
    ASSERT_NE(hold, nullptr);
    EXPECT_TRUE(hold->isVisible());
    EXPECT_TRUE(hold->isActive());
    EXPECT_TRUE(hold->windowStates() & Qt::WindowFullScreen);
    EXPECT_TRUE(waitUntil([&] { return hold->size() == hold->screen()->size(); }, 10s));
    const int bindings = compositor().bindingCount();

    // wtype sends its keys through a keymap of its own, numbered in the order it meets them: the
    // key arrives, but not as KEY_K.
    ASSERT_TRUE(compositor().type("-M ctrl -M alt -k k -m alt -m ctrl"));
    ASSERT_TRUE(waitUntil([&] { return !engine().cleanedKeys().empty(); }, 20s));
    EXPECT_EQ(compositor().bindingCount(), bindings);
    EXPECT_TRUE(engine().isLocked());

    ASSERT_TRUE(compositor().type("-k Escape -k Escape -k Escape"));
    ASSERT_TRUE(waitUntil([&] { return !engine().isLocked(); }, 20s));
    EXPECT_EQ(engine().statusDetail(), QStringLiteral("Teclado activo."));
    EXPECT_FALSE(hold->isVisible());

    ASSERT_TRUE(compositor().type("-M ctrl -M alt -k k -m alt -m ctrl"));
    EXPECT_TRUE(waitUntil([&] { return compositor().bindingCount() == bindings + 1; }, 20s));
}

TEST_F(PulcroOnSway, swayMovingTheFocusEndsTheLockAndTheWindowSaysWhy) {
    ASSERT_TRUE(lockHeld());
    ASSERT_TRUE(compositor().command("workspace 2"));
    ASSERT_TRUE(waitUntil([&] { return !engine().isLocked(); }, 20s));
    const QString why = QStringLiteral("El bloqueo terminó: otra ventana tomó el teclado.");
    EXPECT_EQ(engine().statusDetail(), why);
    EXPECT_EQ(app->contentViewModel().unlockedStatus(), why);
    EXPECT_FALSE(holdWindow()->isVisible());
    const int bindings = compositor().bindingCount();
    ASSERT_TRUE(compositor().type("-M ctrl -M alt -k k -m alt -m ctrl"));
    EXPECT_TRUE(waitUntil([&] { return compositor().bindingCount() == bindings + 1; }, 20s));
}

// A click anywhere but on the unlock button changes nothing; a click on it unlocks.
TEST_F(PulcroOnSway, onlyTheUnlockButtonAnswersAClick) {
    ASSERT_TRUE(lockHeld());
    QQuickWindow* hold = holdWindow();
    ASSERT_NE(hold, nullptr);
    QTest::mouseClick(hold, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(hold, Qt::LeftButton, {},
                      hold->contentItem()->boundingRect().center().toPoint());
    QCoreApplication::processEvents();
    EXPECT_TRUE(engine().isLocked());
    QQuickItem* button = hold->findChild<QQuickItem*>("holdUnlockButton");
    ASSERT_NE(button, nullptr);
    const QPointF centre = button->mapToScene(button->boundingRect().center());
    QTest::mouseClick(hold, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_TRUE(waitUntil([&] { return !engine().isLocked(); }, 10s));
}

// The full-screen view as drawn by sway, in Spanish and English, light and dark: every text reads
// at 4.5:1 on what it lies on (the unlock button's large bold label at 3:1), and the lines fit the
// output.
TEST(PulcroOnSwayLooks, theFullScreenViewReadsInEveryLanguage) {
    if (!testing::waylandSkipReason().empty())
        GTEST_SKIP() << testing::waylandSkipReason();
    for (const auto& [language, scheme] :
         {std::pair{"es", ColorScheme::light}, std::pair{"en", ColorScheme::dark}}) {
        SCOPED_TRACE(language);
        Translations texts{QString::fromLatin1(language)};
        QTemporaryDir dir;
        auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        settings->writeBool(settings::onboardingComplete, true);
        PulcroApp app(std::make_unique<LinuxPlatform>(QStringLiteral(PULCRO_RESOURCE_DIR)),
                      std::move(settings), std::make_unique<FixedSystemAppearance>(scheme));
        ASSERT_TRUE(app.showWindows());
        app.contentViewModel().toggleLock();
        ASSERT_TRUE(waitUntil([&] { return app.blocker().isLocked(); }, 30s));
        QQuickWindow* hold = app.holdWindow()->window();
        ASSERT_TRUE(waitUntil([&] { return hold->size() == hold->screen()->size(); }, 10s));
        const QImage picture = testing::waitUntilStill([&] { return hold->grabWindow(); })
                                   ? hold->grabWindow()
                                   : QImage();
        ASSERT_FALSE(picture.isNull());
        const std::pair<const char*, double> inks[] = {{"holdHintText", 4.5},
                                                       {"holdNoticeText", 4.5},
                                                       {"holdCount", 4.5},
                                                       {"holdUnlockText", 3.0}};
        for (const auto& [name, least] : inks) {
            auto* text = hold->findChild<QQuickItem*>(QString::fromLatin1(name));
            ASSERT_NE(text, nullptr) << name;
            EXPECT_GE(testing::renderedContrast(picture, text).ratio, least) << name;
            const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            EXPECT_GE(box.left(), 0) << name;
            EXPECT_LE(box.right(), hold->width()) << name;
        }
        auto* notice = hold->findChild<QQuickItem*>(QStringLiteral("holdNoticeText"));
        EXPECT_EQ(notice->property("text").toString(),
                  QString::fromLatin1(language) == QLatin1String("en")
                      ? QStringLiteral("Console switching (Ctrl+Alt+F1…) and SysRq still act.")
                      : QStringLiteral("Siguen actuando el cambio de consola (Ctrl+Alt+F1…) y "
                                       "SysRq."));
        app.blocker().unlock();
    }
}

} // namespace
} // namespace pulcro
