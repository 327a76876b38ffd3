// A lock whose input is taken later (a password dialog, the input guard starting): the steps
// around the wait, what the views see meanwhile, and every way the attempt can end.
#include "EngineFixture.h"

namespace pulcro::testing {
namespace {

using Calls = std::vector<std::string>;

class LockStart : public EngineFixture {
public:
    using EngineFixture::platform;

protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform.tapAnswersLater = true;
        platform.fnState = false;
        platform.capsState = false;
    }
    // Locks and leaves the attempt waiting for its answer.
    KeyboardBlocker& makeWaiting() {
        auto& e = make();
        e.lock();
        EXPECT_TRUE(e.isTakingLock());
        EXPECT_TRUE(platform.tapAskedFor());
        return e;
    }
    // What is left held or changed once an attempt has ended.
    void expectNothingLeft(KeyboardBlocker& e) {
        EXPECT_FALSE(e.isLocked());
        EXPECT_FALSE(e.isTakingLock());
        EXPECT_FALSE(platform.tapExists());
        EXPECT_FALSE(platform.tapAskedFor());
        EXPECT_EQ(platform.fnState, false);
        EXPECT_EQ(platform.capsState, false);
        EXPECT_TRUE(platform.heldInhibitions().empty());
        EXPECT_EQ(platform.liveRepeatingTimers(), 0);
        EXPECT_FALSE(EngineProbe(e).hasHardwareRestoreTimer());
        EXPECT_EQ(EngineProbe(e).savedCapsLock(), std::nullopt);
    }
};

TEST_F(LockStart, theStepsAroundTheWaitKeepTheirOrder) {
    auto& e = make();
    platform.clearCalls();
    int takingChanges = 0;
    QObject::connect(&e, &KeyboardBlocker::isTakingLockChanged, [&] { ++takingChanges; });
    e.lock();
    EXPECT_EQ(platform.calls(), (Calls{"activate", "access prompt", "pointing.list", "fn.read",
                                       "fn.write 1", "caps.read", "brightness.read",
                                       "backlight.read", "timer.start 0.04", "inhibit.take sleep",
                                       "inhibit.take powerKeys", "tap.request keyboard+pointer"}));
    EXPECT_TRUE(e.isTakingLock());
    EXPECT_FALSE(e.isLocked());
    EXPECT_EQ(e.statusDetail(), "Esperando permiso…");
    EXPECT_EQ(takingChanges, 1);

    platform.clearCalls();
    ASSERT_TRUE(platform.answerTap());
    EXPECT_EQ(platform.calls(),
              (Calls{"tap.create keyboard+pointer", "tap.attach", "tap.enable 1"}));
    EXPECT_TRUE(e.isLocked());
    EXPECT_FALSE(e.isTakingLock());
    EXPECT_EQ(takingChanges, 2);
    EXPECT_EQ(e.statusDetail(), "Teclado y trackpad bloqueados.");
    // The lock it made ends like any other.
    e.unlock();
    expectNothingLeft(e);
}

// Each way an attempt ends before its answer: the tap request is abandoned (which ends the
// password dialog and the guard), and what the lock changed before the wait goes back.
TEST_F(LockStart, everyEndOfAWaitingAttemptGivesEverythingBack) {
    struct Case {
        const char* name;
        std::function<void(LockStart&, KeyboardBlocker&)> end;
        const char* status;
    };
    const Case cases[] = {
        {"the lock button cancels", [](LockStart&, KeyboardBlocker& e) { e.toggleLock(); },
         "Teclado activo."},
        {"unlock", [](LockStart&, KeyboardBlocker& e) { e.unlock(); }, "Teclado activo."},
        {"the screen locks",
         [](LockStart& t, KeyboardBlocker&) {
             t.platform.emitSessionEvent(SessionEvent::sessionLocked);
         },
         "Bloqueo desactivado por pantalla bloqueada."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.fnState = false;
        platform.capsState = false;
        auto& e = makeWaiting();
        // The password was typed with caps lock on.
        platform.capsState = true;
        platform.clearCalls();
        c.end(*this, e);
        EXPECT_EQ(callsMatching({"tap", "timer", "fn", "caps.set", "inhibit"}),
                  (Calls{"tap.abandon", "timer.stop", "fn.write 0", "caps.set 0",
                         "inhibit.release sleep", "inhibit.release powerKeys"}));
        expectNothingLeft(e);
        EXPECT_EQ(e.statusDetail(), c.status);
        EXPECT_EQ(e.lockRefusal(), "");
        // No answer can come for it any more.
        EXPECT_FALSE(platform.answerTap());
        EXPECT_FALSE(e.isLocked());
        engine.reset();
    }
}

TEST_F(LockStart, quittingWhileWaitingAbandonsTheAttempt) {
    makeWaiting();
    platform.clearCalls();
    engine.reset();
    EXPECT_EQ(callsMatching({"tap", "fn"}), (Calls{"tap.abandon", "fn.write 0"}));
    EXPECT_FALSE(platform.tapAskedFor());
    EXPECT_TRUE(platform.heldInhibitions().empty());
}

TEST_F(LockStart, aProcessEndingWhileWaitingPutsTheFnModeBack) {
    auto& e = makeWaiting();
    platform.clearCalls();
    e.restoreBeforeExit();
    EXPECT_EQ(callsMatching({"fn"}), (Calls{"fn.write 0"}));
}

TEST_F(LockStart, aRefusedAnswerIsTheRefusalAndUndoesTheStart) {
    auto& e = makeWaiting();
    platform.tapAvailable = false;
    ASSERT_TRUE(platform.answerTap());
    expectNothingLeft(e);
    EXPECT_EQ(e.statusDetail(), "No se pudo iniciar el bloqueo.");
    EXPECT_EQ(e.lockRefusal(), "No se pudo iniciar el bloqueo.");
}

TEST_F(LockStart, aNewAttemptAfterACancelIsAnsweredOnItsOwn) {
    auto& e = makeWaiting();
    e.unlock();
    e.lock();
    EXPECT_TRUE(e.isTakingLock());
    ASSERT_TRUE(platform.answerTap());
    EXPECT_TRUE(e.isLocked());
    EXPECT_TRUE(platform.tapExists());
}

TEST_F(LockStart, aBackendThatAnswersAtOnceNeverShowsTheWait) {
    platform.tapAnswersLater = false;
    auto& e = make();
    int takingChanges = 0;
    QObject::connect(&e, &KeyboardBlocker::isTakingLockChanged, [&] { ++takingChanges; });
    e.lock();
    EXPECT_TRUE(e.isLocked());
    EXPECT_EQ(takingChanges, 0);
}

} // namespace
} // namespace pulcro::testing
