/*
 * Drives a Guard step by step on the test's own thread, with a clock that moves only when told.
 * Tests script devices in the fake layer and then call the guard's entry points themselves, such
 * as onInput, onDeviceReadable, onTick or onHotplug; a change to the layer has no effect on the
 * guard until such a call. Results show in two places: the layer records grabs and re-sent clicks,
 * and the output keeps the decoded records. Verdicts name an event by its record number, so tests
 * look that number up in the output before they answer.
 */
#include "guard/Guard.h"
#include "FakeDeviceLayer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <csignal>

using namespace pulcro::guard;
using namespace pulcro::guard::testing;

namespace {

// Takes the place of the pipe to the engine and checks what would go through it. The ASSERTs
// return from send() only and not from the test, so a bad record fails the test but is not stored,
// and later lookups will not find it.
class RecordingOutput : public Output {
public:
    void send(const RecordBytes& bytes) override {
        const DecodeResult r = decode(bytes);
        ASSERT_TRUE(r.record.has_value()) << describe(r.error);
        ASSERT_TRUE(order.accept(*r.record)) << "guard sent a record out of order";
        records.push_back(*r.record);
    }
    bool congested() const override { return full; }

    // Copies out the messages of type T in the order sent, from the whole run and not just since
    // the last call. Counts in the tests are therefore running totals.
    template <class T> std::vector<T> all() const {
        std::vector<T> out;
        for (const Record& r : records)
            if (auto* m = std::get_if<T>(&r.message))
                out.push_back(*m);
        return out;
    }
    // Gives record numbers and not messages, because a Verdict names its event by the number of
    // the record that carried it.
    template <class T> std::vector<std::uint32_t> seqsOf() const {
        std::vector<std::uint32_t> out;
        for (const Record& r : records)
            if (std::holds_alternative<T>(r.message))
                out.push_back(r.seq);
        return out;
    }

    std::vector<Record> records;
    StreamOrder order{Role::Guard};
    // Set by a test to play an engine that has fallen behind in its reading.
    bool full = false;
};

class GuardTest : public ::testing::Test {
protected:
    // The order matters: with no key down, the first DeviceAdded is the keyboard's and the second
    // the pad's, and tests pick ids by those positions. The mouse and the lid are there to be left
    // alone.
    void SetUp() override {
        layer.add("kbd", keyboardProperties());
        layer.add("pad", touchpadProperties("internal"), BUS_I8042);
        layer.add("mouse", mouseProperties());
        layer.add("lid", switchProperties(), BUS_HOST);
    }

    // Uses up engine numbers 1 and 2, so the next engine record must be number 3; the hand-made
    // records of the bad-input cases rely on it. Devices are taken inside the Configure call, so
    // tests can look at the grabs as soon as this returns.
    void start(bool blockPointers = true) {
        guard = std::make_unique<Guard>(layer, out);
        engine(Hello{Role::Engine});
        engine(Configure{blockPointers});
    }
    void engine(const Message& m) {
        const RecordBytes b = encode(engineSeq++, m);
        guard->onInput(b);
    }
    // Needs at least one forwarded event, since back() on an empty vector is undefined.
    std::uint32_t lastEventSeq() const { return out.seqsOf<Event>().back(); }
    // Looks at grabs only, because after a heartbeat timeout the devices are given back but stay
    // open. Whether they are closed is a separate check, with open().
    void expectEverythingGivenBack() {
        for (const char* key : {"kbd", "pad", "mouse", "lid"}) {
            EXPECT_FALSE(layer.grabbed(key)) << key;
        }
    }

    FakeDeviceLayer layer;
    RecordingOutput out;
    // Declared after `layer` and `out`, so it is destroyed before the two objects it was given.
    std::unique_ptr<Guard> guard;
    // The number the next engine record will carry. Bytes handed to guard->onInput() directly do
    // not advance it.
    std::uint32_t engineSeq = 1;
};

TEST_F(GuardTest, helloFirstAndNothingHeldBeforeConfiguration) {
    guard = std::make_unique<Guard>(layer, out);
    // Constructing the guard is enough to send its hello; it does not wait for the engine's.
    ASSERT_EQ(out.records.size(), 1u);
    EXPECT_EQ(std::get<Hello>(out.records[0].message).role, Role::Guard);
    engine(Hello{Role::Engine});
    expectEverythingGivenBack();
}

TEST_F(GuardTest, holdsKeyboardsAndTheBuiltInPadNeverMiceOrSwitches) {
    start(true);
    EXPECT_TRUE(layer.grabbed("kbd"));
    EXPECT_TRUE(layer.grabbed("pad"));
    // Checked with open() and not grabbed(): a device that is not to be held must not even be
    // opened.
    EXPECT_FALSE(layer.open("mouse"));
    EXPECT_FALSE(layer.open("lid"));
    const auto added = out.all<DeviceAdded>();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].kind, DeviceKind::Keyboard);
    EXPECT_EQ(added[1].kind, DeviceKind::BuiltInPointer);
    EXPECT_EQ(added[1].bus, BUS_I8042);
    const auto end = out.all<DeviceListEnd>();
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].grabbed, 2u);
    EXPECT_EQ(end[0].waiting, 0u);
}

// With blockPointers false the pad drops out of the lock, and the one DeviceAdded left is the
// keyboard's.
TEST_F(GuardTest, withoutPointerBlockingThePadStaysWithTheDesktop) {
    start(false);
    EXPECT_TRUE(layer.grabbed("kbd"));
    EXPECT_FALSE(layer.open("pad"));
    EXPECT_EQ(out.all<DeviceAdded>().size(), 1u);
}

// A grab made while a key is held would keep the key's release from the desktop, where the key
// would then seem stuck. The guard looks again on ticks at most 10 ms apart: at 10 ms the key is
// still down and nothing is taken, at 20 ms it is up and the grab goes through.
TEST_F(GuardTest, deviceWithAKeyDownIsTakenOnlyOnceEveryKeyIsUp) {
    layer.setKeyDown("kbd", true);
    start();
    EXPECT_FALSE(layer.grabbed("kbd"));
    EXPECT_EQ(out.all<DeviceListEnd>()[0].waiting, 1u);
    EXPECT_GT(guard->nextTickInUs(), 0);
    EXPECT_LE(guard->nextTickInUs(), 10'000);
    layer.advanceUs(10'000);
    guard->onTick();
    EXPECT_FALSE(layer.grabbed("kbd"));
    layer.setKeyDown("kbd", false);
    layer.advanceUs(10'000);
    guard->onTick();
    EXPECT_TRUE(layer.grabbed("kbd"));
    EXPECT_EQ(out.all<DeviceAdded>().size(), 2u);
}

// Looking for held keys and grabbing are two steps, and a key can go down between them, so the
// guard has to look again after the grab. One grab counted on a device that is not grabbed shows
// that it was taken and given back.
TEST_F(GuardTest, keyGoingDownDuringTheGrabGivesTheDeviceBackAndTriesAgain) {
    layer.with("kbd", [](FakeDeviceState& s) { s.keyDownRightAfterGrab = true; });
    start();
    EXPECT_FALSE(layer.grabbed("kbd"));
    EXPECT_EQ(layer.grabs("kbd"), 1);
    layer.setKeyDown("kbd", false);
    // The clock has not moved since the start; the tick by itself is enough for another try.
    guard->onTick();
    EXPECT_TRUE(layer.grabbed("kbd"));
}

// Four events go in and two come out: the keyboard's KEY_A and the pad's ABS_X. The scan code and
// the sync report are left out. The keyboard is read first, which fixes the order of the two.
TEST_F(GuardTest, forwardsKeysAndPointerEventsButNoSyncOrScanCodes) {
    start();
    layer.queue("kbd", EV_MSC, MSC_SCAN, 0x1e);
    layer.queue("kbd", EV_KEY, KEY_A, 1);
    layer.queue("kbd", EV_SYN, SYN_REPORT, 0);
    layer.queue("pad", EV_ABS, ABS_X, 300);
    const auto added = out.all<DeviceAdded>();
    guard->onDeviceReadable(added[0].id);
    guard->onDeviceReadable(added[1].id);
    const auto events = out.all<Event>();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].device, added[0].id);
    EXPECT_EQ(events[0].kind, DeviceKind::Keyboard);
    EXPECT_EQ(events[0].code, KEY_A);
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(events[1].kind, DeviceKind::BuiltInPointer);
    EXPECT_EQ(events[1].type, EV_ABS);
}

// Whatever reached the device before the grab also went to the desktop, and forwarding it would
// let one key act twice. KEY_A is queued here while the keyboard still waits for its grab, so it
// must be gone once the grab succeeds.
TEST_F(GuardTest, eventsQueuedBeforeTheGrabAreNotForwarded) {
    layer.setKeyDown("kbd", true);
    start();
    layer.queue("kbd", EV_KEY, KEY_A, 0); // the desktop saw this one
    layer.setKeyDown("kbd", false);
    layer.advanceUs(10'000);
    guard->onTick();
    ASSERT_TRUE(layer.grabbed("kbd"));
    guard->onDeviceReadable(out.all<DeviceAdded>()[1].id);
    EXPECT_TRUE(out.all<Event>().empty());
}

// `resent` lists what the re-send device should have been given, true for button down and false
// for button up. An empty list means that nothing reached it.
struct VerdictCase {
    const char* name;
    const char* device;
    std::uint16_t type;
    std::uint16_t code;
    bool pass;
    std::vector<bool> resent;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

// GuardTest is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GuardVerdicts : public GuardTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(GuardVerdicts, onlyPassedLeftClicksOfThePadAreResent) {
    start();
    const VerdictCase& c = GetParam();
    // Position 0 is the keyboard and 1 the pad, from the order in SetUp().
    const std::uint32_t id = out.all<DeviceAdded>()[std::string(c.device) == "kbd" ? 0 : 1].id;
    // The same code goes in twice, with value 1 here and 0 below: for a button, a press and its
    // release. Each gets its own verdict before the next one is read.
    layer.queue(c.device, c.type, c.code, 1);
    guard->onDeviceReadable(id);
    engine(Verdict{lastEventSeq(), c.pass});
    layer.queue(c.device, c.type, c.code, 0);
    guard->onDeviceReadable(id);
    engine(Verdict{lastEventSeq(), c.pass});
    EXPECT_EQ(layer.resentClicks(), c.resent);
    // A verdict that passes something the guard does not re-send is simply without effect; it is
    // not a protocol error.
    EXPECT_EQ(guard->exit(), Guard::Exit::Running);
}

// Three things must hold together: the verdict passes, the device is the pad and the code is
// BTN_LEFT. keyboardLeftButtonPassed has the right code on the wrong device, padRightPassed the
// right device with the wrong code.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardVerdicts,
    ::testing::Values(VerdictCase{"padLeftPassed", "pad", EV_KEY, BTN_LEFT, true, {true, false}},
                      VerdictCase{"padLeftDropped", "pad", EV_KEY, BTN_LEFT, false, {}},
                      VerdictCase{"padRightPassed", "pad", EV_KEY, BTN_RIGHT, true, {}},
                      VerdictCase{"padMotionPassed", "pad", EV_REL, REL_X, true, {}},
                      VerdictCase{"keyboardKeyPassed", "kbd", EV_KEY, KEY_A, true, {}},
                      VerdictCase{"keyboardLeftButtonPassed", "kbd", EV_KEY, BTN_LEFT, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Verdicts may skip events: answering a later one settles those before it as dropped. A release is
// re-sent only if its press was, or the desktop would see a button go up that had not gone down.
TEST_F(GuardTest, unansweredEventsCountAsDroppedAndTheResentButtonNeverSticks) {
    start();
    const std::uint32_t pad = out.all<DeviceAdded>()[1].id;
    layer.queue("pad", EV_KEY, BTN_LEFT, 1);
    guard->onDeviceReadable(pad);
    layer.queue("pad", EV_KEY, BTN_LEFT, 0);
    guard->onDeviceReadable(pad);
    // Only the release is answered: the press was never re-sent, so neither is its release.
    engine(Verdict{lastEventSeq(), true});
    EXPECT_TRUE(layer.resentClicks().empty());

    layer.queue("pad", EV_KEY, BTN_LEFT, 1);
    guard->onDeviceReadable(pad);
    engine(Verdict{lastEventSeq(), true});
    EXPECT_EQ(layer.resentClicks(), std::vector<bool>{true});
    // The engine goes silent with the re-sent button down: giving back lets it go up.
    layer.advanceUs(2'000'000);
    guard->onTick();
    EXPECT_EQ(layer.resentClicks(), (std::vector<bool>{true, false}));
}

// A click answered late would land wherever the pointer is by then; a passed press whose release
// is never passed would keep the button down for as long as the engine heartbeats.
TEST_F(GuardTest, pendingClicksHaveADeadlineAndTheResentButtonNeverStaysDown) {
    start();
    const std::uint32_t pad = out.all<DeviceAdded>()[1].id;
    // A press answered after the deadline is not re-sent.
    layer.queue("pad", EV_KEY, BTN_LEFT, 1);
    guard->onDeviceReadable(pad);
    // A click must be answered within 300 ms of being read. 301 ms is too late here; 299 ms
    // further down is in time.
    layer.advanceUs(301'000);
    engine(Verdict{lastEventSeq(), true});
    EXPECT_TRUE(layer.resentClicks().empty()) << "a late press was re-sent";
    layer.queue("pad", EV_KEY, BTN_LEFT, 0);
    // This release is answered at once and passed, but its press was not re-sent, so there is no
    // button to let up.
    guard->onDeviceReadable(pad);
    engine(Verdict{lastEventSeq(), true});
    EXPECT_TRUE(layer.resentClicks().empty());

    // Answered in time: re-sent. Its release is read but never answered: the re-sent button
    // comes up at the deadline, and the guard wakes for it.
    layer.queue("pad", EV_KEY, BTN_LEFT, 1);
    guard->onDeviceReadable(pad);
    layer.advanceUs(299'000);
    engine(Verdict{lastEventSeq(), true});
    EXPECT_EQ(layer.resentClicks(), std::vector<bool>{true});
    layer.queue("pad", EV_KEY, BTN_LEFT, 0);
    guard->onDeviceReadable(pad);
    // The time to the next tick must not reach past the button's deadline, or a loop that sleeps
    // that long would leave the button down.
    EXPECT_LE(guard->nextTickInUs(), 300'000);
    layer.advanceUs(299'000);
    // Keeps the engine alive, so that the deadline and not the heartbeat timeout is what lets the
    // button up.
    engine(Heartbeat{});
    guard->onTick();
    EXPECT_EQ(layer.resentClicks(), std::vector<bool>{true}) << "up before its deadline";
    // 299 ms and this 1 ms make exactly 300, which already counts as reached.
    layer.advanceUs(1'000);
    guard->onTick();
    EXPECT_EQ(layer.resentClicks(), (std::vector<bool>{true, false}));
    // Its verdict, when it comes, changes nothing more.
    engine(Verdict{lastEventSeq(), true});
    EXPECT_EQ(layer.resentClicks(), (std::vector<bool>{true, false}));

    // A release answered "drop" still lets the re-sent button up: the pad's own is up.
    layer.queue("pad", EV_KEY, BTN_LEFT, 1);
    guard->onDeviceReadable(pad);
    engine(Verdict{lastEventSeq(), true});
    layer.queue("pad", EV_KEY, BTN_LEFT, 0);
    guard->onDeviceReadable(pad);
    engine(Verdict{lastEventSeq(), false});
    // The list covers the whole test: the first pair is the click that the deadline ended, the
    // second the one just answered.
    EXPECT_EQ(layer.resentClicks(), (std::vector<bool>{true, false, true, false}));
}

// Once the pad is gone, no release can be read from it, so its removal has to let the re-sent
// button up. Without that the desktop would keep a pressed button that no device could lift.
TEST_F(GuardTest, padUnpluggedWithTheResentButtonDownLetsItGoUp) {
    start();
    const std::uint32_t pad = out.all<DeviceAdded>()[1].id;
    layer.queue("pad", EV_KEY, BTN_LEFT, 1);
    guard->onDeviceReadable(pad);
    engine(Verdict{lastEventSeq(), true});
    layer.unplug("pad");
    guard->onHotplug();
    EXPECT_EQ(layer.resentClicks(), (std::vector<bool>{true, false}));
}

// After start() the guard has sent four records: its hello, two DeviceAdded and the end of the
// list. The two key events are therefore numbers 5 and 6. The cases name 7, which has not been
// sent, 6 for the second time, and 5 after 6 was answered.
struct BadVerdict {
    const char* name;
    int offsetFromLastEvent; // the verdict names lastEventSeq + this
    bool answerLastFirst;
};

void PrintTo(const BadVerdict& c, std::ostream* os) {
    *os << c.name;
}

class GuardBadVerdicts : public GuardTest, public ::testing::WithParamInterface<BadVerdict> {};

TEST_P(GuardBadVerdicts, endTheGuardWithEverythingGivenBack) {
    start();
    layer.queue("kbd", EV_KEY, KEY_A, 1);
    layer.queue("kbd", EV_KEY, KEY_A, 0);
    guard->onDeviceReadable(out.all<DeviceAdded>()[0].id);
    // Answering 6 also settles 5 as dropped, which is why going back to 5 is an error.
    if (GetParam().answerLastFirst)
        engine(Verdict{lastEventSeq(), false});
    // Adding -1 to an unsigned number wraps round to one less, so 6 becomes 5.
    engine(Verdict{lastEventSeq() + GetParam().offsetFromLastEvent, false});
    EXPECT_EQ(guard->exit(), Guard::Exit::ProtocolError);
    EXPECT_EQ(out.all<Error>().at(0).code, ErrorCode::OutOfOrder);
    expectEverythingGivenBack();
    EXPECT_FALSE(layer.open("kbd"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardBadVerdicts,
                         ::testing::Values(BadVerdict{"eventNotSentYet", 1, false},
                                           BadVerdict{"answeredTwice", 0, true},
                                           BadVerdict{"goingBack", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// `error` is the code the engine must be told before the guard ends; where it is empty, no Error
// record may be sent at all.
struct BadInput {
    const char* name;
    std::vector<std::uint8_t> bytes; // sent after hello and configure, then the pipe closes
    Guard::Exit exit;
    std::optional<ErrorCode> error;
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

// Goes round engine() so that a case can choose its own sequence number. It returns a vector
// because some cases hold fewer bytes than a record.
std::vector<std::uint8_t> bytesOf(std::uint32_t seq, const Message& m) {
    const RecordBytes b = encode(seq, m);
    return {b.begin(), b.end()};
}

// Works on its own copy, so the record passed in stays as it was. `at` is not checked against the
// size.
std::vector<std::uint8_t> withByte(std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
}

class GuardBadInput : public GuardTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(GuardBadInput, endsTheGuardWithEverythingGivenBack) {
    start();
    ASSERT_TRUE(layer.grabbed("kbd"));
    guard->onInput(GetParam().bytes);
    // The pipe closes after the bad bytes too. The exit they caused must outlast that, although
    // closing alone gives Done, as in justClosed, and no second Error may follow the first.
    guard->onEndOfInput();
    EXPECT_EQ(guard->exit(), GetParam().exit);
    // A reason is expected for a normal end as well.
    EXPECT_FALSE(guard->exitReason().empty());
    const auto errors = out.all<Error>();
    if (GetParam().error) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].code, *GetParam().error);
    } else {
        EXPECT_TRUE(errors.empty());
    }
    expectEverythingGivenBack();
    EXPECT_FALSE(layer.open("kbd"));
    EXPECT_FALSE(layer.open("pad"));
}

// 3 is the number due after start(), so secondHello and guardRecordFromEngine are refused for
// their type, and seqSkipped, at 4, for its number. The five bytes of truncatedRecord are less
// than a record: closing the pipe on them is a protocol error without an Error record, while
// closing it with nothing left over is a normal end.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardBadInput,
    ::testing::Values(BadInput{"garbage", std::vector<std::uint8_t>(32, 0xff),
                               Guard::Exit::ProtocolError, ErrorCode::Malformed},
                      BadInput{"otherVersion", withByte(bytesOf(3, Heartbeat{}), 2, 1),
                               Guard::Exit::ProtocolError, ErrorCode::Version},
                      BadInput{"oversized", withByte(bytesOf(3, Heartbeat{}), 4, 64),
                               Guard::Exit::ProtocolError, ErrorCode::Malformed},
                      BadInput{"seqSkipped", bytesOf(4, Heartbeat{}), Guard::Exit::ProtocolError,
                               ErrorCode::OutOfOrder},
                      BadInput{"secondHello", bytesOf(3, Hello{Role::Engine}),
                               Guard::Exit::ProtocolError, ErrorCode::OutOfOrder},
                      BadInput{"guardRecordFromEngine", bytesOf(3, DeviceRemoved{1}),
                               Guard::Exit::ProtocolError, ErrorCode::OutOfOrder},
                      BadInput{"truncatedRecord", std::vector<std::uint8_t>(5, 0),
                               Guard::Exit::ProtocolError, std::nullopt},
                      BadInput{"justClosed", {}, Guard::Exit::Done, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardTest, recordsSplitAnywhereAreReassembled) {
    // Made by hand, since start() would pass whole records.
    guard = std::make_unique<Guard>(layer, out);
    std::vector<std::uint8_t> stream = bytesOf(1, Hello{Role::Engine});
    const auto configure = bytesOf(2, Configure{true});
    stream.insert(stream.end(), configure.begin(), configure.end());
    // One byte to a call puts a cut at each position: in the headers, in the payloads and between
    // the two records. The last byte completes Configure, and the keyboard is grabbed in that same
    // call.
    for (std::uint8_t byte : stream)
        guard->onInput(std::span(&byte, 1));
    EXPECT_TRUE(layer.grabbed("kbd"));
    EXPECT_EQ(guard->exit(), Guard::Exit::Running);
}

TEST_F(GuardTest, heartbeatsStoppingGiveEverythingBackAndResumingTakesItAgain) {
    start();
    // Heartbeats arrive at 0.5, 1.0 and 1.5 s. Each restarts the wait, so at 1.5 s the next tick
    // is still a full 2 s away and not 0.5 s.
    for (int i = 0; i < 3; ++i) {
        layer.advanceUs(500'000);
        engine(Heartbeat{});
    }
    EXPECT_EQ(guard->nextTickInUs(), 2'000'000);
    // 1.999 s of silence changes nothing; the 1 ms added below reaches the limit.
    layer.advanceUs(1'999'000);
    guard->onTick();
    EXPECT_TRUE(layer.grabbed("kbd"));
    layer.advanceUs(1'000);
    guard->onTick();
    EXPECT_TRUE(guard->heartbeatTimedOut());
    expectEverythingGivenBack();
    EXPECT_TRUE(layer.open("kbd")) << "kept open to be taken again";
    EXPECT_EQ(guard->nextTickInUs(), -1) << "nothing to do until the engine speaks";

    // While given back, events go to the desktop only.
    layer.queue("kbd", EV_KEY, KEY_A, 1);
    guard->onDeviceReadable(out.all<DeviceAdded>()[0].id);
    EXPECT_TRUE(out.all<Event>().empty());

    layer.advanceUs(3'000'000);
    // One heartbeat is enough to take the devices back. No second Hello or Configure is needed,
    // and either would break the order of the stream.
    engine(Heartbeat{});
    EXPECT_TRUE(layer.grabbed("kbd"));
    EXPECT_TRUE(layer.grabbed("pad"));
    const auto timeouts = out.all<HeartbeatTimeout>();
    ASSERT_EQ(timeouts.size(), 1u);
    // 1.999 s, 1 ms and 3 s add up to 5 s. The record gives the whole silence up to the engine's
    // return and not the 2 s limit.
    EXPECT_EQ(timeouts[0].silentMs, 5000u);
    EXPECT_EQ(out.all<DeviceAdded>().size(), 2u) << "devices are not announced twice";
}

// Taking devices again follows the same rule as the first time, and for each device by itself: the
// pad is free and is grabbed inside the heartbeat call, while the keyboard waits for a later tick.
TEST_F(GuardTest, afterATimeoutADeviceWithAKeyDownWaitsForItsRelease) {
    start();
    layer.advanceUs(2'000'000);
    guard->onTick();
    layer.setKeyDown("kbd", true);
    engine(Heartbeat{});
    EXPECT_FALSE(layer.grabbed("kbd"));
    EXPECT_TRUE(layer.grabbed("pad"));
    layer.setKeyDown("kbd", false);
    layer.advanceUs(10'000);
    guard->onTick();
    EXPECT_TRUE(layer.grabbed("kbd"));
}

// The 2 s limit runs before Configure too. Here it ends the guard with a protocol error, unlike a
// silence after Configure, from which a heartbeat can bring the lock back.
TEST_F(GuardTest, noConfigurationInTimeEndsTheGuard) {
    guard = std::make_unique<Guard>(layer, out);
    engine(Hello{Role::Engine});
    layer.advanceUs(2'000'000);
    guard->onTick();
    EXPECT_EQ(guard->exit(), Guard::Exit::ProtocolError);
    expectEverythingGivenBack();
}

// The values index the name table in nameOf(), so the order must be the same in both places.
enum class Ending { EndOfInput, OutputClosed, Term, Interrupt, HangUp, Release };

class GuardEndings : public GuardTest, public ::testing::WithParamInterface<Ending> {};

// A closed pipe on either side, a signal and a Release share one outcome: exit Done, with the
// devices closed as well as ungrabbed. For Release the answer is checked too, a single Released
// record.
TEST_P(GuardEndings, giveEverythingBackAndEnd) {
    start();
    ASSERT_TRUE(layer.grabbed("kbd"));
    switch (GetParam()) {
    case Ending::EndOfInput:
        guard->onEndOfInput();
        break;
    case Ending::OutputClosed:
        guard->onOutputClosed();
        break;
    case Ending::Term:
        guard->onSignal(SIGTERM);
        break;
    case Ending::Interrupt:
        guard->onSignal(SIGINT);
        break;
    case Ending::HangUp:
        guard->onSignal(SIGHUP);
        break;
    case Ending::Release:
        engine(Release{});
        EXPECT_EQ(out.all<Released>().size(), 1u);
        break;
    }
    EXPECT_EQ(guard->exit(), Guard::Exit::Done);
    // -1 means that no tick is wanted: a guard that has ended leaves no timer running.
    EXPECT_EQ(guard->nextTickInUs(), -1);
    expectEverythingGivenBack();
    EXPECT_FALSE(layer.open("kbd"));
}

// Looks the name up by the enum's value. An ending added without a name here would read past the
// table.
const char* nameOf(Ending ending) {
    static const char* const names[] = {"endOfInput", "outputClosed", "sigterm",
                                        "sigint",     "sighup",       "release"};
    return names[static_cast<int>(ending)];
}
// Becomes part of the test's name, so the names must be unique and hold no spaces.
std::string endingName(const ::testing::TestParamInfo<Ending>& info) {
    return nameOf(info.param);
}
// Also what CTest names each case after.
void PrintTo(Ending ending, std::ostream* os) {
    *os << nameOf(ending);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardEndings,
                         ::testing::Values(Ending::EndOfInput, Ending::OutputClosed, Ending::Term,
                                           Ending::Interrupt, Ending::HangUp, Ending::Release),
                         endingName);

TEST_F(GuardTest, followsHotplug) {
    start();
    layer.plug("kbd2", keyboardProperties());
    layer.plug("mouse2", mouseProperties());
    // A single call takes in both plugs. Only the keyboard is announced, which makes three
    // DeviceAdded together with those of kbd and pad.
    guard->onHotplug();
    EXPECT_TRUE(layer.grabbed("kbd2"));
    EXPECT_FALSE(layer.open("mouse2"));
    auto added = out.all<DeviceAdded>();
    ASSERT_EQ(added.size(), 3u);

    layer.unplug("kbd2");
    guard->onHotplug();
    ASSERT_EQ(out.all<DeviceRemoved>().size(), 1u);
    // `added` was copied before the unplug, so it still has kbd2's id at position 2 to compare
    // with.
    EXPECT_EQ(out.all<DeviceRemoved>()[0].id, added[2].id);

    // A node that vanishes before udev says so is noticed on its next read.
    layer.with("kbd", [](FakeDeviceState& s) { s.gone = true; });
    guard->onDeviceReadable(added[0].id);
    EXPECT_EQ(out.all<DeviceRemoved>().size(), 2u);
    EXPECT_FALSE(layer.open("kbd"));
}

// The kernel makes the node before udev's rules run, and the desktop opens it only after udev
// has told it: a keyboard read from its own capabilities is held in between, a key already down
// on it included (nobody else saw the press); udev's description then keeps it or gives it back.
TEST_F(GuardTest, aNewNodeIsHeldFromItsCapabilitiesAndUdevConfirmsOrReleasesIt) {
    start();
    layer.appear("kbd2", keyboardProperties());
    // On a device found at the start, a key that is down puts off the grab; on a new node it must
    // not.
    layer.setKeyDown("kbd2", true);
    layer.appear("seat1kbd", keyboardProperties());
    layer.appear("mouse2", mouseProperties());
    guard->onNewNodes();
    EXPECT_TRUE(layer.grabbed("kbd2"));
    EXPECT_TRUE(layer.grabbed("seat1kbd"));
    EXPECT_FALSE(layer.open("mouse2"));
    ASSERT_EQ(out.all<DeviceAdded>().size(), 4u);
    // kbd2 and seat1kbd are the third and fourth devices announced, since mouse2 is not announced
    // at all.
    const std::uint32_t seat1 = out.all<DeviceAdded>()[3].id;

    // What was typed before udev came is the lock's.
    layer.queue("kbd2", EV_KEY, KEY_Q, 0);
    guard->onDeviceReadable(out.all<DeviceAdded>()[2].id);
    ASSERT_EQ(out.all<Event>().size(), 1u);
    EXPECT_EQ(out.all<Event>()[0].code, KEY_Q);

    auto seat1Properties = keyboardProperties();
    // The seat is known only from udev, so the guard could not have told seat1kbd from kbd2 when
    // the nodes appeared.
    seat1Properties["ID_SEAT"] = "seat1";
    layer.plug("kbd2", keyboardProperties());
    layer.plug("seat1kbd", seat1Properties);
    layer.plug("mouse2", mouseProperties());
    // One call settles the three nodes: kbd2 stays held, seat1kbd is closed and reported as
    // removed, and mouse2 remains unopened.
    guard->onHotplug();
    EXPECT_TRUE(layer.grabbed("kbd2")) << "udev agreed: still held";
    EXPECT_FALSE(layer.open("seat1kbd")) << "another seat's: given back";
    EXPECT_FALSE(layer.open("mouse2"));
    ASSERT_EQ(out.all<DeviceRemoved>().size(), 1u);
    EXPECT_EQ(out.all<DeviceRemoved>()[0].id, seat1);
    EXPECT_EQ(out.all<DeviceAdded>().size(), 4u) << "a confirmed device is not announced again";
}

// A power button that shares its device with the lid switch ("Apple SMC power/lid events") is
// read without a grab, so the lid still reaches logind, even with a key down; only its power and
// sleep key presses go to Pulcro, marked observed. It is no keyboard, counts apart in the list's
// end, and goes quiet while the input is given back after a heartbeat timeout.
TEST_F(GuardTest, aPowerButtonSharingTheLidsDeviceIsObservedNeverHeld) {
    // smc2 is named already, although it appears only at the end of the test.
    layer.powerKeys = {"smc", "smc2"};
    layer.add("smc", lidAndPowerButtonProperties(), BUS_HOST);
    // A key that is down delays a grab, but this device is not to be grabbed, so it is opened at
    // once and does not count as waiting.
    layer.setKeyDown("smc", true);
    start();
    EXPECT_TRUE(layer.open("smc"));
    EXPECT_FALSE(layer.grabbed("smc"));
    const auto added = out.all<DeviceAdded>();
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[2].kind, DeviceKind::Observed);
    const std::uint32_t smc = added[2].id;
    const DeviceListEnd end = out.all<DeviceListEnd>().at(0);
    // The two grabbed are kbd and pad. The observed device is in neither that count nor
    // `keyboards`, so the engine cannot mistake a power button for a keyboard that is held.
    EXPECT_EQ(end.grabbed, 2u);
    EXPECT_EQ(end.observed, 1u);
    EXPECT_EQ(end.waiting, 0u);
    EXPECT_EQ(end.keyboards, 1u);
    EXPECT_EQ(guard->grabbedIds().size(), 2u);

    // Picks events by device id from the whole run, so the counts below go on from 2 to 3 and do
    // not start afresh.
    auto powerEvents = [&] {
        std::vector<Event> got;
        for (const Event& e : out.all<Event>())
            if (e.device == smc)
                got.push_back(e);
        return got;
    };
    // Of these seven events two must come through, the presses of KEY_POWER and KEY_SLEEP. The
    // releases, the lid's two switch events and the sync report stay behind.
    const RawEvent sent[] = {{0, EV_SW, SW_LID, 1},      {0, EV_KEY, KEY_POWER, 1},
                             {0, EV_SYN, SYN_REPORT, 0}, {0, EV_KEY, KEY_POWER, 0},
                             {0, EV_KEY, KEY_SLEEP, 1},  {0, EV_KEY, KEY_SLEEP, 0},
                             {0, EV_SW, SW_LID, 0}};
    for (const RawEvent& e : sent)
        layer.queue("smc", e.type, e.code, e.value);
    guard->onDeviceReadable(smc);
    auto got = powerEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, DeviceKind::Observed);
    EXPECT_EQ(got[0].code, KEY_POWER);
    EXPECT_EQ(got[0].value, 1);
    EXPECT_EQ(got[1].code, KEY_SLEEP);

    layer.advanceUs(2'000'000);
    guard->onTick();
    layer.queue("smc", EV_KEY, KEY_POWER, 1);
    // The press is read while the input is given back, and so it is lost for good: the count after
    // the next press is 3 and not 4.
    guard->onDeviceReadable(smc);
    EXPECT_EQ(powerEvents().size(), 2u) << "reported while the input was given back";
    engine(Heartbeat{});
    layer.queue("smc", EV_KEY, KEY_POWER, 1);
    guard->onDeviceReadable(smc);
    EXPECT_EQ(powerEvents().size(), 3u);

    // One plugged in during the lock is observed from its capabilities, and udev agrees.
    layer.appear("smc2", lidAndPowerButtonProperties(), BUS_HOST);
    guard->onNewNodes();
    layer.plug("smc2", lidAndPowerButtonProperties(), BUS_HOST);
    guard->onHotplug();
    EXPECT_TRUE(layer.open("smc2"));
    EXPECT_EQ(out.all<DeviceAdded>().back().kind, DeviceKind::Observed);
    // kbd, pad, smc and smc2 make four. Udev's agreement on smc2 does not announce it a second
    // time.
    EXPECT_EQ(out.all<DeviceAdded>().size(), 4u);
    EXPECT_EQ(layer.grabs("smc") + layer.grabs("smc2"), 0) << "a switch device was grabbed";
}

// Two seconds of silence put the guard in its given-back state, in which a new keyboard is noticed
// but must not be grabbed. The heartbeat then takes it without another hotplug call.
TEST_F(GuardTest, keyboardPluggedInWhileGivenBackIsTakenWhenTheEngineReturns) {
    start();
    layer.advanceUs(2'000'000);
    guard->onTick();
    layer.plug("kbd2", keyboardProperties());
    guard->onHotplug();
    EXPECT_FALSE(layer.grabbed("kbd2"));
    engine(Heartbeat{});
    EXPECT_TRUE(layer.grabbed("kbd2"));
}

TEST_F(GuardTest, aCongestedEngineGetsNoEventsButTheDevicesStayHeld) {
    start();
    out.full = true;
    layer.queue("kbd", EV_KEY, KEY_A, 1);
    guard->onDeviceReadable(out.all<DeviceAdded>()[0].id);
    EXPECT_TRUE(out.all<Event>().empty());
    EXPECT_TRUE(layer.grabbed("kbd"));
    // The press was dropped and not kept for later: with room in the output again only the new
    // release is sent, so the total is 1 and not 2.
    out.full = false;
    layer.queue("kbd", EV_KEY, KEY_A, 0);
    guard->onDeviceReadable(out.all<DeviceAdded>()[0].id);
    EXPECT_EQ(out.all<Event>().size(), 1u);
}

// While the pad is held, its clicks can reach the desktop only through the re-send device. If that
// cannot be made, the guard refuses the lock, tells the engine why and holds nothing.
TEST_F(GuardTest, noResendDeviceMeansNoLockWithPointerBlocking) {
    layer.resendAvailable = false;
    start(true);
    EXPECT_EQ(guard->exit(), Guard::Exit::SetupError);
    EXPECT_EQ(out.all<Error>().at(0).code, ErrorCode::ResendDevice);
    expectEverythingGivenBack();
}

TEST_F(GuardTest, aDeviceSomeoneElseHoldsIsTriedAgain) {
    // Gives the lock one keyboard it can hold. With kbd alone, and busy, the guard would refuse
    // with KeyboardBusy and there would be no later try to test.
    layer.add("kbd2", keyboardProperties());
    layer.with("kbd", [](FakeDeviceState& s) { s.grabFails = true; });
    start();
    EXPECT_FALSE(layer.grabbed("kbd"));
    EXPECT_TRUE(layer.grabbed("kbd2"));
    EXPECT_EQ(out.all<DeviceListEnd>()[0].waiting, 1u);
    layer.with("kbd", [](FakeDeviceState& s) { s.grabFails = false; });
    // The next tick tries the busy keyboard again, with no hotplug or engine record to prompt it.
    guard->onTick();
    EXPECT_TRUE(layer.grabbed("kbd"));
}

// A lock that holds no keyboard holds nothing: every key would reach the desktop while Pulcro
// shows the keyboard locked. The guard refuses it, and says why.
struct NoKeyboardCase {
    const char* name;
    // Fills the empty layer before the guard is made. A plain function pointer is enough, as
    // lambdas without captures convert to one.
    void (*devices)(FakeDeviceLayer&);
    std::optional<ErrorCode> error;
    // Compared only where no error is expected; the refused cases leave it at 0.
    std::uint32_t keyboards;
};

void PrintTo(const NoKeyboardCase& c, std::ostream* os) {
    *os << c.name;
}

// Built on TestWithParam and not on GuardTest, whose SetUp() would put a keyboard into each case.
class GuardKeyboards : public ::testing::TestWithParam<NoKeyboardCase> {};

TEST_P(GuardKeyboards, aLockWithoutAKeyboardIsRefused) {
    FakeDeviceLayer layer;
    RecordingOutput out;
    GetParam().devices(layer);
    Guard guard(layer, out);
    guard.onInput(encode(1, Hello{Role::Engine}));
    guard.onInput(encode(2, Configure{true}));
    const auto errors = out.all<Error>();
    if (GetParam().error) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].code, *GetParam().error);
        // The refusal comes in place of the list's end, so the engine has no DeviceListEnd that it
        // could take for a working lock.
        EXPECT_TRUE(out.all<DeviceListEnd>().empty());
        EXPECT_EQ(guard.exit(), Guard::Exit::SetupError);
        EXPECT_TRUE(guard.grabbedIds().empty());
    } else {
        EXPECT_TRUE(errors.empty());
        ASSERT_EQ(out.all<DeviceListEnd>().size(), 1u);
        EXPECT_EQ(out.all<DeviceListEnd>()[0].keyboards, GetParam().keyboards);
        EXPECT_EQ(guard.exit(), Guard::Exit::Running);
    }
}

// KeyboardBusy is for a keyboard that opens but is held elsewhere; one that is missing, cannot be
// opened or belongs to another seat gives NoKeyboard. A key held down is no ground for refusal,
// since that keyboard will be taken once the key is up, and it counts as 1. With one of two
// keyboards busy the count is also 1, so a busy one is left out. An ID_SEAT of seat0 is treated
// like none at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardKeyboards,
    ::testing::Values(
        NoKeyboardCase{"nothingAtAll", [](FakeDeviceLayer&) {}, ErrorCode::NoKeyboard, 0},
        NoKeyboardCase{"aGamepadAndAPowerButtonOnly",
                       [](FakeDeviceLayer& l) {
                           l.add("pad", {{"ID_INPUT", "1"}, {"ID_INPUT_JOYSTICK", "1"}});
                           l.add("power", powerButtonProperties(), BUS_HOST);
                       },
                       ErrorCode::NoKeyboard, 0},
        NoKeyboardCase{"aPowerButtonSharingTheLidOnly",
                       [](FakeDeviceLayer& l) {
                           l.powerKeys = {"smc"};
                           l.add("smc", lidAndPowerButtonProperties(), BUS_HOST);
                       },
                       ErrorCode::NoKeyboard, 0},
        NoKeyboardCase{"theKeyboardCannotBeOpened",
                       [](FakeDeviceLayer& l) {
                           l.add("kbd", keyboardProperties());
                           l.with("kbd", [](FakeDeviceState& s) { s.gone = true; });
                       },
                       ErrorCode::NoKeyboard, 0},
        NoKeyboardCase{"anotherSeatsKeyboardOnly",
                       [](FakeDeviceLayer& l) {
                           auto p = keyboardProperties();
                           p["ID_SEAT"] = "seat1";
                           l.add("kbd", p);
                       },
                       ErrorCode::NoKeyboard, 0},
        NoKeyboardCase{"everyKeyboardHeldByAnotherProgram",
                       [](FakeDeviceLayer& l) {
                           l.add("kbd", keyboardProperties());
                           l.with("kbd", [](FakeDeviceState& s) { s.grabFails = true; });
                       },
                       ErrorCode::KeyboardBusy, 0},
        NoKeyboardCase{"aKeyboardWithAKeyDownWillBeHeld",
                       [](FakeDeviceLayer& l) {
                           l.add("kbd", keyboardProperties());
                           l.setKeyDown("kbd", true);
                       },
                       std::nullopt, 1},
        NoKeyboardCase{"oneOfTwoKeyboardsBusy",
                       [](FakeDeviceLayer& l) {
                           l.add("kbd", keyboardProperties());
                           l.add("kbd2", keyboardProperties());
                           l.with("kbd", [](FakeDeviceState& s) { s.grabFails = true; });
                       },
                       std::nullopt, 1},
        NoKeyboardCase{"seat0sKeyboardNamedSo",
                       [](FakeDeviceLayer& l) {
                           auto p = keyboardProperties();
                           p["ID_SEAT"] = "seat0";
                           l.add("kbd", p);
                       },
                       std::nullopt, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardTest, anotherSeatsDevicesAreNeverOpened) {
    // The seat is checked on both ways in, the listing at the start and the hotplug call further
    // down. kbd, which names no seat, shows that the lock itself still goes ahead.
    auto p = keyboardProperties();
    p["ID_SEAT"] = "seat1";
    layer.add("kbd-seat1", p);
    start();
    EXPECT_TRUE(layer.grabbed("kbd"));
    EXPECT_FALSE(layer.open("kbd-seat1"));
    layer.plug("kbd2-seat1", p);
    guard->onHotplug();
    EXPECT_FALSE(layer.open("kbd2-seat1"));
}

} // namespace
