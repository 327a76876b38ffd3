// The input guard's look at the caller's session, against a stand-in logind on a private bus:
// which seat it may take devices of, and when it must give everything back.
#include "PrivateBus.h"
#include "StandInLogind.h"
#include "guard/GuardProtocol.h"
#include "guard/LogindSession.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>

namespace pulcro::testing {
namespace {

using guard::LogindSession;
using Outcome = LogindSession::Lookup::Outcome;

constexpr uid_t kUser = 1000;
constexpr pid_t kCaller = 4242;
constexpr const char* kSession = "org.freedesktop.login1.Session";

class GuardSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not installed";
        logind = std::make_unique<StandInLogind>(bus.address());
        ASSERT_TRUE(logind->isReady());
    }

    LogindSession::Lookup find() const {
        return LogindSession::find(kUser, kCaller, bus.address().toStdString());
    }

    // Follows the session until it is no longer active or five seconds pass.
    static bool endsWithin5s(LogindSession& session) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{session.fd(), POLLIN, 0};
            ::poll(&p, 1, 50);
            if (!session.stillActive())
                return true;
        }
        return false;
    }

    void sessionChanged(QDBusConnection& from, const QVariantMap& changed,
                        const QStringList& invalidated = {},
                        const char* path = StandInLogind::sessionPath) {
        sendSignal(from, QString::fromLatin1(path),
                   QStringLiteral("org.freedesktop.DBus.Properties"),
                   QStringLiteral("PropertiesChanged"),
                   {QString::fromLatin1(kSession), changed, invalidated});
    }

    PrivateBus bus;
    std::unique_ptr<StandInLogind> logind;
};

// A caller that logind puts in no session (a program of the user's service manager): the seat is
// the one of the user's display session, asked for the caller's user.
TEST_F(GuardSession, theSeatIsTheOneOfTheUsersDisplaySession) {
    logind->setSeat(QStringLiteral("seat1"));
    const auto lookup = find();
    ASSERT_EQ(lookup.outcome, Outcome::found) << lookup.reason;
    EXPECT_EQ(logind->pidAsked(), kCaller) << "the caller's own session is asked for first";
    EXPECT_EQ(lookup.seat, "seat1");
    EXPECT_EQ(logind->userAsked(), kUser);
    ASSERT_NE(lookup.watch, nullptr);
    EXPECT_EQ(lookup.watch->sessionPath(), StandInLogind::sessionPath);
    EXPECT_TRUE(lookup.watch->stillActive());
}

// The caller's own session comes before the user's display session, which may be another one
// (a second login on another seat): its seat is held and its Active followed, whatever the
// display session does.
TEST_F(GuardSession, theCallersOwnSessionComesFirst) {
    StandInLogind::CallerSession own;
    own.uid = kUser;
    own.seat = QStringLiteral("seat1");
    logind->setCallerSession(own);
    auto lookup = find();
    ASSERT_EQ(lookup.outcome, Outcome::found) << lookup.reason;
    EXPECT_EQ(logind->pidAsked(), kCaller);
    EXPECT_EQ(lookup.seat, "seat1");
    EXPECT_EQ(logind->userAsked(), -1) << "the display session was not needed";
    ASSERT_NE(lookup.watch, nullptr);
    EXPECT_EQ(lookup.watch->sessionPath(), StandInLogind::callerSessionPath);

    // The display session going inactive is not the caller's business; its own session is. The
    // last signal makes the guard ask for its own session's Active: logind's signals arrive in
    // order, so by then the display session's have been seen.
    const int reads = logind->activeReads();
    sessionChanged(logind->bus(), {{QStringLiteral("Active"), false}});
    sessionChanged(logind->bus(), {}, {QStringLiteral("Active")});
    sessionChanged(logind->bus(), {}, {QStringLiteral("Active")}, StandInLogind::callerSessionPath);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (logind->activeReads() == reads && std::chrono::steady_clock::now() < deadline) {
        pollfd p{lookup.watch->fd(), POLLIN, 0};
        ::poll(&p, 1, 50);
        ASSERT_TRUE(lookup.watch->stillActive());
    }
    EXPECT_EQ(logind->activeReads(), reads + 1) << "only its own session's Active was asked for";
    EXPECT_TRUE(lookup.watch->stillActive());
    sessionChanged(logind->bus(), {{QStringLiteral("Active"), false}}, {},
                   StandInLogind::callerSessionPath);
    EXPECT_TRUE(endsWithin5s(*lookup.watch));
}

// A caller's session on no seat (a remote login; on newer logind the user's service manager has
// one of its own) says nothing of where the user sits: the user's display session does.
TEST_F(GuardSession, aCallersSessionOnNoSeatLeavesItToTheDisplaySession) {
    logind->setCallerSession(StandInLogind::CallerSession{.uid = kUser, .seat = QString()});
    logind->setSeat(QStringLiteral("seat1"));
    auto lookup = find();
    ASSERT_EQ(lookup.outcome, Outcome::found) << lookup.reason;
    EXPECT_EQ(lookup.seat, "seat1");
    EXPECT_EQ(logind->userAsked(), kUser);
    ASSERT_NE(lookup.watch, nullptr);
    EXPECT_EQ(lookup.watch->sessionPath(), StandInLogind::sessionPath);

    logind->setDisplaySession(QString());
    lookup = find();
    EXPECT_EQ(lookup.outcome, Outcome::noSession) << "nor the display session: no seat at all";
}

// Without logind the guard holds seat0's devices, as on a machine of one seat without it; with
// logind but no session of the user on a seat, or one that is not active, it holds nothing.
TEST_F(GuardSession, whatTheGuardMakesOfEachAnswer) {
    struct Row {
        const char* name;
        std::function<void(StandInLogind&)> setUp;
        Outcome outcome;
    };
    const Row rows[] = {
        {"no session of the user at all", [](StandInLogind& l) { l.knowsUser = false; },
         Outcome::noSession},
        {"no display session", [](StandInLogind& l) { l.setDisplaySession(QString()); },
         Outcome::noSession},
        {"a session without a seat", [](StandInLogind& l) { l.setSeat(QString()); },
         Outcome::noSession},
        {"a session that is not the active one", [](StandInLogind& l) { l.active = false; },
         Outcome::inactive},
        // The caller's own session decides, even where the user's display session would do.
        {"the caller's session is another user's",
         [](StandInLogind& l) {
             l.setCallerSession(StandInLogind::CallerSession{.uid = kUser + 1});
         },
         Outcome::noSession},
        {"the caller's session is not the active one",
         [](StandInLogind& l) {
             l.setCallerSession(StandInLogind::CallerSession{.uid = kUser, .active = false});
         },
         Outcome::inactive},
        {"logind fails to say which session is the caller's",
         [](StandInLogind& l) { l.failSessionByPid = true; }, Outcome::failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        logind->setCallerSession(std::nullopt);
        logind->failSessionByPid = false;
        logind->knowsUser = true;
        logind->setDisplaySession(QStringLiteral("3test"));
        logind->setSeat(QStringLiteral("seat0"));
        logind->active = true;
        row.setUp(*logind);
        const auto lookup = find();
        EXPECT_EQ(lookup.outcome, row.outcome) << lookup.reason;
        EXPECT_FALSE(lookup.reason.empty());
        EXPECT_EQ(lookup.watch, nullptr);
    }

    logind.reset();
    auto lookup = find();
    EXPECT_EQ(lookup.outcome, Outcome::noLogind) << lookup.reason;
    EXPECT_EQ(lookup.seat, "seat0");
    lookup = LogindSession::find(kUser, kCaller, "unix:path=/nonexistent/bus");
    EXPECT_EQ(lookup.outcome, Outcome::noLogind) << lookup.reason;
    EXPECT_EQ(lookup.seat, "seat0");
}

// A user switch or a screen lock makes the session inactive, however logind says it: its value
// in PropertiesChanged, the property only named there, or the session removed.
TEST_F(GuardSession, followsTheSessionUntilItIsNoLongerActive) {
    struct Row {
        const char* name;
        std::function<void()> end;
    };
    const Row rows[] = {
        {"Active false",
         [this] {
             sessionChanged(logind->bus(), {{QStringLiteral("Active"), false}});
         }},
        {"Active named without its value",
         [this] {
             logind->active = false;
             sessionChanged(logind->bus(), {}, {QStringLiteral("Active")});
         }},
        {"the session removed",
         [this] {
             sendSignal(
                 logind->bus(), QStringLiteral("/org/freedesktop/login1"),
                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("SessionRemoved"),
                 {QStringLiteral("3test"), QVariant::fromValue(QDBusObjectPath(
                                               QString::fromLatin1(StandInLogind::sessionPath)))});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        logind->active = true;
        auto lookup = find();
        ASSERT_EQ(lookup.outcome, Outcome::found) << lookup.reason;
        row.end();
        EXPECT_TRUE(endsWithin5s(*lookup.watch));
        EXPECT_FALSE(lookup.watch->stillActive()) << "once ended, it stays ended";
    }
}

// Other changes of the session, and anything another program sends in logind's place, leave it
// active.
TEST_F(GuardSession, onlyLogindEndsTheSession) {
    auto lookup = find();
    ASSERT_EQ(lookup.outcome, Outcome::found) << lookup.reason;
    LogindSession& session = *lookup.watch;

    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    sessionChanged(impostor, {{QStringLiteral("Active"), false}});
    // A round trip through the bus: what the impostor sent has been routed by now.
    impostor.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"));
    sessionChanged(logind->bus(), {{QStringLiteral("IdleHint"), true}});
    sessionChanged(logind->bus(), {{QStringLiteral("Active"), true}});
    // Named without its value while still active: the guard asks, and logind says yes.
    const int reads = logind->activeReads();
    sessionChanged(logind->bus(), {}, {QStringLiteral("Active")});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (logind->activeReads() == reads && std::chrono::steady_clock::now() < deadline) {
        pollfd p{session.fd(), POLLIN, 0};
        ::poll(&p, 1, 50);
        ASSERT_TRUE(session.stillActive());
    }
    ASSERT_GT(logind->activeReads(), reads) << "the guard never asked";
    EXPECT_TRUE(session.stillActive());
}

// The guard itself, started as Pulcro starts it, with the stand-in as its system bus's logind:
// it asks for the session of its parent (Pulcro, or here the test), for pkexec's caller when root,
// and refuses, with the engine told why, a caller whose session is not active, is another user's,
// or who has no session on a seat at all, and a logind that does not answer as it should.
TEST_F(GuardSession, theGuardRefusesACallerWithoutAnActiveSessionOnASeat) {
    const uid_t caller = ::getuid() == 0 ? kUser : ::getuid();
    struct Row {
        const char* name;
        std::function<void(StandInLogind&)> setUp;
        guard::ErrorCode error;
        bool viaDisplaySession = true;
    };
    const Row rows[] = {
        {"not active", [](StandInLogind& l) { l.active = false; }, guard::ErrorCode::SessionEnded},
        {"no session on a seat", [](StandInLogind& l) { l.setDisplaySession(QString()); },
         guard::ErrorCode::NoSession},
        {"its own session not active while the display session is",
         [caller](StandInLogind& l) {
             l.setCallerSession(StandInLogind::CallerSession{.uid = caller, .active = false});
         },
         guard::ErrorCode::SessionEnded, false},
        {"its own session another user's",
         [caller](StandInLogind& l) {
             l.setCallerSession(StandInLogind::CallerSession{.uid = caller + 1});
         },
         guard::ErrorCode::NoSession, false},
        {"logind fails", [](StandInLogind& l) { l.failSessionByPid = true; },
         guard::ErrorCode::SessionUnknown, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        logind->active = true;
        logind->setDisplaySession(QStringLiteral("3test"));
        logind->setCallerSession(std::nullopt);
        logind->failSessionByPid = false;
        row.setUp(*logind);
        QProcess guardProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("PKEXEC_UID"), QString::number(kUser));
        guardProcess.setProcessEnvironment(env);
        guardProcess.start(QStringLiteral(INPUT_GUARD), {});
        ASSERT_TRUE(guardProcess.waitForStarted(10000));
        for (const guard::RecordBytes& b : {guard::encode(1, guard::Hello{guard::Role::Engine}),
                                            guard::encode(2, guard::Configure{})})
            guardProcess.write(reinterpret_cast<const char*>(b.data()), b.size());
        ASSERT_TRUE(guardProcess.waitForFinished(20000));
        EXPECT_EQ(guardProcess.exitCode(), 3);
        const QByteArray out = guardProcess.readAllStandardOutput();
        std::optional<guard::ErrorCode> error;
        guard::StreamOrder order(guard::Role::Guard);
        for (qsizetype at = 0; at + qsizetype(guard::kRecordSize) <= out.size();
             at += guard::kRecordSize) {
            guard::RecordBytes b;
            std::memcpy(b.data(), out.constData() + at, b.size());
            const guard::DecodeResult r = guard::decode(b);
            ASSERT_TRUE(r.record && order.accept(*r.record));
            if (const auto* e = std::get_if<guard::Error>(&r.record->message))
                error = e->code;
        }
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(logind->pidAsked(), ::getpid()) << "the guard's parent is its caller";
        if (row.viaDisplaySession) {
            EXPECT_EQ(logind->userAsked(), caller)
                << "pkexec's caller is asked for only when the guard runs as root";
        }
    }
}

} // namespace
} // namespace pulcro::testing
