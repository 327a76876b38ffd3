/*
 * Checks the introduction's logic without any window. Two plain tests pin the forward button's
 * table and the emphasis markup as pure functions of their input. The fixture tests then walk a
 * view model through its steps 0 to 4 (welcome, features, permission, detection, done) and compare
 * its properties with the state of the engine, the settings and the simulated platform. Much of
 * the checking concerns side effects: which step change ends a lock, what gets stored, and what
 * happens once the introduction is over.
 */
#include "OnboardingFixture.h"

#include "appearance/SystemColors.h"
#include "ui/onboarding/EmphasisMarkup.h"
#include "ui/onboarding/OnboardingForwardButton.h"

#include <QSignalSpy>

namespace pulcro::testing {
namespace {

using Action = OnboardingForwardButton::Action;

// One line of the button's table: the first three fields are the input to forState(), the others
// the expected result. The texts are UTF-8 and are converted for the comparison.
struct ForwardRow {
    int step;
    bool permission;
    bool detectionLocked;
    const char* label;
    const char* symbol;
    bool prominent;
    const char* tint;
    double minimumWidth;
    Action action;
};

// Each page is tried with and without permission, and only the permission page (step 2) gives a
// different button for it. On the detection page the lock decides: unlocked reads "Omitir" in
// gray, locked reads "Confirmar" in blue, yet both carry the same action, so the two cases differ
// in appearance and not in what the button asks for.
TEST(OnboardingForwardButton, followsTheTableByStepPermissionAndTestLock) {
    const ForwardRow rows[] = {
        {0, false, false, "Siguiente", "chevron.right", true, "blue", 110, Action::advance},
        {0, true, false, "Siguiente", "chevron.right", true, "blue", 110, Action::advance},
        {1, false, false, "Siguiente", "chevron.right", true, "blue", 110, Action::advance},
        {1, true, false, "Siguiente", "chevron.right", true, "blue", 110, Action::advance},
        {2, false, false, "Continuar sin permiso", "", false, "", 0, Action::advance},
        {2, true, false, "Continuar", "chevron.right", true, "blue", 110, Action::advance},
        {3, false, false, "Omitir", "chevron.right", true, "gray", 110, Action::confirmOrSkip},
        {3, true, false, "Omitir", "chevron.right", true, "gray", 110, Action::confirmOrSkip},
        {3, true, true, "Confirmar", "checkmark", true, "blue", 110, Action::confirmOrSkip},
        {4, false, false, "Empezar a limpiar", "sparkles", true, "green", 180, Action::finish},
        {4, true, false, "Empezar a limpiar", "sparkles", true, "green", 180, Action::finish},
        // Values outside the pages take the table's last row.
        {5, true, false, "Siguiente", "chevron.right", true, "blue", 110, Action::advance},
        {-1, false, false, "Siguiente", "chevron.right", true, "blue", 110, Action::advance},
    };
    for (const ForwardRow& r : rows) {
        SCOPED_TRACE(::testing::Message() << "step " << r.step << " permission " << r.permission
                                          << " locked " << r.detectionLocked);
        const auto b = OnboardingForwardButton::forState(r.step, r.permission, r.detectionLocked);
        EXPECT_EQ(b.label, QString::fromUtf8(r.label));
        EXPECT_EQ(b.symbol, QString::fromUtf8(r.symbol));
        EXPECT_EQ(b.prominent, r.prominent);
        EXPECT_EQ(b.tint, QString::fromUtf8(r.tint));
        EXPECT_EQ(b.minimumWidth, r.minimumWidth);
        EXPECT_EQ(b.action, r.action);
        // The last page's symbol leads its label, with a wider gap; elsewhere it follows.
        const bool last = r.action == Action::finish;
        // Exactly one side carries the symbol, so it is not drawn twice. For "Continuar sin
        // permiso" the symbol is empty, and both sides are then expected to be empty.
        EXPECT_EQ(b.leadingSymbol(), last ? b.symbol : QString());
        EXPECT_EQ(b.trailingSymbol(), last ? QString() : b.symbol);
        EXPECT_EQ(b.symbolSpacing(), last ? 6 : 4);
    }
}

// The characters <, > and & must be escaped inside and outside a bold pair, while the tags made
// from the markers stay real tags. Markers pair from left to right: in "**x** and **y" the first
// two enclose x, and the third has no partner and stays as literal text.
TEST(EmphasisMarkup, boldsPairsEscapesTheRestAndLeavesAnUnpairedMarker) {
    const std::pair<const char*, const char*> rows[] = {
        {"plain", "plain"},
        {"Ir a **Privacidad y seguridad → Accesibilidad** y activa **Pulcro**.",
         "Ir a <b>Privacidad y seguridad → Accesibilidad</b> y activa <b>Pulcro</b>."},
        {"a < b & **c>d**", "a &lt; b &amp; <b>c&gt;d</b>"},
        {"one ** only", "one ** only"},
        {"**x** and **y", "<b>x</b> and **y"},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(EmphasisMarkup::toStyledText(QString::fromUtf8(in)), QString::fromUtf8(out));
}

// --- navigation ------------------------------------------------------------------------------

TEST_F(OnboardingFixture, aNewIntroductionStartsAtTheWelcomePageWithoutBackButton) {
    auto& m = start();
    EXPECT_EQ(m.step(), 0);
    EXPECT_EQ(m.page(), 0);
    EXPECT_FALSE(m.backVisible());
    EXPECT_FALSE(m.detectionLocked());
    EXPECT_FALSE(m.isComplete());
    EXPECT_EQ(m.forwardLabel(), "Siguiente");
    m.goBack(); // no back button: nothing moves
    EXPECT_EQ(m.step(), 0);
}

TEST_F(OnboardingFixture, pagesAndSpacingsFollowTheStep) {
    auto& m = start();
    const int spacing[] = {28, 22, 28, 24, 24};
    // Walks through the pages with a single view model, so the values must follow each step change
    // and not just be right at the start.
    for (int step = 0; step <= 4; ++step) {
        EXPECT_EQ(m.page(), step);
        EXPECT_EQ(m.pageSpacing(), spacing[step]);
        EXPECT_EQ(m.backVisible(), step >= 1);
        // On step 4 forward() would finish the introduction instead of turning a page, so the walk
        // stops there.
        if (step < 4)
            m.forward();
    }
}

TEST_F(OnboardingFixture, backFromTheFeaturePageReturnsToTheWelcomePage) {
    auto& m = startAt(1);
    EXPECT_TRUE(m.backVisible());
    m.goBack();
    EXPECT_EQ(m.step(), 0);
}

TEST_F(OnboardingFixture, permissionPageWithoutAccessOffersThePlainContinueThatStillAdvances) {
    // The missing permission changes the button's look but does not block the way: forward() goes
    // from 2 to 3 as it does with access.
    auto& m = startAt(2, false);
    EXPECT_EQ(m.forwardLabel(), "Continuar sin permiso");
    EXPECT_FALSE(m.forwardProminent());
    m.forward();
    EXPECT_EQ(m.step(), 3);
}

TEST_F(OnboardingFixture, donePageWithoutAccessOffersTheWayBackToThePermissionPage) {
    auto& m = startAt(4, false);
    EXPECT_TRUE(m.grantPromptVisible());
    EXPECT_EQ(m.doneMessage(), "Podrás explorar la app, pero el bloqueo no funcionará hasta que "
                               "Pulcro tenga acceso al teclado.");
    // Jumps back two pages at once, from 4 to 2, past the detection page.
    m.goToPermission();
    EXPECT_EQ(m.step(), 2);
    EXPECT_EQ(m.page(), 2);
}

TEST_F(OnboardingFixture, donePageWithAccessShowsTheConfiguredTextAndNoButton) {
    auto& m = startAt(4, true);
    EXPECT_FALSE(m.grantPromptVisible());
    EXPECT_EQ(m.doneMessage(), "Pulcro está configurado. Bloquea el teclado cuando quieras "
                               "limpiarlo y ve tu progreso en tiempo real.");
}

TEST_F(OnboardingFixture, welcomeImageFollowsTheAppearance) {
    auto& m = start();
    m.setDarkAppearance(true);
    EXPECT_EQ(m.welcomeImage(), "icon-dark");
    // The spy is attached after the first call, so the count of one belongs to the change from
    // dark to light alone.
    QSignalSpy spy(&m, &OnboardingViewModel::darkAppearanceChanged);
    m.setDarkAppearance(false);
    EXPECT_EQ(m.welcomeImage(), "icon-light");
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(OnboardingFixture, theFeaturePageListsItsFourRowsInOrder) {
    auto& m = start();
    // The dark scheme's colours are expected although the test sets no appearance: a new view
    // model starts out dark.
    const SystemColors c = SystemColors::forScheme(ColorScheme::dark);
    struct Row {
        const char* symbol;
        QColor color;
        const char* title;
        const char* description;
    };
    const Row rows[] = {
        {"lock.fill", c.blue, "Bloquea el teclado",
         "Un clic desactiva todo el input para que puedas limpiar sin preocupaciones."},
        {"sparkles", c.green, "Progreso en tiempo real",
         "El teclado virtual muestra exactamente qué teclas ya limpiaste, una por una."},
        {"hand.point.up.left.fill", c.orange, "Protege el trackpad",
         "Bloquea también el trackpad integrado para una limpieza sin toques accidentales."},
        {"escape", c.purple, "Desbloqueo instantáneo",
         "Presiona Esc tres veces seguidas para desbloquear en cualquier momento."},
    };
    const QVariantList features = m.features();
    // Stops the test on a wrong size, since the loop below indexes both lists up to 3.
    ASSERT_EQ(features.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QVariantMap f = features[i].toMap();
        EXPECT_EQ(f["symbol"].toString(), rows[i].symbol);
        EXPECT_EQ(f["color"].value<QColor>(), rows[i].color);
        // The tile has its own, faint colour. The tolerance absorbs the rounding of the alpha that
        // QColor keeps as an integer.
        EXPECT_NEAR(f["tileColor"].value<QColor>().alphaF(), 0.14, 0.01);
        EXPECT_EQ(f["title"].toString(), QString::fromUtf8(rows[i].title));
        EXPECT_EQ(f["description"].toString(), QString::fromUtf8(rows[i].description));
    }
}

TEST_F(OnboardingFixture, thePermissionPageFormFollowsTheInputAccess) {
    const SystemColors c = SystemColors::forScheme(ColorScheme::dark);
    for (bool accessGranted : {false, true}) {
        SCOPED_TRACE(accessGranted);
        // A rig of its own for each pass, so the second starts with new settings, engine and
        // platform. The fixture's own rig, which this one stands beside, is not used here.
        OnboardingRig rig;
        auto& m = rig.startAt(2, accessGranted);
        EXPECT_EQ(m.permissionSymbol(),
                  accessGranted ? "checkmark.shield.fill" : "hand.raised.fill");
        EXPECT_EQ(m.permissionColor(), accessGranted ? c.green : c.orange);
        EXPECT_NEAR(m.permissionFill().alphaF(), accessGranted ? 0.15 : 0.12, 0.01);
    }
}

TEST_F(OnboardingFixture, theWelcomeImageComesFromTheResourcesOrIsLeftOut) {
    // The two images have different extensions on purpose: the lookup has to accept an SVG as well
    // as a PNG.
    platform.resources["icon-dark.svg"] = "/res/icon-dark.svg";
    platform.resources["icon-light.png"] = "/res/icon-light.png";
    auto& m = start();
    EXPECT_EQ(m.welcomeImageSource(), "file:///res/icon-dark.svg");
    m.setDarkAppearance(false);
    EXPECT_EQ(m.welcomeImageSource(), "file:///res/icon-light.png");
    platform.resources.clear();
    // The source is looked up again on each call: once the resources are gone, the path found
    // before must not come back. An empty source is how the page learns that there is no image.
    EXPECT_EQ(m.welcomeImageSource(), "");
}

// --- the step-change reaction ----------------------------------------------------------------

struct LeaveRow {
    const char* name;
    bool testLock;
    bool back; // true: back to the permission page; false: confirm on to the done page
    int expectedStep;
};

TEST_F(OnboardingFixture, leavingTheDetectionPageStopsTheDetectionAndEndsItsTestLock) {
    // Covers both ways out of step 3, each with and without a running test. The lock must be gone
    // in all four, but only a test that ran may leave a stored result.
    const LeaveRow rows[] = {
        {"back with test lock", true, true, 2},
        {"back without test lock", false, true, 2},
        {"confirm with test lock", true, false, 4},
        {"skip without test lock", false, false, 4},
    };
    for (const LeaveRow& r : rows) {
        SCOPED_TRACE(r.name);
        OnboardingRig rig;
        auto& m = rig.startAt(3);
        if (r.testLock) {
            m.lockForTest();
            // Without these two checks the later ones could pass simply because the test lock
            // never began.
            ASSERT_TRUE(rig.engine->isLocked());
            ASSERT_TRUE(rig.engine->isDetecting());
            rig.press(KEY_F1);
        }
        // forward() follows the button: with the lock it confirms, without it it skips, and both
        // lead to step 4.
        r.back ? m.goBack() : m.forward();
        EXPECT_EQ(m.step(), r.expectedStep);
        EXPECT_FALSE(m.detectionLocked());
        EXPECT_FALSE(rig.engine->isLocked());
        EXPECT_FALSE(rig.engine->isDetecting());
        if (r.testLock) {
            // What was seen so far is the result; the rest counts as hardware-only.
            EXPECT_EQ(rig.engine->hardwareOnlyKeys(),
                      rig.engine->layout().topRowKeyCodes() - KeyCodeSet{KEY_F1});
            EXPECT_TRUE(rig.storedUndetectable().has_value());
        } else {
            // Skipping writes nothing, so a test that never ran stays distinct from one that
            // stored a result.
            EXPECT_FALSE(rig.storedUndetectable().has_value());
        }
    }
}

// Enters the page from both sides: backwards from the done page, then backwards to step 2 and
// forwards again.
TEST_F(OnboardingFixture, enteringTheDetectionPageAlwaysShowsItsUnlockedForm) {
    auto& m = startAt(4);
    m.goBack();
    EXPECT_EQ(m.step(), 3);
    EXPECT_FALSE(m.detectionLocked());
    EXPECT_EQ(m.forwardLabel(), "Omitir");
    m.goBack();
    m.advance();
    EXPECT_FALSE(m.detectionLocked());
}

TEST_F(OnboardingFixture, aStepChangeThatLeavesNoTestLockLeavesAnOuterLockAlone) {
    auto& m = startAt(1);
    // Locks through the engine and not through lockForTest(), so the view model does not own this
    // lock. Steps 1 to 2 and back must then leave it as it is; only a lock begun by the detection
    // page ends with a step change.
    engine->lock();
    ASSERT_TRUE(engine->isLocked());
    m.advance();
    m.goBack();
    EXPECT_TRUE(engine->isLocked());
}

// --- ending the introduction -----------------------------------------------------------------

TEST_F(OnboardingFixture, closeAndFinishWriteTheFlagOnceAndEndNoLock) {
    struct Row {
        const char* name;
        bool finish;
        double fade;
    };
    // Both ways to end the introduction share one set of checks and differ in the starting step,
    // the call made and the length of the fade.
    for (const Row r : {Row{"close", false, 0.35}, Row{"finish", true, 0.4}}) {
        SCOPED_TRACE(r.name);
        OnboardingRig rig;
        auto& m = rig.startAt(r.finish ? 4 : 1);
        rig.engine->lock();
        QSignalSpy completed(&m, &OnboardingViewModel::completed);
        // The flag has no value at first, so the true read below was written by this ending.
        ASSERT_FALSE(rig.storedComplete().has_value());
        r.finish ? m.forward() : m.close();
        EXPECT_EQ(rig.storedComplete(), std::optional<bool>(true));
        EXPECT_TRUE(m.isComplete());
        EXPECT_EQ(m.completionSeconds(), r.fade);
        EXPECT_EQ(completed.count(), 1);
        EXPECT_TRUE(rig.engine->isLocked());
        // A second close must do nothing: the signal count stays at one, so a listener does not
        // react twice.
        m.close();
        EXPECT_EQ(completed.count(), 1);
    }
}

// Unlike a step change, closing ends only the detection and leaves the test's lock in force. The
// result is still worked out from the keys seen so far: the top row without Esc.
TEST_F(OnboardingFixture, closingFromTheDetectionPageStopsTheDetectionButKeepsTheLock) {
    auto& m = startAt(3);
    m.lockForTest();
    press(KEY_ESC);
    m.close();
    EXPECT_TRUE(engine->isLocked());
    EXPECT_FALSE(engine->isDetecting());
    EXPECT_EQ(engine->hardwareOnlyKeys(), engine->layout().topRowKeyCodes() - KeyCodeSet{KEY_ESC});
    EXPECT_EQ(storedComplete(), std::optional<bool>(true));
}

TEST_F(OnboardingFixture, withoutASettingsStoreTheIntroductionStillEnds) {
    // Built by hand because start() passes the rig's settings. Without a store the flag cannot be
    // written, but the state and the signal must not depend on that.
    vm = std::make_unique<OnboardingViewModel>(*engine, services(), nullptr);
    QSignalSpy completed(vm.get(), &OnboardingViewModel::completed);
    vm->close();
    EXPECT_TRUE(vm->isComplete());
    EXPECT_EQ(completed.count(), 1);
    EXPECT_FALSE(storedComplete().has_value());
}

TEST_F(OnboardingFixture, restartBeginsANewIntroductionAtTheWelcomePage) {
    auto& m = startAt(3, false);
    // The platform changes but no time passes, so the view model keeps the answer it had at its
    // start until restart() asks again.
    platform.accessGranted = true;
    m.lockForTest(); // refused: this introduction still sees no input access
    EXPECT_FALSE(m.detectionLocked());
    m.close();
    m.restart();
    EXPECT_EQ(m.step(), 0);
    EXPECT_FALSE(m.detectionLocked());
    EXPECT_FALSE(m.isComplete());
    EXPECT_TRUE(m.permissionGranted()); // read afresh
}

// --- the permission page ---------------------------------------------------------------------

TEST_F(OnboardingFixture, openingTheSettingsPromptsSixTenthsOfASecondLaterEvenAfterLeaving) {
    auto& m = startAt(2, false);
    // Drops the calls recorded while the rig was set up and walked forward, so the counts below
    // start from zero.
    platform.clearCalls();
    m.openInputAccessSettings();
    EXPECT_EQ(callCount("open inputAccess"), 1);
    EXPECT_EQ(callCount("access prompt"), 0);
    // Leaves the page while the prompt is still pending; the timer must survive the step change.
    m.advance();
    // The waits add up to the delay: after 0.5 s there is no prompt yet, and 0.1 s more makes 0.6
    // s.
    elapse(0.5);
    EXPECT_EQ(callCount("access prompt"), 0);
    // Granted just before the timer fires, so the engine must see the new access by the time the
    // prompt has been made.
    platform.accessGranted = true;
    elapse(0.1);
    EXPECT_EQ(callCount("activate"), 1);
    EXPECT_EQ(callCount("access prompt"), 1);
    EXPECT_TRUE(engine->hasPermission());
}

} // namespace
} // namespace pulcro::testing
