/*
 * Runs the main view's model over an engine and a simulated platform, and compares what it shows
 * with the engine's state. Key presses and injected events enter as input, the engine updates the
 * lock and the cleaned keys, and the model turns that into texts, colours and signals. Platform
 * flags and stored settings that matter at start are set before makeViewModel(), which builds the
 * engine if there is none. Time moves only when a test advances it. Two plain tests cover the
 * percent arithmetic and the speaker grille's geometry.
 */
#include "ui/main/ContentViewModel.h"
#include "../engine/EngineFixture.h"
#include "appearance/Contrast.h"
#include "engine/HardwareOnlyKeysCodec.h"
#include "model/SettingsKeys.h"
#include "ui/keyboard/VirtualKeyLook.h"
#include "ui/keyboard/VirtualTrackpadLook.h"
#include "ui/main/SpeakerGrilleGeometry.h"

#include <QSignalSpy>

namespace pulcro::testing {
namespace {

// Adds the palette and the view model to the engine fixture. The review policy is replaced by a
// callback that notes each date it is asked about in `consulted` and replies with `answer`, so a
// test can tell "not asked" from "asked and refused".
class ContentViewModelTest : public EngineFixture {
protected:
    // Keeps an engine the test has already made, and otherwise makes one with the platform as it
    // stands. When called again, the palette is replaced before the model, so tests that rebuild
    // reset vm first: otherwise the old model would outlive the palette it was given.
    ContentViewModel& makeViewModel() {
        if (!engine)
            make();
        palette = std::make_unique<ThemePalette>(*settings, appearance);
        vm = std::make_unique<ContentViewModel>(
            *engine, *settings, *palette,
            ContentViewModel::Services{platform.workspace(), platform.timers(), platform.clock()},
            [this](const QDateTime& now) {
                consulted.push_back(now);
                return answer;
            });
        return *vm;
    }
    void TearDown() override {
        // The reverse of construction: the model goes before the palette it was given, and both go
        // before the base fixture's own teardown.
        vm.reset();
        palette.reset();
        EngineFixture::TearDown();
    }
    // Every required key, pressed during the lock.
    void pressAllRequired() {
        for (int code : engine->requiredKeyList())
            press(code);
    }
    // Counts in the platform's call log, so the figure is the number of requests since the last
    // clearCalls().
    int reviewRequests() const {
        int n = 0;
        for (const auto& c : platform.calls())
            n += c == "review.request" ? 1 : 0;
        return n;
    }

    FixedSystemAppearance appearance{ColorScheme::dark};
    std::unique_ptr<ThemePalette> palette;
    std::unique_ptr<ContentViewModel> vm;
    std::vector<QDateTime> consulted;
    bool answer = true;
};

TEST(ContentViewModelTexts, percentTruncatesAndCountsRequiredKeys) {
    struct Row {
        int cleaned, required, percent;
    };
    // 79 of 80 is 98.75 and must show 98, not 99: rounding up could announce 100 before the last
    // key. 1 of 3 gives 33, and a total of 0 gives 0 instead of a division by zero.
    const Row rows[] = {{79, 80, 98}, {0, 0, 0},  {80, 80, 100},
                        {1, 3, 33},   {0, 64, 0}, {63, 64, 98}};
    for (const Row& r : rows)
        EXPECT_EQ(ContentViewModel::percentFor(r.cleaned, r.required), r.percent)
            << r.cleaned << "/" << r.required;
    EXPECT_EQ(ContentViewModel::countTextFor(79, 80), "79/80");
    EXPECT_EQ(ContentViewModel::countTextFor(0, 0), "0/0");
}

TEST_F(ContentViewModelTest, headerFollowsTheLockAndTheProgress) {
    makeViewModel();
    EXPECT_FALSE(vm->isLocked());
    EXPECT_EQ(vm->lockButtonText(), "Bloquear teclado");
    EXPECT_EQ(vm->lockButtonSymbol(), "lock.fill");
    EXPECT_EQ(vm->lockButtonTint(), palette->blue());
    EXPECT_EQ(vm->statusDotColor(), palette->green());
    // At rest the keyboard is dimmed from 0.55 in dark appearance as far as its legends read.
    const auto resting = [&](double wanted) {
        // The wanted opacity is a starting point that may be raised until the legends reach the
        // text contrast, so the expected value is computed from the same palette and not written
        // as 0.55.
        return VirtualKeyLook::legibleOpacity(palette->theme().keyboardStyle, palette->wellColor(),
                                              wanted, contrast::kText);
    };
    EXPECT_EQ(vm->keyboardOpacity(), resting(0.55));
    // Needed beside the comparison above: if legibility pushed the opacity all the way to 1, both
    // sides would still agree and no dimming would be left.
    EXPECT_LT(vm->keyboardOpacity(), 1.0);
    // So is the trackpad, from 0.45, as far as its caption reads.
    const auto restingPad = [&](double wanted) {
        return VirtualTrackpadLook::legibleOpacity(palette->theme(), palette->wellColor(), wanted,
                                                   contrast::kText);
    };
    EXPECT_EQ(vm->trackpadOpacity(), restingPad(0.45));
    EXPECT_LT(vm->trackpadOpacity(), 1.0);

    vm->toggleLock();
    ASSERT_TRUE(engine->isLocked());
    EXPECT_EQ(vm->lockButtonText(), "Desbloquear");
    EXPECT_EQ(vm->lockButtonSymbol(), "lock.open.fill");
    EXPECT_EQ(vm->lockButtonTint(), palette->red());
    EXPECT_EQ(vm->statusDotColor(), palette->red());
    EXPECT_EQ(vm->keyboardOpacity(), 1.0);
    const int required = engine->requiredKeyCount();
    // Also guards the division by `required` further down.
    ASSERT_GT(required, 0);
    EXPECT_EQ(vm->percentText(), "0%");
    EXPECT_EQ(vm->countText(), "0/" + QString::number(required));

    // Created after the lock, so the signals it counts come from the key press. At least one is
    // required, the exact number is left open.
    QSignalSpy changed(vm.get(), &ContentViewModel::stateChanged);
    press(KEY_A);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(vm->countText(), "1/" + QString::number(required));
    // One key of the total, cut to a whole number: with 80 required keys, 100 / 80 gives 1.
    EXPECT_EQ(vm->percent(), 100 / required);
    EXPECT_TRUE(vm->keyboard()->itemForKey(KEY_A)->isCleaned());

    vm->toggleLock();
    EXPECT_FALSE(engine->isLocked());

    // The same model has to follow the change without being rebuilt, with higher starting
    // opacities for light appearance.
    appearance.setColorScheme(ColorScheme::light);
    EXPECT_EQ(vm->keyboardOpacity(), resting(0.75));
    EXPECT_EQ(vm->trackpadOpacity(), restingPad(0.7));
}

// The full-screen lock's keyboard is built when that view first asks for it, and then shows the
// same lock as the window's, and follows it.
TEST_F(ContentViewModelTest, theFullScreenKeyboardIsBuiltWhenFirstAskedAndFollowsTheLock) {
    makeViewModel();
    // Keyboard models are children of the view model, so counting them shows when the second one
    // is built: one here, two after holdKeyboard(), and still two after asking again.
    EXPECT_EQ(vm->findChildren<VirtualKeyboardModel*>().size(), 1);
    vm->toggleLock();
    ASSERT_TRUE(engine->isLocked());
    // Pressed before the second keyboard exists, so that keyboard must pick up keys already
    // cleaned. KEY_B, pressed later, covers the live updates.
    press(KEY_A);

    VirtualKeyboardModel* hold = vm->holdKeyboard();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(vm->holdKeyboard(), hold);
    EXPECT_EQ(vm->findChildren<VirtualKeyboardModel*>().size(), 2);
    EXPECT_EQ(hold->keyItems().size(), vm->keyboard()->keyItems().size());
    EXPECT_TRUE(hold->itemForKey(KEY_A)->isCleaned());
    EXPECT_FALSE(hold->itemForKey(KEY_B)->isCleaned());
    for (int code : engine->hardwareOnlyKeyList())
        EXPECT_TRUE(hold->itemForKey(code)->isHardwareOnly()) << code;

    press(KEY_B);
    EXPECT_TRUE(hold->itemForKey(KEY_B)->isCleaned());
    vm->toggleLock();
}

TEST_F(ContentViewModelTest, nothingRequiredShowsZeroAndAsksNoReview) {
    // Every key of the layout stored as hardware-only.
    settings->writeBytes(settings::undetectableKeys,
                         HardwareOnlyKeysCodec::encode(ANSIKeyboardLayout().allKeyCodes()));
    // The engine is built here, after the stored set is in place, and so starts with no required
    // key at all.
    makeViewModel();
    vm->toggleLock();
    ASSERT_TRUE(engine->isLocked());
    EXPECT_EQ(engine->requiredKeyCount(), 0);
    EXPECT_EQ(vm->percentText(), "0%");
    EXPECT_EQ(vm->countText(), "0/0");
    EXPECT_EQ(vm->progressFraction(), 0.0);
    press(KEY_A);
    vm->toggleLock();
    // Zero of zero must not pass for a finished cleaning, so the policy is not even consulted.
    EXPECT_TRUE(consulted.empty());
    // The footer counts every cleaned key, required or not.
    EXPECT_EQ(vm->unlockedStatus(), "Última sesión: 1 tecla limpia");
}

TEST_F(ContentViewModelTest, unlockedFooterCountsEveryCleanedKeyIncludingHardwareOnlyOnes) {
    makeViewModel();
    EXPECT_EQ(vm->unlockedStatus(), "Bloquea el teclado y empieza a limpiar");
    vm->toggleLock();
    press(KEY_A);
    press(KEY_S);
    press(KEY_F1); // a top-row key: hardware-only until a detection pass
    ASSERT_TRUE(engine->isHardwareOnly(KEY_F1));
    vm->toggleLock();
    // Three keys were pressed but F1 is hardware-only, so the required count is 2 while the footer
    // below says 3.
    EXPECT_EQ(engine->cleanedRequiredCount(), 2);
    EXPECT_EQ(vm->unlockedStatus(), "Última sesión: 3 teclas limpias");
    // A new lock goes on counting the earlier keys.
    vm->toggleLock();
    EXPECT_EQ(vm->countText(), "2/" + QString::number(engine->requiredKeyCount()));
}

TEST_F(ContentViewModelTest, clickHintOnlyWhenTheMouseCanStillReachTheButton) {
    struct Row {
        bool blockTrackpad;
        bool externalMouse;
        bool hint;
    };
    // The hint is missing only in the first row, where the trackpad is blocked and no other mouse
    // is connected. Either a free trackpad or an external mouse leaves a way to click the button.
    const Row rows[] = {{true, false, false}, {false, false, true}, {true, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.blockTrackpad) + std::to_string(r.externalMouse));
        // The model goes before the engine it was given. Both are made anew for each row, so the
        // engine starts with that row's device list.
        vm.reset();
        engine.reset();
        platform.devices.clear();
        if (r.externalMouse)
            platform.devices.push_back({false, "Some Mouse"});
        // Made by hand so that the trackpad setting is in place before the model exists.
        // makeViewModel() then keeps this engine.
        make();
        engine->setBlockTrackpad(r.blockTrackpad);
        makeViewModel();
        vm->toggleLock();
        ASSERT_TRUE(engine->isLocked());
        EXPECT_EQ(vm->showsUnlockClickHint(), r.hint);
        vm->toggleLock();
    }
    EXPECT_EQ(vm->lockedHint(), "Presiona <b>Esc</b> tres veces para desbloquear");
    EXPECT_EQ(vm->unlockClickHint(), "· o haz clic en Desbloquear");
}

TEST_F(ContentViewModelTest, optionsMenuConditionsAndReset) {
    platform.accessGranted = false;
    makeViewModel();
    vm->viewShown();
    EXPECT_FALSE(engine->hasPermission());
    EXPECT_TRUE(vm->showsPermissionWarning());
    EXPECT_TRUE(vm->showsAccessibilitySettings());
    EXPECT_EQ(vm->permissionWarning(), "Acceso al teclado requerido");
    EXPECT_FALSE(vm->showsSoundOptions());
    EXPECT_FALSE(vm->showsResetProgress());

    engine->setKeySoundEnabled(true);
    EXPECT_TRUE(vm->showsSoundOptions());
    platform.accessGranted = true;
    // Returning to the program is what makes the model read the access again, so a grant given in
    // the system's settings clears the warning without a restart.
    vm->applicationActivated();
    EXPECT_TRUE(engine->hasPermission());
    EXPECT_FALSE(vm->showsPermissionWarning());
    EXPECT_FALSE(vm->showsAccessibilitySettings());

    vm->toggleLock();
    press(KEY_A);
    platform.inject(InputEvent::motion());
    // Runs what the injected motion queued for the main thread, so the touch is registered before
    // the lock ends.
    platform.drainMainQueue();
    vm->toggleLock();
    ASSERT_TRUE(engine->trackpadTouched());
    EXPECT_TRUE(vm->showsResetProgress());
    // Clears the cleaned keys and the trackpad's mark together. With nothing left to reset, the
    // menu entry goes away and the footer returns to its first text.
    vm->resetProgress();
    EXPECT_TRUE(engine->cleanedKeys().empty());
    EXPECT_FALSE(engine->trackpadTouched());
    EXPECT_FALSE(vm->showsResetProgress());
    EXPECT_EQ(vm->unlockedStatus(), "Bloquea el teclado y empieza a limpiar");

    const QVariantList sounds = vm->keySoundChoices();
    // The choices come in the order of kAllKeySounds, so the first and the last entry are enough
    // to pin both ends.
    ASSERT_EQ(sounds.size(), 4);
    EXPECT_EQ(sounds[0].toMap()["displayName"], "Click de teclado");
    EXPECT_EQ(sounds[3].toMap()["raw"], "metal_click_original");
}

TEST_F(ContentViewModelTest, permissionIsReadWithoutPromptOnShowAndOnActivation) {
    makeViewModel();
    // Drops what building the model logged, so the two entries expected below are one from the
    // view being shown and one from the activation. Neither may prompt; asking to lock does.
    platform.clearCalls();
    vm->viewShown();
    vm->applicationActivated();
    EXPECT_EQ(callsMatching({"access"}),
              (std::vector<std::string>{"access noprompt", "access noprompt"}));
}

TEST_F(ContentViewModelTest, aCompletedLockAsksThePolicyOnceAndRequestsAfterASecondAndAHalf) {
    makeViewModel();
    // A fixed wall clock, so the date handed to the policy can be compared exactly.
    platform.wall = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    vm->toggleLock();
    EXPECT_TRUE(consulted.empty()); // starting a lock asks nothing
    pressAllRequired();
    platform.clearCalls();
    vm->toggleLock();
    ASSERT_EQ(consulted.size(), 1u);
    EXPECT_EQ(consulted[0], QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    // The delay is 1.5 s: at 1.4 s nothing may be due, and 0.2 s later, at 1.6 s, exactly one
    // request must have gone out. Advancing the clock alone is not enough, the due timers are run
    // explicitly.
    platform.advance(1.4);
    platform.runDueSingleShots();
    EXPECT_EQ(reviewRequests(), 0);
    platform.advance(0.2);
    platform.runDueSingleShots();
    EXPECT_EQ(reviewRequests(), 1);

    // The policy says no: nothing is requested.
    answer = false;
    // No key is pressed this time: the earlier ones still count as cleaned, so this lock also ends
    // complete and the policy is asked a second time.
    vm->toggleLock();
    vm->toggleLock();
    EXPECT_EQ(consulted.size(), 2u);
    platform.advance(5);
    platform.runDueSingleShots();
    // Still the one request from before, even well past the delay.
    EXPECT_EQ(reviewRequests(), 1);
}

TEST_F(ContentViewModelTest, aLockEndingWithOneRequiredKeyLeftAsksNothing) {
    makeViewModel();
    vm->toggleLock();
    // The loop below starts at index 1 and so skips one key: with 80 required keys it presses 79,
    // the 98 percent case, which must not count as complete.
    const QList<int> required = engine->requiredKeyList();
    for (int i = 1; i < required.size(); ++i)
        press(required[i]);
    // The lock ends by the three-Escape gesture here, not by the button.
    press(kEscapeKeyCode);
    press(kEscapeKeyCode);
    press(kEscapeKeyCode);
    // Without this check the empty list below would prove nothing, as a lock still running has not
    // asked the policy yet.
    ASSERT_FALSE(engine->isLocked());
    EXPECT_TRUE(consulted.empty());
}

TEST_F(ContentViewModelTest, evaluarRequestsDirectlyAndVerIntroduccionAsksTheShell) {
    makeViewModel();
    platform.clearCalls();
    vm->requestReview();
    // No time is advanced: the menu's request goes out at once, without the delay or the policy
    // that follow a finished lock.
    EXPECT_EQ(reviewRequests(), 1);
    EXPECT_TRUE(consulted.empty());

    // The flag has one owner, the shell: this view asks it and stores nothing itself.
    QSignalSpy requested(vm.get(), &ContentViewModel::introductionRequested);
    vm->showIntroduction();
    EXPECT_EQ(requested.count(), 1);
    EXPECT_FALSE(settings->contains(settings::onboardingComplete));
}

TEST_F(ContentViewModelTest, aRefusedLockIsExplainedInTheFooterInOrange) {
    platform.accessGranted = false;
    makeViewModel();
    EXPECT_FALSE(vm->showsRefusal());
    EXPECT_EQ(vm->unlockedStatusSymbol(), "sparkles");
    EXPECT_EQ(vm->unlockedStatusColor(), palette->footerTextColor());
    QSignalSpy changed(vm.get(), &ContentViewModel::stateChanged);
    vm->toggleLock();
    EXPECT_FALSE(vm->isLocked());
    // A refused lock leaves isLocked() as it was, yet the view must still be told to read its
    // texts again.
    EXPECT_GE(changed.count(), 1);
    // The missing permission is said once, by the warning beside the status line.
    EXPECT_TRUE(vm->showsPermissionWarning());
    EXPECT_FALSE(vm->showsRefusal());
    EXPECT_EQ(vm->unlockedStatus(), "Bloquea el teclado y empieza a limpiar");
    // The lock asked with a prompt: on Linux that is where the guidance opens.
    const auto calls = platform.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "access prompt"), calls.end());
    // Granted in the meantime: the footer invites to lock again.
    platform.accessGranted = true;
    vm->viewShown();
    EXPECT_FALSE(vm->showsRefusal());
    EXPECT_EQ(vm->unlockedStatus(), "Bloquea el teclado y empieza a limpiar");

    // Any other refusal is the status line's, in the warning colour.
    platform.tapAvailable = false;
    // Access is granted now but the tap cannot be opened, so this refusal has no warning of its
    // own and the status line has to explain it.
    vm->toggleLock();
    EXPECT_FALSE(vm->isLocked());
    EXPECT_TRUE(vm->showsRefusal());
    EXPECT_EQ(vm->unlockedStatus(), "No se pudo iniciar el bloqueo.");
    EXPECT_EQ(vm->unlockedStatusSymbol(), "exclamationmark.triangle.fill");
    EXPECT_EQ(vm->unlockedStatusColor(), palette->warningColor());
}

TEST_F(ContentViewModelTest, evaluarIsOfferedOnlyWhereTheSystemHasARatingPrompt) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        platform.reviewAvailable = available;
        // Only the model and its palette are rebuilt, the engine stays. The old model is released
        // first because makeViewModel() replaces the palette before it.
        vm.reset();
        makeViewModel();
        EXPECT_EQ(vm->showsReview(), available);
    }
}

TEST_F(ContentViewModelTest, keyboardSettingsAreOfferedOnlyWhereTheDesktopHasThem) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        platform.keyboardSettingsAvailable = available;
        vm.reset();
        makeViewModel();
        EXPECT_EQ(vm->showsKeyboardSettings(), available);
    }
}

// Where the session offers both ways to lock: the first lock asks which one, the answer is
// stored and locks, and the cleaning needs the keys the picked way can deliver.
TEST_F(ContentViewModelTest, theFirstLockAsksHowToLockAndTheAnswerIsKept) {
    platform.lockModeChoice = true;
    platform.lockMode = LockMode::fullScreen;
    platform.fullScreenUndeliverable = KeyCodeSet{kFnKeyCode};
    makeViewModel();
    EXPECT_TRUE(vm->showsLockModeChoice());
    EXPECT_EQ(vm->lockModeRaw(), "fullScreen");
    EXPECT_EQ(vm->lockModeName(), "Pantalla completa");
    // Full screen cannot deliver fn here, so that key is left out of the required ones. This count
    // is the base for both comparisons below.
    const int withoutFn = engine->requiredKeyCount();

    // Dismissed: nothing is locked, nothing stored, and the next lock asks again.
    vm->toggleLock();
    EXPECT_TRUE(vm->asksLockMode());
    EXPECT_FALSE(engine->isLocked());
    vm->dismissLockModeChoice();
    EXPECT_FALSE(vm->asksLockMode());
    EXPECT_FALSE(settings->contains(settings::lockMode));
    vm->toggleLock();
    ASSERT_TRUE(vm->asksLockMode());

    // One call does it all: it closes the question, stores the answer, switches the platform's
    // mode and starts the lock that was asked for.
    vm->chooseLockMode("complete");
    EXPECT_FALSE(vm->asksLockMode());
    EXPECT_TRUE(engine->isLocked());
    EXPECT_EQ(settings->readText(settings::lockMode), "complete");
    EXPECT_EQ(platform.lockMode, LockMode::complete);
    EXPECT_EQ(engine->requiredKeyCount(), withoutFn + 1); // the guard delivers fn
    EXPECT_EQ(vm->lockModeName(), "Completo");

    // Asked once: the next lock goes ahead.
    vm->toggleLock();
    EXPECT_FALSE(engine->isLocked());
    vm->toggleLock();
    EXPECT_FALSE(vm->asksLockMode());
    EXPECT_TRUE(engine->isLocked());
    vm->toggleLock();

    // The options menu's picker changes it for the next lock.
    vm->setLockModeRaw("fullScreen");
    EXPECT_EQ(platform.lockMode, LockMode::fullScreen);
    EXPECT_EQ(settings->readText(settings::lockMode), "fullScreen");
    EXPECT_EQ(engine->requiredKeyCount(), withoutFn);
    // An unknown value is ignored and leaves the stored pick alone.
    vm->setLockModeRaw("bogus");
    EXPECT_EQ(settings->readText(settings::lockMode), "fullScreen");
}

TEST_F(ContentViewModelTest, withOneWayToLockNothingIsAskedAndNothingPicked) {
    makeViewModel();
    EXPECT_FALSE(vm->showsLockModeChoice());
    // A valid value, but the platform offers no choice here, so it must not be stored either.
    vm->setLockModeRaw("fullScreen");
    EXPECT_FALSE(settings->contains(settings::lockMode));
    vm->toggleLock();
    EXPECT_FALSE(vm->asksLockMode());
    EXPECT_TRUE(engine->isLocked());
}

// The stored pick applies before the engine reads what the backend delivers.
TEST_F(ContentViewModelTest, aStoredPickIsTakenAtStart) {
    platform.lockModeChoice = true;
    platform.lockMode = LockMode::fullScreen;
    platform.fullScreenUndeliverable = KeyCodeSet{kFnKeyCode};
    settings->writeText(settings::lockMode, "complete");
    makeViewModel();
    EXPECT_EQ(platform.lockMode, LockMode::complete);
    // Shows the order at start: had the engine read the keys while the platform was still in
    // full-screen mode, fn would be in this set.
    EXPECT_TRUE(engine->undeliverableKeys().empty());
    vm->toggleLock();
    EXPECT_FALSE(vm->asksLockMode());
    EXPECT_TRUE(engine->isLocked());
}

// The full-screen lock ended because another window took the keyboard: the footer says so.
TEST_F(ContentViewModelTest, aKeyboardTakenByAnotherWindowIsExplainedInTheFooter) {
    makeViewModel();
    vm->toggleLock();
    ASSERT_TRUE(engine->isLocked());
    platform.inject(InputEvent::tapLost(TapLoss::keyboardTaken));
    // The loss is handled on the main queue, so it is drained before the lock is checked.
    platform.drainMainQueue();
    ASSERT_FALSE(engine->isLocked());
    EXPECT_EQ(vm->unlockedStatus(), "El bloqueo terminó: otra ventana tomó el teclado.");
    EXPECT_EQ(vm->unlockedStatusColor(), palette->warningColor());
    // One more lock and unlock must replace the message, so an old loss is not reported again.
    vm->toggleLock();
    vm->toggleLock();
    EXPECT_NE(vm->unlockedStatus(), "El bloqueo terminó: otra ventana tomó el teclado.");
}

TEST(SpeakerGrille, rowsAndSlotsAreCentred) {
    EXPECT_EQ(speaker_grille::rowCount(0), 1);
    EXPECT_EQ(speaker_grille::rowCount(7), 1);
    EXPECT_EQ(speaker_grille::rowCount(18), 2);
    // A slot is 7 high and rows start 11 apart, leaving a gap of 4. In 405, 37 rows take 36 * 11 +
    // 7 = 403, and one more would need 414. Heights of 0 and 7 both give one row.
    EXPECT_EQ(speaker_grille::rowCount(405), 37);
    // Two rows of three slots. Columns start 5 apart and a slot is 1.5 wide, so a row spans 2 * 5
    // + 1.5 = 11.5 and the margin is (20 - 11.5) / 2 = 4.25. The rows span 11 + 7 = 18, the whole
    // height, so the first starts at 0. Index 3 is the first slot of the second row.
    const auto rects = speaker_grille::slotRects(20, 18);
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_DOUBLE_EQ(rects[0].x(), 4.25);
    EXPECT_DOUBLE_EQ(rects[2].x(), 14.25);
    EXPECT_DOUBLE_EQ(rects[0].y(), 0);
    EXPECT_DOUBLE_EQ(rects[3].y(), 11);
    EXPECT_DOUBLE_EQ(rects[5].bottom(), 18);
    EXPECT_DOUBLE_EQ(rects[0].width(), 1.5);
    EXPECT_DOUBLE_EQ(rects[0].height(), 7);
}

} // namespace
} // namespace pulcro::testing
