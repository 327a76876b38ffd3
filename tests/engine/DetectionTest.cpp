/*
 * Checks how the engine learns which top-row keys never reach it as input, and how that set is
 * stored, loaded and applied to the keys a user must press. A pass runs from startDetection to
 * stopDetection, or until the whole row has arrived; keys injected into the simulated platform
 * count as detected while the lock is on, and the rest of the row is stored as hardware-only.
 * Those keys are then left out of requiredKeys(). Table-driven tests build a new platform, store
 * and engine for each row so that no state leaks between cases, while the others use the fixture's
 * engine.
 */
#include "EngineFixture.h"

#include "engine/HardwareOnlyKeysCodec.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pulcro::testing {
namespace {

using Calls = std::vector<std::string>;
using Detection = EngineFixture;

// The 14 keys a pass looks for, and also the set assumed hardware-only when no usable value is
// stored. With none of them hardware-only 78 keys are required, so with all of them 78 - 14 = 64
// are.
const KeyCodeSet kTopRow{KEY_ESC, KEY_F1, KEY_F2, KEY_F3,  KEY_F4,  KEY_F5,  KEY_F6,
                         KEY_F7,  KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12, kTouchIdKeyCode};
// F1..F12 as the media actions they send in media-key mode.
const KeyCode kMediaKeys[] = {KEY_BRIGHTNESSDOWN, KEY_BRIGHTNESSUP, KEY_SCALE,        KEY_DASHBOARD,
                              KEY_KBDILLUMDOWN,   KEY_KBDILLUMUP,   KEY_PREVIOUSSONG, KEY_PLAYPAUSE,
                              KEY_NEXTSONG,       KEY_MUTE,         KEY_VOLUMEDOWN,   KEY_VOLUMEUP};

// Gives an empty set for a missing or undecodable value as well as for a stored empty array, so a
// test that must tell these apart has to look at the bytes.
KeyCodeSet decodeStored(const SettingsStore& s) {
    const auto data = s.readBytes(settings::undetectableKeys);
    if (!data)
        return {};
    const auto keys = HardwareOnlyKeysCodec::decode(*data);
    return keys.value_or(KeyCodeSet{});
}

TEST_F(Detection, storedValueIsLoadedOrTheWholeTopRowIsHardwareOnly) {
    struct Row {
        const char* name;
        std::optional<QByteArray> bytes; // none: nothing stored
        std::optional<QString> text;     // stored with another type instead
        KeyCodeSet expected;
        std::size_t required;
    };
    // The required count is 78 less the hardware-only keys: 122, 120 and 253 stand for F1, F2 and
    // the Touch ID key, which leaves 75. An unknown number within 16 bits is dropped alone, but
    // one malformed member rejects the whole array: [253,65536] falls back to the full top row
    // although 253 is known.
    const Row rows[] = {
        {"nothing stored", std::nullopt, std::nullopt, kTopRow, 64},
        {"Touch ID only", QByteArray("[253]"), std::nullopt, {kTouchIdKeyCode}, 77},
        {"empty array", QByteArray("[]"), std::nullopt, {}, 78},
        {"three keys",
         QByteArray("[122,120,253]"),
         std::nullopt,
         {KEY_F1, KEY_F2, kTouchIdKeyCode},
         75},
        // A number no key was ever stored as stands for no key: nothing is hardware-only.
        {"largest code", QByteArray("[65535]"), std::nullopt, {}, 78},
        {"an unknown number beside known ones",
         QByteArray("[122,200]"),
         std::nullopt,
         {KEY_F1},
         77},
        {"above 16 bits", QByteArray("[253,65536]"), std::nullopt, kTopRow, 64},
        {"negative", QByteArray("[-1]"), std::nullopt, kTopRow, 64},
        {"fraction", QByteArray("[1.5]"), std::nullopt, kTopRow, 64},
        {"a text member", QByteArray("[\"253\"]"), std::nullopt, kTopRow, 64},
        {"an object", QByteArray("{\"a\":1}"), std::nullopt, kTopRow, 64},
        {"not JSON", QByteArray("253"), std::nullopt, kTopRow, 64},
        {"garbage", QByteArray("\xff\xfe["), std::nullopt, kTopRow, 64},
        {"not data", std::nullopt, QString("[253]"), kTopRow, 64},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir d;
        SettingsStore s(d.filePath("settings.json"));
        // The value is written before the engine is built, so the checks see what it takes from
        // the store at the start.
        if (row.bytes)
            s.writeBytes(settings::undetectableKeys, *row.bytes);
        if (row.text)
            s.writeText(settings::undetectableKeys, *row.text);
        SimulatedPlatform p;
        KeyboardBlocker e(p, s);
        EXPECT_EQ(e.hardwareOnlyKeys(), row.expected);
        EXPECT_EQ(e.requiredKeys().size(), row.required);
    }
}

// 70000 does not fit in 16 bits, so the engine falls back to the whole top row. Loading must leave
// the stored bytes as they are.
TEST_F(Detection, undecodableValueStaysStoredUntilAPassOverwritesIt) {
    settings->writeBytes(settings::undetectableKeys, "[70000]");
    auto& e = make();
    EXPECT_EQ(e.hardwareOnlyKeys(), kTopRow);
    EXPECT_EQ(settings->readBytes(settings::undetectableKeys), QByteArray("[70000]"));
    // No key arrives during this pass, so it stores the whole top row, this time in a form that
    // decodes.
    e.startDetection();
    e.stopDetection();
    EXPECT_EQ(decodeStored(*settings), kTopRow);
}

TEST_F(Detection, passStoresTheTopRowKeysThatNeverArrived) {
    struct Row {
        const char* name;
        std::vector<KeyCode> keyDowns;
        std::vector<KeyCode> mediaKeys;
        KeyCodeSet stored;
        std::size_t required;
    };
    // Media actions count for the function key they share: the two brightness keys stand for F1
    // and F2, which leaves 12 hardware-only keys and 78 - 12 = 66 required ones.
    const Row rows[] = {
        {"escape and F1-F12 as key downs",
         {KEY_ESC, KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,
          KEY_F11, KEY_F12},
         {},
         {kTouchIdKeyCode},
         77},
        {"escape as key down, F1-F12 as media keys",
         {KEY_ESC},
         {std::begin(kMediaKeys), std::end(kMediaKeys)},
         {kTouchIdKeyCode},
         77},
        {"nothing arrives", {}, {}, kTopRow, 64},
        {"keys outside the top row are not detected", {KEY_A, KEY_S, KEY_SPACE}, {}, kTopRow, 64},
        {"brightness keys only",
         {},
         {KEY_BRIGHTNESSDOWN, KEY_BRIGHTNESSUP},
         kTopRow - KeyCodeSet{KEY_F1, KEY_F2},
         66},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir d;
        SettingsStore s(d.filePath("settings.json"));
        SimulatedPlatform p;
        KeyboardBlocker e(p, s);
        // The lock comes first because keys reach a pass only while it is on.
        e.lock();
        e.startDetection();
        for (auto k : row.keyDowns) {
            p.inject(InputEvent::key(k, true));
            // Draining after each event lets the engine handle one key before the next arrives.
            p.drainMainQueue();
        }
        for (KeyCode m : row.mediaKeys) {
            p.inject(InputEvent::mediaKey(m, true));
            p.drainMainQueue();
        }
        // No row delivers the Touch ID key, so the pass cannot complete by itself and is still
        // running here.
        EXPECT_TRUE(e.isDetecting());
        const KeyCodeSet seen = e.detectionDetected();
        e.stopDetection();
        EXPECT_FALSE(e.isDetecting());
        EXPECT_EQ(e.hardwareOnlyKeys(), row.stored);
        EXPECT_EQ(decodeStored(s), row.stored);
        EXPECT_EQ(e.requiredKeys().size(), row.required);
        // What was seen stays visible after the pass.
        EXPECT_EQ(e.detectionDetected(), seen);
        // Seen and stored keys split the top row between them; keys outside it, such as KEY_A,
        // appear in neither.
        EXPECT_EQ(seen, kTopRow - row.stored);
    }
}

TEST_F(Detection, storedFormIsACompactJsonArrayOfTheCodes) {
    auto& e = makeLocked();
    e.startDetection();
    // Escape is pressed only once, since three presses would end the lock and the remaining keys
    // would no longer count.
    for (KeyCode k : {KEY_ESC, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,
                      KEY_F11, KEY_F12})
        press(k);
    e.stopDetection();
    const QByteArray stored = settings->readBytes(settings::undetectableKeys).value_or("");
    EXPECT_FALSE(stored.contains(' '));
    EXPECT_FALSE(stored.contains('\n'));
    const QJsonDocument doc = QJsonDocument::fromJson(stored);
    // ASSERT stops the test here when the stored value is not an array, as the checks below would
    // have nothing to read.
    ASSERT_TRUE(doc.isArray());
    // F1, F2 and the Touch ID key, in the numbering the file has always had.
    std::vector<int> codes;
    for (const auto& v : doc.array())
        codes.push_back(v.toInt());
    // The codes are in ascending order, so F2 (120) comes before F1 (122).
    EXPECT_EQ(codes, (std::vector<int>{120, 122, 253}));
    EXPECT_EQ(doc.array().size(), 3);
}

TEST_F(Detection, everyTopRowKeyArrivingEndsThePassByItself) {
    auto& e = makeLocked();
    e.startDetection();
    for (KeyCode k : kTopRow.toVector()) {
        // Checked before every press: the pass must go on through the first 13 keys and end only
        // with the fourteenth.
        EXPECT_TRUE(e.isDetecting());
        press(k); // the power button too, delivered while logind ignores it
    }
    EXPECT_FALSE(e.isDetecting());
    EXPECT_TRUE(e.hardwareOnlyKeys().empty());
    // The empty result is written without a call to stopDetection. The bytes are compared directly
    // because decodeStored would also give an empty set if nothing had been stored.
    EXPECT_EQ(settings->readBytes(settings::undetectableKeys), QByteArray("[]"));
    EXPECT_EQ(e.requiredKeys().size(), 78u);
}

// The power button stands for the Touch ID key only while the system ignores it: the tap holds
// it itself (the input guard's grab: logind never sees it), or logind's inhibitor is held.
// Otherwise pressing it would power off or suspend, so it is never counted and stays
// hardware-only, while every other key counts as before. A press the guard only observed (a
// power button sharing its device with the lid switch, never grabbed) reached logind as well:
// it needs the inhibitor although the tap holds every other power button.
TEST_F(Detection, thePowerKeyCountsOnlyWhileTheSystemIgnoresIt) {
    struct Row {
        const char* name;
        bool grabbed;
        bool inhibitor;
        bool powerKeysBlocked; // counts
        KeyCodeSet storedAfterTheWholeRow;
        bool observedPress = false;
    };
    // The third flag follows from the first two and the kind of press: a press only observed needs
    // the inhibitor, while any other needs either the grab or the inhibitor. Rows that leave out
    // the last field have an ordinary press.
    const Row rows[] = {
        {"not held by the tap, inhibitor held", false, true, true, {}},
        {"not held by the tap, inhibitor refused", false, false, false, {kTouchIdKeyCode}},
        {"grabbed, inhibitor held", true, true, true, {}},
        {"grabbed, no logind at all", true, false, true, {}},
        {"observed beside the lid, inhibitor held", true, true, true, {}, true},
        {"observed beside the lid, inhibitor refused", true, false, false, {kTouchIdKeyCode}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        p.tapHoldsPowerKey = row.grabbed;
        if (!row.inhibitor)
            p.refusedInhibitions = {Inhibition::blockPowerKeys};
        // The rows share the fixture's folder, so the row's index in the table gives each its own
        // settings file.
        SettingsStore s(dir.filePath(QString("settings-%1.json").arg(&row - rows)));
        KeyboardBlocker e(p, s);
        e.lock();
        e.startDetection();
        for (KeyCode k : kTopRow.toVector()) {
            InputEvent press = InputEvent::key(k, true);
            // Only the power button's press is marked as observed; the other 13 keys arrive in the
            // ordinary way in every row.
            press.observed = row.observedPress && k == kTouchIdKeyCode;
            p.inject(press);
            p.drainMainQueue();
        }
        EXPECT_EQ(e.detectionDetected().contains(kTouchIdKeyCode), row.powerKeysBlocked);
        // A power press that does not count must not mark the key as cleaned either.
        EXPECT_EQ(e.cleanedKeys().contains(kTouchIdKeyCode), row.powerKeysBlocked);
        EXPECT_EQ(e.detectionDetected().size(), row.powerKeysBlocked ? 14u : 13u);
        // When the power key counted, all 14 keys have arrived and the pass is already over, so
        // this call changes nothing. Otherwise it ends the pass with 13 keys seen and stores the
        // Touch ID key as hardware-only.
        e.stopDetection();
        EXPECT_EQ(decodeStored(s), row.storedAfterTheWholeRow);
        EXPECT_EQ(e.isHardwareOnly(kTouchIdKeyCode), !row.powerKeysBlocked);
    }
}

TEST_F(Detection, startWhileRunningAndStopWithoutAPassChangeNothing) {
    auto& e = make();
    platform.clearCalls();
    // One counter serves all three signals, so a notification from any of them makes the checks
    // below fail.
    int notified = 0;
    QObject::connect(&e, &KeyboardBlocker::detectionDetectedChanged, [&] { ++notified; });
    QObject::connect(&e, &KeyboardBlocker::hardwareOnlyKeysChanged, [&] { ++notified; });
    QObject::connect(&e, &KeyboardBlocker::isDetectingChanged, [&] { ++notified; });
    // With no pass running, a stop must not touch the platform, write a setting or notify anyone.
    e.stopDetection();
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_FALSE(settings->contains(settings::undetectableKeys));
    EXPECT_EQ(notified, 0);

    e.lock();
    e.startDetection();
    press(KEY_ESC);
    // Lock, first start and key press have made calls and sent signals of their own; both records
    // are cleared so that only the second start is measured.
    platform.clearCalls();
    notified = 0;
    e.startDetection();
    EXPECT_TRUE(callsMatching({"fn."}).empty());
    // A second start must not begin a new pass, which would have emptied this set.
    EXPECT_EQ(e.detectionDetected(), (KeyCodeSet{KEY_ESC}));
    EXPECT_EQ(notified, 0);
}

// Stopping keeps the detected keys readable; it is the next start that clears them.
TEST_F(Detection, nextPassStartsFromAnEmptyDetectedSet) {
    auto& e = makeLocked();
    e.startDetection();
    press(KEY_ESC);
    e.stopDetection();
    EXPECT_EQ(e.detectionDetected(), (KeyCodeSet{KEY_ESC}));
    e.startDetection();
    EXPECT_TRUE(e.detectionDetected().empty());
}

TEST_F(Detection, fnPreferenceAroundAPass) {
    struct Row {
        const char* name;
        std::optional<bool> before;
        bool lockFirst;
        Calls calls; // fn calls of lock, start, stop and unlock, in order
        std::optional<bool> after;
    };
    // A pass reads the preference, writes 1 only if it was not on, and at its stop writes back
    // what it found. With no lock and the preference off, that gives read, write 1, write 0.
    // Inside a lock the pass finds it on and writes 1 again at its stop, and the unlock then
    // writes 0 if the lock had switched it. An absent preference is treated as off, so it ends as
    // false.
    const Row rows[] = {
        // The lock switches the top row to function keys first; the pass then finds it on
        // and leaves it to the unlock to put back.
        {"absent, lock first",
         std::nullopt,
         true,
         {"fn.read", "fn.write 1", "fn.read", "fn.write 1", "fn.write 0"},
         false},
        {"on, lock first", true, true, {"fn.read", "fn.read", "fn.write 1"}, true},
        {"off, no lock", false, false, {"fn.read", "fn.write 1", "fn.write 0"}, false},
        {"on, no lock", true, false, {"fn.read", "fn.write 1"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir d;
        SettingsStore s(d.filePath("settings.json"));
        SimulatedPlatform p;
        p.fnState = row.before;
        KeyboardBlocker e(p, s);
        // Drops whatever calls the constructor made, so the list starts with the lock or the pass.
        p.clearCalls();
        if (row.lockFirst)
            e.lock();
        e.startDetection();
        e.stopDetection();
        if (row.lockFirst)
            e.unlock();
        Calls fn;
        // Keeps only the calls that start with "fn.", in order; lock and unlock may make others
        // that do not matter here.
        for (const auto& c : p.calls())
            if (c.rfind("fn.", 0) == 0)
                fn.push_back(c);
        EXPECT_EQ(fn, row.calls);
        EXPECT_EQ(p.fnState, row.after);
    }
}

// Lock and pass end independently: the third Escape releases the lock, but the pass stays open
// until it is stopped or complete. Repeated presses count once, as the detected keys form a set.
TEST_F(Detection, escapePressedThreeTimesEndsTheLockButNotThePass) {
    auto& e = makeLocked();
    e.startDetection();
    for (int i = 0; i < 3; ++i)
        press(KEY_ESC);
    EXPECT_FALSE(e.isLocked());
    EXPECT_TRUE(e.isDetecting());
    EXPECT_EQ(e.detectionDetected(), (KeyCodeSet{KEY_ESC}));
    // Without the lock nothing reaches the pass any more.
    press(KEY_F1);
    EXPECT_EQ(e.detectionDetected(), (KeyCodeSet{KEY_ESC}));
}

} // namespace
} // namespace pulcro::testing
