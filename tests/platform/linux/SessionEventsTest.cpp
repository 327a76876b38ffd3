#include "StandInLogindTest.h"
#include "platform/linux/session/DBusSessionEvents.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace pulcro::testing {
namespace {

const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A private bus with the stand-in logind, an impostor connection, and the backend listening to
// both of its buses on that one daemon. Counts each event the backend reports.
class SessionEventsFixture : public StandInLogindTest {
protected:
    void SetUp() override {
        StandInLogindTest::SetUp();
        if (!logindUp())
            return;
        impostor = QDBusConnection::connectToBus(bus.address(), QStringLiteral("impostor"));
        ASSERT_TRUE(impostor.isConnected());
        events = std::make_unique<DBusSessionEvents>(bus.address(), bus.address());
        ASSERT_TRUE(events->isConnected());
        // The session's path becomes known only while the event loop runs. The tests send signals
        // on that path, so they must not start before the backend knows it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !events->sessionPath().isEmpty(); }, 10000));
        for (SessionEvent e : {SessionEvent::prepareForSleep, SessionEvent::screensBlanked,
                               SessionEvent::sessionInactive, SessionEvent::prepareForShutdown,
                               SessionEvent::sessionLocked})
            events->watch(e, [this, e] { ++counts[e]; });
    }
    void TearDown() override {
        // The backend goes first, while the bus it listens to and the `counts` its handlers write
        // to still exist.
        events.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
        StandInLogindTest::TearDown();
    }

    // Makes sure everything `from` sent before has been routed by the daemon: a call to the
    // daemon is answered only after the connection's earlier messages were dispatched.
    static void flush(QDBusConnection& from) { from.interface()->isServiceRegistered("x.y"); }

    // Looking up a missing event in `counts` adds an entry of zero, which does not change this
    // sum.
    int total() const {
        int n = 0;
        for (const auto& [e, c] : counts)
            n += c;
        return n;
    }

    // Sends a genuine signal of another kind than `expected` and waits until it arrived: by
    // then everything sent before it (by the stand-in, or by a flushed connection) has been
    // handled. The sentinel's own count is then taken out again.
    void waitForSentinel(std::optional<SessionEvent> expected) {
        // An empty optional also differs from sessionLocked, so Lock is the sentinel both for
        // "nothing expected" and for most events. Only when a lock itself is expected does
        // PrepareForSleep take its place.
        const bool lock = expected != SessionEvent::sessionLocked;
        const SessionEvent sentinel =
            lock ? SessionEvent::sessionLocked : SessionEvent::prepareForSleep;
        if (lock)
            sendSignal(logind->bus(), QString::fromLatin1(StandInLogind::sessionPath), kSession,
                       QStringLiteral("Lock"));
        else
            sendSignal(logind->bus(), QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), {true});
        // Waits for exactly one, so the sentinel's count has to start at zero; the callers clear
        // `counts` before each row.
        ASSERT_TRUE(QTest::qWaitFor([&] { return counts[sentinel] == 1; }, 10000));
        counts.erase(sentinel);
    }

    QDBusConnection impostor{QString()};
    std::unique_ptr<DBusSessionEvents> events;
    std::map<SessionEvent, int> counts;
};

// One row of the table: a signal to send and what it should lead to. The name only serves to mark
// the row in a failure message.
struct Signal {
    const char* name;
    QString path, interface, member;
    QVariantList arguments;
    std::optional<SessionEvent> event; // none: nothing may be reported
};

const QString kSessionPath = QString::fromLatin1(StandInLogind::sessionPath);

// Most signals come in pairs that differ only in their argument, so the value has to decide and
// not the name alone: PrepareForSleep with true is an event, with false it is the resume and
// reports nothing. The other session's lock differs from the genuine one only in its path.
std::vector<Signal> signalTable() {
    // The second argument of PropertiesChanged: the changed properties with their new values. The
    // interface name goes before it and the list of properties announced without a value after it.
    const auto changed = [](const char* property, const QVariant& value) {
        return QVariantMap{{QString::fromLatin1(property), value}};
    };
    return {
        {"sleep starts",
         kLogindPath,
         kManager,
         "PrepareForSleep",
         {true},
         SessionEvent::prepareForSleep},
        {"resume", kLogindPath, kManager, "PrepareForSleep", {false}, std::nullopt},
        {"shutdown starts",
         kLogindPath,
         kManager,
         "PrepareForShutdown",
         {true},
         SessionEvent::prepareForShutdown},
        {"shutdown cancelled", kLogindPath, kManager, "PrepareForShutdown", {false}, std::nullopt},
        {"session locked", kSessionPath, kSession, "Lock", {}, SessionEvent::sessionLocked},
        {"session unlocked", kSessionPath, kSession, "Unlock", {}, std::nullopt},
        {"session inactive",
         kSessionPath,
         kProperties,
         "PropertiesChanged",
         {kSession, changed("Active", false), QStringList()},
         SessionEvent::sessionInactive},
        {"session active again",
         kSessionPath,
         kProperties,
         "PropertiesChanged",
         {kSession, changed("Active", true), QStringList()},
         std::nullopt},
        {"another property",
         kSessionPath,
         kProperties,
         "PropertiesChanged",
         {kSession, changed("IdleHint", true), QStringList()},
         std::nullopt},
        {"another session's lock",
         "/org/freedesktop/login1/session/_9other",
         kSession,
         "Lock",
         {},
         std::nullopt},
        {"screen saver on",
         "/org/freedesktop/ScreenSaver",
         "org.freedesktop.ScreenSaver",
         "ActiveChanged",
         {true},
         SessionEvent::sessionLocked},
        {"screen saver off",
         "/org/freedesktop/ScreenSaver",
         "org.freedesktop.ScreenSaver",
         "ActiveChanged",
         {false},
         std::nullopt},
        {"GNOME shield up",
         "/org/gnome/ScreenSaver",
         "org.gnome.ScreenSaver",
         "ActiveChanged",
         {true},
         SessionEvent::sessionLocked},
        {"displays off",
         "/org/gnome/Mutter/DisplayConfig",
         kProperties,
         "PropertiesChanged",
         {"org.gnome.Mutter.DisplayConfig", changed("PowerSaveMode", 3), QStringList()},
         SessionEvent::screensBlanked},
        {"displays on",
         "/org/gnome/Mutter/DisplayConfig",
         kProperties,
         "PropertiesChanged",
         {"org.gnome.Mutter.DisplayConfig", changed("PowerSaveMode", 0), QStringList()},
         std::nullopt},
    };
}

TEST_F(SessionEventsFixture, genuineSignalsMapToTheirEvents) {
    for (const Signal& s : signalTable()) {
        SCOPED_TRACE(s.name);
        counts.clear();
        // This signal and the sentinel leave on the same connection, which keeps them in order, so
        // no flush is needed here.
        sendSignal(logind->bus(), s.path, s.interface, s.member, s.arguments);
        waitForSentinel(s.event);
        if (s.event) {
            // The two checks together say that the right event came once and that no other came
            // with it.
            EXPECT_EQ(counts[*s.event], 1);
            EXPECT_EQ(total(), 1);
        } else {
            EXPECT_EQ(total(), 0);
        }
    }
}

TEST_F(SessionEventsFixture, theSameSignalsFromAnyoneElseAreIgnored) {
    for (const Signal& s : signalTable()) {
        SCOPED_TRACE(s.name);
        counts.clear();
        sendSignal(impostor, s.path, s.interface, s.member, s.arguments);
        // The sentinel comes from another connection, and the bus gives no order between two
        // senders. Once the flush returns, the daemon has routed the impostor's signal, so the
        // sentinel comes after it.
        flush(impostor);
        // The row's event is passed although none should be reported: it keeps the sentinel of
        // another kind. If the impostor's Lock were accepted, the sentinel would be
        // PrepareForSleep and the lock would remain in the total as 1.
        waitForSentinel(s.event);
        EXPECT_EQ(total(), 0);
    }
}

TEST_F(SessionEventsFixture, activeAnnouncedWithoutItsValueIsAskedFor) {
    // Set before the signal goes out, so that the backend's read finds the new value. The signal
    // has an empty map and only names Active, so the value can come from nowhere else.
    logind->active = false;
    sendSignal(logind->bus(), kSessionPath, kProperties, QStringLiteral("PropertiesChanged"),
               {kSession, QVariantMap(), QStringList{QStringLiteral("Active")}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts[SessionEvent::sessionInactive] == 1; }, 10000));
}

TEST_F(SessionEventsFixture, aNewOwnerOfTheNameIsTheOnlyGenuineSender) {
    const QString manager = QStringLiteral("org.freedesktop.login1");
    ASSERT_TRUE(logind->bus().unregisterService(manager));
    ASSERT_TRUE(impostor.registerService(manager));
    // Once the change of owner reached the backend, the former owner is the one ignored.
    sendSignal(logind->bus(), kLogindPath, kManager, QStringLiteral("PrepareForSleep"), {true});
    // Makes sure the former owner's signal is routed before the impostor's. The two are of
    // different kinds, so the counts tell which sender was believed: once the shutdown has
    // arrived, a sleep count of zero means the earlier signal was ignored.
    flush(logind->bus());
    sendSignal(impostor, kLogindPath, kManager, QStringLiteral("PrepareForShutdown"), {true});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return counts[SessionEvent::prepareForShutdown] == 1; }, 10000));
    EXPECT_EQ(counts[SessionEvent::prepareForSleep], 0);
}

TEST_F(SessionEventsFixture, unwatchedHandlersAreNotCalled) {
    int extra = 0;
    const WatchToken t = events->watch(SessionEvent::prepareForSleep, [&] { ++extra; });
    events->unwatch(t);
    sendSignal(logind->bus(), kLogindPath, kManager, QStringLiteral("PrepareForSleep"), {true});
    // The fixture's own handler watches the same event. Its count shows that the signal was
    // handled, which gives the zero in `extra` its meaning.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts[SessionEvent::prepareForSleep] == 1; }, 10000));
    EXPECT_EQ(extra, 0);
}

TEST(SessionEvents, declinesWithoutAnyBus) {
    // Nothing listens at either address; the factory then returns null instead of a backend that
    // could never report.
    EXPECT_EQ(DBusSessionEvents::create(QStringLiteral("unix:path=/nonexistent/bus"),
                                        QStringLiteral("unix:path=/nonexistent/bus")),
              nullptr);
}

} // namespace
} // namespace pulcro::testing
