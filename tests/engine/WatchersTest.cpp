/*
 * Runs a KeyboardBlocker against the fixture's simulated platform and checks what session events,
 * input-access checks, settings shortcuts and pointing-device lookups do to it. A test typically
 * creates or locks an engine, emits an event or calls a method, then compares the engine's state
 * and the platform's recorded call strings with the expected ones. The event tests share one table
 * of events and messages. Where setup would also write to the call log, the log is cleared just
 * before the step under test. Tests whose rows need different starting conditions build their own
 * platform and engine for each row instead of using the fixture's.
 */
#include "EngineFixture.h"

#include "engine/SystemWatchers.h"

#include <QCoreApplication>
#include <QTranslator>

namespace pulcro::testing {
namespace {

using Calls = std::vector<std::string>;
using Watchers = EngineFixture;

struct EventRow {
    SessionEvent event;
    const char* message;
};
// The sessionLocked row stands apart from the other four: its watch is counted separately and its
// message is translated at a different moment. The messages are UTF-8 and must equal the engine's
// source texts exactly, since they are compared whole.
const EventRow kEvents[] = {
    {SessionEvent::prepareForSleep, "Bloqueo desactivado antes de reposo."},
    {SessionEvent::screensBlanked, "Bloqueo desactivado por reposo de pantalla."},
    {SessionEvent::sessionInactive, "Bloqueo desactivado por cambio de sesión."},
    {SessionEvent::prepareForShutdown, "Bloqueo desactivado antes de apagar o cerrar sesión."},
    {SessionEvent::sessionLocked, "Bloqueo desactivado por pantalla bloqueada."},
};

TEST_F(Watchers, installedInOrderAtCreation) {
    auto& e = make();
    EXPECT_EQ(callsMatching({"watch"}),
              (Calls{"watch prepareForSleep", "watch screensBlanked", "watch sessionInactive",
                     "watch prepareForShutdown", "watch sessionLocked"}));
    // The five watch calls above split into four session watches and one screen-lock watch, which
    // have separate counters.
    EXPECT_EQ(EngineProbe(e).sessionWatchCount(), 4);
    EXPECT_EQ(EngineProbe(e).screenLockWatchCount(), 1);
}

TEST_F(Watchers, eachEventEndsALockWithItsMessage) {
    for (const EventRow& row : kEvents) {
        SCOPED_TRACE(row.message);
        // Caps lock is on when the lock starts and is switched off during it, so finding it on at
        // the end proves that the unlock restored the saved value rather than leaving it
        // untouched.
        platform.capsState = true;
        auto& e = makeLocked();
        platform.capsState = false;
        platform.emitSessionEvent(row.event);
        EXPECT_FALSE(e.isLocked());
        EXPECT_EQ(e.statusDetail(), QString::fromUtf8(row.message));
        // It is the ordinary unlock: input, timer, fn preference and caps lock are put back.
        EXPECT_FALSE(platform.tapExists());
        EXPECT_EQ(platform.liveRepeatingTimers(), 0);
        EXPECT_EQ(platform.fnState, false);
        EXPECT_EQ(platform.capsState, true);
    }
}

// Sleep and shutdown wait for the lock: the inhibitor is held from the lock on and given back
// only once the lock has ended, whatever ended it.
TEST_F(Watchers, theSleepInhibitorIsHeldWhileLockedAndGivenBackAfterTheLockEnds) {
    for (const EventRow& row : kEvents) {
        SCOPED_TRACE(row.message);
        auto& e = makeLocked();
        EXPECT_EQ(platform.heldInhibitions(),
                  (std::multiset<Inhibition>{Inhibition::delaySleepAndShutdown,
                                             Inhibition::blockPowerKeys}));
        std::multiset<Inhibition> heldWhenTheLockEnded;
        // Connected only after makeLocked(), so the signal seen here is the one for the end of the
        // lock. The handler copies the inhibitions held at that very moment, which a check made
        // after the event could no longer see.
        QObject::connect(&e, &KeyboardBlocker::isLockedChanged,
                         [&] { heldWhenTheLockEnded = platform.heldInhibitions(); });
        platform.emitSessionEvent(row.event);
        EXPECT_FALSE(e.isLocked());
        EXPECT_EQ(heldWhenTheLockEnded.count(Inhibition::delaySleepAndShutdown), 1u);
        EXPECT_TRUE(platform.heldInhibitions().empty());
        // The order matters: input is released first, then the fn preference is written back, and
        // only then may sleep or shutdown proceed. The list holds a single unlock, so calls from
        // the previous row must not still be in the log.
        const Calls calls = callsMatching({"tap.destroy", "fn.write", "inhibit.release"});
        EXPECT_EQ(calls, (Calls{"tap.destroy", "fn.write 0", "inhibit.release sleep",
                                "inhibit.release powerKeys"}));
    }
}

TEST_F(Watchers, eventsWhileUnlockedChangeNothing) {
    auto& e = make();
    // Locking and unlocking once leaves a known status text behind, so the test can tell whether a
    // later event overwrites it.
    e.lock();
    e.unlock(QString("Teclado activo."));
    // One counter serves both signals, because neither may fire while the engine is unlocked.
    int notified = 0;
    QObject::connect(&e, &KeyboardBlocker::statusDetailChanged, [&] { ++notified; });
    QObject::connect(&e, &KeyboardBlocker::isLockedChanged, [&] { ++notified; });
    platform.clearCalls();
    for (const EventRow& row : kEvents)
        platform.emitSessionEvent(row.event);
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(e.statusDetail(), "Teclado activo.");
}

TEST_F(Watchers, destructionRemovesEveryWatcher) {
    make();
    platform.clearCalls();
    // Destroying the engine must remove the watches by itself, in the same order they were
    // installed and not in reverse.
    engine.reset();
    EXPECT_EQ(callsMatching({"unwatch"}),
              (Calls{"unwatch prepareForSleep", "unwatch screensBlanked", "unwatch sessionInactive",
                     "unwatch prepareForShutdown", "unwatch sessionLocked"}));
    EXPECT_EQ(platform.watcherCount(), 0u);
}

TEST_F(Watchers, eventAfterTheEngineIsGoneDoesNothing) {
    auto& e = make();
    // A second set of watchers that outlives the engine it was made for.
    SystemWatchers extra(platform.sessionEvents(), EngineProbe(e).session());
    // From here each event has two watchers, the engine's own and this one. After the reset below
    // only this set remains, so the events reach callbacks whose engine no longer exists.
    extra.install();
    engine.reset();
    for (const EventRow& row : kEvents)
        platform.emitSessionEvent(row.event);
    // The events must not use up the registrations. Four tokens are expected because the
    // screen-lock watch is not kept in this list.
    EXPECT_EQ(extra.sessionTokens().size(), 4u);
    // Removed by hand so that the count can reach zero while the object is still alive.
    extra.remove();
    EXPECT_EQ(platform.watcherCount(), 0u);
}

// Answers every lookup with the text and a version number the test can change.
class VersionedTranslator final : public QTranslator {
public:
    // Read at each lookup, so the suffix shows when a text was translated: a lookup made now gives
    // "text v1", and the same lookup after a change to 2 gives "text v2".
    int version = 1;
    // A QTranslator without a loaded file counts as empty, so this override is needed for Qt to
    // accept it as a working translator.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override {
        return QString::fromUtf8(source) + " v" + QString::number(version);
    }
};

TEST_F(Watchers, fourMessagesAreLocalizedAtInstallAndTheScreenLockOneAtArrival) {
    // QCoreApplication keeps referring to argc and argv, so they are declared before the
    // application and outlive it.
    int argc = 1;
    char name[] = "engine_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    VersionedTranslator translator;
    QCoreApplication::installTranslator(&translator);

    auto& e = make(); // installs the watchers with version 1
    translator.version = 2;
    for (const EventRow& row : kEvents) {
        SCOPED_TRACE(row.message);
        e.lock();
        platform.emitSessionEvent(row.event);
        // The screen-lock message is looked up when its event arrives, after the change to version
        // 2. The other four were fixed at installation and keep version 1.
        const char* expected = row.event == SessionEvent::sessionLocked ? " v2" : " v1";
        EXPECT_EQ(e.statusDetail(), QString::fromUtf8(row.message) + expected);
    }
    // The engine belongs to the fixture and would otherwise outlive the local translator and
    // application, so it goes first.
    engine.reset();
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(Watchers, refreshPermissionPromptsAndActivatesOnlyWhenAsked) {
    struct Row {
        const char* name;
        bool grantedBefore, grantedNow, prompt;
        Calls calls;
        // One notification exactly when the value changes, as from true to false, and none when it
        // stays the same, whether or not a prompt was asked for.
        int notifications;
    };
    const Row rows[] = {
        {"no prompt, still granted", true, true, false, {"access noprompt"}, 0},
        {"no prompt, revoked", true, false, false, {"access noprompt"}, 1},
        {"no prompt, granted", false, true, false, {"access noprompt"}, 1},
        {"prompt, already granted", true, true, true, {"activate", "access prompt"}, 0},
        {"prompt, not granted", false, false, true, {"activate", "access prompt"}, 0},
        {"prompt, granted", false, true, true, {"activate", "access prompt"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        // Set before the engine is built, because the engine takes its first permission value at
        // creation.
        p.accessGranted = row.grantedBefore;
        KeyboardBlocker e(p, *settings);
        EXPECT_EQ(e.hasPermission(), row.grantedBefore);
        int notified = 0;
        QObject::connect(&e, &KeyboardBlocker::hasPermissionChanged, [&] { ++notified; });
        p.accessGranted = row.grantedNow;
        // Drops the access check made at creation, so only the calls of refreshPermission() are
        // compared.
        p.clearCalls();
        EXPECT_EQ(e.refreshPermission(row.prompt), row.grantedNow);
        EXPECT_EQ(p.calls(), row.calls);
        EXPECT_EQ(e.hasPermission(), row.grantedNow);
        EXPECT_EQ(notified, row.notifications);
    }
}

TEST_F(Watchers, creationChecksInputAccessWithoutPrompting) {
    make();
    // The filter includes "activate" so that an unwanted activation at startup would show up in
    // the list.
    const auto access = callsMatching({"access", "activate"});
    EXPECT_EQ(access, (Calls{"access noprompt"}));
}

TEST_F(Watchers, settingsLocationsAreOpenedThroughTheWorkspace) {
    auto& e = make();
    platform.clearCalls();
    e.openInputAccessSettings();
    e.openKeyboardSettings();
    EXPECT_EQ(platform.calls(), (Calls{"open inputAccess", "open keyboard"}));
}

TEST_F(Watchers, externalPointingDeviceCriteria) {
    // A device is written as its built-in flag and its name. Only the flag decides the result: an
    // external device with an empty name still counts.
    struct Row {
        const char* name;
        std::vector<PointingDevice> devices;
        bool external;
    };
    const Row rows[] = {
        {"no devices", {}, false},
        {"external mouse", {{false, "Logitech USB Receiver"}}, true},
        {"built-in trackpad only", {{true, "bcm5974"}}, false},
        {"two built-in devices",
         {{true, "SynPS/2 Synaptics"}, {true, "TPPS/2 IBM TrackPoint"}},
         false},
        {"built-in and an external mouse", {{true, "SynPS/2 Synaptics"}, {false, "Mouse"}}, true},
        {"an unnamed external device", {{false, ""}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        p.devices = row.devices;
        KeyboardBlocker e(p, *settings);
        EXPECT_EQ(e.hasExternalPointingDevice(), row.external);
        // hasExternalPointingDevice() answers before any lock, whereas hasExternalMouse() is
        // checked for the result of locking.
        e.lock();
        EXPECT_EQ(e.hasExternalMouse(), row.external);
        e.unlock();
        // Without trackpad blocking the check does not run.
        e.setBlockTrackpad(false);
        p.clearCalls();
        e.lock();
        // In the rows with an external device the first lock had set this to true, so the old
        // result must not carry over.
        EXPECT_FALSE(e.hasExternalMouse());
        const auto c = p.calls();
        EXPECT_EQ(std::count(c.begin(), c.end(), "pointing.list"), 0);
    }
}

} // namespace
} // namespace pulcro::testing
