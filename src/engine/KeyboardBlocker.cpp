/*
 * Builds the engine's parts around one platform and one settings store, passes their change
 * signals on as its own, and hands calls to the part that owns the state. During a lock, queued
 * steps come back through the main queue's drain callback to runDeferredSteps, which marks keys,
 * plays clicks, feeds the detection or ends the lock. The layout and the stored choice behind it
 * are kept here, and a new layout pushes its keys into the progress. Parts refer to one another
 * directly, so the order in which they are built matters.
 */
#include "KeyboardBlocker.h"

#include "CleaningProgress.h"
#include "HardwareOnlyKeysCodec.h"
#include "HardwareStateKeeper.h"
#include "LockOptions.h"
#include "LockSession.h"
#include "Permission.h"
#include "SystemWatchers.h"
#include "TopRowDetection.h"
#include "model/ISOKeyboardLayout.h"
#include "model/JISKeyboardLayout.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"
#include "platform/Platform.h"
#include "sound/KeySoundPlayer.h"

namespace pulcro {

namespace {

// Each call builds a new list, so a view that edits its copy changes nothing here until it assigns
// the list back.
QList<int> toList(const KeyCodeSet& set) {
    QList<int> out;
    for (KeyCode k : set.toVector())
        out.push_back(k);
    return out;
}

// Takes a list from QML in any order; a repeated code adds nothing to the set.
KeyCodeSet fromList(const QList<int>& list) {
    KeyCodeSet out;
    for (int k : list) {
        // Out-of-range numbers are dropped before the cast, which could otherwise turn them into
        // another key's code: {30, -1, 70000} gives a set holding 30 alone.
        if (k >= 0 && k <= 65535)
            out.insert(static_cast<KeyCode>(k));
    }
    return out;
}

// The hardware-only keys as stored; anything undecodable means the whole top row.
KeyCodeSet storedHardwareOnlyKeys(const SettingsStore& settings, const KeyCodeSet& topRow) {
    // A value that was never stored ends at the top row too; only data that is present and decodes
    // replaces that default.
    if (const auto data = settings.readBytes(settings::undetectableKeys)) {
        if (const auto keys = HardwareOnlyKeysCodec::decode(*data))
            return *keys;
    }
    return topRow;
}

// The result is one of four texts whatever was stored. The comparison is case sensitive, so "iso"
// stays "iso" while "ISO" and a missing value both become "auto".
QString knownChoice(const std::optional<QString>& stored) {
    static const QStringList known = {QStringLiteral("ansi"), QStringLiteral("iso"),
                                      QStringLiteral("jis")};
    return stored && known.contains(*stored) ? *stored : QStringLiteral("auto");
}

// An id other than "iso" and "jis" gets the ANSI layout, so there is a layout to draw even for a
// model not known here. The exchanged flag matters to the ISO layout alone.
std::unique_ptr<KeyboardLayout> layoutFor(const std::string& id, bool exchanged) {
    if (id == "iso")
        return std::make_unique<ISOKeyboardLayout>(exchanged);
    if (id == "jis")
        return std::make_unique<JISKeyboardLayout>();
    return std::make_unique<ANSIKeyboardLayout>();
}

constexpr QLatin1String kCompleteMode("complete");
constexpr QLatin1String kFullScreenMode("fullScreen");

// Returns nothing for an unknown text instead of a default, because the callers differ: the start
// falls back to full screen, while setLockModeRaw ignores the request.
std::optional<LockMode> lockModeNamed(const QString& raw) {
    if (raw == kCompleteMode)
        return LockMode::complete;
    if (raw == kFullScreenMode)
        return LockMode::fullScreen;
    return std::nullopt;
}

// The stored pick applies before anything reads what the input backend can deliver.
KeyCodeSet undeliverableWithStoredMode(Platform& platform, const SettingsStore& settings) {
    // Sets the platform's mode as a side effect while progress_ is being built, since the
    // undeliverable keys asked for at the end depend on it. A session without a choice keeps the
    // mode it has.
    LockModes& modes = platform.lockModes();
    if (modes.offersChoice()) {
        // There are two fallbacks: a missing setting takes its declared default text, and a text
        // that names neither mode takes full screen.
        const auto stored =
            lockModeNamed(settings.readText(settings::lockMode)
                              .value_or(QLatin1String(settings::lockMode.fallback)));
        modes.setMode(stored.value_or(LockMode::fullScreen));
    }
    return platform.inputTap().undeliverableKeys();
}

// The queue takes a plain function and a pointer, so the object travels as userData. The
// destructor clears both, or a later drain would reach a destroyed engine.
void drainCallback(void* userData) {
    static_cast<KeyboardBlocker*>(userData)->runDeferredSteps();
}

} // namespace

// Members are built in the order the header declares them, whatever the order written here. The
// options need the sound player, the progress needs layout and player, the detection needs
// hardware and progress, and the session needs four earlier parts. Moving a declaration in the
// header can make one of these dereference a pointer that is not set yet.
KeyboardBlocker::KeyboardBlocker(Platform& platform, SettingsStore& settings, QObject* parent)
    : QObject(parent), platform_(platform), settings_(settings),
      layoutChoice_(knownChoice(settings.readText(settings::keyboardLayout))),
      layout_(layoutFor(layoutChoice_ == QLatin1String("auto")
                            ? platform.keyboardHardware().facts().modelID
                            : layoutChoice_.toStdString(),
                        platform.keyboardHardware().facts().graveAnd102ndExchanged)),
      keySoundPlayer_(
          std::make_unique<KeySoundPlayer>(platform.audio(), platform.resourceLocator())),
      hardware_(std::make_unique<HardwareStateKeeper>(HardwareStateKeeper::Services{
          platform.fnKeyMode(), platform.capsLock(), platform.displayBrightness(),
          platform.keyboardBacklight(), platform.timers()})),
      permission_(std::make_unique<Permission>(platform.inputAccess(), platform.workspace())),
      options_(std::make_unique<LockOptions>(settings, *keySoundPlayer_)),
      progress_(std::make_unique<CleaningProgress>(
          layout_->allKeyCodes(), storedHardwareOnlyKeys(settings, layout_->topRowKeyCodes()),
          undeliverableWithStoredMode(platform, settings), *keySoundPlayer_)),
      detection_(std::make_unique<TopRowDetection>(layout_->topRowKeyCodes(), *hardware_,
                                                   *progress_, settings)),
      session_(std::make_unique<LockSession>(
          LockSession::Services{platform.inputTap(), platform.pointingDevices(), platform.timers(),
                                platform.clock(), platform.mainQueue(), platform.inhibitors()},
          *permission_, *options_, *hardware_, *detection_)) {
    // The clips are read when a sound can first play: a cleaning completes, or a click comes, only
    // while locked. Loaded before the output is held, and kept for later locks.
    connect(session_.get(), &LockSession::isLockedChanged, this, [this] {
        // The signal also fires when a lock ends, hence the test. Qt runs directly connected slots
        // in connection order, so the clips are loaded before setClicksExpected is called below.
        if (session_->isLocked())
            keySoundPlayer_->load();
    });
    // The sound output is open only while a click can come (a lock with click sounds on), or a
    // sound is still playing. Connected first, so it is settled before the views hear of it.
    const auto updateClicksExpected = [this] {
        // Both conditions are read afresh, so it does not matter which signal came: locked with
        // clicks off gives false, and switching clicks on during that lock gives true.
        keySoundPlayer_->setClicksExpected(session_->isLocked() && options_->keySoundEnabled());
    };
    connect(session_.get(), &LockSession::isLockedChanged, this, updateClicksExpected);
    connect(options_.get(), &LockOptions::keySoundEnabledChanged, this, updateClicksExpected);

    // Each part notifies for its own fields; the views see them as this object's.
    connect(permission_.get(), &Permission::grantedChanged, this,
            &KeyboardBlocker::hasPermissionChanged);
    connect(options_.get(), &LockOptions::blockTrackpadChanged, this,
            &KeyboardBlocker::blockTrackpadChanged);
    connect(options_.get(), &LockOptions::keySoundEnabledChanged, this,
            &KeyboardBlocker::keySoundEnabledChanged);
    connect(options_.get(), &LockOptions::selectedKeySoundChanged, this,
            &KeyboardBlocker::selectedKeySoundChanged);
    connect(options_.get(), &LockOptions::keySoundVolumeChanged, this,
            &KeyboardBlocker::keySoundVolumeChanged);
    connect(progress_.get(), &CleaningProgress::cleanedKeysChanged, this,
            &KeyboardBlocker::cleanedKeysChanged);
    connect(progress_.get(), &CleaningProgress::trackpadTouchedChanged, this,
            &KeyboardBlocker::trackpadTouchedChanged);
    connect(progress_.get(), &CleaningProgress::hardwareOnlyKeysChanged, this,
            &KeyboardBlocker::hardwareOnlyKeysChanged);
    // The undeliverableKeys and requiredKeyCount properties name this same signal as their
    // notifier, so dropping the connection would leave both stale in the views.
    connect(progress_.get(), &CleaningProgress::requiredKeysChanged, this,
            &KeyboardBlocker::requiredKeysChanged);
    connect(progress_.get(), &CleaningProgress::progressChanged, this,
            &KeyboardBlocker::progressChanged);
    connect(detection_.get(), &TopRowDetection::isDetectingChanged, this,
            &KeyboardBlocker::isDetectingChanged);
    connect(detection_.get(), &TopRowDetection::detectedChanged, this,
            &KeyboardBlocker::detectionDetectedChanged);
    connect(session_.get(), &LockSession::isLockedChanged, this, &KeyboardBlocker::isLockedChanged);
    connect(session_.get(), &LockSession::isTakingLockChanged, this,
            &KeyboardBlocker::isTakingLockChanged);
    connect(session_.get(), &LockSession::statusDetailChanged, this,
            &KeyboardBlocker::statusDetailChanged);
    connect(session_.get(), &LockSession::refusalChanged, this,
            &KeyboardBlocker::lockRefusalChanged);
    // Passed on apart from refusalChanged: that one announces a state to read again, this one
    // carries the cause and detail of a single refused attempt.
    connect(session_.get(), &LockSession::lockRefused, this, &KeyboardBlocker::lockRefused);
    connect(session_.get(), &LockSession::hasExternalMouseChanged, this,
            &KeyboardBlocker::hasExternalMouseChanged);

    // Registered only now because a drain uses the session, the progress, the detection, the
    // options and the sound player, which all exist by this point.
    platform_.mainQueue().setDrainCallback(&drainCallback, this);
    // The choice only: the pool is loaded when a lock begins, before its first press.
    options_->configurePlayer();
    watchers_ = std::make_unique<SystemWatchers>(platform_.sessionEvents(), *session_);
    // A later answer about the keyboard (the XKB model) may change what "auto" draws.
    platform_.keyboardHardware().onChange([this] {
        // The signal follows even when applyLayout keeps the current layout, because
        // detectedLayoutID is read from the same hardware facts and may have changed alone.
        applyLayout();
        emit layoutChanged();
    });
    watchers_->install();
}

// A choice made by hand overrides the detected model but not the exchanged flag: with "iso"
// picked, the flag still comes from the hardware.
std::unique_ptr<KeyboardLayout> KeyboardBlocker::pickLayout() const {
    const KeyboardHardwareFacts facts = platform_.keyboardHardware().facts();
    const std::string id =
        layoutChoice_ == QLatin1String("auto") ? facts.modelID : layoutChoice_.toStdString();
    return layoutFor(id, facts.graveAnd102ndExchanged);
}

// Keeps one former layout, so a reference taken from layout() outlives one replacement but not
// two. It emits no layoutChanged itself; both callers do that after it returns.
void KeyboardBlocker::applyLayout() {
    std::unique_ptr<KeyboardLayout> next = pickLayout();
    // Two ISO layouts that differ in the exchanged flag have the same kind of model, so the ID
    // alone is not enough and the address of the row data is compared too. When both match, the
    // new object is dropped and existing references stay valid.
    if (next->modelID() == layout_->modelID() && next->rows().data() == layout_->rows().data())
        return;
    // The old layout stays alive while views that held it move to the new one.
    previousLayout_ = std::move(layout_);
    layout_ = std::move(next);
    // The progress holds its own set of the layout's keys; without this it would go on requiring
    // keys of the replaced layout.
    progress_->setAllKeys(layout_->allKeyCodes());
}

void KeyboardBlocker::setKeyboardLayoutChoice(const QString& choice) {
    const QString known = knownChoice(choice);
    // Written before the equality test, so an unknown stored text is replaced even when nothing
    // else changes: "abc" in the store loads as "auto", and picking "auto" then overwrites it.
    settings_.writeText(settings::keyboardLayout, known);
    if (known == layoutChoice_)
        return;
    // Must be set before applyLayout, because pickLayout reads it.
    layoutChoice_ = known;
    applyLayout();
    // Sent even if the drawn layout is the same, as when "auto" had found "iso" and the user picks
    // "iso": the choice property has changed and notifies through this signal.
    emit layoutChanged();
}

// Answers from the hardware facts even while a layout picked by hand is in use.
QString KeyboardBlocker::detectedLayoutID() const {
    return QString::fromStdString(platform_.keyboardHardware().facts().modelID);
}

bool KeyboardBlocker::offersLockModeChoice() const {
    return platform_.lockModes().offersChoice();
}

// Uses no declared default here, unlike the start, so a missing or unknown value counts as not
// chosen.
bool KeyboardBlocker::lockModeChosen() const {
    return lockModeNamed(settings_.readText(settings::lockMode).value_or(QString())).has_value();
}

// Reads the mode the platform has now, not the stored text, which can be missing or unknown.
QString KeyboardBlocker::lockModeRaw() const {
    return platform_.lockModes().mode() == LockMode::complete ? QString(kCompleteMode)
                                                              : QString(kFullScreenMode);
}

void KeyboardBlocker::setLockModeRaw(const QString& raw) {
    const auto mode = lockModeNamed(raw);
    if (!mode || !offersLockModeChoice())
        return;
    // Stored before the comparison with the current mode, so that confirming the default
    // full-screen mode still counts as a pick in lockModeChosen.
    settings_.writeText(settings::lockMode, raw);
    if (*mode == platform_.lockModes().mode())
        return;
    // Comes before undeliverableKeys is read, since the answer depends on the mode; the other
    // order would hand the progress the keys of the old mode.
    platform_.lockModes().setMode(*mode);
    // The fn key, say, is cleaned through one backend and not the other.
    progress_->setUndeliverable(platform_.inputTap().undeliverableKeys());
    emit lockModeChanged();
}

// Ends the lock first, while the parts and signal connections still exist. Then the hardware
// observer and the drain callback, which both hold a pointer to this object, are cleared. The
// watchers go before the session they refer to.
KeyboardBlocker::~KeyboardBlocker() {
    unlock();
    platform_.keyboardHardware().onChange({});
    watchers_.reset();
    platform_.mainQueue().setDrainCallback(nullptr, nullptr);
}

// --- operations ---------------------------------------------------------------------------------

void KeyboardBlocker::lock() {
    session_->lock();
}

void KeyboardBlocker::unlock(const std::optional<QString>& message) {
    session_->unlock(message);
}

void KeyboardBlocker::toggleLock() {
    // An attempt still waiting counts as on, so a second press cancels it. Testing both states
    // also meets the condition that lock() sets for its callers.
    if (isLocked() || isTakingLock())
        unlock();
    else
        lock();
}

void KeyboardBlocker::restoreBeforeExit() {
    session_->restoreBeforeExit();
}

bool KeyboardBlocker::refreshPermission(bool prompt) {
    return permission_->refresh(prompt);
}

void KeyboardBlocker::openInputAccessSettings() {
    platform_.workspace().openSettings(SettingsLocation::inputAccess);
}

void KeyboardBlocker::openKeyboardSettings() {
    platform_.workspace().openSettings(SettingsLocation::keyboard);
}

void KeyboardBlocker::startDetection() {
    detection_->start();
}

void KeyboardBlocker::stopDetection() {
    detection_->stop();
}

bool KeyboardBlocker::hasExternalPointingDevice() {
    return session_->hasExternalPointingDevice();
}

void KeyboardBlocker::resetProgress() {
    progress_->reset();
}

// --- deferred steps -----------------------------------------------------------------------------

void KeyboardBlocker::runDeferredSteps() {
    using K = DeferredSteps::Kind;
    // The meaning of a step's code depends on its kind: a key code for presses, marks and
    // detection, a media code for media. The trackpad and unlock kinds do not use it.
    session_->drainSteps([this](const DeferredSteps::Step& s) {
        switch (s.kind) {
        case K::keyPress:
            keyPress(s.code);
            break;
        case K::markOnly:
            // Marks the key without the click that keyPress would ask for.
            progress_->markCleaned(s.code);
            break;
        case K::media: {
            // The top-row key that sent this media action; other media keys mean nothing here.
            const KeyCode key = layout_->keyForMediaCode(s.code);
            // The current layout has no key for this media code, so there is nothing to mark,
            // sound or detect.
            if (key == kNoKeyCode)
                break;
            keyPress(key);
            // One media action can do two jobs: it counts as a press of its key, and is also
            // reported to the detection when that wants the key.
            if (detection_->wants(key))
                detection_->detect(key);
            break;
        }
        case K::detection:
            detection_->detect(s.code);
            break;
        case K::trackpad:
            progress_->setTrackpadTouched(true);
            break;
        case K::unlock:
            // The three unlock kinds differ only in the message handed to the session; this one
            // gives none.
            session_->unlock();
            break;
        case K::unlockKeyboardTaken:
            session_->unlock(LockSession::keyboardTakenMessage());
            break;
        case K::unlockSessionEnded:
            session_->unlock(LockSession::sessionEndedMessage());
            break;
        }
    });
}

// The click does not depend on whether the mark changed anything, so pressing a key already
// cleaned still sounds.
void KeyboardBlocker::keyPress(KeyCode code) {
    progress_->markCleaned(code);
    if (options_->keySoundEnabled())
        keySoundPlayer_->playClick();
}

// --- state --------------------------------------------------------------------------------------

bool KeyboardBlocker::isLocked() const {
    return session_->isLocked();
}
bool KeyboardBlocker::isTakingLock() const {
    return session_->isTakingLock();
}
bool KeyboardBlocker::hasPermission() const {
    return permission_->granted();
}
QString KeyboardBlocker::statusDetail() const {
    return session_->statusDetail();
}

QString KeyboardBlocker::lockRefusal() const {
    return session_->refusal();
}
bool KeyboardBlocker::refusedForPermission() const {
    // Without a refusal the cause is an empty optional, which compares unequal to a value, so the
    // answer is false.
    return session_->refusalCause() == LockRefusal::noInputAccess;
}
std::optional<LockRefusal> KeyboardBlocker::lockRefusalCause() const {
    return session_->refusalCause();
}
const KeyCodeSet& KeyboardBlocker::cleanedKeys() const {
    return progress_->cleanedKeys();
}
// Goes straight to the progress and past keyPress, so assigning a set asks for no click.
void KeyboardBlocker::setCleanedKeys(const KeyCodeSet& keys) {
    progress_->setCleanedKeys(keys);
}
bool KeyboardBlocker::trackpadTouched() const {
    return progress_->trackpadTouched();
}
void KeyboardBlocker::setTrackpadTouched(bool touched) {
    progress_->setTrackpadTouched(touched);
}
bool KeyboardBlocker::blockTrackpad() const {
    return options_->blockTrackpad();
}
void KeyboardBlocker::setBlockTrackpad(bool block) {
    options_->setBlockTrackpad(block);
}
bool KeyboardBlocker::keySoundEnabled() const {
    return options_->keySoundEnabled();
}
void KeyboardBlocker::setKeySoundEnabled(bool enabled) {
    options_->setKeySoundEnabled(enabled);
}
KeySound KeyboardBlocker::selectedKeySound() const {
    return options_->selectedKeySound();
}
void KeyboardBlocker::setSelectedKeySound(KeySound sound) {
    options_->setSelectedKeySound(sound);
}
double KeyboardBlocker::keySoundVolume() const {
    return options_->keySoundVolume();
}
void KeyboardBlocker::setKeySoundVolume(double volume) {
    options_->setKeySoundVolume(volume);
}
bool KeyboardBlocker::hasExternalMouse() const {
    return session_->hasExternalMouse();
}
const KeyCodeSet& KeyboardBlocker::hardwareOnlyKeys() const {
    return progress_->hardwareOnlyKeys();
}
const KeyCodeSet& KeyboardBlocker::undeliverableKeys() const {
    return progress_->undeliverableKeys();
}
bool KeyboardBlocker::isDetecting() const {
    return detection_->isDetecting();
}
const KeyCodeSet& KeyboardBlocker::detectionDetected() const {
    return detection_->detected();
}
const KeyCodeSet& KeyboardBlocker::requiredKeys() const {
    return progress_->requiredKeys();
}
int KeyboardBlocker::cleanedRequiredCount() const {
    return progress_->cleanedRequiredCount();
}
double KeyboardBlocker::progress() const {
    return progress_->progress();
}
bool KeyboardBlocker::isCleaningComplete() const {
    return progress_->isComplete();
}

bool KeyboardBlocker::isHardwareOnly(int keyCode) const {
    // Checked before the cast, which could turn a number such as -1 into the code of a real key
    // and give a wrong yes.
    if (keyCode < 0 || keyCode > 65535)
        return false;
    const auto k = static_cast<KeyCode>(keyCode);
    // Either set is enough: the first comes from the stored keys or the detection, the second from
    // what the input backend reports for the current mode.
    return hardwareOnlyKeys().contains(k) || undeliverableKeys().contains(k);
}

QList<int> KeyboardBlocker::cleanedKeyList() const {
    return toList(cleanedKeys());
}
void KeyboardBlocker::setCleanedKeyList(const QList<int>& keys) {
    // Replaces the whole set, so a caller adding one key must pass the earlier ones as well.
    // Numbers that fromList rejects vanish silently.
    setCleanedKeys(fromList(keys));
}
QString KeyboardBlocker::selectedKeySoundRaw() const {
    return QString::fromLatin1(rawValue(selectedKeySound()));
}
void KeyboardBlocker::setSelectedKeySoundRaw(const QString& raw) {
    if (const auto sound = keySoundFromRawValue(raw))
        setSelectedKeySound(*sound);
}
QList<int> KeyboardBlocker::hardwareOnlyKeyList() const {
    return toList(hardwareOnlyKeys());
}
QList<int> KeyboardBlocker::undeliverableKeyList() const {
    // Views read this again on requiredKeysChanged, for the undeliverable keys have no signal of
    // their own.
    return toList(undeliverableKeys());
}
QList<int> KeyboardBlocker::detectionDetectedList() const {
    return toList(detectionDetected());
}
QList<int> KeyboardBlocker::requiredKeyList() const {
    return toList(requiredKeys());
}

} // namespace pulcro
