#include "MainLoopWait.h"
#include "RecordingFilter.h"
#include "platform/linux/evdev/EvdevInputTapService.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace pulcro::testing {
namespace {

class EvdevTap : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    GuardLaunch launch(const QString& scenario, bool throughPkexec = false) const {
        return {QStringLiteral(STAND_IN_GUARD), {scenario, reportPath()}, throughPkexec};
    }
    QString reportPath() const { return dir.filePath(QStringLiteral("report")); }
    QStringList report() const {
        QFile f(reportPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    bool reported(const QString& line) const { return report().contains(line); }
    int countReported(const QString& line) const { return report().count(line); }

    std::unique_ptr<InputTap> create(const GuardLaunch& l,
                                     TapScope scope = TapScope::keyboardAndPointer) {
        service = std::make_unique<EvdevInputTapService>(l, timing);
        return service->createTap(scope, &Recorder::callback, &rec);
    }

    QTemporaryDir dir;
    // The pad's rule always: left clicks pass.
    Recorder rec{.events = {}, .passLeftClicks = true};
    EvdevInputTap::Timing timing{std::chrono::milliseconds(10000), std::chrono::milliseconds(10000),
                                 std::chrono::milliseconds(50)};
    std::unique_ptr<EvdevInputTapService> service;
};

TEST_F(EvdevTap, theGuardsEventsReachTheFilterWithTheirKernelCodesAndItsVerdictsGoBack) {
    auto tap = create(launch("hold"));
    ASSERT_NE(tap, nullptr) << service->lastRefusal().detail.toStdString();
    tap->attach();
    tap->setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return rec.events.size() >= 10; }));
    const std::vector<InputEvent> expected = {
        InputEvent::key(KEY_A, true),
        InputEvent::key(KEY_A, false),
        InputEvent::modifier(KEY_FN), // fn arrives here
        InputEvent::key(kTouchIdKeyCode, true),
        InputEvent::mediaKey(KEY_VOLUMEUP, true),
        // (the caps lock LED means nothing to the filter)
        InputEvent::pointerButton(PointerButton::left, true),
        InputEvent::motion(),
        InputEvent::pointerButton(PointerButton::left, false),
        InputEvent::pointerButton(PointerButton::right, true),
        InputEvent::scroll(),
    };
    EXPECT_EQ(rec.events, expected);

    // Every event the filter saw is answered; the LED is not asked about and counts as dropped.
    ASSERT_TRUE(waitUntil([&] { return report().filter("verdict").size() >= 10; }));
    QStringList events = report().filter("event ");
    ASSERT_EQ(events.size(), 11);
    auto seqOf = [&](int i) { return events[i].section(' ', 1, 1); };
    QStringList verdicts = report().filter("verdict");
    const QStringList expectedVerdicts = {
        "verdict " + seqOf(0) + " drop", "verdict " + seqOf(1) + " drop",
        "verdict " + seqOf(2) + " drop", "verdict " + seqOf(3) + " drop",
        "verdict " + seqOf(4) + " drop", "verdict " + seqOf(6) + " pass",
        "verdict " + seqOf(7) + " drop", "verdict " + seqOf(8) + " pass",
        "verdict " + seqOf(9) + " drop", "verdict " + seqOf(10) + " drop",
    };
    EXPECT_EQ(verdicts, expectedVerdicts);
}

TEST_F(EvdevTap, theScopeDecidesWhetherPointingDevicesAreTaken) {
    {
        auto tap = create(launch("hold"), TapScope::keyboard);
        ASSERT_NE(tap, nullptr);
        EXPECT_EQ(static_cast<EvdevInputTap*>(tap.get())->heldDevices(), 1);
    }
    {
        auto tap = create(launch("hold"), TapScope::keyboardAndPointer);
        ASSERT_NE(tap, nullptr);
        EXPECT_EQ(static_cast<EvdevInputTap*>(tap.get())->heldDevices(), 2);
    }
    EXPECT_EQ(report().filter("configure"),
              (QStringList{"configure pointer=0", "configure pointer=1"}));
}

TEST_F(EvdevTap, pointerEventsOutsideTheScopeNeverReachTheFilter) {
    auto tap = create(launch("hold"), TapScope::keyboard);
    ASSERT_NE(tap, nullptr);
    tap->attach();
    ASSERT_TRUE(waitUntil([&] { return reported("script sent") && rec.events.size() >= 5; }));
    ASSERT_TRUE(waitUntil([&] { return report().filter("verdict").size() >= 5; }));
    for (const InputEvent& e : rec.events)
        EXPECT_FALSE(e.isPointer()) << ::testing::PrintToString(e);
}

TEST_F(EvdevTap, heartbeatsFlowFromTheMainLoopWhileTheTapExists) {
    auto tap = create(launch("idle"));
    ASSERT_NE(tap, nullptr);
    tap->attach();
    EXPECT_TRUE(waitUntil([&] { return countReported("heartbeat") >= 3; }));
    // Detached but not yet destroyed, the guard still holds the input: heartbeats go on.
    tap->detach();
    const int before = countReported("heartbeat");
    EXPECT_TRUE(waitUntil([&] { return countReported("heartbeat") >= before + 2; }));
}

TEST_F(EvdevTap, aHeartbeatTimeoutReachesTheFilterAsTapDisabled) {
    auto tap = create(launch("timeout"));
    ASSERT_NE(tap, nullptr);
    tap->attach();
    ASSERT_TRUE(waitUntil([&] { return !rec.events.empty(); }));
    EXPECT_EQ(rec.events.front(), InputEvent::tapLost(TapLoss::afterStall));
    // The guard took the devices again by itself; re-enabling keeps talking to it.
    tap->setEnabled(true);
    EXPECT_TRUE(static_cast<EvdevInputTap*>(tap.get())->isConnected());
}

TEST_F(EvdevTap, destroyingTheTapReleasesAndClosesTheGuardsInput) {
    auto tap = create(launch("hold"));
    ASSERT_NE(tap, nullptr);
    tap->attach();
    tap.reset();
    EXPECT_TRUE(waitUntil([&] { return reported("eof"); }));
    EXPECT_TRUE(reported("release"));
}

TEST_F(EvdevTap, aBrokenRecordEndsTheConversation) {
    auto tap = create(launch("garbage"));
    ASSERT_NE(tap, nullptr);
    tap->attach();
    auto* evdev = static_cast<EvdevInputTap*>(tap.get());
    ASSERT_TRUE(waitUntil([&] { return !evdev->isConnected(); }));
    // The guard reads end of file, which makes a real one give everything back.
    EXPECT_TRUE(waitUntil([&] { return reported("eof"); }));
}

// However the guard goes away during a lock (killed, or out of step with us), nothing holds the
// input any more: the filter hears it once, as the tap's last word, so the lock it shows ends.
TEST_F(EvdevTap, aGuardThatEndsDuringTheLockIsHeardAsTheTapEndedOnce) {
    const auto tapEnded = [](const std::vector<InputEvent>& events) {
        return std::count(events.begin(), events.end(), InputEvent::tapLost(TapLoss::ended));
    };
    struct Row {
        const char* name;
        const char* scenario;
        bool kill;
    };
    for (const Row& row : {Row{"killed", "hold", true}, Row{"a broken record", "garbage", false}}) {
        SCOPED_TRACE(row.name);
        rec.events.clear();
        auto tap = create(launch(row.scenario));
        ASSERT_NE(tap, nullptr) << service->lastRefusal().detail.toStdString();
        tap->attach();
        auto* evdev = static_cast<EvdevInputTap*>(tap.get());
        if (row.kill) {
            ASSERT_TRUE(waitUntil([&] { return rec.events.size() >= 10; }));
            ::kill(evdev->guardPid(), SIGKILL);
        }
        ASSERT_TRUE(waitUntil([&] { return tapEnded(rec.events) > 0; }));
        EXPECT_FALSE(evdev->isConnected());
        EXPECT_EQ(rec.events.back(), InputEvent::tapLost(TapLoss::ended));
        // Re-enabling a tap that has ended changes nothing and says nothing more.
        tap->setEnabled(true);
        tap->detach();
        tap->attach();
        tap.reset();
        EXPECT_EQ(tapEnded(rec.events), 1);
    }
}

// A guard that saw the session stop being the active one (a user switch, the screen locked) has
// given everything back: the filter hears why, once, so the lock ends as a user switch ends it.
TEST_F(EvdevTap, aGuardThatSawTheSessionEndIsHeardAsTheSessionEnded) {
    auto tap = create(launch("sessionended"));
    ASSERT_NE(tap, nullptr) << service->lastRefusal().detail.toStdString();
    tap->attach();
    ASSERT_TRUE(waitUntil([&] { return !rec.events.empty(); }));
    EXPECT_EQ(rec.events, (std::vector<InputEvent>{InputEvent::tapLost(TapLoss::sessionEnded)}));
    EXPECT_FALSE(static_cast<EvdevInputTap*>(tap.get())->isConnected());
}

// A guard that is gone between holding the input and the lock attaching its tap is heard the
// moment the tap is attached.
TEST_F(EvdevTap, aGuardGoneBeforeTheTapIsAttachedIsHeardAtAttach) {
    auto tap = create(launch("hold"));
    ASSERT_NE(tap, nullptr) << service->lastRefusal().detail.toStdString();
    const pid_t guard = static_cast<EvdevInputTap*>(tap.get())->guardPid();
    ::kill(guard, SIGKILL);
    // Dead (a zombie until the tap reaps it), so its end of the socket is closed.
    const QString stat = QStringLiteral("/proc/%1/stat").arg(guard);
    ASSERT_TRUE(waitUntil([&] {
        QFile f(stat);
        return !f.open(QIODevice::ReadOnly) || f.readAll().contains(") Z ");
    }));
    EXPECT_TRUE(rec.events.empty());
    tap->attach();
    EXPECT_EQ(rec.events, (std::vector<InputEvent>{InputEvent::tapLost(TapLoss::ended)}));
}

TEST_F(EvdevTap, refusalsAreATapNotMadeWithTheirCauseAndReason) {
    timing.directStart = std::chrono::milliseconds(300);
    struct Row {
        const char* name;
        GuardLaunch launch;
        LockRefusal cause;
        const char* reason;
    };
    const Row rows[] = {
        {"dialog dismissed", launch("exit:126", true), LockRefusal::dialogDismissed,
         "the password dialog was dismissed"},
        {"polkit said no", launch("exit:127", true), LockRefusal::notAuthorised, "not authorised"},
        // A wrong password three times is a refusal too, though polkit would still ask again.
        {"the password refused", launch("pkexec:refused", true), LockRefusal::notAuthorised,
         "not authorised"},
        // pkexec runs in the C locale, whatever the user's, so its line is read as written.
        {"nobody to ask for the password", launch("pkexec:noagent", true),
         LockRefusal::noAuthenticationAgent, "no authentication agent"},
        {"guard ended", launch("exit:3"), LockRefusal::failed,
         "ended before it held the input (exit 3)"},
        {"no devices", launch("error"), LockRefusal::nothingHeld,
         "no input device could be opened"},
        {"no keyboard", launch("error:nokeyboard"), LockRefusal::nothingHeld,
         "no keyboard could be opened"},
        {"keyboard held elsewhere", launch("error:busy"), LockRefusal::keyboardBusy,
         "another program holds the keyboard"},
        {"no active session on a seat", launch("error:nosession"), LockRefusal::noActiveSession,
         "the caller has no active session on a seat"},
        // The session stopped being active while the lock was starting.
        {"session ended before the lock held", launch("error:sessionended"),
         LockRefusal::noActiveSession, "the session stopped being active"},
        {"logind did not answer", launch("error:sessionunknown"), LockRefusal::sessionUnknown,
         "logind did not say which session is the caller's"},
        // A guard that says it holds devices but no keyboard is not believed either.
        {"a list without a keyboard", launch("nokeyboard"), LockRefusal::nothingHeld,
         "holds no keyboard"},
        {"no answer", launch("silent"), LockRefusal::failed, "did not hold the input within 0.3 s"},
        {"not there",
         {dir.filePath(QStringLiteral("no-such-guard")), {}, false},
         LockRefusal::guardMissing,
         "could not be started"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EvdevInputTapService refusing(r.launch, timing);
        EXPECT_EQ(refusing.createTap(TapScope::keyboardAndPointer, &Recorder::callback, &rec),
                  nullptr);
        EXPECT_EQ(refusing.lastRefusal().cause, r.cause);
        EXPECT_TRUE(refusing.lastRefusal().detail.contains(QString::fromLatin1(r.reason)))
            << refusing.lastRefusal().detail.toStdString();

        // The same answer when the lock asks from the main loop.
        EvdevInputTapService asked(r.launch, timing);
        bool answered = false;
        std::unique_ptr<InputTap> given;
        std::unique_ptr<PendingTap> pending =
            asked.requestTap(TapScope::keyboardAndPointer, &Recorder::callback, &rec,
                             [&](std::unique_ptr<InputTap> tap) {
                                 answered = true;
                                 given = std::move(tap);
                             });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_EQ(given, nullptr);
        EXPECT_EQ(asked.lastRefusal().cause, r.cause);
        EXPECT_TRUE(asked.lastRefusal().detail.contains(QString::fromLatin1(r.reason)))
            << asked.lastRefusal().detail.toStdString();
    }
    EvdevInputTapService notInstalled(std::nullopt);
    EXPECT_EQ(notInstalled.createTap(TapScope::keyboard, &Recorder::callback, &rec), nullptr);
    EXPECT_EQ(notInstalled.lastRefusal().cause, LockRefusal::guardMissing);
    EXPECT_TRUE(notInstalled.lastRefusal().detail.contains("not installed"));
}

// The real guard, where the machine has no input devices at all (the VM tests give it some). The
// keyboard alone is asked for: a machine without /dev/input has no uinput for the re-send device
// either, and that refusal would come first.
TEST_F(EvdevTap, theRealGuardWithNoKeyboardToHoldRefusesTheLock) {
    if (QFileInfo::exists(QStringLiteral("/dev/input")))
        GTEST_SKIP() << "this machine has input devices: the real guard is tested in the VM";
    auto tap = create({QStringLiteral(INPUT_GUARD), {}, false}, TapScope::keyboard);
    EXPECT_EQ(tap, nullptr);
    EXPECT_EQ(service->lastRefusal().cause, LockRefusal::nothingHeld)
        << service->lastRefusal().detail.toStdString();
}

TEST(EvdevTapService, deliversEveryKeyAndSeesTheBuiltInPadAlone) {
    EvdevInputTapService service(std::nullopt);
    EXPECT_TRUE(service.undeliverableKeys().empty());
    EXPECT_TRUE(service.seesBuiltInPointerOnly());
    EXPECT_TRUE(service.holdsPowerKey()) << "its grab keeps KEY_POWER from logind";
}

} // namespace
} // namespace pulcro::testing
