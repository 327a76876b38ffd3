/*
 * Drives step 3 of the introduction, where the user locks the keyboard and presses the top row to
 * find out which keys reach the program. lockForTest() takes the lock and starts the engine's
 * detection pass, press() feeds in keys, and tiles and status line follow. The page is left with
 * forward(), or by itself once every key has responded; keys that stayed silent become the
 * hardware-only set. The view model has its own locked flag beside the engine's, and several tests
 * check where the two agree or part.
 */
#include "OnboardingFixture.h"

#include "engine/HardwareOnlyKeysCodec.h"
#include "model/KeyCode.h"

#include <QSignalSpy>

namespace pulcro::testing {
namespace {

// The order is that of the tiles: an index here is a row in the tile model, so 0 is Escape, 1 is
// F1 and 13 is Touch ID.
const KeyCode kTopRow[] = {KEY_ESC, KEY_F1, KEY_F2, KEY_F3,  KEY_F4,  KEY_F5,  KEY_F6,
                           KEY_F7,  KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12, kTouchIdKeyCode};

TEST_F(OnboardingFixture, theKeyRowHasOneTileForEachTopRowKeyInLayoutOrder) {
    auto& m = startAt(3);
    const DetectionTileModel& tiles = *m.detection()->tiles();
    ASSERT_EQ(tiles.rowCount(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(tiles.tiles()[i].keyCode, kTopRow[i]);
        EXPECT_EQ(tiles.tiles()[i].legendKind, i == 0 ? "text" : "symbol");
    }
    EXPECT_EQ(tiles.tiles()[0].legend, "esc");
    EXPECT_EQ(tiles.tiles()[1].legend, "sun.min");
    EXPECT_EQ(tiles.tiles()[13].legend, "touchid");
}

TEST_F(OnboardingFixture, unlockedFormTextsAndTheLockButtonFollowThePermission) {
    for (bool accessGranted : {true, false}) {
        SCOPED_TRACE(accessGranted);
        // A rig of its own for each round, so the second permission starts without anything left
        // from the first.
        OnboardingRig rig;
        auto& page = *rig.startAt(3, accessGranted).detection();
        EXPECT_FALSE(page.locked());
        EXPECT_EQ(page.title(), "Detectar teclas de hardware");
        EXPECT_EQ(page.body(), "Las teclas F1, F2, F5 y F6 pueden activar funciones de hardware "
                               "al presionarlas. Para detectarlas sin efectos secundarios, "
                               "<b>bloquea el teclado</b> durante la prueba.");
        EXPECT_EQ(page.iconSymbol(), "bolt.horizontal.fill");
        EXPECT_EQ(page.lockButtonEnabled(), accessGranted);
        EXPECT_EQ(page.permissionHintVisible(), !accessGranted);
    }
}

TEST_F(OnboardingFixture, withoutPermissionTheTestCannotLockAndSkippingStoresNothing) {
    auto& m = startAt(3, false);
    m.lockForTest();
    EXPECT_FALSE(m.detectionLocked());
    EXPECT_FALSE(engine->isLocked());
    m.forward(); // "Omitir"
    EXPECT_EQ(m.step(), 4);
    // Skipping leaves the entry absent, which is not the same as storing an empty set.
    EXPECT_FALSE(storedUndetectable().has_value());
}

TEST_F(OnboardingFixture, skippingWithoutLockingKeepsThePreviousResult) {
    const QByteArray previous = HardwareOnlyKeysCodec::encode(KeyCodeSet{kTouchIdKeyCode, KEY_F1});
    // Has to be in the settings before the page starts, as the result of an earlier run would be.
    settings->writeBytes(QString(settings::undetectableKeys), previous);
    auto& m = startAt(3);
    EXPECT_EQ(m.forwardLabel(), "Omitir");
    m.forward();
    EXPECT_EQ(m.step(), 4);
    EXPECT_EQ(storedUndetectable(), std::optional<QByteArray>(previous));
}

TEST_F(OnboardingFixture, lockingForTheTestShowsTheLockedFormWithEveryTileGrey) {
    auto& m = startAt(3);
    m.lockForTest();
    const DetectionPageModel& page = *m.detection();
    EXPECT_TRUE(engine->isLocked());
    // Being locked and detecting are two states of the engine: the pass can end while the lock
    // still holds.
    EXPECT_TRUE(engine->isDetecting());
    EXPECT_TRUE(page.locked());
    EXPECT_TRUE(page.iconPulsing());
    EXPECT_EQ(page.iconSymbol(), "lock.fill");
    EXPECT_EQ(page.title(), "Teclado bloqueado — presiona la fila superior");
    EXPECT_EQ(page.body(), "Presiona <b>todas las teclas de la fila superior</b> una por una. Las "
                           "que respondan se ponen en verde. Las que no respondan son hardware "
                           "puro y no se requerirán para el 100%.");
    EXPECT_EQ(page.status(), DetectionPageModel::Status::none);
    EXPECT_EQ(page.statusText(), "Intenta presionar cada tecla de la fila superior…");
    for (int i = 0; i < 14; ++i)
        EXPECT_FALSE(page.tiles()->isDetected(i));
    EXPECT_EQ(m.forwardLabel(), "Confirmar");
    EXPECT_EQ(m.forwardSymbol(), "checkmark");
}

TEST_F(OnboardingFixture, theStatusLineCountsDetectedAndHardwareOnlyKeys) {
    auto& m = startAt(3);
    m.lockForTest();
    auto* tiles = m.detection()->tiles();
    // Attached after the lock, so that only changes caused by the presses are counted.
    QSignalSpy changed(tiles, &QAbstractItemModel::dataChanged);
    press(KEY_F1);
    press(KEY_F2);
    press(KEY_Q); // "Q": not a top-row key
    const DetectionPageModel& page = *m.detection();
    // Each key not yet seen counts as hardware-only: 14 - 2 = 12. Q adds nothing to either number.
    EXPECT_EQ(page.statusText(), "2 de 14 detectadas · 12 son hardware puro.");
    EXPECT_EQ(page.status(), DetectionPageModel::Status::counted);
    EXPECT_EQ(page.statusColor(), QColor::fromRgbF(1, 1, 1, 0.45f));
    // One change for each newly detected tile, and none for Q.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(tiles->isDetected(1));
    EXPECT_TRUE(tiles->isDetected(2));
    EXPECT_FALSE(tiles->isDetected(3));
}

TEST_F(OnboardingFixture, tileColoursFollowDetection) {
    auto& m = startAt(3);
    m.lockForTest();
    press(KEY_ESC);
    const DetectionTileModel& tiles = *m.detection()->tiles();
    auto role = [&](int row, int r) { return tiles.data(tiles.index(row), r); };
    using T = DetectionTileModel;
    EXPECT_EQ(role(0, T::FillColorRole).value<QColor>(), QColor::fromRgbF(0.08f, 0.28f, 0.14f));
    EXPECT_EQ(role(1, T::FillColorRole).value<QColor>(), QColor::fromRgbF(0.18f, 0.18f, 0.18f));
    // Compared with a tolerance because QColor keeps its channels as 16-bit integers, so 0.5 does
    // not come back exactly.
    EXPECT_NEAR(role(0, T::BorderColorRole).value<QColor>().alphaF(), 0.5, 0.01);
    EXPECT_NEAR(role(1, T::BorderColorRole).value<QColor>().alphaF(), 0.08, 0.01);
    EXPECT_EQ(role(0, T::GlowRadiusRole).toDouble(), 5.0);
    EXPECT_EQ(role(1, T::GlowRadiusRole).toDouble(), 0.0);
    EXPECT_NEAR(role(0, T::GlowColorRole).value<QColor>().alphaF(), 0.35, 0.01);
    EXPECT_EQ(role(0, T::LegendColorRole).value<QColor>(), QColor(Qt::white));
    EXPECT_NEAR(role(1, T::LegendColorRole).value<QColor>().alphaF(), 0.65, 0.01);
}

// Every top-row code reaches the program, Touch ID included (the simulated tap delivers it).
void pressWholeTopRow(OnboardingRig& rig) {
    for (KeyCode code : kTopRow)
        rig.press(code);
}

TEST_F(OnboardingFixture, whenEveryKeyRespondsThePageMovesOnByItselfHalfASecondLater) {
    auto& m = startAt(3);
    m.lockForTest();
    pressWholeTopRow(*this);
    EXPECT_EQ(m.detection()->statusText(), "¡Todas responden! Toca Confirmar.");
    EXPECT_EQ(m.detection()->statusSymbol(), "checkmark.circle.fill");
    EXPECT_FALSE(engine->isDetecting()); // the engine ended the pass itself
    // The waits add up: 0.4 s is short of the half second, and another 0.1 s reaches it.
    elapse(0.4);
    EXPECT_EQ(m.step(), 3);
    elapse(0.1);
    EXPECT_EQ(m.step(), 4);
    EXPECT_FALSE(engine->isLocked());
    EXPECT_FALSE(m.detectionLocked());
    // All 14 keys responded, so the stored result is an empty set.
    EXPECT_EQ(engine->hardwareOnlyKeys(), KeyCodeSet{});
}

// Where the system will not ignore the power button, it is never counted: the page shows it as
// hardware-only and waits for Confirmar.
TEST_F(OnboardingFixture, withoutThePowerKeysHeldOffTheTouchIdKeyStaysHardwareOnly) {
    // Set before the lock is taken, since the refusal has to meet the lock's own request.
    platform.refusedInhibitions = {Inhibition::blockPowerKeys};
    auto& m = startAt(3);
    m.lockForTest();
    pressWholeTopRow(*this);
    EXPECT_EQ(m.detection()->statusText(), "13 de 14 detectadas · 1 es hardware puro.");
    EXPECT_TRUE(engine->isDetecting());
    // Twice the usual delay: with one key still missing, no advance is due.
    elapse(1.0);
    EXPECT_EQ(m.step(), 3);
    m.forward(); // "Confirmar"
    EXPECT_EQ(m.step(), 4);
    EXPECT_EQ(engine->hardwareOnlyKeys(), KeyCodeSet{kTouchIdKeyCode});
}

TEST_F(OnboardingFixture, confirmingInsideTheHalfSecondMovesOnOnce) {
    auto& m = startAt(3);
    m.lockForTest();
    pressWholeTopRow(*this);
    press(KEY_F1); // a second press of a key already seen, after the pass ended
    // Attached after the pass has ended, so it counts only the steps that follow.
    QSignalSpy steps(&m, &OnboardingViewModel::stepChanged);
    elapse(0.2);
    m.forward(); // "Confirmar"
    // The advance falls due 0.5 s after the last key, that is 0.3 s into this wait, when Confirmar
    // has already moved on. A second step here would leave the page at 5.
    elapse(1.0);
    EXPECT_EQ(m.step(), 4);
    EXPECT_EQ(steps.count(), 1);
}

TEST_F(OnboardingFixture, aLeftoverAdvanceDoesNotActOnALaterVisitOfThePage) {
    auto& m = startAt(3);
    m.lockForTest();
    pressWholeTopRow(*this);
    m.forward();
    // The step is 3 again, just as when the advance was set up, so comparing step numbers alone
    // could not tell that it belongs to the earlier visit.
    m.goBack(); // back on the detection page within the half second
    elapse(1.0);
    EXPECT_EQ(m.step(), 3);
}

TEST_F(OnboardingFixture, anOuterLockIsNotTakenAgainAndConfirmEndsIt) {
    auto& m = startAt(3);
    engine->lock();
    // Drops the calls made by the outer lock, so a prompt counted below could only come from
    // lockForTest().
    platform.clearCalls();
    m.lockForTest();
    EXPECT_EQ(callCount("access prompt"),
              0); // lock() asks for input access first: it was not called
    EXPECT_TRUE(m.detectionLocked());
    EXPECT_TRUE(engine->isDetecting());
    press(KEY_ESC);
    m.forward();
    // Confirmar releases the lock even though the page did not take it.
    EXPECT_FALSE(engine->isLocked());
    EXPECT_EQ(m.step(), 4);
    // Only Escape was pressed, so the other 13 keys of the row are hardware-only.
    EXPECT_EQ(engine->hardwareOnlyKeys(), engine->layout().topRowKeyCodes() - KeyCodeSet{KEY_ESC});
}

TEST_F(OnboardingFixture, theLockedFormStaysWhenTheLockEndsByOtherMeans) {
    auto& m = startAt(3);
    m.lockForTest();
    for (int i = 0; i < 3; ++i)
        press(KEY_ESC); // three quick Escapes end the lock
    EXPECT_FALSE(engine->isLocked());
    // The view model's flag does not follow the engine here, so the user can still confirm what
    // was detected.
    EXPECT_TRUE(m.detectionLocked());
    EXPECT_EQ(m.forwardLabel(), "Confirmar");
}

} // namespace
} // namespace pulcro::testing
