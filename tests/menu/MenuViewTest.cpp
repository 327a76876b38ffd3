/*
 * Loads the menu panel's QML into a window and checks what it shows and what clicks on it do.
 * load() builds the objects, passes them to the view as initial properties and waits for the
 * picture to come to rest. The tests then change the engine, the theme or the panel model, or
 * click at a point of a named item, and compare the window with the model behind it. Code that
 * changes state directly needs settle() before it reads the window; clickAt() settles on its own.
 */
#include "MainLoopWait.h"
#include "MenuFixture.h"
#include "QuickItemTree.h"
#include "StandInUpdates.h"

#include "app/AppUpdater.h"

#include <QDir>
#include <QKeySequence>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>

namespace pulcro::testing {
namespace {

using ::testing::ElementsAreArray;

// The panel loaded offscreen in its own window, over an engine on the simulated platform.
class MenuViewTest : public MenuFixture {
protected:
    void load(bool withUpdater = false) {
        make();
        // Needs the engine from make(), because it makes the engine read the permission again.
        // Tests of the missing permission withdraw it after load().
        setPermission(true);
        if (withUpdater) {
            // Has to be in place before the next step asks the platform for its update framework.
            platform.updateControllerFactory = updates.factory();
        }
        updater = std::make_unique<AppUpdater>(platform.updateFramework());
        view = std::make_unique<QQuickView>();
        // Lets the QML engine find modules in the compiled-in resources; imports are resolved
        // during setSource(), so the path comes first.
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        // The window takes the size of the root item, so a grabbed picture grows and shrinks with
        // the panel. The height comparison in the screenshot test relies on this.
        view->setResizeMode(QQuickView::SizeViewToRootObject);
        // Initial properties take effect when the root item is created, so they must be set before
        // setSource(). The view gets plain pointers; the fixture's smart pointers keep the
        // ownership.
        view->setInitialProperties({{"blocker", QVariant::fromValue<QObject*>(engine.get())},
                                    {"settings", QVariant::fromValue<QObject*>(settings.get())},
                                    {"theme", QVariant::fromValue<QObject*>(theme.get())},
                                    {"panel", QVariant::fromValue<QObject*>(panel.get())},
                                    {"updater", QVariant::fromValue<QObject*>(updater.get())}});
        view->setSource(QUrl(QStringLiteral("qrc:/Pulcro/menu/MenuBarContentView.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready) << errors();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Read back from the root item, so the tests drive the very object the window shows. A
        // property of another type would give null here.
        viewPanel = qvariant_cast<MenuBarPanelModel*>(view->rootObject()->property("panel"));
        ASSERT_NE(viewPanel, nullptr);
        settle();
    }
    // The view goes first because its bindings use the other objects through plain pointers. The
    // updater follows, and the base class then releases the panel, theme, engine and settings.
    void TearDown() override {
        view.reset();
        updater.reset();
        MenuFixture::TearDown();
    }
    std::string errors() const {
        std::string out;
        for (const auto& e : view->errors())
            out += e.toString().toStdString() + "\n";
        return out;
    }
    // Waits for bindings, the 0.18 s section animations and layouts to finish: the view's
    // picture is still.
    void settle() {
        ASSERT_TRUE(waitUntilStill([this] { return view->grabWindow(); }))
            << "the panel never came to rest";
    }

    QQuickItem* item(const char* objectName) const {
        auto* found = itemNamed(view->rootObject(), QLatin1String(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }

    // The rows the window shows, top to bottom, as "kind title" ("--" for a divider).
    std::vector<std::string> shownRows() const {
        // Rows are recognised by their rowKind property, wherever they sit in the item tree. Tree
        // order need not be the order on screen, so each text is kept with its vertical position
        // and sorted afterwards.
        std::vector<std::pair<double, std::string>> found;
        const auto all = itemsUnder(view->rootObject());
        for (QQuickItem* i : all) {
            const QVariant kind = i->property("rowKind");
            // An item without the property yields an invalid QVariant. isVisible() is also false
            // when a parent is hidden, and a row collapsed to no height does not count as shown.
            if (!kind.isValid() || !i->isVisible() || i->height() <= 0)
                continue;
            // Window coordinates make rows of different parents comparable: a row at 0 inside a
            // section at 120 belongs below a top-level row at 80.
            const double y = i->mapToScene(QPointF(0, 0)).y();
            if (kind.toString() == QLatin1String("divider"))
                found.push_back({y, "--"});
            else
                found.push_back({y, kind.toString().toStdString() + " " +
                                        i->property("title").toString().toStdString()});
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& f : found)
            out.push_back(std::move(f.second));
        return out;
    }
    // What the composition says should be shown, in the same form.
    std::vector<std::string> expectedRows() const {
        // Leaves out the state and the disabled mark that describe() adds, because shownRows()
        // reads just the kind and title.
        std::vector<std::string> out;
        for (const MenuRowEntry& r : viewPanel->rows())
            out.push_back(r.kind == MenuRowEntry::Kind::divider
                              ? "--"
                              : std::string(kindName(r.kind)) + " " + r.title.toStdString());
        return out;
    }

    // A click at (fx × width, dy) of the item, in window coordinates.
    void clickAt(QQuickItem* target, double fx, double dy) {
        // fx is a share of the width, dy a distance from the top edge: on a row 300 wide, 0.9 and
        // 2 hit the point (270, 2) of that row.
        const QPointF p = target->mapToScene(QPointF(target->width() * fx, dy));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, p.toPoint());
        settle();
    }

    QImage grab() { return view->grabWindow(); }
    void save(const QImage& image, const char* name) {
        // The macro must be a string literal, since the next line joins it to the file name
        // pattern at compile time. mkpath() also creates missing parent folders.
        QDir().mkpath(QStringLiteral(PULCRO_MENU_SCREENSHOT_DIR));
        image.save(QStringLiteral(PULCRO_MENU_SCREENSHOT_DIR "/%1.png").arg(QLatin1String(name)));
    }
    QColor colorAtCentre(QQuickItem* target) {
        const QPointF p = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        const QImage image = grab();
        // Item positions are in logical units, the picture in device pixels. At a ratio of 2 the
        // point (20, 30) is read from pixel (40, 60).
        const qreal dpr = image.devicePixelRatio();
        return image.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
    }

    std::unique_ptr<AppUpdater> updater;
    StandInUpdates updates;
    std::unique_ptr<QQuickView> view;
    // Not owned, and null until load() has read it from the root item.
    MenuBarPanelModel* viewPanel = nullptr;
};

TEST_F(MenuViewTest, windowShowsExactlyTheComposedRowsInEveryState) {
    load();
    // Settles first, so that no row is caught halfway through an animation, and names the state in
    // failures.
    const auto check = [&](const char* what) {
        settle();
        SCOPED_TRACE(what);
        EXPECT_THAT(shownRows(), ElementsAreArray(expectedRows()));
    };
    check("first run");
    // A fixed text beside the comparison with the model: it also fails when the model and the
    // window agree on a wrong row.
    EXPECT_EQ(shownRows()[4], "section OPCIONES");
    // From here the changes add up; each check sees the earlier ones still in force.
    setPermission(false);
    check("without permission");
    engine->setKeySoundEnabled(true);
    check("sound on");
    viewPanel->setAppearanceOpen(true);
    check("appearance open");
    viewPanel->setOptionsOpen(false);
    check("options closed");
    engine->setCleanedKeys(KeyCodeSet{KEY_A, KEY_S});
    check("after cleaning");
    setPermission(true);
    lock();
    check("locked");
    // Spelled out in full, because a lock reduces the panel to these rows: both sections are gone
    // although their open states were not touched.
    EXPECT_THAT(shownRows(), ElementsAreArray(std::vector<std::string>{
                                 "header Teclado bloqueado", "--", "lock Desbloquear teclado", "--",
                                 "action Evaluar Pulcro", "--", "quit Salir de Pulcro"}));
    engine->unlock();
    check("unlocked again, sections as they were");
}

TEST_F(MenuViewTest, updateRowFollowsTheUpdateChecker) {
    load(true);
    ASSERT_TRUE(updates.started());
    auto* row = item("menuUpdateRow");
    EXPECT_TRUE(row->isVisible());
    // Until the checker reports that it is ready, the row is visible but disabled.
    EXPECT_FALSE(row->isEnabled());
    clickAt(row, 0.8, 3);
    // The click on the disabled row must not start a check; the same click after report(true) must
    // start exactly one.
    EXPECT_EQ(updates.checks(), 0);
    updates.report(true);
    settle();
    EXPECT_TRUE(row->isEnabled());
    clickAt(row, 0.8, 3);
    EXPECT_EQ(updates.checks(), 1);
    EXPECT_THAT(shownRows(), ElementsAreArray(expectedRows()));
}

TEST_F(MenuViewTest, noUpdateRowWithoutAStartedFramework) {
    // No controller factory is set here, and the row is then hidden altogether instead of
    // disabled.
    load(false);
    EXPECT_FALSE(item("menuUpdateRow")->isVisible());
}

TEST_F(MenuViewTest, clickInTheEmptyPartOfARowTriggersItExceptForControlRows) {
    load();
    engine->setKeySoundEnabled(true);
    settle();

    // Section header: the top margin, right of the title.
    clickAt(item("menuOptionsSection")->property("headerButton").value<QQuickItem*>(), 0.6, 2);
    EXPECT_FALSE(viewPanel->optionsOpen());
    // The click also has to write the closed state to the settings, not just change the panel.
    EXPECT_EQ(settings->readBool(settings::menuOptionsOpen), false);
    clickAt(item("menuOptionsSection")->property("headerButton").value<QQuickItem*>(), 0.6, 2);
    EXPECT_TRUE(viewPanel->optionsOpen());

    // Toggle row: the flexible space between title and switch flips it; the switch flips it once.
    auto* trackpad = item("menuTrackpadRow");
    // Starts from true, so that the first click is seen as a change to false.
    ASSERT_TRUE(engine->blockTrackpad());
    clickAt(trackpad, 0.6, 2);
    EXPECT_FALSE(engine->blockTrackpad());
    auto* toggle = trackpad->property("toggle").value<QQuickItem*>();
    // If the switch and the row behind it both took this click, the value would go from false to
    // true and back. Ending at true shows a single flip.
    clickAt(toggle, 0.5, toggle->height() / 2);
    EXPECT_TRUE(engine->blockTrackpad());

    // Control row: the empty space does nothing.
    auto* volume = item("menuVolumeRow");
    const double volumeBefore = engine->keySoundVolume();
    // Includes states and disabled marks, so a change of another option by the clicks below would
    // show up too.
    const auto rowsBefore = describe(viewPanel->rows());
    clickAt(volume, 0.4, 2);
    // The second click is at half height, level with the controls, where the first one was in the
    // top margin.
    clickAt(volume, 0.4, volume->height() / 2);
    EXPECT_DOUBLE_EQ(engine->keySoundVolume(), volumeBefore);
    EXPECT_EQ(describe(viewPanel->rows()), rowsBefore);

    // Action row: the right end of the row.
    platform.clearCalls();
    clickAt(item("menuReviewRow"), 0.9, 2);
    // Comparing the whole list shows that the click made one call and nothing else, which is why
    // the calls were cleared just before.
    EXPECT_EQ(platform.calls(), std::vector<std::string>{"review.request"});

    // Quit row: between title and hint.
    QSignalSpy quit(view->engine(), &QQmlEngine::quit);
    clickAt(item("menuQuitRow"), 0.6, 2);
    // The row emits the QML engine's quit signal. The spy counts it, and nothing here connects it
    // to the application, so the test goes on.
    EXPECT_EQ(quit.count(), 1);

    // Lock row: right end, top margin; then again to unlock.
    clickAt(item("menuLockRow"), 0.9, 2);
    EXPECT_TRUE(engine->isLocked());
    // Two units above the bottom edge, so the lower margin is covered as well. The item's position
    // is worked out anew, as locking has changed the rows.
    clickAt(item("menuLockRow"), 0.9, item("menuLockRow")->height() - 2);
    EXPECT_FALSE(engine->isLocked());
}

TEST_F(MenuViewTest, permissionRowOpensTheAccessibilitySettings) {
    load();
    setPermission(false);
    settle();
    // Drops what load() and the permission change recorded, so that a match below stems from the
    // click.
    platform.clearCalls();
    clickAt(item("menuPermissionRow"), 0.9, 2);
    const auto calls = platform.calls();
    // Looks for part of a name in any call, so other calls beside it do not matter.
    EXPECT_NE(std::find_if(
                  calls.begin(), calls.end(),
                  [](const std::string& c) { return c.find("inputAccess") != std::string::npos; }),
              calls.end());
}

// The shortcut itself belongs to the main window (tests/app): the panel only shows it.
TEST_F(MenuViewTest, quitHintShowsThePlatformsShortcut) {
    load();
    auto* hint = item("quitHint");
    // The offscreen platform names no quit shortcut; Linux desktops name Ctrl+Q; either way
    // the row offers Ctrl+Q, named as the desktop names keys in the language shown.
    EXPECT_EQ(hint->property("text").toString(),
              QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText));
}

TEST_F(MenuViewTest, sectionChevronTurnsAndFirstRunPickersShowAutomatico) {
    load();
    auto* section = item("menuAppearanceSection");
    // Searched under this section and not in the whole window, so a chevron of another section
    // cannot be picked up.
    auto* chevron = section->findChild<QQuickItem*>("sectionChevron");
    ASSERT_NE(chevron, nullptr);
    EXPECT_DOUBLE_EQ(chevron->rotation(), 0.0);
    EXPECT_FALSE(section->property("contentShown").toBool());
    clickAt(section->property("headerButton").value<QQuickItem*>(), 0.5, 2);
    // The exact angle can be expected because clickAt() returns after the turn has finished.
    EXPECT_DOUBLE_EQ(chevron->rotation(), 90.0);
    EXPECT_TRUE(section->property("contentShown").toBool());
    EXPECT_EQ(item("chassisPicker")->property("displayText").toString(),
              QStringLiteral("Automático"));
    EXPECT_EQ(item("keyStylePicker")->property("displayText").toString(),
              QStringLiteral("Automático"));
}

TEST_F(MenuViewTest, unmatchedStoredAppearanceIsShownAsNoEntryAndKept) {
    // Both values are written before load(), since the theme and the panel model are built there
    // from these settings.
    settings->writeText(settings::chassisColor, QStringLiteral("neon"));
    settings->writeBool(settings::menuAppearanceOpen, true);
    load();
    // An index of -1 means that no entry is selected; the unknown value must not turn into one of
    // the choices.
    EXPECT_EQ(item("chassisPicker")->property("currentIndex").toInt(), -1);
    EXPECT_EQ(item("chassisPicker")->property("displayText").toString(), QString());
    // Showing the picker must not write its own state over the stored text.
    EXPECT_EQ(settings->readText(settings::chassisColor), QStringLiteral("neon"));
    // Changes the other appearance choice, to show that saving one leaves the unmatched one alone.
    theme->setKeyboardStyleRaw(QStringLiteral("light"));
    settle();
    EXPECT_EQ(item("keyStylePicker")->property("displayText").toString(),
              QStringLiteral("Blancas"));
    EXPECT_EQ(settings->readText(settings::chassisColor), QStringLiteral("neon"));
}

TEST_F(MenuViewTest, headerShowsCountAndBarAndStateColours) {
    load();
    auto* dot = item("headerDot");
    const QColor unlocked = colorAtCentre(dot);
    // Compares channels instead of exact values, so the shade may change as long as green
    // outweighs red.
    EXPECT_GT(unlocked.greenF(), unlocked.redF());
    EXPECT_FALSE(item("headerProgress")->isVisible());
    engine->setCleanedKeys(KeyCodeSet{KEY_A, KEY_S, KEY_D});
    settle();
    EXPECT_TRUE(item("headerProgress")->isVisible());
    EXPECT_EQ(item("headerCount")->property("text").toString(),
              QStringLiteral("3/%1").arg(engine->requiredKeyCount()));
    lock();
    settle();
    const QColor locked = colorAtCentre(dot);
    EXPECT_GT(locked.redF(), locked.greenF());
    EXPECT_EQ(item("headerSubtitle")->property("text").toString(),
              QStringLiteral("Esc × 3 para desbloquear"));
    // The bar stays under a lock, although the subtitle now gives the way to unlock in place of
    // the count.
    EXPECT_TRUE(item("headerProgress")->isVisible());
}

// Saves the panel in its main states for a person to look at, and checks what a picture shows
// of them: opening the appearance section makes the panel taller, a lock changes what is drawn,
// and the light appearance is lighter than the dark one.
TEST_F(MenuViewTest, screenshotsOfTheMainStates) {
    // Average grey from 0 for black to 255 for white, taken from every fourth pixel in both
    // directions. An empty picture gives 0, because the divisor is at least 1.
    const auto lightness = [](const QImage& image) {
        double sum = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                sum += qGray(image.pixel(x, y));
        return sum / ((image.height() / 4 + 1) * (image.width() / 4 + 1));
    };
    load();
    const QImage firstRun = grab();
    ASSERT_FALSE(firstRun.isNull());
    save(firstRun, "panel-first-run-dark");

    setPermission(false);
    engine->setKeySoundEnabled(true);
    viewPanel->setAppearanceOpen(true);
    // Twelve cleaned keys, so that the saved picture shows a partly filled bar. They stay cleaned
    // for the pictures that follow.
    engine->setCleanedKeys(KeyCodeSet{KEY_A, KEY_S, KEY_D, KEY_F, KEY_H, KEY_G, KEY_Z, KEY_X, KEY_C,
                                      KEY_V, KEY_B, KEY_Q});
    settle();
    const QImage allOpen = grab();
    save(allOpen, "panel-all-open-no-permission-dark");
    EXPECT_GT(allOpen.height(), firstRun.height());

    setPermission(true);
    lock();
    settle();
    const QImage locked = grab();
    save(locked, "panel-locked-dark");
    EXPECT_NE(locked, allOpen);

    engine->unlock();
    // The theme was built on this object, so the loaded panel has to change its colours without
    // being loaded again.
    appearance.setColorScheme(ColorScheme::light);
    viewPanel->setAppearanceOpen(false);
    settle();
    const QImage light = grab();
    save(light, "panel-after-cleaning-light");
    // The pictures also differ in content, the light one having a progress bar, so a clear margin
    // is asked for: a dark average of 50 needs more than 90 here.
    EXPECT_GT(lightness(light), lightness(firstRun) + 40);
}

} // namespace
} // namespace pulcro::testing
