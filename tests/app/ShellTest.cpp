#include "LeakCheckPause.h"
#include "MainLoopWait.h"
#include "QuickItemTree.h"
#include "StandInUpdates.h"
#include "app/AppUpdater.h"
#include "app/PulcroApp.h"
#include "app/TrayItem.h"
#include "model/SettingsKeys.h"
#include "platform/SystemAppearance.h"
#include "platform/testing/SimulatedPlatform.h"
#include "ui/components/SymbolGlyphs.h"
#include "ui/components/SymbolTable.h"
#include "ui/main/ContentViewModel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

using testing::StandInUpdates;
using testing::waitUntil;
using testing::waitUntilStill;

// The whole shell on the simulated platform, with its settings in a fresh folder.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { app.reset(); }

    void start(std::optional<bool> onboardingComplete = std::nullopt, bool withFramework = false) {
        auto sim = std::make_unique<SimulatedPlatform>();
        platform = sim.get();
        for (const char* icon : {"io.github.pulcro.Pulcro-symbolic.svg",
                                 "io.github.pulcro.Pulcro-locked-symbolic.svg"})
            platform->resources[std::string("icons/") + icon] =
                std::string(PULCRO_RESOURCE_DIR "/icons/") + icon;
        if (withFramework) {
            platform->updateControllerFactory = updates.factory();
        }
        auto store = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        if (onboardingComplete)
            store->writeBool(settings::onboardingComplete, *onboardingComplete);
        app = std::make_unique<PulcroApp>(std::move(sim), std::move(store),
                                          std::make_unique<FixedSystemAppearance>());
        ASSERT_TRUE(app->showWindows());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->mainWindow()));
        ASSERT_NE(app->trayItem(), nullptr);
    }
    QQuickItem* overlay() const {
        return app->mainWindow()->findChild<QQuickItem*>("introductionOverlay");
    }
    QObject* introduction() const {
        return overlay() ? overlay()->property("item").value<QObject*>() : nullptr;
    }
    bool introductionGone() const {
        return QTest::qWaitFor([&] { return !overlay()->isVisible() && !introduction(); }, 5000);
    }

    QTemporaryDir dir;
    SimulatedPlatform* platform = nullptr;
    StandInUpdates updates;
    std::unique_ptr<PulcroApp> app;
};

TEST_F(ShellTest, firstLaunchShowsTheIntroductionOverTheMainView) {
    start();
    EXPECT_FALSE(app->onboardingComplete());
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_DOUBLE_EQ(overlay()->opacity(), 1.0); // covers the view from the first frame
    EXPECT_GT(overlay()->z(), 0.0);
    ASSERT_NE(introduction(), nullptr);
    EXPECT_EQ(introduction()->property("onboardingComplete").toBool(), false);
    EXPECT_EQ(app->trayItem()->symbolName(), QStringLiteral("keyboard"));
}

TEST_F(ShellTest, theIntroductionCoversTheMainViewForKeysClicksAndScreenReaders) {
    start();
    QQuickWindow* window = app->mainWindow();
    QQuickItem* content = testing::itemNamed(window->contentItem(), QStringLiteral("contentView"));
    QQuickItem* lockButton = testing::itemNamed(content, QStringLiteral("lockButton"));
    ASSERT_NE(lockButton, nullptr);
    auto under = [&](QQuickItem* item) {
        for (; item; item = item->parentItem()) {
            if (item == content)
                return true;
        }
        return false;
    };
    // Covered whole: nothing of the main view is drawn or offered to assistive technology.
    EXPECT_FALSE(content->isVisible());
    EXPECT_FALSE(content->isEnabled());

    // Tab walks through the introduction's own controls only, and Space or Return on whatever
    // has the focus never reaches the lock button.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        SCOPED_TRACE(i);
        EXPECT_FALSE(under(window->activeFocusItem()));
        EXPECT_FALSE(lockButton->hasActiveFocus());
    }
    QTest::keyClick(window, Qt::Key_Backtab);
    // A click where the lock button sits lands on the introduction.
    const QPoint lockCentre =
        lockButton->mapToScene(QPointF(lockButton->width() / 2, lockButton->height() / 2))
            .toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, lockCentre);
    QTest::keyClick(window, Qt::Key_Space);
    QTest::keyClick(window, Qt::Key_Return);
    // Whatever those keys queued has run once marks queued after them have come back (three in
    // turn: a queued step may queue the next).
    for (int turn = 0; turn < 3; ++turn) {
        bool back = false;
        QMetaObject::invokeMethod(
            qApp, [&back] { back = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(waitUntil([&] { return back; }));
    }
    EXPECT_FALSE(app->blocker().isLocked());

    // Once the introduction has gone, the main view is reachable again.
    introduction()->setProperty("onboardingComplete", true);
    ASSERT_TRUE(introductionGone());
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(content->isEnabled());
}

TEST_F(ShellTest, laterLaunchShowsTheMainViewAlone) {
    start(true);
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_EQ(introduction(), nullptr);
}

TEST_F(ShellTest, finishingFadesTheIntroductionOutAndVerIntroduccionBringsANewOne) {
    start();
    QObject* first = introduction();
    ASSERT_NE(first, nullptr);
    auto* flow = first->property("model").value<QObject*>();
    ASSERT_NE(flow, nullptr);
    QMetaObject::invokeMethod(flow, "advance");
    ASSERT_EQ(flow->property("step").toInt(), 1);
    // The introduction reports completion through its two-way flag.
    first->setProperty("onboardingComplete", true);
    EXPECT_TRUE(app->onboardingComplete());
    EXPECT_EQ(app->settings().readBool(settings::onboardingComplete), true);
    EXPECT_GT(overlay()->opacity(), 0.5); // fading, not gone at once
    ASSERT_TRUE(introductionGone());

    // "Ver introducción" in the main window asks the shell, which stores false.
    QSignalSpy spy(app.get(), &PulcroApp::onboardingCompleteChanged);
    app->contentViewModel().showIntroduction();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(app->onboardingComplete());
    EXPECT_EQ(app->settings().readBool(settings::onboardingComplete), false);
    EXPECT_LT(overlay()->opacity(), 0.5); // fading in, not there at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay()->opacity() == 1.0; }, 5000));
    EXPECT_TRUE(overlay()->isVisible());
    ASSERT_NE(introduction(), nullptr);
    // A new introduction, from its beginning.
    EXPECT_EQ(introduction()->property("model").value<QObject*>()->property("step").toInt(), 0);
    EXPECT_EQ(introduction()->property("onboardingComplete").toBool(), false);

    // Completing through the settings store (the introduction's other path) also fades it out.
    app->settings().writeBool(settings::onboardingComplete, true);
    EXPECT_TRUE(introductionGone());
}

TEST_F(ShellTest, menuBarImageFollowsTheLockState) {
    start(true);
    TrayItem& item = *app->trayItem();
    QSignalSpy changed(&item, &TrayItem::iconChanged);
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("Pulcro"));
    const qint64 unlockedIcon = item.trayIcon().icon().cacheKey();
    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    EXPECT_EQ(item.symbolName(), QStringLiteral("keyboard.badge.xmark"));
    EXPECT_NE(item.trayIcon().icon().cacheKey(), unlockedIcon);
    app->blocker().unlock();
    EXPECT_EQ(item.symbolName(), QStringLiteral("keyboard"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(item.trayIcon().icon().isNull());
}

TEST_F(ShellTest, theTrayIconIsTheThemesSymbolicIconInThePanelsInk) {
    start(true);
    TrayItem& item = *app->trayItem();
    EXPECT_EQ(item.iconName(), "io.github.pulcro.Pulcro-symbolic");
    // The name reaches the panel, which recolours a symbolic icon itself.
    EXPECT_EQ(item.trayIcon().icon().name(), "io.github.pulcro.Pulcro-symbolic");
    const auto inked = [](const QImage& image, const QColor& ink) {
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200) {
                    ++pixels;
                    if (c.rgb() != ink.rgb())
                        return -1;
                }
            }
        return pixels;
    };
    const QImage unlocked = item.trayIcon().icon().pixmap(22).toImage();
    const QColor ink =
        TrayItem::panelInk(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), ColorScheme::dark);
    EXPECT_GT(inked(unlocked, ink), 40) << "not drawn in the panel's ink";
    app->blocker().lock();
    EXPECT_EQ(item.iconName(), "io.github.pulcro.Pulcro-locked-symbolic");
    EXPECT_EQ(item.trayIcon().icon().name(), "io.github.pulcro.Pulcro-locked-symbolic");
    const QImage locked = item.trayIcon().icon().pixmap(22).toImage();
    EXPECT_GT(inked(locked, ink), 40);
    EXPECT_NE(locked, unlocked) << "the locked form looks like the unlocked one";
}

TEST(TrayItemInk, followsThePanelNotPulcrosOwnAppearance) {
    struct Row {
        const char* desktops;
        ColorScheme scheme;
        QColor ink;
    };
    const QColor white(0xff, 0xff, 0xff), dark(0x2e, 0x34, 0x36);
    const Row rows[] = {
        {"GNOME", ColorScheme::light, white}, // GNOME's bar is dark in light mode too
        {"ubuntu:GNOME", ColorScheme::light, white}, {"GNOME", ColorScheme::dark, white},
        {"KDE", ColorScheme::light, dark},           {"KDE", ColorScheme::dark, white},
        {"XFCE", ColorScheme::light, dark},          {"", ColorScheme::dark, white},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desktops);
        EXPECT_EQ(TrayItem::panelInk(QString::fromLatin1(row.desktops), row.scheme), row.ink);
    }
}

TEST_F(ShellTest, contextMenuOpensTheWindowThenHasAboutThenCheckForUpdatesThenQuit) {
    start(true);
    TrayItem& item = *app->trayItem();
    QStringList texts;
    for (QAction* a : item.contextMenu().actions())
        texts << (a->isSeparator() ? QStringLiteral("--") : a->text());
    EXPECT_EQ(texts, (QStringList{"Abrir Pulcro", "--", "Acerca de Pulcro",
                                  "Buscar actualizaciones…", "--", "Salir de Pulcro"}));
    app->mainWindow()->hide();
    item.openWindowAction().trigger();
    EXPECT_TRUE(app->mainWindow()->isVisible());
    EXPECT_EQ(item.quitAction().shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // No update framework on this platform: present, disabled, and doing nothing.
    EXPECT_FALSE(app->updater().hasController());
    EXPECT_FALSE(item.checkForUpdatesAction().isEnabled());
}

// "Acerca de Pulcro" opens the program's own window: image, name, version, purpose, licence and
// two links, all reached by Tab from the close button that has the focus; Return follows a link,
// Escape closes.
TEST_F(ShellTest, theAboutWindowShowsTheProgramAndIsUsedByKeyboard) {
    const testing::LeakCheckPause pause;
    start(true);
    platform->programVersion = QStringLiteral("1.2.3");
    // The shell's appearance is dark: the dark image.
    platform->resources["icon-dark.svg"] = PULCRO_RESOURCE_DIR "/icon-dark.svg";
    platform->resources["icon-light.svg"] = PULCRO_RESOURCE_DIR "/icon-light.svg";
    TrayItem& item = *app->trayItem();
    item.aboutAction().trigger();
    QQuickWindow* about = item.aboutWindow();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    EXPECT_EQ(about->title(), QStringLiteral("Acerca de Pulcro"));
    const auto text = [about](const char* name) {
        QQuickItem* i = testing::itemNamed(about->contentItem(), QString::fromLatin1(name));
        return i && i->isVisible() ? i->property("text").toString() : QString();
    };
    EXPECT_EQ(text("aboutName"), QStringLiteral("Pulcro"));
    EXPECT_EQ(text("aboutVersion"), QStringLiteral("Versión 1.2.3"));
    EXPECT_FALSE(text("aboutPurpose").isEmpty());
    EXPECT_TRUE(text("aboutLicence").contains(QLatin1String("MIT")));
    QQuickItem* image = testing::itemNamed(about->contentItem(), QStringLiteral("aboutImage"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->property("source").toUrl().toString().endsWith("icon-dark.svg"));
    // Everything fits: the window is as tall as its content.
    QQuickItem* body = testing::itemNamed(about->contentItem(), QStringLiteral("aboutBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_LE(body->y() + body->height(), about->height());

    const auto focused = [about] {
        QQuickItem* f = about->activeFocusItem();
        return f ? f->objectName() : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "aboutCloseButton"; }, 5000));
    QTest::keyClick(about, Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("projectPageLink"));
    QTest::keyClick(about, Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("privacyNoteLink"));
    QTest::keyClick(about, Qt::Key_Return);
    const auto calls = platform->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "open privacyNote"), 1);
    QTest::keyClick(about, Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("aboutCloseButton"));

    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about->isVisible(); }, 5000));
    EXPECT_TRUE(app->mainWindow()->isVisible()) << "closing the about window closed more";

    // Opened again: the same window, the focus on its button again; Space closes it.
    item.aboutAction().trigger();
    EXPECT_EQ(item.aboutWindow(), about);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "aboutCloseButton"; }, 5000));
    QTest::keyClick(about, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about->isVisible(); }, 5000));
}

TEST_F(ShellTest, checkForUpdatesIsEnabledOnlyWhileACheckCanStart) {
    start(true, true);
    ASSERT_TRUE(updates.started());
    QAction& check = app->trayItem()->checkForUpdatesAction();
    QCoreApplication::processEvents();
    EXPECT_FALSE(check.isEnabled());
    updates.report(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(check.isEnabled());
    check.trigger();
    EXPECT_EQ(updates.checks(), 1);
    updates.report(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(check.isEnabled());
}

TEST_F(ShellTest, panelOpensFramelessBesideTheIconAndClosesWhenItLosesFocus) {
    start(true);
    TrayItem& item = *app->trayItem();
    // Nothing of the panel exists until it is first opened.
    EXPECT_EQ(item.panel(), nullptr);

    platform->clearCalls();
    const QRect icon(600, 0, 22, 22);
    item.togglePanel(icon, QPoint());
    QPointer<QQuickWindow> panel = item.panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(panel->flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(panel->width(), 290);
    EXPECT_GT(panel->height(), 200);
    EXPECT_EQ(panel->y(), icon.bottom() + 1 + 4);
    EXPECT_EQ(panel->x() + panel->width() / 2, icon.center().x());
    // The permission is refreshed, without a prompt, each time the panel is shown.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto calls = platform->calls();
            return std::find(calls.begin(), calls.end(), "access noprompt") != calls.end();
        },
        2000));

    // Another window takes the focus: the panel goes away, and with it its window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    app->mainWindow()->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, 5000));
    EXPECT_EQ(item.panel(), nullptr);

    // A click on the icon toggles it, once that click is no longer the one that took the focus;
    // each opening is a new window.
    ASSERT_TRUE(waitUntil([&] { return item.clickOpensPanel(); }));
    item.togglePanel(icon, QPoint());
    QPointer<QQuickWindow> again = item.panel();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    item.togglePanel(icon, QPoint());
    EXPECT_EQ(item.panel(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.isNull(); }, 5000));
}

// A closed panel keeps nothing of what it showed: a lock started and the sound row switched off
// while it was closed show in the next one.
TEST_F(ShellTest, aPanelOpenedAgainShowsTheStateOfNow) {
    start(true);
    TrayItem& item = *app->trayItem();
    const QRect icon(600, 0, 22, 22);
    item.togglePanel(icon, QPoint());
    ASSERT_NE(item.panel(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(item.panel()));
    QPointer<QQuickWindow> first = item.panel();
    item.togglePanel(icon, QPoint());
    ASSERT_EQ(item.panel(), nullptr);

    // The lock comes before the closed window has gone.
    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    ASSERT_TRUE(waitUntil([&] { return item.clickOpensPanel(); }));
    item.togglePanel(icon, QPoint());
    ASSERT_NE(item.panel(), nullptr);
    auto* lockRow = testing::itemNamed(item.panel()->contentItem(), QStringLiteral("menuLockRow"));
    ASSERT_NE(lockRow, nullptr);
    EXPECT_EQ(lockRow->property("title").toString(), QStringLiteral("Desbloquear teclado"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    app->blocker().unlock();
}

TEST_F(ShellTest, thePanelStaysAgainstItsTrayAndOnScreenWhenItsHeightChanges) {
    start(true);
    TrayItem& item = *app->trayItem();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect icon;
    };
    const Case cases[] = {
        {"top tray: grows downward", QRect(area.center().x(), area.top(), 22, 22)},
        {"bottom tray: grows upward", QRect(area.center().x(), area.bottom() - 21, 22, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item.showPanel(c.icon, QPoint());
        QQuickWindow* panel = item.panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        const bool fromTop = c.icon.top() == area.top();
        auto against = [&] {
            return fromTop ? panel->y() == c.icon.bottom() + 1 + 4
                           : panel->y() + panel->height() == c.icon.top() - 4;
        };
        auto model = panel->property("panel").value<QObject*>();
        ASSERT_NE(model, nullptr);
        for (bool open : {true, false, true, false}) {
            SCOPED_TRACE(open);
            const int before = panel->height();
            QMetaObject::invokeMethod(model, "setRowOn", Q_ARG(QString, "menuAppearanceSection"),
                                      Q_ARG(bool, open));
            ASSERT_TRUE(waitUntil([&] { return panel->height() != before; }));
            ASSERT_TRUE(waitUntilStill([&] { return panel->geometry(); }));
            EXPECT_TRUE(against()) << panel->y() << "+" << panel->height();
            EXPECT_TRUE(area.contains(panel->geometry())) << panel->y();
        }
        // A lock shrinks it to its locked rows: still against the tray.
        app->blocker().lock();
        ASSERT_TRUE(waitUntilStill([&] { return panel->geometry(); }));
        EXPECT_TRUE(against()) << panel->y() << "+" << panel->height();
        app->blocker().unlock();
        panel->hide();
        ASSERT_TRUE(waitUntil([&] { return !item.panel() || !item.panel()->isVisible(); }));
    }
}

TEST(TrayItemGeometry, panelSitsNextToTheIconInsideTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    const QSize panel(290, 400);
    struct Case {
        const char* name;
        QRect icon;
        QPoint anchor;
        QRect expected;
    };
    const Case cases[] = {
        {"top bar, middle", QRect(600, 0, 24, 24), {}, QRect(466, 28, 290, 400)},
        {"top bar, right corner", QRect(1250, 0, 24, 24), {}, QRect(990, 28, 290, 400)},
        {"bottom panel, left corner", QRect(4, 776, 24, 24), {}, QRect(0, 372, 290, 400)},
        {"no icon rectangle: at the pointer", QRect(), QPoint(900, 10), QRect(755, 15, 290, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrayItem::panelGeometry(c.icon, c.anchor, panel, screen), c.expected);
    }
}

TEST_F(ShellTest, withoutATrayTheMainWindowStillWorks) {
    start(true);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a tray";
    EXPECT_FALSE(app->trayItem()->show());
    EXPECT_FALSE(app->trayItem()->trayIcon().isVisible());
    EXPECT_TRUE(app->mainWindow()->isVisible());
}

TEST_F(ShellTest, ctrlQQuitsFromTheMainWindow) {
    start(true);
    QSignalSpy quit(app->qmlEngine(), &QQmlEngine::quit);
    QTest::keyClick(app->mainWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
}

// The shortcut is the application's: the open panel answers it once (not twice, not
// ambiguously), and with the panel never opened it still quits.
TEST_F(ShellTest, ctrlQQuitsOnceFromTheOpenPanel) {
    start(true);
    TrayItem& item = *app->trayItem();
    item.togglePanel(QRect(600, 0, 22, 22), QPoint());
    QQuickWindow* panel = item.panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QSignalSpy quit(app->qmlEngine(), &QQmlEngine::quit);
    QTest::keyClick(panel, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
}

// The names of this process's threads, one per thread.
QStringList threadNames() {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}
int pooledThreads() {
    return static_cast<int>(threadNames().count(QStringLiteral("Thread (pooled)")));
}

// Drawing a lock's frames takes at most one thread of Qt's pool, and only for a moment: the
// process soon has the threads it had before the lock.
TEST_F(ShellTest, aLockLeavesNoThreadsBehindOnceDrawn) {
    const int waitMs = PulcroApp::kSharedPoolExpiryMs + 10000;
    start(true);
    ASSERT_TRUE(waitUntilStill([&] { return app->mainWindow()->grabWindow(); }));
    EXPECT_LE(pooledThreads(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pooledThreads() == 0; }, waitMs));
    const int before = static_cast<int>(threadNames().size());

    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    ASSERT_TRUE(waitUntilStill([&] { return app->mainWindow()->grabWindow(); }));
    EXPECT_LE(pooledThreads(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pooledThreads() == 0; }, waitMs));
    EXPECT_LE(threadNames().size(), before)
        << threadNames().join(QStringLiteral(", ")).toStdString();
    app->blocker().unlock();
}

// Every QML file of the program comes compiled with it: showing the main window, the
// introduction and the panel compiles nothing at run time. A file that is not compiled in (the
// probe) is compiled at run time and leaves its compilation in the engine's disk cache, which
// is how the check sees it.
TEST_F(ShellTest, everyViewIsLoadedFromTheCompiledCache) {
    QTemporaryDir compiled;
    ASSERT_TRUE(compiled.isValid());
    qputenv("QML_DISK_CACHE_PATH", compiled.path().toUtf8());
    const auto compiledAtRunTime = [&] {
        return QDir(compiled.path()).entryList({QStringLiteral("*.qmlc")}, QDir::Files);
    };
    start(false);
    ASSERT_NE(introduction(), nullptr);
    app->trayItem()->togglePanel(QRect(600, 0, 22, 22), QPoint());
    ASSERT_NE(app->trayItem()->panel(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->trayItem()->panel()));
    EXPECT_EQ(compiledAtRunTime(), QStringList());

    QFile probe(dir.filePath(QStringLiteral("Probe.qml")));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.write("import QtQuick\nItem {}\n");
    probe.close();
    QQmlComponent component(app->qmlEngine(), QUrl::fromLocalFile(probe.fileName()));
    std::unique_ptr<QObject> made(component.create());
    ASSERT_NE(made, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(compiledAtRunTime().size(), 1);
    qunsetenv("QML_DISK_CACHE_PATH");
}

// The bundled icon font is registered straight from the program's resources and draws the
// table's glyphs.
TEST(IconFont, isRegisteredFromTheResourcesAndDrawsTheTablesGlyphs) {
    const QString family = SymbolGlyphs::ensureFontLoaded();
    ASSERT_FALSE(family.isEmpty());
    QFont font(family);
    font.setPixelSize(24);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), family);
    for (const QString& name : SymbolTable::names()) {
        for (QChar c : SymbolTable::glyph(name).text)
            EXPECT_TRUE(raw.supportsCharacter(c)) << name.toStdString();
    }
}

// The windows are built and rebuilt, the tray asks for the updater: the update framework is still
// started once, and the engine the views bind to stays the one created first.
TEST_F(ShellTest, updaterIsCreatedOnceForTheProcess) {
    start(true, /*withFramework=*/true);
    KeyboardBlocker* const engine = &app->blocker();
    AppUpdater* const updater = &app->updater();
    ASSERT_TRUE(app->showWindows());
    ASSERT_TRUE(app->showWindows());
    EXPECT_EQ(&app->updater(), updater);
    EXPECT_EQ(&app->blocker(), engine);
    const auto calls = platform->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update.start"), 1);
}

} // namespace
} // namespace pulcro
