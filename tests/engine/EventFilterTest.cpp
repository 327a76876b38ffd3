#include "engine/EventFilter.h"
#include "EngineFixture.h"
#include "engine/MediaKeyTable.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations so a test can show the filter makes none. Every form is replaced, so
// memory from any of them is released by the matching replacement.
static std::atomic<long> gAllocations{0};
static void* countedAlloc(std::size_t n) {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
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
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return countedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return countedAlloc(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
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

TEST_F(Filter, decisionTable) {
    // builtInOnly: the tap sees the built-in pad's pointer events alone (mice are never taken).
    struct Row {
        std::uint32_t type;
        bool externalMouse;
        FilterResult result;
        bool touches;
        bool builtInOnly = false;
    };
    const Row rows[] = {
        {event_type::leftMouseDown, false, P, true},
        {event_type::leftMouseUp, false, P, true},
        {event_type::rightMouseDown, false, D, true},
        {event_type::rightMouseUp, false, D, true},
        {event_type::mouseMoved, false, D, true},
        {event_type::leftMouseDragged, false, D, true},
        {event_type::rightMouseDragged, false, D, true},
        {event_type::scrollWheel, false, D, true},
        {event_type::otherMouseDown, false, D, true},
        {event_type::otherMouseUp, false, D, true},
        {event_type::otherMouseDragged, false, D, true},
        {event_type::mouseMoved, true, P, true},
        {event_type::scrollWheel, true, P, true},
        {event_type::rightMouseDown, true, P, true},
        // The pad stays blocked (left clicks pass) whether or not a mouse is attached.
        {event_type::leftMouseDown, true, P, true, true},
        {event_type::leftMouseUp, true, P, true, true},
        {event_type::mouseMoved, true, D, true, true},
        {event_type::leftMouseDragged, true, D, true, true},
        {event_type::scrollWheel, true, D, true, true},
        {event_type::rightMouseDown, true, D, true, true},
        {event_type::otherMouseUp, true, D, true, true},
        {event_type::mouseMoved, false, D, true, true},
        {event_type::leftMouseDown, false, P, true, true},
        {event_type::keyUp, false, D, false},
        {0, false, D, false},
        {8, false, D, false},
        {9, false, D, false},
        {13, false, D, false},
        {15, false, D, false},
        {21, false, D, false},
        {23, false, D, false},
        {24, false, D, false},
        {28, false, D, false},
        {1000, false, D, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "type " << row.type << " mouse " << row.externalMouse
                                          << " built-in only " << row.builtInOnly);
        SimulatedPlatform p;
        p.builtInPointerOnly = row.builtInOnly;
        if (row.externalMouse)
            p.devices = {{false, "Logitech Mouse"}};
        KeyboardBlocker e(p, *settings);
        e.lock();
        // The views still learn that a mouse is attached.
        ASSERT_EQ(e.hasExternalMouse(), row.externalMouse);
        EXPECT_EQ(p.inject(row.type), row.result);
        p.drainMainQueue();
        EXPECT_EQ(e.trackpadTouched(), row.touches);
        EXPECT_TRUE(e.cleanedKeys().empty());
    }
}

TEST_F(Filter, whatTheTapSeesIsReadAtLockTime) {
    platform.devices = {{false, "Logitech Mouse"}};
    auto& e = make();
    e.lock();
    // Flipping the service while locked changes nothing for the running tap.
    platform.builtInPointerOnly = true;
    EXPECT_EQ(inject(event_type::mouseMoved), P);
    e.unlock();
    e.lock();
    EXPECT_EQ(inject(event_type::mouseMoved), D);
    EXPECT_TRUE(e.hasExternalMouse());
}

TEST_F(Filter, passesEverythingWhenUnlockedOrWithoutEngine) {
    auto& e = make();
    for (std::uint32_t type : {1u, 5u, 10u, 11u, 12u, 14u, 22u}) {
        InputEvent ev{type, 0, 0, true};
        EXPECT_EQ(keyboardEventFilter(ev, EngineProbe(e).filterUserData()), P);
        EXPECT_EQ(keyboardEventFilter(ev, nullptr), P);
    }
    platform.drainMainQueue();
    EXPECT_TRUE(e.cleanedKeys().empty());
    EXPECT_FALSE(e.trackpadTouched());
}

TEST_F(Filter, tapReleasedEventsReenableTheTapAndPass) {
    makeLocked();
    for (std::uint32_t type :
         {event_type::tapReleasedAfterStall, event_type::tapReleasedBySystem}) {
        platform.clearCalls();
        EXPECT_EQ(inject(type), P);
        EXPECT_EQ(platform.calls(), (std::vector<std::string>{"tap.enable 1"}));
    }
}

// A tap whose helper ended holds nothing: the lock it stood for ends the way an unlock does,
// giving back the fn mode and caps lock it changed.
TEST_F(Filter, aTapThatEndedEndsTheLockAndGivesBackWhatTheLockChanged) {
    platform.fnState = false;
    auto& e = makeLocked();
    EXPECT_EQ(platform.inject(event_type::tapEnded), P);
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
    EXPECT_EQ(inject(event_type::tapEnded), P);
    EXPECT_FALSE(e.isLocked());
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(Filter, keyKindsMarkAndClickAsTheyShould) {
    struct Row {
        const char* name;
        std::uint32_t type;
        std::int64_t keyCode;
        std::int64_t data1;
        KeyCodeSet cleaned;
        int clicks;
    };
    const Row rows[] = {
        {"letter", event_type::keyDown, 0, 0, {0}, 1},
        {"key up", event_type::keyUp, 0, 0, {}, 0},
        {"caps lock as flags changed", event_type::flagsChanged, 57, 0, {57}, 0},
        {"shift as flags changed", event_type::flagsChanged, 56, 0, {56}, 0},
        {"outside the layout", event_type::keyDown, 10, 0, {}, 1},
        {"play (16)", event_type::systemDefined, 0, mediaKeyDown(16), {100}, 1},
        {"play (17)", event_type::systemDefined, 0, mediaKeyDown(17), {100}, 1},
        {"volume up", event_type::systemDefined, 0, mediaKeyDown(0), {111}, 1},
        {"media key up", event_type::systemDefined, 0, mediaKeyUp(16), {}, 0},
        {"unknown media type", event_type::systemDefined, 0, mediaKeyDown(30), {}, 0},
        {"high bits ignored",
         event_type::systemDefined,
         0,
         (std::int64_t{1} << 40) | mediaKeyDown(7),
         {109},
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        p.resources["Sounds/keyboard-click.mp3"] = "/snd/click.mp3";
        settings->writeBool(settings::keySoundEnabled, true);
        KeyboardBlocker e(p, *settings);
        e.lock();
        EXPECT_EQ(p.inject(row.type, row.keyCode, row.data1), D);
        p.drainMainQueue();
        EXPECT_EQ(e.cleanedKeys(), row.cleaned);
        EXPECT_EQ(p.playCount("/snd/click.mp3"), row.clicks);
    }
}

TEST_F(Filter, systemEventThatCannotBeDescribedIsDroppedWithoutEffect) {
    auto& e = makeLocked();
    EXPECT_EQ(platform.inject(event_type::systemDefined, 0, mediaKeyDown(16), false), D);
    platform.drainMainQueue();
    EXPECT_TRUE(e.cleanedKeys().empty());
}

TEST_F(Filter, stepsRunAfterTheFilterReturnsInTheOrderQueued) {
    auto& e = makeLocked();
    platform.now = 10.0;
    EXPECT_EQ(platform.inject(event_type::keyDown, 53), D);
    EXPECT_EQ(platform.inject(event_type::keyDown, 53), D);
    EXPECT_EQ(platform.inject(event_type::keyDown, 53), D); // queues the unlock
    EXPECT_EQ(platform.inject(event_type::keyDown, 0), D);  // queued after the unlock
    EXPECT_TRUE(e.cleanedKeys().empty());
    EXPECT_TRUE(e.isLocked());
    platform.drainMainQueue();
    EXPECT_FALSE(e.isLocked());
    // Steps queued behind the unlock still mark their keys.
    EXPECT_EQ(e.cleanedKeys(), (KeyCodeSet{53, 0}));
}

TEST_F(Filter, escapeGesture) {
    struct Row {
        const char* name;
        std::vector<double> gaps; // seconds before each Escape press after the first
        bool unlocked;
        qint64 countAfter;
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
        p.now = 500.0;
        p.inject(event_type::keyDown, 53);
        for (double gap : row.gaps) {
            p.now += gap;
            p.inject(event_type::keyDown, 53);
        }
        p.drainMainQueue();
        EXPECT_EQ(e.isLocked(), !row.unlocked);
        EXPECT_EQ(EngineProbe(e).escapeCount(), row.countAfter);
        EXPECT_DOUBLE_EQ(EngineProbe(e).lastEscapeTime(), p.now);
        EXPECT_TRUE(e.cleanedKeys().contains(53));
    }
}

TEST_F(Filter, firstEscapeOfALockAlwaysCountsAsOne) {
    auto& e = makeLocked();
    platform.now = 100.0;
    press(53);
    press(53);
    e.unlock();
    e.lock();
    EXPECT_EQ(EngineProbe(e).escapeCount(), 0);
    platform.now = 100.5;
    press(53);
    EXPECT_EQ(EngineProbe(e).escapeCount(), 1);
    EXPECT_TRUE(e.isLocked());
}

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
        QTemporaryDir d;
        SettingsStore s(d.filePath("s.json"));
        s.writeBool(settings::keySoundEnabled, row.soundOn);
        KeyboardBlocker e(p, s);
        e.lock();
        const auto required = e.requiredKeys().toVector();
        ASSERT_EQ(required.size(), 64u);
        for (std::size_t i = 0; i + 1 < required.size(); ++i) {
            p.inject(event_type::keyDown, required[i]);
            p.drainMainQueue();
        }
        EXPECT_EQ(p.playCount("/snd/level-up.m4a"), 0);
        EXPECT_LT(e.progress(), 1.0);
        p.inject(event_type::keyDown, required.back());
        p.drainMainQueue();
        EXPECT_DOUBLE_EQ(e.progress(), 1.0);
        EXPECT_EQ(p.playCount("/snd/level-up.m4a"), 1);
        // Already complete: further presses (required or not) play no completion.
        p.inject(event_type::keyDown, required.front());
        p.inject(event_type::keyDown, 122); // F1, hardware-only by default
        p.drainMainQueue();
        EXPECT_EQ(p.playCount("/snd/level-up.m4a"), 1);
        EXPECT_EQ(p.playCount("/snd/keyboard-click.mp3"), row.clicksExpected);
        EXPECT_TRUE(e.cleanedKeys().contains(122));
        EXPECT_EQ(e.cleanedRequiredCount(), 64);

        // After a reset the cleaning can be completed anew.
        e.resetProgress();
        for (KeyCode k : required)
            p.inject(event_type::keyDown, k);
        p.drainMainQueue();
        EXPECT_EQ(p.playCount("/snd/level-up.m4a"), 2);
    }
}

TEST_F(Filter, detectionStepIsQueuedOnlyForTopRowKeysWhileDetecting) {
    auto& e = makeLocked();
    press(122);
    EXPECT_TRUE(e.detectionDetected().empty());
    e.startDetection();
    press(122);
    press(0);
    inject(event_type::systemDefined, 0, mediaKeyDown(7)); // F10 as a media key
    EXPECT_EQ(e.detectionDetected(), (KeyCodeSet{122, 109}));
    EXPECT_TRUE(e.cleanedKeys().contains(0));
}

TEST(EventMasks, theLockMasksAndThePointerTypesAreTheEngineNumbering) {
    EXPECT_EQ(kKeyboardEventMask, 0x5C00u);
    EXPECT_EQ(kKeyboardAndPointerEventMask, 0x0E405CFEu);
    EXPECT_FALSE(maskHasPointerTypes(kKeyboardEventMask));
    EXPECT_TRUE(maskHasPointerTypes(kKeyboardAndPointerEventMask));
    const std::uint32_t pointer[] = {1, 2, 3, 4, 5, 6, 7, 22, 25, 26, 27};
    for (std::uint32_t type = 0; type < 64; ++type) {
        SCOPED_TRACE(type);
        const bool expected =
            std::find(std::begin(pointer), std::end(pointer), type) != std::end(pointer);
        EXPECT_EQ(isPointerType(type), expected);
    }
    EXPECT_FALSE(isPointerType(event_type::tapReleasedAfterStall));
    EXPECT_EQ(media_key::data(16, true), (16 << 16) | 0x0A00);
    EXPECT_EQ(media_key::data(0, false), 0x0B00);
}

TEST_F(Filter, mediaKeyTableMapsThirteenTypes) {
    const std::pair<int, KeyCode> table[] = {{6, 122}, {5, 120}, {13, 99},  {14, 118}, {22, 96},
                                             {21, 97}, {20, 98}, {16, 100}, {17, 100}, {18, 101},
                                             {7, 109}, {1, 103}, {0, 111}};
    int mapped = 0;
    for (int type = -1; type < 64; ++type) {
        if (MediaKeyTable::keyCodeFor(type))
            ++mapped;
    }
    EXPECT_EQ(mapped, 13);
    for (auto [type, code] : table)
        EXPECT_EQ(MediaKeyTable::keyCodeFor(type), code) << type;
}

TEST_F(Filter, filterAllocatesNothing) {
    auto& e = makeLocked();
    e.setKeySoundEnabled(true);
    const InputEvent events[] = {
        {event_type::keyDown, 0, 0, true},
        {event_type::keyDown, 53, 0, true},
        {event_type::keyUp, 0, 0, true},
        {event_type::flagsChanged, 56, 0, true},
        {event_type::mouseMoved, 0, 0, true},
        {event_type::systemDefined, 0, mediaKeyDown(16), true},
    };
    const long before = gAllocations.load();
    for (int i = 0; i < 500; ++i) {
        for (const auto& ev : events)
            keyboardEventFilter(ev, EngineProbe(e).filterUserData());
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
    platform.drainMainQueue();
    // The counter does see allocations.
    auto probe = std::make_unique<int>(1);
    EXPECT_GT(gAllocations.load(), before);
}

} // namespace
} // namespace pulcro::testing
