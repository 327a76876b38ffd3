/*
 * Runs the app's real main window on a simulated platform and checks what a user would see and
 * reach: texts, visibility, drawn pixels, menu entries, focus order and the lock card. The fixture
 * builds a new app per test, and its helpers find items by object name, click or press, wait for
 * the picture to stop changing, then read properties or pixels. Input arrives two ways: QTest
 * events go to the window, while press() injects keys into the platform for the blocker to count.
 * Expected colours are computed by small blending functions and compared with the grabbed image
 * within a tolerance.
 */
#include "MainLoopWait.h"
#include "QuickItemTree.h"
#include "RenderedContrast.h"
#include "app/PulcroApp.h"
#include "appearance/Contrast.h"
#include "model/SettingsKeys.h"
#include "platform/testing/SimulatedPlatform.h"
#include "ui/keyboard/VirtualKeyboardItem.h"
#include "ui/main/ContentViewModel.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace pulcro {
namespace {

using testing::itemNamed;
using testing::waitUntil;
using testing::waitUntilStill;

// An opaque colour over another, at opacity.
QColor over(const QColor& top, const QColor& bottom, double opacity) {
    // The colour's own alpha and the extra opacity multiply into one weight; the bottom colour
    // gets the rest. An opaque top at opacity 0.75 gives 0.75 of top plus 0.25 of bottom. The
    // bottom's alpha is ignored, so it has to be opaque.
    const double a = top.alphaF() * opacity;
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Finds the first stop at or beyond t and blends linearly from the stop before it. With stops at 0
// and 1 and t = 0.5, f is 0.5 and the result is the midpoint. Stops must be in ascending order and
// t must not lie before the first one, or f would turn negative.
QColor gradientAt(const Gradient& g, double t) {
    for (std::size_t i = 1; i < g.size(); ++i) {
        if (t <= g[i].location) {
            const double f = (t - g[i - 1].location) / (g[i].location - g[i - 1].location);
            const QColor& a = g[i - 1].color;
            const QColor& b = g[i].color;
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * f),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * f));
        }
    }
    // Reached when t lies past the last stop, or when there is a single stop; the gradient must
    // not be empty.
    return g.back().color;
}

::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 4) {
    // The worst of the three channels decides, on the 0 to 255 scale: differences of 4, 1 and 0
    // pass at the default tolerance, 5, 0 and 0 do not. Alpha is not compared.
    const int d = std::max({std::abs(actual.red() - expected.red()),
                            std::abs(actual.green() - expected.green()),
                            std::abs(actual.blue() - expected.blue())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.name().toStdString() << " instead of " << expected.name().toStdString();
}

// Holds one running app per test. The raw pointers only observe objects that were handed to the
// app or come from it, so they are of no use once the app is reset.
class ContentWindow : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so tests can use app and window
    // without checking them again. TearDown() still runs and copes with an app that was not
    // created.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The app takes ownership through the unique_ptr built further down; this pointer stays
        // behind so that tests can steer the platform.
        sim = new SimulatedPlatform;
        auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        // Stored before the settings move into the app, so the app starts with onboarding already
        // marked as done.
        settings->writeBool(settings::onboardingComplete, true);
        auto fixed = std::make_unique<FixedSystemAppearance>(ColorScheme::dark);
        // The pointer must be taken before the move below, which leaves the unique_ptr empty.
        appearance = fixed.get();
        app = std::make_unique<PulcroApp>(std::unique_ptr<Platform>(sim), std::move(settings),
                                          std::move(fixed));
        ASSERT_TRUE(app->showWindows());
        window = app->mainWindow();
        ASSERT_TRUE(window);
        // Grabbing pictures and sending mouse events need a window that is really on screen, so no
        // test starts before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override { app.reset(); }

    QQuickItem* item(const char* name) const {
        return itemNamed(window->contentItem(), QString::fromLatin1(name));
    }
    QString text(const char* name) const {
        // A missing item yields a marker text instead of a null access, so the comparison in the
        // test fails with a readable message.
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<missing>");
    }
    bool shown(const char* name) const {
        QQuickItem* i = item(name);
        // isVisible() already takes hidden ancestors into account, but opacity() is the item's
        // own, so an item inside a fully faded parent still counts as shown.
        return i && i->isVisible() && i->opacity() > 0;
    }
    // Clicks the centre of the item, in scene coordinates. It does not wait for the outcome: call
    // settle() before reading anything that animates. A missing item ends only this helper, with
    // the failure recorded, and the test carries on.
    void click(const char* name) {
        QQuickItem* i = item(name);
        ASSERT_TRUE(i) << name;
        const QPointF c = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
    }
    // Sends a key-down without a key-up, through the platform and not through the window, so the
    // focused item plays no part. Draining the queue afterwards lets the work the event queued run
    // before the caller looks.
    void press(int code) {
        sim->inject(InputEvent::key(code, true));
        sim->drainMainQueue();
    }
    // Waits until every animation of a change has finished: the window's picture is still.
    void settle() {
        // Compares fresh grabs of the whole window, so anything that keeps moving in it would make
        // this fail.
        ASSERT_TRUE(waitUntilStill([this] { return window->grabWindow(); }))
            << "the window never came to rest";
    }
    // Takes the point as fractions of the item's width and height; 0.5 and 0.5 is its centre.
    // EXPECT is used because ASSERT cannot leave a function that returns a value, hence the
    // separate null check.
    QColor pixelIn(QImage& image, const char* name, double fx, double fy) const {
        QQuickItem* i = item(name);
        EXPECT_TRUE(i) << name;
        if (!i)
            return {};
        const QPointF p = i->mapToScene(QPointF(i->width() * fx, i->height() * fy));
        // The scene position serves directly as the pixel position, which relies on a grab with
        // one image pixel per scene unit.
        return image.pixelColor(p.toPoint());
    }
    // Null both when the item is missing and when it has another type, so callers check the
    // result.
    VirtualKeyboardItem* keys() const { return qobject_cast<VirtualKeyboardItem*>(item("keys")); }
    // A point of a drawn key, fx and fy of its width and height from its top left.
    QColor keyPixel(QImage& image, int code, double fx, double fy) const {
        QQuickItem* keyboard = item("keyboard");
        EXPECT_TRUE(keyboard && keys());
        if (!keyboard || !keys())
            return {};
        // Key rectangles are in the coordinates of the "keyboard" item, which is why the mapping
        // below goes through it and not through the item that draws the keys. An empty rectangle
        // means that the current layout has no such key.
        const QRectF r = keys()->keyRect(code);
        EXPECT_FALSE(r.isEmpty()) << code;
        const QPointF p =
            keyboard->mapToScene(QPointF(r.x() + r.width() * fx, r.y() + r.height() * fy));
        return image.pixelColor(p.toPoint());
    }

    // Declared first and therefore destroyed last, so the directory with the settings file
    // outlives the app.
    QTemporaryDir dir;
    SimulatedPlatform* sim = nullptr;
    FixedSystemAppearance* appearance = nullptr;
    std::unique_ptr<PulcroApp> app;
    QQuickWindow* window = nullptr;
};

// Follows one whole session: idle, locked with nothing cleaned, one key and the trackpad cleaned,
// then unlocked again with the summary of that session.
TEST_F(ContentWindow, unlockedThenLockedByTheButton) {
    EXPECT_EQ(text("appTitle"), "Pulcro");
    EXPECT_EQ(text("lockButtonText"), "Bloquear teclado");
    EXPECT_FALSE(shown("progressCapsule"));
    EXPECT_TRUE(shown("optionsButton"));
    EXPECT_TRUE(shown("unlockedStatusLine"));
    EXPECT_FALSE(shown("lockedStatusLine"));
    EXPECT_EQ(text("unlockedStatus"), "Bloquea el teclado y empieza a limpiar");
    EXPECT_FALSE(shown("permissionWarning")); // accessGranted
    EXPECT_EQ(text("trackpadCaption"), "Trackpad");
    QQuickItem* keyboard = item("keyboard");
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->height(), 253);

    click("lockButton");
    settle();
    ASSERT_TRUE(app->blocker().isLocked());
    EXPECT_EQ(text("lockButtonText"), "Desbloquear");
    EXPECT_TRUE(shown("progressCapsule"));
    EXPECT_FALSE(shown("optionsButton"));
    EXPECT_TRUE(shown("lockedStatusLine"));
    EXPECT_FALSE(shown("unlockClickHint"));
    EXPECT_EQ(text("trackpadCaption"), "Pasa el dedo sobre el trackpad");
    // Read from the blocker and not written as a number, because the count depends on the keyboard
    // layout.
    const QString required = QString::number(app->blocker().requiredKeyCount());
    EXPECT_EQ(text("cleanedCount"), "0/" + required);
    EXPECT_EQ(text("percentText"), "0%");

    press(KEY_A);
    // One motion event is enough to turn the trackpad's caption to clean. It does not add to the
    // key count, which stays at 1 for the A key.
    sim->inject(InputEvent::motion());
    sim->drainMainQueue();
    settle();
    EXPECT_EQ(text("cleanedCount"), "1/" + required);
    EXPECT_EQ(text("trackpadCaption"), "Trackpad limpio");

    click("lockButton");
    settle();
    EXPECT_FALSE(app->blocker().isLocked());
    // Exactly one key was pressed, so this also covers the singular wording.
    EXPECT_EQ(text("unlockedStatus"), "Última sesión: 1 tecla limpia");

    app->blocker().setBlockTrackpad(false);
    // Checked without settle(), so the trackpad has to disappear at once and not after a fade.
    EXPECT_FALSE(shown("trackpad"));
}

TEST_F(ContentWindow, permissionWarningWithoutAccess) {
    // Changing the simulated permission is followed by applicationActivated() each time, the call
    // after which the window is expected to show the new state.
    sim->accessGranted = false;
    app->contentViewModel().applicationActivated();
    EXPECT_TRUE(shown("permissionWarning"));
    sim->accessGranted = true;
    app->contentViewModel().applicationActivated();
    EXPECT_FALSE(shown("permissionWarning"));
}

TEST_F(ContentWindow, optionsMenuEntriesInOrderWithTheirConditions) {
    // Joins the object names of the visible menu rows in child order, so one string comparison
    // checks both which entries exist and their sequence. Separators and hidden rows are left out,
    // and a closed menu gives an empty string.
    const auto visibleEntries = [this] {
        QStringList out;
        QQuickItem* content = nullptr;
        // Searches the window's QObject children, not the visual tree that item() walks.
        for (QObject* o : window->findChildren<QObject*>()) {
            if (o->objectName() == "optionsMenuContent")
                content = qobject_cast<QQuickItem*>(o);
        }
        if (!content || !content->isVisible())
            return std::string();
        for (QQuickItem* row : content->childItems()) {
            if (row->isVisible() && row->objectName().startsWith("menu") &&
                !row->objectName().endsWith("Separator"))
                out << row->objectName();
        }
        return out.join(',').toStdString();
    };
    click("optionsButton");
    settle();
    // The entries expected with access granted, key sound off and nothing cleaned yet.
    const QStringList always = {"menuBlockTrackpad", "menuKeySound",        "menuChassisColor",
                                "menuKeyboardStyle", "menuKeyboardLayout",  "menuShowIntroduction",
                                "menuRate",          "menuKeyboardSettings"};
    EXPECT_EQ(visibleEntries(), always.join(',').toStdString());
    click("optionsButton"); // closes it again
    settle();
    EXPECT_TRUE(visibleEntries().empty());

    // Sets up the conditions for the four extra entries: key sound on brings its type and volume,
    // a key cleaned in a session brings the reset, and missing access brings the accessibility
    // settings. The key has to be pressed between lock() and unlock() to count as cleaned.
    app->blocker().setKeySoundEnabled(true);
    app->blocker().lock();
    press(KEY_A);
    app->blocker().unlock();
    sim->accessGranted = false;
    app->contentViewModel().applicationActivated();
    settle();
    click("optionsButton");
    settle();
    EXPECT_EQ(visibleEntries(),
              (QStringList{"menuBlockTrackpad", "menuKeySound", "menuKeySoundType", "menuVolume",
                           "menuChassisColor", "menuKeyboardStyle", "menuKeyboardLayout",
                           "menuResetProgress", "menuShowIntroduction", "menuRate",
                           "menuAccessibilitySettings", "menuKeyboardSettings"})
                  .join(',')
                  .toStdString());
    // A picker opens inline under its title; choosing stores the raw value.
    EXPECT_FALSE(shown("choice_gold"));
    click("menuChassisColor");
    settle();
    EXPECT_TRUE(shown("choice_gold"));
    EXPECT_EQ(item("menuChassisColor")->property("current").toString(), "Automático");
    click("choice_gold");
    // The stored value is the raw name, not the title that the menu shows.
    EXPECT_EQ(app->settings().readText(settings::chassisColor), QString("gold"));
    EXPECT_EQ(item("swatch")->property("color").value<QColor>(),
              QColor::fromRgbF(0.86f, 0.68f, 0.48f));
    click("menuChassisColor"); // closes the choices again

    click("menuResetProgress");
    EXPECT_TRUE(app->blocker().cleanedKeys().empty());
}

TEST_F(ContentWindow, optionsSwitchesAreThePanelsSwitchesInBothThemes) {
    click("optionsButton");
    settle();
    QQuickItem* trackpad = item("menuBlockTrackpad");
    ASSERT_NE(trackpad, nullptr);
    // Searched inside its own row, because the switches of different rows share the same object
    // name.
    QQuickItem* sw = itemNamed(trackpad, QStringLiteral("switch"));
    ASSERT_NE(sw, nullptr);
    // The panel's smallest switch, not a scaled default one.
    EXPECT_EQ(QSizeF(sw->width(), sw->height()), QSizeF(26, 15));
    EXPECT_DOUBLE_EQ(sw->scale(), 1.0);
    QQuickItem* sound = itemNamed(item("menuKeySound"), QStringLiteral("switch"));
    ASSERT_NE(sound, nullptr);
    // The two rows serve as a pair: the trackpad switch is compared with the blocker's current
    // state, while the sound switch must be off. settle() after the scheme change keeps the
    // colours from being read in mid-transition.
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        appearance->setColorScheme(scheme);
        settle();
        const ThemePalette& palette = app->palette();
        // On in the accent colour, off in the tertiary label colour (never a bright bar).
        auto* onTrack = sw->property("indicator").value<QQuickItem*>();
        auto* offTrack = sound->property("indicator").value<QQuickItem*>();
        ASSERT_TRUE(onTrack && offTrack);
        EXPECT_EQ(sw->property("checked").toBool(), app->blocker().blockTrackpad());
        EXPECT_FALSE(sound->property("checked").toBool());
        EXPECT_EQ(onTrack->property("color").value<QColor>(),
                  app->blocker().blockTrackpad() ? palette.accentColor() : palette.tertiaryLabel());
        EXPECT_EQ(offTrack->property("color").value<QColor>(), palette.tertiaryLabel());
    }
}

TEST_F(ContentWindow, pixelsOfKeysWellAndChassisInTwoThemes) {
    struct Theme {
        ColorScheme scheme;
        const char* chassis;
    };
    // The third case pairs the dark scheme with a fixed chassis colour, so the chassis is checked
    // apart from the scheme. It runs last, and the unlocked check after the loop relies on its
    // theme.
    for (const Theme& t : {Theme{ColorScheme::dark, "auto"}, Theme{ColorScheme::light, "auto"},
                           Theme{ColorScheme::dark, "gold"}}) {
        SCOPED_TRACE(std::string(t.chassis) + (t.scheme == ColorScheme::dark ? " dark" : " light"));
        app->settings().writeText(settings::chassisColor, QString::fromLatin1(t.chassis));
        appearance->setColorScheme(t.scheme);
        // Progress is cleared in each round so that A is cleaned anew and S stays uncleaned. The
        // lock from the first round is kept, so lock() is called just once.
        app->blocker().resetProgress();
        if (!app->blocker().isLocked())
            app->blocker().lock();
        press(KEY_A); // A
        settle();
        const MacTheme theme = app->palette().theme();
        QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());

        const QColor well = theme.wellColor();
        EXPECT_TRUE(near(pixelIn(image, "wellFill", 0.01, 0.5), well));
        // Near the top of a face, where the gradient has barely begun.
        const double fy = 4.0 / 40.0;
        // A face loses up to 16 % of its opacity from top to bottom. At fy = 0.1 that is 0.16 *
        // 0.1 = 0.016, so the expected pixel is 0.984 of the face colour and 0.016 of the well.
        const auto face = [&](const QColor& c) { return over(c, well, 1 - 0.16 * fy); };
        EXPECT_TRUE(
            near(keyPixel(image, KEY_A, 0.2, fy), face(QColor::fromRgbF(0.08f, 0.28f, 0.14f))));
        // The plain face follows the keyboard style the theme resolved to, not the colour scheme,
        // since a chassis colour can decide the style.
        const bool dark = theme.keyboardStyle == MacKeyboardStyle::dark;
        const QColor plain =
            dark ? QColor::fromRgbF(0.22f, 0.22f, 0.24f) : QColor::fromRgbF(0.92f, 0.92f, 0.94f);
        EXPECT_TRUE(near(keyPixel(image, KEY_S, 0.2, fy), face(plain)));
        // Left of the grille, half-way down: the chassis gradient alone.
        const QPoint side(5, window->height() / 2);
        EXPECT_TRUE(near(image.pixelColor(side), gradientAt(theme.chassisGradient(), 0.5)));
    }
    // Unlocked, the keyboard is dimmed over the well, as far as its legends stay readable.
    app->blocker().unlock();
    settle();
    const MacTheme theme = app->palette().theme();
    QImage image = window->grabWindow();
    const QColor plainFace = QColor::fromRgbF(0.22f, 0.22f, 0.24f); // gold resolves with dark keys
    // Asked from the view model because the resting opacity is worked out, not fixed; the check
    // below it makes sure that there is dimming to measure at all.
    const double resting = app->contentViewModel().keyboardOpacity();
    EXPECT_LT(resting, 1.0);
    // Two blends, in drawing order: first the face over the well with the same 0.016 fade as
    // above, then the whole keyboard over the well at the resting opacity.
    EXPECT_TRUE(
        near(keyPixel(image, KEY_S, 0.2, 0.1),
             over(over(plainFace, theme.wellColor(), 1 - 0.016), theme.wellColor(), resting)));
}

TEST_F(ContentWindow, hardwareOnlyKeysAreDimmedOutlinedAndBoltedWhileTheirLegendsRead) {
    // The rest of the test is meaningless if F1 counts as an ordinary key, so this stops it at
    // once.
    ASSERT_TRUE(app->blocker().isHardwareOnly(KEY_F1));
    VirtualKeyboardItem* drawn = keys();
    ASSERT_TRUE(drawn);
    // Dimmed from 0.55 within the resting keyboard as far as their legends read on the well.
    const MacTheme theme = app->palette().theme();
    // A function and not a stored value, because keyboardOpacity() changes with the lock and the
    // expected key opacity changes with it.
    const auto dim = [&] {
        return VirtualKeyLook::legibleHardwareOnlyOpacity(
            theme.keyboardStyle, theme.wellColor(), app->contentViewModel().keyboardOpacity(),
            VirtualKeyLook::kHardwareOnlyOpacity, contrast::kText);
    };
    EXPECT_DOUBLE_EQ(drawn->drawnOpacity(KEY_F1), dim());
    EXPECT_GE(drawn->drawnOpacity(KEY_F1), VirtualKeyLook::kHardwareOnlyOpacity);
    EXPECT_TRUE(drawn->drawsOutlined(KEY_F1));
    EXPECT_TRUE(drawn->drawsBadge(KEY_F1));
    EXPECT_FALSE(drawn->drawsOutlined(KEY_A));
    app->blocker().lock();
    settle();
    EXPECT_DOUBLE_EQ(drawn->drawnOpacity(KEY_F1), dim()); // within the undimmed keyboard
    press(KEY_F1);
    settle();
    // One press is enough to lift the dimming, the outline and the badge together, although the
    // key is still a hardware-only one.
    EXPECT_DOUBLE_EQ(drawn->drawnOpacity(KEY_F1), 1.0);
    EXPECT_FALSE(drawn->drawsBadge(KEY_F1));
    EXPECT_FALSE(drawn->drawsOutlined(KEY_F1));
}

// The focus ring drawn in a control: the visible FocusRing child, if any.
QQuickItem* ringOf(QQuickItem* control) {
    // The first match is returned whether or not it is visible, so callers test isVisible()
    // themselves. The class name is compared by its start because QML appends a generated suffix
    // to the names of its types. A null control gives null.
    for (QQuickItem* child : control ? control->childItems() : QList<QQuickItem*>{}) {
        if (QString::fromLatin1(child->metaObject()->className()).startsWith("FocusRing"))
            return child;
    }
    return nullptr;
}

TEST_F(ContentWindow, theKeyboardReachesAndWorksEveryControlInReadingOrder) {
    // Without access the warning is on screen and forms the third stop of the Tab order.
    sim->accessGranted = false;
    app->contentViewModel().applicationActivated();
    ASSERT_TRUE(shown("permissionWarning"));
    // Tab: the lock button, the options button, the permission warning, each with its ring.
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focused = window->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        order << focused->objectName();
        QQuickItem* ring = ringOf(focused);
        ASSERT_NE(ring, nullptr) << focused->objectName().toStdString();
        EXPECT_TRUE(ring->isVisible()) << focused->objectName().toStdString();
        // The ring lies on a gradient, so its colour is held against the backdrop where it
        // contrasts least.
        EXPECT_GE(contrast::worstRatio(ring->property("ink").value<QColor>(),
                                       app->palette().chassisBackdrops()),
                  contrast::kLargeText);
    }
    EXPECT_EQ(order.join(','), "lockButton,optionsButton,permissionWarning");
    sim->accessGranted = true;
    app->contentViewModel().applicationActivated();

    // Return on the lock button locks; on the unlock button it unlocks.
    QTest::keyClick(window, Qt::Key_Backtab);
    QTest::keyClick(window, Qt::Key_Backtab);
    ASSERT_EQ(window->activeFocusItem(), item("lockButton"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(app->blocker().isLocked());
    app->blocker().unlock();
    settle();

    // Space opens the options menu on its first entry; Down moves on; Space flips an option.
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(window->activeFocusItem(), item("optionsButton"));
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    QQuickItem* focused = window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), "menuBlockTrackpad");
    // Remembered so that the test checks for a flip and does not depend on the default: Space
    // inverts the value, and the click on the row further down restores it.
    const bool trackpad = app->blocker().blockTrackpad();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(app->blocker().blockTrackpad(), !trackpad);
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(window->activeFocusItem()->objectName(), "menuKeySound");
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(window->activeFocusItem()->objectName(), "menuBlockTrackpad");
    // A click anywhere on the option's row, not only on its switch, flips it too.
    QQuickItem* row = window->activeFocusItem();
    // At 30 % of the row's width the click lands away from the switch.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      row->mapToScene(QPointF(row->width() * 0.3, row->height() / 2)).toPoint());
    EXPECT_EQ(app->blocker().blockTrackpad(), trackpad);
    // Escape closes the menu and gives the focus back to its button, ring shown.
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(shown("optionsMenuContent"));
    EXPECT_EQ(window->activeFocusItem(), item("optionsButton"));
    EXPECT_TRUE(ringOf(item("optionsButton"))->isVisible());
}

// A menu closed by the pointer gives the focus back to its button without a ring, and the ring
// stays hidden while the button is disabled by a lock and enabled again; the keyboard shows it.
TEST_F(ContentWindow, focusGivenBackByAPointerStaysQuietUntilTheKeyboardMovesIt) {
    QQuickItem* button = item("optionsButton");
    click("optionsButton");
    settle();
    ASSERT_TRUE(shown("optionsMenuContent"));
    // The same button that opened the menu closes it, so both the opening and the closing come
    // from the pointer.
    click("optionsButton");
    settle();
    EXPECT_FALSE(shown("optionsMenuContent"));
    EXPECT_EQ(window->activeFocusItem(), button);
    EXPECT_FALSE(ringOf(button)->isVisible());
    app->blocker().lock();
    settle();
    app->blocker().unlock();
    settle();
    // hasFocus() and not the active focus item: a disabled item loses active focus but keeps its
    // place in the focus scope, and that place has to survive the lock.
    EXPECT_TRUE(button->hasFocus());
    EXPECT_FALSE(ringOf(button)->isVisible());
    // Stepping away and back makes the focus arrive by keyboard, which is what brings the ring out
    // on the same button.
    QTest::keyClick(window, Qt::Key_Backtab);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), button);
    EXPECT_TRUE(ringOf(button)->isVisible());
}

TEST_F(ContentWindow, keyboardPickerShowsWhatWasFoundStoresTheChoiceAndTheDrawingFollows) {
    sim->keyboardFacts.graveAnd102ndExchanged = true; // as hid_apple does on ISO keyboards
    // Kept across the layout change below, so the same item has to redraw itself with the new
    // keys.
    VirtualKeyboardItem* drawn = keys();
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->keyRect(KEY_102ND).isEmpty()); // ANSI: no key beside the left shift
    click("optionsButton");
    settle();
    // While the choice is automatic, the layout that was detected stands in brackets; after an
    // explicit choice only its own name is left.
    EXPECT_EQ(item("menuKeyboardLayout")->property("current").toString(), "Automático (ANSI)");
    click("menuKeyboardLayout");
    settle();
    ASSERT_TRUE(shown("choice_layout_iso"));
    click("choice_layout_iso");
    settle();
    EXPECT_EQ(app->settings().readText(settings::keyboardLayout), QString("iso"));
    EXPECT_EQ(app->blocker().layout().modelID(), "iso");
    EXPECT_EQ(item("menuKeyboardLayout")->property("current").toString(), "ISO");
    // The extra key is drawn beside a shorter left shift, and Return reaches the row below.
    const QRectF extra = drawn->keyRect(KEY_102ND);
    const QRectF shift = drawn->keyRect(KEY_LEFTSHIFT);
    ASSERT_FALSE(extra.isEmpty());
    // Neighbouring keys in a row are 5 units apart, so the extra key starts exactly that far from
    // the end of the left shift.
    EXPECT_NEAR(extra.left(), shift.right() + 5, 1e-6);
    EXPECT_EQ(app->blocker().requiredKeyCount(), 65); // one more than ANSI's 64

    // Drawn: the face colour inside Return's lower part, and the new key's face.
    click("optionsButton"); // closes the menu over the keyboard
    // Locking makes the presses count and draws the keyboard undimmed, so the face colours can be
    // compared without the resting opacity.
    app->blocker().lock();
    press(KEY_102ND);
    press(KEY_ENTER);
    settle();
    QImage image = window->grabWindow();
    const QColor cleaned = QColor::fromRgbF(0.08f, 0.28f, 0.14f);
    const QColor well = app->palette().theme().wellColor();
    const auto face = [&](double fy) { return over(cleaned, well, 1 - 0.16 * fy); };
    EXPECT_TRUE(near(keyPixel(image, KEY_102ND, 0.5, 0.1), face(0.1), 6));
    QQuickItem* keyboard = item("keyboard");
    const QRectF ret = drawn->keyRect(KEY_ENTER);
    const QRectF below = drawn->keyRect(KEY_BACKSLASH); // Return's lower part is right of it
    // keyRect() covers only the upper part of Return. The point is therefore put together from two
    // keys: 6 units in from Return's right edge, at the height of the row below.
    const QPointF inLowerPart = keyboard->mapToScene(QPointF(ret.right() - 6, below.center().y()));
    // The fade at this depth is not worked out, so the tolerance is wide. It still tells the keys
    // apart: the cleaned face has a red of about 20 and a plain dark face about 56, a difference
    // of 36.
    EXPECT_TRUE(near(image.pixelColor(inLowerPart.toPoint()), cleaned, 24));
    EXPECT_EQ(app->blocker().cleanedRequiredCount(), 2);
}

TEST_F(ContentWindow, jisDrawingHasItsOwnKeysAShorterSpaceBarAndTheTallReturn) {
    VirtualKeyboardItem* drawn = keys();
    ASSERT_TRUE(drawn);
    // Measured before the switch to JIS, as the reference for the shorter space bar.
    const double ansiSpace = drawn->keyRect(KEY_SPACE).width();
    app->blocker().setKeyboardLayoutChoice(QStringLiteral("jis"));
    ASSERT_EQ(app->blocker().layout().modelID(), "jis");
    settle();
    // ¥ after "^" in the number row, ろ before the right shift, 英数 and かな either side of a
    // shorter space bar; Return reaches down beside "]" (KEY_BACKSLASH on JIS).
    const QRectF yen = drawn->keyRect(KEY_YEN);
    const QRectF ro = drawn->keyRect(KEY_RO);
    const QRectF eisu = drawn->keyRect(KEY_HANJA);
    const QRectF kana = drawn->keyRect(KEY_HANGEUL);
    const QRectF space = drawn->keyRect(KEY_SPACE);
    for (const QRectF& r : {yen, ro, eisu, kana})
        ASSERT_FALSE(r.isEmpty());
    EXPECT_NEAR(yen.left(), drawn->keyRect(KEY_EQUAL).right() + 5, 1e-6);
    EXPECT_NEAR(drawn->keyRect(KEY_RIGHTSHIFT).left(), ro.right() + 5, 1e-6);
    EXPECT_NEAR(space.left(), eisu.right() + 5, 1e-6);
    EXPECT_NEAR(kana.left(), space.right() + 5, 1e-6);
    // Shorter by more than a fifth, so a mere rounding difference would not pass.
    EXPECT_LT(space.width(), ansiSpace * 0.8);

    app->blocker().lock();
    // Five different keys, matched by the count of 5 at the end: every one of them is a required
    // key in this layout.
    for (int code : {KEY_YEN, KEY_RO, KEY_HANJA, KEY_HANGEUL, KEY_ENTER})
        press(code);
    settle();
    QImage image = window->grabWindow();
    const MacTheme theme = app->palette().theme();
    const QColor cleaned = QColor::fromRgbF(0.08f, 0.28f, 0.14f);
    const QColor well = theme.wellColor();
    const auto face = [&](const QColor& c, double fy) { return over(c, well, 1 - 0.16 * fy); };
    for (int code : {KEY_YEN, KEY_RO, KEY_HANJA, KEY_HANGEUL, KEY_ENTER}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(near(keyPixel(image, code, 0.5, 0.1), face(cleaned, 0.1), 6));
    }
    // The lower part of Return, in the row below, is the same cleaned key, drawn as one.
    QQuickItem* keyboard = item("keyboard");
    const QRectF ret = drawn->keyRect(KEY_ENTER);
    const QRectF below = drawn->keyRect(KEY_BACKSLASH);
    // Return's rectangle ends with its own row, and the next row starts 5 units lower; the two
    // points below rely on this.
    EXPECT_NEAR(below.top(), ret.bottom() + 5, 1e-6);
    const QPointF inLowerPart = keyboard->mapToScene(QPointF(ret.right() - 6, below.center().y()));
    EXPECT_TRUE(near(image.pixelColor(inLowerPart.toPoint()), cleaned, 24));
    // Between Return's two parts there is no gap: the face runs on through the row spacing.
    const QPointF between = keyboard->mapToScene(QPointF(ret.right() - 6, ret.bottom() + 2.5));
    EXPECT_TRUE(near(image.pixelColor(between.toPoint()), cleaned, 24));
    // "]" beside it is not cleaned: an ordinary key's face.
    const bool dark = theme.keyboardStyle == MacKeyboardStyle::dark;
    const QColor plain =
        dark ? QColor::fromRgbF(0.22f, 0.22f, 0.24f) : QColor::fromRgbF(0.92f, 0.92f, 0.94f);
    // Guards against the cleaned colour spreading from Return to its neighbour in the lower row.
    EXPECT_TRUE(near(keyPixel(image, KEY_BACKSLASH, 0.2, 0.1), face(plain, 0.1), 6));
    EXPECT_EQ(app->blocker().cleanedRequiredCount(), 5);
}

// Where the session offers two ways to lock, the first lock asks on a card the keyboard works:
// the way that asks for nothing has the focus, Escape asks nothing and locks nothing, Tab and
// Return pick the other one and lock; the card's texts read at 4.5:1.
TEST_F(ContentWindow, theFirstLockAsksHowToLockAndTheKeyboardAnswers) {
    sim->lockModeChoice = true;
    // Starts from the mode that is not chosen in the end, so the later check for the complete mode
    // proves that the answer reached the platform.
    sim->lockMode = LockMode::fullScreen;
    click("lockButton");
    settle();
    ASSERT_TRUE(shown("lockModeCard"));
    EXPECT_FALSE(app->blocker().isLocked());
    EXPECT_EQ(text("lockModeQuestion"), "¿Cómo quieres bloquear el teclado?");
    QQuickItem* fullScreen = item("lockModeChoice_fullScreen");
    QQuickItem* complete = item("lockModeChoice_complete");
    ASSERT_TRUE(fullScreen && complete);
    EXPECT_EQ(fullScreen->property("text").toString(), "Pantalla completa (sin contraseña)");
    EXPECT_EQ(complete->property("text").toString(), "Bloqueo completo (pide la contraseña)");
    EXPECT_EQ(window->activeFocusItem(), fullScreen);
    const QImage picture = window->grabWindow();
    // Measured on the grabbed picture and not from palette values, so whatever is really drawn
    // behind the text counts.
    EXPECT_GE(testing::renderedContrast(picture, item("lockModeQuestion")).ratio, 4.5);
    EXPECT_GE(testing::renderedContrast(picture, complete).ratio, 4.5);

    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(shown("lockModeCard"));
    EXPECT_FALSE(app->blocker().isLocked());
    // Nothing may be stored on Escape, so the next click on the lock button has to ask again, as
    // the steps below expect.
    EXPECT_FALSE(app->settings().contains(settings::lockMode));

    click("lockButton");
    settle();
    ASSERT_EQ(window->activeFocusItem(), item("lockModeChoice_fullScreen"));
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), item("lockModeChoice_complete"));
    QTest::keyClick(window, Qt::Key_Return);
    // The lock may follow the key press with a delay, so the test waits for it instead of checking
    // at once. The mode and the stored setting are read only after that.
    EXPECT_TRUE(waitUntil([&] { return app->blocker().isLocked(); }));
    EXPECT_EQ(sim->lockMode, LockMode::complete);
    EXPECT_EQ(app->settings().readText(settings::lockMode), "complete");
    settle();
    EXPECT_FALSE(shown("lockModeCard"));
}

} // namespace
} // namespace pulcro
