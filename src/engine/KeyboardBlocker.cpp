#include "KeyboardBlocker.h"

#include "EventFilter.h"
#include "SystemWatchers.h"
#include "UndetectableKeysCodec.h"
#include "model/SettingsKeys.h"

namespace pulcro {

namespace {

QList<int> toList(const KeyCodeSet& set) {
    QList<int> out;
    for (KeyCode k : set.toVector())
        out.push_back(k);
    return out;
}

KeyCodeSet fromList(const QList<int>& list) {
    KeyCodeSet out;
    for (int k : list) {
        if (k >= 0 && k <= 65535)
            out.insert(static_cast<KeyCode>(k));
    }
    return out;
}

void drainCallback(void* userData) {
    static_cast<KeyboardBlocker*>(userData)->runDeferredSteps();
}

} // namespace

KeyboardBlocker::KeyboardBlocker(Platform& platform, SettingsStore& settings, QObject* parent)
    : QObject(parent), platform_(platform), settings_(settings),
      allKeyCodes_(layout_.allKeyCodes()), topRowKeyCodes_(layout_.topRowKeyCodes()),
      keySoundPlayer_(platform.audio(), platform.bundle()), guard_(platform) {
    // 1-2
    isLocked_ = false;
    hasPermission_ = platform_.trust().isTrusted(false);
    statusDetail_ = tr("Teclado activo.");

    // 4: persisted options; a value of another type, or an unknown sound, gives the default.
    keySoundEnabled_ = settings_.readBool(settings::keySoundEnabled).value_or(false);
    if (const auto raw = settings_.readText(settings::selectedKeySound))
        selectedKeySound_ = keySoundFromRawValue(*raw).value_or(KeySound::keyboardClick);
    keySoundVolume_ = settings_.readDouble(settings::keySoundVolume).value_or(0.35);

    // 7: hardware-only keys; anything undecodable means the whole top row.
    undetectableKeys_ = topRowKeyCodes_;
    if (const auto data = settings_.readBytes(settings::undetectableKeys)) {
        if (const auto keys = UndetectableKeysCodec::decode(*data))
            undetectableKeys_ = *keys;
    }
    undeliverableKeys_ = platform_.inputTap().undeliverableKeys() & allKeyCodes_;
    requiredKeys_ = allKeyCodes_ - undetectableKeys_ - undeliverableKeys_;

    platform_.mainQueue().setDrainCallback(&drainCallback, this);

    // 8-9
    keySoundPlayer_.configure(selectedKeySound_, keySoundVolume_);
    watchers_ = std::make_unique<SystemWatchers>(platform_.sessionEvents(), *this);
    watchers_->install();
}

KeyboardBlocker::~KeyboardBlocker() {
    unlock();
    watchers_.reset();
    platform_.mainQueue().setDrainCallback(nullptr, nullptr);
}

// --- lock and unlock ----------------------------------------------------------------------------

void KeyboardBlocker::lock() {
    // 1
    if (!refreshPermission(true)) {
        setStatusDetail(tr("Permiso de Accesibilidad requerido."));
        return;
    }
    // 2
    setHasExternalMouse(blockTrackpad_ ? hasExternalPointingDevice() : false);
    // 3
    setSavedFnState(guard_.readFnState());
    if (!savedFnState_)
        guard_.writeFnState(true);
    // 4-6
    setSavedCapsLock(guard_.readCapsLock());
    setSavedBrightness(guard_.readBrightness());
    setSavedBacklight(guard_.readBacklight());
    // 7
    startRestoreTimer();
    // 8
    setEscapeCount(0);
    setLastEscapeTime(0.0);
    // 9
    const std::uint64_t mask = blockTrackpad_ ? kKeyboardAndPointerEventMask : kKeyboardEventMask;
    builtInPointerOnly_ = platform_.inputTap().seesBuiltInPointerOnly();
    eventTap_ = platform_.inputTap().createTap(mask, &keyboardEventFilter, this);
    if (!eventTap_) {
        setStatusDetail(tr("No se pudo iniciar el bloqueo."));
        return;
    }
    emit eventTapChanged();
    // 10
    eventTap_->attach();
    runLoopSource_ = true;
    emit runLoopSourceChanged();
    eventTap_->setEnabled(true);
    // The restore work acts for this lock only.
    guard_.beginLock(savedBrightness_, savedBacklight_);
    // 11-12
    setIsLocked(true);
    setStatusDetail(blockTrackpad_ ? tr("Teclado y trackpad bloqueados.")
                                   : tr("Teclado bloqueado."));
}

void KeyboardBlocker::unlock(const std::optional<QString>& message) {
    if (!isLocked_)
        return;
    guard_.endLock();
    // 1-3
    if (runLoopSource_ && eventTap_)
        eventTap_->detach();
    const bool hadSource = runLoopSource_;
    const bool hadTap = eventTap_ != nullptr;
    eventTap_.reset();
    runLoopSource_ = false;
    if (hadSource)
        emit runLoopSourceChanged();
    if (hadTap)
        emit eventTapChanged();
    // 4-5
    setIsLocked(false);
    setStatusDetail(message ? *message : tr("Teclado activo."));
    // 6
    stopRestoreTimer();
    // 7
    if (!savedFnState_)
        guard_.writeFnState(false);
    // 8
    if (savedCapsLock_) {
        guard_.writeCapsLock(*savedCapsLock_);
        setSavedCapsLock(std::nullopt);
    }
}

void KeyboardBlocker::startRestoreTimer() {
    const bool had = hardwareRestoreTimer_ != nullptr;
    hardwareRestoreTimer_.reset();
    QPointer<KeyboardBlocker> self(this);
    hardwareRestoreTimer_ =
        platform_.timers().startRepeating(HardwareStateGuard::restoreInterval, [self] {
            if (self)
                self->restoreTick();
        });
    if (!had)
        emit hardwareRestoreTimerChanged();
}

void KeyboardBlocker::stopRestoreTimer() {
    if (!hardwareRestoreTimer_)
        return;
    hardwareRestoreTimer_.reset();
    emit hardwareRestoreTimerChanged();
}

void KeyboardBlocker::restoreTick() {
    if (!isLocked_)
        return;
    guard_.tick();
}

// --- permission, settings, pointing devices -----------------------------------------------------

bool KeyboardBlocker::refreshPermission(bool prompt) {
    if (prompt)
        platform_.workspace().activateApplication();
    const bool trusted = platform_.trust().isTrusted(prompt);
    setHasPermission(trusted);
    return trusted;
}

void KeyboardBlocker::openAccessibilitySettings() {
    platform_.workspace().openSettings(SettingsLocation::accessibility);
}

void KeyboardBlocker::openKeyboardSettings() {
    platform_.workspace().openSettings(SettingsLocation::keyboard);
}

bool KeyboardBlocker::hasExternalPointingDevice() {
    for (const PointingDevice& d : platform_.pointingDevices().list()) {
        if (!d.builtIn)
            return true;
    }
    return false;
}

// --- detection ----------------------------------------------------------------------------------

void KeyboardBlocker::startDetection() {
    if (isDetecting_)
        return;
    setIsDetecting(true);
    if (!detectionDetected_.empty()) {
        detectionDetected_.clear();
        emit detectionDetectedChanged();
    }
    setDetectionFnStateSaved(guard_.readFnState());
    guard_.writeFnState(true);
}

void KeyboardBlocker::stopDetection() {
    if (!isDetecting_)
        return;
    setIsDetecting(false);
    const KeyCodeSet undetectable = topRowKeyCodes_ - detectionDetected_;
    setUndetectableKeys(undetectable);
    settings_.writeBytes(settings::undetectableKeys, UndetectableKeysCodec::encode(undetectable));
    if (!detectionFnStateSaved_)
        guard_.writeFnState(false);
}

void KeyboardBlocker::detectionStep(KeyCode code) {
    detectionDetected_.insert(code);
    emit detectionDetectedChanged();
    if (detectionDetected_ == topRowKeyCodes_)
        stopDetection();
}

// --- deferred steps -----------------------------------------------------------------------------

void KeyboardBlocker::queue(DeferredSteps::Kind kind, KeyCode code) {
    if (deferred_.push(kind, code))
        platform_.mainQueue().wake();
}

void KeyboardBlocker::runDeferredSteps() {
    using K = DeferredSteps::Kind;
    deferred_.drain([this](const DeferredSteps::Step& s) {
        switch (s.kind) {
        case K::keyPress:
            keyPressStep(s.code);
            break;
        case K::markOnly:
            markCleaned(s.code);
            break;
        case K::media:
            mediaStep(s.code);
            break;
        case K::detection:
            detectionStep(s.code);
            break;
        case K::trackpad:
            setTrackpadTouched(true);
            break;
        case K::unlock:
            unlock();
            break;
        }
    });
}

void KeyboardBlocker::keyPressStep(KeyCode code) {
    markCleaned(code);
    if (keySoundEnabled_)
        keySoundPlayer_.playClick();
}

void KeyboardBlocker::mediaStep(KeyCode code) {
    markCleaned(code);
    if (keySoundEnabled_)
        keySoundPlayer_.playClick();
    if (isDetecting_ && topRowKeyCodes_.contains(code))
        detectionStep(code);
}

void KeyboardBlocker::markCleaned(KeyCode code) {
    if (!allKeyCodes_.contains(code))
        return;
    const bool wasComplete = isCleaningComplete();
    cleanedKeys_.insert(code);
    emit cleanedKeysChanged();
    emit progressChanged();
    if (wasComplete)
        return;
    if (isCleaningComplete())
        keySoundPlayer_.playCompletion();
}

// --- derived values -----------------------------------------------------------------------------

const KeyCodeSet& KeyboardBlocker::requiredKeys() const {
    return requiredKeys_;
}

int KeyboardBlocker::cleanedRequiredCount() const {
    return static_cast<int>(cleanedKeys_.countCommon(requiredKeys()));
}

double KeyboardBlocker::progress() const {
    const KeyCodeSet& required = requiredKeys_;
    if (required.empty())
        return 0.0;
    return static_cast<double>(cleanedKeys_.countCommon(required)) /
           static_cast<double>(required.size());
}

bool KeyboardBlocker::isCleaningComplete() const {
    return requiredKeys().size() > 0 && progress() >= 1.0;
}

bool KeyboardBlocker::isCleaned(int keyCode) const {
    return keyCode >= 0 && keyCode <= 65535 && cleanedKeys_.contains(static_cast<KeyCode>(keyCode));
}

bool KeyboardBlocker::isHardwareOnly(int keyCode) const {
    if (keyCode < 0 || keyCode > 65535)
        return false;
    const auto k = static_cast<KeyCode>(keyCode);
    return undetectableKeys_.contains(k) || undeliverableKeys_.contains(k);
}

bool KeyboardBlocker::isDetected(int keyCode) const {
    return keyCode >= 0 && keyCode <= 65535 &&
           detectionDetected_.contains(static_cast<KeyCode>(keyCode));
}

void KeyboardBlocker::resetProgress() {
    setCleanedKeys({});
    setTrackpadTouched(false);
}

int KeyboardBlocker::workspaceNotificationTokenCount() const {
    return watchers_ ? static_cast<int>(watchers_->workspaceTokens().size()) : 0;
}

int KeyboardBlocker::distributedNotificationTokenCount() const {
    return watchers_ ? static_cast<int>(watchers_->distributedTokens().size()) : 0;
}

QList<int> KeyboardBlocker::cleanedKeyList() const {
    return toList(cleanedKeys_);
}
void KeyboardBlocker::setCleanedKeyList(const QList<int>& keys) {
    setCleanedKeys(fromList(keys));
}
QList<int> KeyboardBlocker::undetectableKeyList() const {
    return toList(undetectableKeys_);
}
QList<int> KeyboardBlocker::undeliverableKeyList() const {
    return toList(undeliverableKeys_);
}
QList<int> KeyboardBlocker::detectionDetectedList() const {
    return toList(detectionDetected_);
}
QList<int> KeyboardBlocker::requiredKeyList() const {
    return toList(requiredKeys());
}

QVariant KeyboardBlocker::savedCapsLockVariant() const {
    return savedCapsLock_ ? QVariant(*savedCapsLock_) : QVariant();
}

// --- setters ------------------------------------------------------------------------------------

void KeyboardBlocker::setCleanedKeys(const KeyCodeSet& keys) {
    if (keys == cleanedKeys_)
        return;
    cleanedKeys_ = keys;
    emit cleanedKeysChanged();
    emit progressChanged();
}

void KeyboardBlocker::setTrackpadTouched(bool touched) {
    if (touched == trackpadTouched_)
        return;
    trackpadTouched_ = touched;
    emit trackpadTouchedChanged();
}

void KeyboardBlocker::setBlockTrackpad(bool block) {
    if (block == blockTrackpad_)
        return;
    blockTrackpad_ = block;
    emit blockTrackpadChanged();
}

void KeyboardBlocker::setKeySoundEnabled(bool enabled) {
    settings_.writeBool(settings::keySoundEnabled, enabled);
    if (enabled == keySoundEnabled_)
        return;
    keySoundEnabled_ = enabled;
    keySoundPlayer_.setClicksExpected(isLocked_ && keySoundEnabled_);
    emit keySoundEnabledChanged();
}

void KeyboardBlocker::setSelectedKeySound(KeySound sound) {
    settings_.writeText(settings::selectedKeySound, QString::fromLatin1(rawValue(sound)));
    const bool changed = sound != selectedKeySound_;
    selectedKeySound_ = sound;
    keySoundPlayer_.configure(selectedKeySound_, keySoundVolume_);
    if (changed)
        emit selectedKeySoundChanged();
}

void KeyboardBlocker::setSelectedKeySoundRaw(const QString& raw) {
    if (const auto sound = keySoundFromRawValue(raw))
        setSelectedKeySound(*sound);
}

void KeyboardBlocker::setKeySoundVolume(double volume) {
    settings_.writeDouble(settings::keySoundVolume, volume);
    const bool changed = volume != keySoundVolume_;
    keySoundVolume_ = volume;
    keySoundPlayer_.configure(selectedKeySound_, keySoundVolume_);
    if (changed)
        emit keySoundVolumeChanged();
}

void KeyboardBlocker::setStatusDetail(const QString& text) {
    if (text == statusDetail_)
        return;
    statusDetail_ = text;
    emit statusDetailChanged();
}

void KeyboardBlocker::setIsLocked(bool locked) {
    if (locked == isLocked_)
        return;
    isLocked_ = locked;
    // The sound output is open only while a click can come, or a sound is still playing.
    keySoundPlayer_.setClicksExpected(isLocked_ && keySoundEnabled_);
    emit isLockedChanged();
}

void KeyboardBlocker::setHasPermission(bool value) {
    if (value == hasPermission_)
        return;
    hasPermission_ = value;
    emit hasPermissionChanged();
}

void KeyboardBlocker::setHasExternalMouse(bool value) {
    if (value == hasExternalMouse_)
        return;
    hasExternalMouse_ = value;
    emit hasExternalMouseChanged();
}

void KeyboardBlocker::setSavedFnState(bool value) {
    if (value == savedFnState_)
        return;
    savedFnState_ = value;
    emit savedFnStateChanged();
}

void KeyboardBlocker::setSavedCapsLock(std::optional<bool> value) {
    if (value == savedCapsLock_)
        return;
    savedCapsLock_ = value;
    emit savedCapsLockChanged();
}

void KeyboardBlocker::setSavedBrightness(double value) {
    if (value == savedBrightness_)
        return;
    savedBrightness_ = value;
    emit savedBrightnessChanged();
}

void KeyboardBlocker::setSavedBacklight(double value) {
    if (value == savedBacklight_)
        return;
    savedBacklight_ = value;
    emit savedBacklightChanged();
}

void KeyboardBlocker::setUndetectableKeys(const KeyCodeSet& keys) {
    if (keys == undetectableKeys_)
        return;
    undetectableKeys_ = keys;
    requiredKeys_ = allKeyCodes_ - undetectableKeys_ - undeliverableKeys_;
    emit undetectableKeysChanged();
    emit requiredKeysChanged();
    emit progressChanged();
}

void KeyboardBlocker::setIsDetecting(bool value) {
    if (value == isDetecting_)
        return;
    isDetecting_ = value;
    emit isDetectingChanged();
}

void KeyboardBlocker::setDetectionFnStateSaved(bool value) {
    if (value == detectionFnStateSaved_)
        return;
    detectionFnStateSaved_ = value;
    emit detectionFnStateSavedChanged();
}

void KeyboardBlocker::setEscapeCount(qint64 value) {
    if (value == escapeCount_)
        return;
    escapeCount_ = value;
    emit escapeCountChanged();
}

void KeyboardBlocker::setLastEscapeTime(double value) {
    if (value == lastEscapeTime_)
        return;
    lastEscapeTime_ = value;
    emit lastEscapeTimeChanged();
}

} // namespace pulcro
