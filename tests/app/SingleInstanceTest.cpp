// One Pulcro per session, against a private dbus-daemon: the first start owns the application id,
// later starts hand their request over and end.
#include "app/SingleInstance.h"
#include "../platform/linux/PrivateBus.h"
#include "app/ApplicationInterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace pulcro::testing {
namespace {

// Exercises claiming a bus name, handing requests over and answering them, with several D-Bus
// connections inside one test process. Each test gets its own bus daemon from the fixture and
// opens a separately named connection per participant. The first instance lives on the test's
// thread and is served by that thread's event loop, so a later start that blocks on a reply runs
// on another thread while the test waits in qWaitFor. Results cross back through plain variables
// that are read only after the thread is joined.
const QString kId = QStringLiteral("io.github.pulcro.Pulcro");

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = std::make_unique<PrivateBus>();
        // An empty address means no daemon came up, so the test is skipped. TearDown still runs
        // then, with no names to disconnect.
        if (bus->address().isEmpty())
            GTEST_SKIP() << "needs dbus-daemon (package dbus-daemon)";
    }
    // Records the name so that TearDown can drop the connection. Qt hands back the existing
    // connection when a name is reused, so each participant needs a name of its own.
    QDBusConnection connection(const QString& name) {
        names.push_back(name);
        return QDBusConnection::connectToBus(bus->address(), name);
    }
    void TearDown() override {
        for (const QString& name : names)
            QDBusConnection::disconnectFromBus(name);
    }
    // Runs a later start on a thread of its own, as another process would, while this thread
    // keeps serving the first one; its result once it ended.
    template <typename Result>
    Result asAnotherProcess(const std::function<Result(SingleInstance&)>& work) {
        // Set by the other thread and polled by this one, hence atomic. The result needs no lock
        // because it is read after join().
        std::atomic<bool> done = false;
        Result result{};
        // Counting up gives each call a fresh connection: the first uses later-start-1, the next
        // later-start-2.
        const QString name = QStringLiteral("later-start-%1").arg(++starts);
        std::thread other([&] {
            {
                // The inner scope destroys the instance before its connection is disconnected by
                // name.
                SingleInstance later(QDBusConnection::connectToBus(bus->address(), name), kId);
                result = work(later);
            }
            QDBusConnection::disconnectFromBus(name);
            done = true;
        });
        // Waiting here runs the event loop, which lets the first instance answer. Joining straight
        // away would leave the later start waiting for a reply this thread never gets to send.
        const bool ended = QTest::qWaitFor([&] { return done.load(); }, 20000);
        other.join();
        EXPECT_TRUE(ended);
        return result;
    }

    std::unique_ptr<PrivateBus> bus;
    std::vector<QString> names;
    int starts = 0;
};

TEST_F(SingleInstanceTest, theFirstStartOwnsTheNameAndTheDesktopCanActivateIt) {
    SingleInstance first(connection("first"), kId);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    ASSERT_NE(first.interface(), nullptr);
    QDBusConnection desktop = connection("desktop");
    EXPECT_TRUE(desktop.interface()->isServiceRegistered(kId).value());
    // The object path is the id with a leading slash and its dots turned into slashes.
    EXPECT_EQ(SingleInstance::objectPath(kId), QStringLiteral("/io/github/pulcro/Pulcro"));

    QSignalSpy activated(first.interface(), &ApplicationInterface::activateRequested);
    QDBusMessage call = QDBusMessage::createMethodCall(
        kId, SingleInstance::objectPath(kId), QStringLiteral("org.freedesktop.Application"),
        QStringLiteral("Activate"));
    call << QVariantMap{{QStringLiteral("desktop-startup-id"), QStringLiteral("launcher-1")}};
    // Sent without blocking, since the answer has to come from an object served by this same
    // thread.
    desktop.asyncCall(call);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() == 1; }, 10000));
    EXPECT_EQ(activated.at(0).at(0).toMap().value(QStringLiteral("desktop-startup-id")),
              QStringLiteral("launcher-1"));
}

TEST_F(SingleInstanceTest, aLaterStartHandsOverActivationAndTheFirstOneSeesIt) {
    SingleInstance first(connection("first"), kId);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    QSignalSpy activated(first.interface(), &ApplicationInterface::activateRequested);
    QSignalSpy actions(first.interface(), &ApplicationInterface::actionRequested);

    const auto [role, answered] =
        asAnotherProcess<std::pair<SingleInstance::Role, bool>>([](SingleInstance& later) {
            const auto role = later.claim();
            return std::pair{role, later.forwardActivate({{"activation-token", "t-7"}})};
        });
    EXPECT_EQ(role, SingleInstance::Role::secondary);
    EXPECT_TRUE(answered);
    // Needs no further wait: the loop ran until the later start had its result.
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toMap().value("activation-token"), QStringLiteral("t-7"));
    EXPECT_EQ(actions.count(), 0);
    // The first one still owns the name.
    EXPECT_TRUE(connection("desktop").interface()->isServiceRegistered(kId).value());
}

TEST_F(SingleInstanceTest, onlyKnownActionsAreRunAndOthersAreAnsweredWithAnError) {
    SingleInstance first(connection("first"), kId);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    QSignalSpy actions(first.interface(), &ApplicationInterface::actionRequested);
    struct Row {
        const char* action;
        bool answered;
    };
    // The empty name counts as unknown too: it is refused and emits no signal.
    const Row rows[] = {{"lock", true}, {"unlock-everything", false}, {"", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        // Without this, the emission from the "lock" row would still be counted in the rows after
        // it.
        actions.clear();
        const bool answered = asAnotherProcess<bool>([&](SingleInstance& later) {
            later.claim();
            return later.forwardAction(QString::fromLatin1(row.action), {});
        });
        EXPECT_EQ(answered, row.answered);
        if (row.answered) {
            ASSERT_EQ(actions.count(), 1);
            EXPECT_EQ(actions.at(0).at(0).toString(), QString::fromLatin1(row.action));
        } else {
            EXPECT_EQ(actions.count(), 0);
        }
    }
}

// The caller of an action hears its outcome once it is known: success, or an error naming why
// the lock was refused, so that `pulcro --lock` can exit with it.
TEST_F(SingleInstanceTest, anActionsCallerHearsItsRefusalOnceItIsKnown) {
    SingleInstance first(connection("first"), kId);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    ApplicationInterface::Answer later;
    QString refusal;
    // Taking the answer inside the signal handler keeps the call open, so the test can reply
    // later. The handler runs on this thread, so the variable needs no lock.
    QObject::connect(first.interface(), &ApplicationInterface::actionRequested, first.interface(),
                     [&] { later = first.interface()->takeAnswer(); });
    struct Row {
        const char* name;
        const char* refusal;
        QDBusMessage::MessageType type;
    };
    // An empty refusal stands for success: "KeyboardBusy" must come back as an error message, ""
    // as an ordinary reply.
    for (const Row& row : {Row{"refused", "KeyboardBusy", QDBusMessage::ErrorMessage},
                           Row{"locked", "", QDBusMessage::ReplyMessage}}) {
        SCOPED_TRACE(row.name);
        // Cleared per row so that the wait below ends on this row's request and not on the answer
        // left from the previous one.
        later = nullptr;
        std::atomic<bool> answered = false;
        QDBusMessage reply;
        bool ok = false;
        std::thread other([&] {
            const QString name = QStringLiteral("asking-%1").arg(row.name);
            {
                SingleInstance asking(QDBusConnection::connectToBus(bus->address(), name), kId);
                asking.claim();
                ok = asking.forwardAction(QStringLiteral("lock"), {}, 10000, &reply);
            }
            QDBusConnection::disconnectFromBus(name);
            answered = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return later != nullptr; }, 10000));
        // Only now does the caller, blocked in forwardAction on its own thread, get its outcome.
        later(QString::fromLatin1(row.refusal), QStringLiteral("Pulcro: the lock was refused: x"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, 10000));
        // Must come before the checks, as reply and ok are written by the other thread without a
        // lock.
        other.join();
        EXPECT_EQ(reply.type(), row.type);
        EXPECT_EQ(ok, row.type == QDBusMessage::ReplyMessage);
        if (row.type == QDBusMessage::ErrorMessage) {
            // The reason is appended to the common error name after a dot, so a caller can tell
            // refusals apart by name.
            EXPECT_EQ(reply.errorName(),
                      QString::fromLatin1(ApplicationInterface::kRefusedError) + ".KeyboardBusy");
            EXPECT_EQ(reply.errorMessage(), QStringLiteral("Pulcro: the lock was refused: x"));
        }
    }
}

TEST_F(SingleInstanceTest, whenTheFirstOneEndsTheNextStartTakesOver) {
    {
        SingleInstance first(connection("first"), kId);
        ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    }
    // The instance is already gone with its scope; this closes its connection as well, as the end
    // of a process would.
    QDBusConnection::disconnectFromBus(QStringLiteral("first"));
    SingleInstance next(connection("next"), kId);
    EXPECT_EQ(next.claim(), SingleInstance::Role::primary);
}

TEST_F(SingleInstanceTest, withoutABusEveryStartRunsAlone) {
    // Nothing listens at that path, so the instance gets a connection that isn't connected.
    SingleInstance start(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "no-bus"), kId);
    // Added by hand because this connection bypasses the fixture's connection() helper.
    names.push_back(QStringLiteral("no-bus"));
    EXPECT_EQ(start.claim(), SingleInstance::Role::alone);
    EXPECT_EQ(start.interface(), nullptr);
    EXPECT_FALSE(start.forwardActivate({}));
}

} // namespace
} // namespace pulcro::testing
