/*
 * Checks the answer the event filter gives for each kind of input and the state the engine reaches
 * afterwards. An injected event gets its pass or drop at once, while marking keys, sounds and
 * unlocking are steps queued for the main loop, so state is checked after drainMainQueue(). The
 * fixture's inject() and press() drain by themselves; tests that look at the moment in between
 * call platform.inject() directly. Table tests build a new platform and engine for each row, so no
 * lock, clock or Escape count carries over. The replaced allocation operators hold for the whole
 * program these tests are linked into, not only for the one test that reads the counter.
 */
#include "engine/EventFilter.h"
#include "EngineFixture.h"
#include "RecordingFilter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations so a test can show the filter makes none. Every form is replaced, so
// memory from any of them is released by the matching replacement.
static std::atomic<long> gAllocations{0};
// A request for zero bytes becomes one byte, because malloc(0) may return null and the throwing
// operators would take that for running out of memory. The counter goes up before malloc, so
// failed attempts count too.
static void* countedAlloc(std::size_t n) {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
// The throwing form must not return null, so a failed malloc becomes bad_alloc here. The array
// form below does the same.
void* operator new(std::size_t n) {
    if (void* p = countedAlloc(n))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = countedAlloc(n))
        return p;
    throw std::bad_alloc();
}
// The nothrow forms hand the null of a failed malloc to the caller instead of throwing.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return countedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return countedAlloc(n);
}
// Memory from the replacements above comes from malloc, so each delete form has to end in free. A
// null pointer needs no check, as free ignores it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is not needed, since free finds the extent of the block itself.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The language calls this form when a constructor throws inside a nothrow new expression; ordinary
// deletes go to the forms above.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace pulcro::testing {
namespace {

class Filter : public EngineFixture {};

constexpr auto P = FilterResult::pass;
constexpr auto D = FilterResult::drop;

// Locks a new engine for each row and checks both the answer and the mark on the trackpad. No row
// calls setBlockTrackpad, so the expected drops also depend on blocking being on by default. With
// a mouse attached, motion passes when the tap sees all pointers but is dropped when it sees the
// built-in pad alone.
TEST_F(Filter, decisionTable) {
    // builtInOnly: the tap sees the built-in pad's pointer events alone (mice are never taken).
    struct Row {
        InputEvent event;
        bool externalMouse;
        FilterResult result;
        // Expected trackpadTouched() after the drain. It is independent of the answer: a left
        // click passes and still counts as a touch, while a dropped key does not.
        bool touches;
        // Rows that give only four values leave this false.
        bool builtInOnly = false;
    };
    const auto button = InputEvent::pointerButton;
    constexpr auto left = PointerButton::left;
    constexpr auto right = PointerButton::right;
    constexpr auto other = PointerButton::other;
    const Row rows[] = {
        {button(left, true), false, P, true},
        {button(left, false), false, P, true},
        {button(right, true), false, D, true},
        {button(right, false), false, D, true},
        {button(other, true), false, D, true},
        {button(other, false), false, D, true},
        {InputEvent::motion(), false, D, true},
        {InputEvent::scroll(), false, D, true},
        {InputEvent::motion(), true, P, true},
        {InputEvent::scroll(), true, P, true},
        {button(right, true), true, P, true},
        // The pad stays blocked (left clicks pass) whether or not a mouse is attached.
        {button(left, true), true, P, true, true},
        {button(left, false), true, P, true, true},
        {InputEvent::motion(), true, D, true, true},
        {InputEvent::scroll(), true, D, true, true},
        {button(right, true), true, D, true, true},
        {button(other, false), true, D, true, true},
        {InputEvent::motion(), false, D, true, true},
        {button(left, true), false, P, true, true},
        {InputEvent::key(KEY_A, false), false, D, false},
        {InputEvent::mediaKey(KEY_MUTE, false), false, D, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << ::testing::PrintToString(row.event) << " mouse " << row.externalMouse
                     << " built-in only " << row.builtInOnly);
        SimulatedPlatform p;
        p.builtInPointerOnly = row.builtInOnly;
        if (row.externalMouse)
            p.devices = {{false, "Logitech Mouse"}};
        KeyboardBlocker e(p, *settings);
        e.lock();
        // The views still learn that a mouse is attached.
        ASSERT_EQ(e.hasExternalMouse(), row.externalMouse);
        EXPECT_EQ(p.inject(row.event), row.result);
        // The touch is recorded by a queued step, so it can be checked only after this drain.
        p.drainMainQueue();
        EXPECT_EQ(e.trackpadTouched(), row.touches);
        // Holds for the two key rows as well, because they are releases, which are dropped without
        // marking a key.
        EXPECT_TRUE(e.cleanedKeys().empty());
    }
}

// Motion passes in the first lock, taken with a mouse attached and builtInPointerOnly false, and
// goes on passing after the flag is flipped. Only the second lock reads the new value, and the
// same motion is then dropped.
TEST_F(Filter, whatTheTapSeesIsReadAtLockTime) {
    platform.devices = {{false, "Logitech Mouse"}};
    auto& e = make();
    e.lock();
    // Flipping the service while locked changes nothing for the running tap.
    platform.builtInPointerOnly = true;
    EXPECT_EQ(inject(InputEvent::motion()), P);
    e.unlock();
    e.lock();
    EXPECT_EQ(inject(InputEvent::motion()), D);
    EXPECT_TRUE(e.hasExternalMouse());
}

// Calls the filter function directly, since an engine that was not locked has no tap to inject
// through. Null user data has to give a pass too.
TEST_F(Filter, passesEverythingWhenUnlockedOrWithoutEngine) {
    auto& e = make();
    const InputEvent events[] = {
        InputEvent::pointerButton(PointerButton::left, true),
        InputEvent::motion(),
        InputEvent::key(KEY_A, true),
        InputEvent::key(KEY_A, false),
        InputEvent::modifier(KEY_LEFTSHIFT),
        InputEvent::mediaKey(KEY_MUTE, true),
        InputEvent::scroll(),
    };
    for (const InputEvent& ev : events) {
        EXPECT_EQ(keyboardEventFilter(ev, EngineProbe(e).filterUserData()), P);
        EXPECT_EQ(keyboardEventFilter(ev, nullptr), P);
    }
    // Runs whatever the calls may have queued, so that a stray step would show up in the two
    // checks below.
    platform.drainMainQueue();
    EXPECT_TRUE(e.cleanedKeys().empty());
    EXPECT_FALSE(e.trackpadTouched());
}

// The whole call list is compared, so either loss must lead to one enable and nothing else: no new
// tap and no teardown.
TEST_F(Filter, aTapThatLostItsHoldIsEnabledAgainAndTheEventPasses) {
    makeLocked();
    for (TapLoss why : {TapLoss::afterStall, TapLoss::takenBySystem}) {
        platform.clearCalls();
        EXPECT_EQ(inject(InputEvent::tapLost(why)), P);
        EXPECT_EQ(platform.calls(), (std::vector<std::string>{"tap.enable 1"}));
    }
}

// A tap whose helper ended holds nothing: the lock it stood for ends the way an unlock does,
// giving back the fn mode and caps lock it changed.
TEST_F(Filter, aTapThatEndedEndsTheLockAndGivesBackWhatTheLockChanged) {
    // Has to be set before the lock. The lock then changes the fn mode, which is why the unlock
    // below is expected to write 0 back.
    platform.fnState = false;
    auto& e = makeLocked();
    // Injected without the fixture's drain, so that the lock can be seen still standing before the
    // main loop runs.
    EXPECT_EQ(platform.inject(InputEvent::tapLost(TapLoss::ended)), P);
    EXPECT_TRUE(e.isLocked()) << "the unlock waits for the main loop, as every step of the filter";
    platform.drainMainQueue();
    EXPECT_FALSE(e.isLocked());
    EXPECT_FALSE(EngineProbe(e).hasEventTap());
    EXPECT_EQ(e.statusDetail(), "Teclado activo.");
    EXPECT_EQ(callsMatching({"tap.", "fn."}),
              (std::vector<std::string>{"tap.detach", "tap.destroy", "fn.write 0"}));
    // Heard again after the lock is over (a second report, a tap ended while unlocked), it
    // changes nothing.
    platform.clearCalls();
    EXPECT_EQ(inject(InputEvent::tapLost(TapLoss::ended)), P);
    EXPECT_FALSE(e.isLocked());
    EXPECT_TRUE(platform.calls().empty());
}

// The input guard saw the session stop being the active one before the session's own watchers
// did: the lock ends with the words of a user switch.
TEST_F(Filter, aTapThatSawTheSessionEndEndsTheLockAsAUserSwitchDoes) {
    auto& e = makeLocked();
    EXPECT_EQ(platform.inject(InputEvent::tapLost(TapLoss::sessionEnded)), P);
    platform.drainMainQueue();
    EXPECT_FALSE(e.isLocked());
    EXPECT_FALSE(EngineProbe(e).hasEventTap());
    EXPECT_EQ(e.statusDetail(), "Bloqueo desactivado por cambio de sesión.");
}

// A press marks its key and clicks, a modifier change marks without a click, and a release does
// neither. Media keys mark the top-row key that sends them, so play, CD play and CD pause all give
// KEY_F8. KEY_102ND clicks but marks nothing, being outside the layout. The filter drops the event
// in every row.
TEST_F(Filter, keyKindsMarkAndClickAsTheyShould) {
    struct Row {
        const char* name;
        InputEvent event;
        KeyCodeSet cleaned;
        int clicks;
    };
    const Row rows[] = {
        {"letter", InputEvent::key(KEY_A, true), {KEY_A}, 1},
        {"letter repeating", InputEvent::key(KEY_A, true, true), {KEY_A}, 1},
        {"key up", InputEvent::key(KEY_A, false), {}, 0},
        {"caps lock as a modifier change", InputEvent::modifier(KEY_CAPSLOCK), {KEY_CAPSLOCK}, 0},
        {"shift as a modifier change", InputEvent::modifier(KEY_LEFTSHIFT), {KEY_LEFTSHIFT}, 0},
        {"fn as a modifier change", InputEvent::modifier(KEY_FN), {kFnKeyCode}, 0},
        {"outside the layout", InputEvent::key(KEY_102ND, true), {}, 1},
        {"play", InputEvent::mediaKey(KEY_PLAYPAUSE, true), {KEY_F8}, 1},
        {"play on a CD key", InputEvent::mediaKey(KEY_PLAYCD, true), {KEY_F8}, 1},
        {"pause on a CD key", InputEvent::mediaKey(KEY_PAUSECD, true), {KEY_F8}, 1},
        {"volume up", InputEvent::mediaKey(KEY_VOLUMEUP, true), {KEY_F12}, 1},
        {"brightness down", InputEvent::mediaKey(KEY_BRIGHTNESSDOWN, true), {KEY_F1}, 1},
        {"media key up", InputEvent::mediaKey(KEY_PLAYPAUSE, false), {}, 0},
        {"a media action no top-row key sends", InputEvent::mediaKey(KEY_MICMUTE, true), {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        p.resources["Sounds/keyboard-click.mp3"] = "/snd/click.mp3";
        settings->writeBool(settings::keySoundEnabled, true);
        KeyboardBlocker e(p, *settings);
        e.lock();
        EXPECT_EQ(p.inject(row.event), D);
        p.drainMainQueue();
        EXPECT_EQ(e.cleanedKeys(), row.cleaned);
        EXPECT_EQ(p.playCount("/snd/click.mp3"), row.clicks);
    }
}

// The third Escape only queues the unlock, so the A behind it still meets a locked engine and is
// dropped. Nothing is marked until the drain, which then runs all four steps although the lock
// ends partway through.
TEST_F(Filter, stepsRunAfterTheFilterReturnsInTheOrderQueued) {
    auto& e = makeLocked();
    const InputEvent escape = InputEvent::key(KEY_ESC, true);
    EXPECT_EQ(platform.inject(escape), D);
    EXPECT_EQ(platform.inject(escape), D);
    EXPECT_EQ(platform.inject(escape), D);                       // queues the unlock
    EXPECT_EQ(platform.inject(InputEvent::key(KEY_A, true)), D); // queued after the unlock
    EXPECT_TRUE(e.cleanedKeys().empty());
    EXPECT_TRUE(e.isLocked());
    platform.drainMainQueue();
    EXPECT_FALSE(e.isLocked());
    // Steps queued behind the unlock still mark their keys.
    EXPECT_EQ(e.cleanedKeys(), (KeyCodeSet{KEY_ESC, KEY_A}));
}

// Converts fractional seconds to whole ticks of the steady clock, cutting off any remainder. The
// 2.0 in the table converts exactly, so the row on the edge of the window really tests the edge.
std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(s));
}

TEST_F(Filter, escapeGesture) {
    struct Row {
        const char* name;
        std::vector<double> gaps; // seconds before each Escape press after the first
        bool unlocked;
        int countAfter;
    };
    const Row rows[] = {
        {"three quick presses", {0.5, 0.5}, true, 0},
        {"each under two seconds after the previous", {1.9, 1.9}, true, 0},
        {"auto-repeat: two repeats of a held key", {0.5, 0.033}, true, 0},
        {"third press exactly two seconds later restarts", {0.5, 2.0}, false, 1},
        {"twice then late", {0.1, 3.0}, false, 1},
        {"two presses only", {0.5}, false, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        KeyboardBlocker e(p, *settings);
        e.lock();
        p.monotonic += seconds(500.0);
        p.inject(InputEvent::key(KEY_ESC, true));
        for (double gap : row.gaps) {
            p.monotonic += seconds(gap);
            // Gaps under 0.1 are sent as auto-repeat, which applies to the 0.033 row alone; the
            // 0.1 row stays an ordinary press.
            p.inject(InputEvent::key(KEY_ESC, true, gap < 0.1));
        }
        p.drainMainQueue();
        EXPECT_EQ(e.isLocked(), !row.unlocked);
        EXPECT_EQ(EngineProbe(e).escapeCount(), row.countAfter);
        // The clock has not moved since the last press, so this expects that press's time, even
        // where the gesture has just unlocked.
        EXPECT_EQ(EngineProbe(e).lastEscapeTime(), p.monotonic);
        EXPECT_TRUE(e.cleanedKeys().contains(KEY_ESC));
    }
}

// The gesture is timed on the monotonic clock: a wall clock set back between presses (a time
// sync, the user changing the date) neither makes slow presses count as quick nor quick ones as
// slow.
TEST_F(Filter, theEscapeWindowIgnoresTheWallClock) {
    struct Row {
        const char* name;
        double wallStep;     // the wall clock moves this much between presses
        double monotonicGap; // while this much time really passes
        bool unlocked;
    };
    const Row rows[] = {
        {"slow presses while the wall clock steps back", -3600.0, 3.0, false},
        {"quick presses while the wall clock jumps ahead", 3600.0, 0.5, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        KeyboardBlocker e(p, *settings);
        e.lock();
        // Both clocks also move before the first press, which does no harm as there is no earlier
        // press to compare with. In the first row the wall clock goes back an hour each time while
        // 3 monotonic seconds pass, so the count keeps restarting.
        for (int i = 0; i < 3; ++i) {
            p.wall += std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(row.wallStep));
            p.monotonic += seconds(row.monotonicGap);
            p.inject(InputEvent::key(KEY_ESC, true));
        }
        p.drainMainQueue();
        EXPECT_EQ(e.isLocked(), !row.unlocked);
    }
}

// Two presses before the unlock leave the gesture one short. If the count or time survived into
// the new lock, the press half a second later would complete it and unlock.
TEST_F(Filter, firstEscapeOfALockAlwaysCountsAsOne) {
    auto& e = makeLocked();
    press(KEY_ESC);
    press(KEY_ESC);
    e.unlock();
    e.lock();
    EXPECT_EQ(EngineProbe(e).escapeCount(), 0);
    EXPECT_FALSE(EngineProbe(e).lastEscapeTime());
    platform.monotonic += seconds(0.5);
    press(KEY_ESC);
    EXPECT_EQ(EngineProbe(e).escapeCount(), 1);
    EXPECT_TRUE(e.isLocked());
}

// Presses 63 of the 64 required keys, then the last one, and expects the completion sound at that
// press only. It plays with key sounds off too, as that setting governs just the clicks. The 66
// clicks are 64 required keys, one repeated key and KEY_F1.
TEST_F(Filter, completionPlaysOnceOnThePressThatCompletes) {
    installSounds();
    struct Row {
        bool soundOn;
        int clicksExpected;
    };
    for (const Row row : {Row{true, 66}, Row{false, 0}}) {
        SCOPED_TRACE(row.soundOn);
        SimulatedPlatform p;
        p.resources = platform.resources;
        // Each row has its own folder and store, so the sound setting of one row cannot reach the
        // next. The folder is declared before the store and engine and is therefore removed after
        // them.
        QTemporaryDir d;
        SettingsStore s(d.filePath("s.json"));
        s.writeBool(settings::keySoundEnabled, row.soundOn);
        KeyboardBlocker e(p, s);
        e.lock();
        const auto required = e.requiredKeys().toVector();
        ASSERT_EQ(required.size(), 64u);
        for (std::size_t i = 0; i + 1 < required.size(); ++i) {
            p.inject(InputEvent::key(required[i], true));
            p.drainMainQueue();
        }
        EXPECT_EQ(p.playCount("/snd/level-up.m4a"), 0);
        EXPECT_LT(e.progress(), 1.0);
        p.inject(InputEvent::key(required.back(), true));
        p.drainMainQueue();
        EXPECT_DOUBLE_EQ(e.progress(), 1.0);
        EXPECT_EQ(p.playCount("/snd/level-up.m4a"), 1);
        // Already complete: further presses (required or not) play no completion.
        p.inject(InputEvent::key(required.front(), true));
        p.inject(InputEvent::key(KEY_F1, true)); // hardware-only by default
        p.drainMainQueue();
        EXPECT_EQ(p.playCount("/snd/level-up.m4a"), 1);
        EXPECT_EQ(p.playCount("/snd/keyboard-click.mp3"), row.clicksExpected);
        EXPECT_TRUE(e.cleanedKeys().contains(KEY_F1));
        // KEY_F1 is in the cleaned set but not required, so the required count stays at 64.
        EXPECT_EQ(e.cleanedRequiredCount(), 64);

        // After a reset the cleaning can be completed anew.
        e.resetProgress();
        // All 64 presses are queued before a single drain, and still only one more completion is
        // expected, for a total of 2.
        for (KeyCode k : required)
            p.inject(InputEvent::key(k, true));
        p.drainMainQueue();
        EXPECT_EQ(p.playCount("/snd/level-up.m4a"), 2);
    }
}

// The first KEY_F1 comes before startDetection() and must not be recorded. While detecting, KEY_A
// is cleaned but not detected, and the mute media key is recorded as KEY_F10.
TEST_F(Filter, detectionStepIsQueuedOnlyForTopRowKeysWhileDetecting) {
    auto& e = makeLocked();
    press(KEY_F1);
    EXPECT_TRUE(e.detectionDetected().empty());
    e.startDetection();
    press(KEY_F1);
    press(KEY_A);
    inject(InputEvent::mediaKey(KEY_MUTE, true)); // F10 as a media key
    EXPECT_EQ(e.detectionDetected(), (KeyCodeSet{KEY_F1, KEY_F10}));
    EXPECT_TRUE(e.cleanedKeys().contains(KEY_A));
}

// Calls the filter directly, 500 rounds of 6 events, so that the simulated platform's own
// injection is not counted. The events are built before the first reading. EngineProbe is created
// inside the loop and so must not allocate either. The repeated Escapes queue unlocks, but without
// a drain the engine stays locked and the filter keeps taking its locked path.
TEST_F(Filter, filterAllocatesNothing) {
    auto& e = makeLocked();
    e.setKeySoundEnabled(true);
    const InputEvent events[] = {
        InputEvent::key(KEY_A, true),  InputEvent::key(KEY_ESC, true),
        InputEvent::key(KEY_A, false), InputEvent::modifier(KEY_LEFTSHIFT),
        InputEvent::motion(),          InputEvent::mediaKey(KEY_PLAYPAUSE, true),
    };
    const long before = gAllocations.load();
    for (int i = 0; i < 500; ++i) {
        for (const auto& ev : events)
            keyboardEventFilter(ev, EngineProbe(e).filterUserData());
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
    // Drained only after the measurement, because the no-allocation rule covers the filter and not
    // the steps it queues.
    platform.drainMainQueue();
    // The counter does see allocations.
    auto probe = std::make_unique<int>(1);
    // Guards against a counter that never moves, which would let the zero above pass without
    // proving anything.
    EXPECT_GT(gAllocations.load(), before);
}

} // namespace
} // namespace pulcro::testing
