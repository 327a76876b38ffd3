/*
 * Turns the lock engine's state into what the main window shows, and the window's clicks into
 * engine calls. The getters compute their answer on each read, mainly from the blocker and the
 * palette, so a single stateChanged makes the view read them all again. The drawn keyboards and
 * the trackpad hold copies instead, and are given the new state before that signal goes out.
 * Little is remembered here: the last lock state seen, to notice the moment a lock ends, and
 * whether the lock mode question is open.
 */
#include "ContentViewModel.h"

#include "SpeakerGrilleGeometry.h"
#include "appearance/ColorNotation.h"
#include "appearance/Contrast.h"
#include "engine/LockSession.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/Timers.h"
#include "platform/Workspace.h"
#include "sound/KeySound.h"
#include "ui/keyboard/VirtualKeyLook.h"
#include "ui/keyboard/VirtualTrackpadLook.h"
#include "ui/onboarding/EmphasisMarkup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVariantMap>

namespace pulcro {

// wasLocked_ starts from the blocker's present state, so a lock already on when this object is
// made still counts as ended when it goes off. The keyboard and the trackpad are children of this
// object and are deleted with it.
ContentViewModel::ContentViewModel(KeyboardBlocker& blocker, SettingsStore& settings,
                                   ThemePalette& palette, Services services,
                                   ReviewConsultation consultReview, QObject* parent)
    : QObject(parent), blocker_(blocker), settings_(settings), palette_(palette),
      services_(services), consultReview_(std::move(consultReview)),
      keyboard_(new VirtualKeyboardModel(blocker.layout(), this)),
      trackpad_(new VirtualTrackpadModel(this)), wasLocked_(blocker.isLocked()) {
    refresh();
    auto* b = &blocker_;
    // These signals share one member-pointer type, which lets them sit in one list. A new blocker
    // signal that a getter depends on belongs here too, or the view keeps showing the old value.
    for (auto signal :
         {&KeyboardBlocker::hasPermissionChanged, &KeyboardBlocker::cleanedKeysChanged,
          &KeyboardBlocker::requiredKeysChanged, &KeyboardBlocker::progressChanged,
          &KeyboardBlocker::trackpadTouchedChanged, &KeyboardBlocker::blockTrackpadChanged,
          &KeyboardBlocker::keySoundEnabledChanged, &KeyboardBlocker::hasExternalMouseChanged,
          &KeyboardBlocker::hardwareOnlyKeysChanged, &KeyboardBlocker::lockRefusalChanged,
          &KeyboardBlocker::isTakingLockChanged, &KeyboardBlocker::lockModeChanged,
          &KeyboardBlocker::statusDetailChanged})
        connect(b, signal, this, &ContentViewModel::refresh);
    // Kept out of the list above: the end of a lock needs more than a refresh, and onLockChanged()
    // calls refresh() itself.
    connect(b, &KeyboardBlocker::isLockedChanged, this, &ContentViewModel::onLockChanged);
    // Each keyboard owns its items, so both take the new layout before refresh() gives them the
    // lock's keys and has the picker's name read again.
    connect(b, &KeyboardBlocker::layoutChanged, this, [this] {
        keyboard_->setLayout(blocker_.layout());
        if (holdKeyboard_)
            holdKeyboard_->setLayout(blocker_.layout());
        refresh();
    });
    connect(&palette_, &ThemePalette::paletteChanged, this, &ContentViewModel::refresh);
    // The source is optional. The full-screen keyboard is updated only if it exists; made later,
    // it reads the legends of that moment in holdKeyboard().
    if (KeyboardLegendSource* legends = services_.legends) {
        keyboard_->setLegends(legends->legends());
        connect(legends, &KeyboardLegendSource::changed, this, [this, legends] {
            keyboard_->setLegends(legends->legends());
            if (holdKeyboard_)
                holdKeyboard_->setLegends(legends->legends());
        });
    }
    // With no application object, or a plain QCoreApplication, the cast gives null and activation
    // is not watched.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        applicationActivated();
                });
    }
}

namespace {
// Any id other than "iso" and "jis" reads as ANSI, an unknown one included.
QString layoutShortName(const QString& id) {
    if (id == QLatin1String("iso"))
        return QCoreApplication::translate("ContentViewModel", "ISO");
    if (id == QLatin1String("jis"))
        return QCoreApplication::translate("ContentViewModel", "JIS");
    return QCoreApplication::translate("ContentViewModel", "ANSI");
}
} // namespace

QString ContentViewModel::keyboardLayoutRaw() const {
    return blocker_.keyboardLayoutChoice();
}

void ContentViewModel::setKeyboardLayoutRaw(const QString& raw) {
    blocker_.setKeyboardLayoutChoice(raw);
}

QString ContentViewModel::keyboardLayoutName() const {
    const QString choice = blocker_.keyboardLayoutChoice();
    if (choice == QLatin1String("auto"))
        return tr("Automático (%1)").arg(layoutShortName(blocker_.detectedLayoutID()));
    return layoutShortName(choice);
}

// Each "raw" is a value setKeyboardLayoutRaw() takes back. The list is built on every read because
// the name of the automatic entry follows the detected layout.
QVariantList ContentViewModel::keyboardLayoutChoices() const {
    QVariantList out;
    out.append(
        QVariantMap{{QStringLiteral("raw"), QStringLiteral("auto")},
                    {QStringLiteral("displayName"),
                     tr("Automático (%1)").arg(layoutShortName(blocker_.detectedLayoutID()))}});
    for (const char* id : {"ansi", "iso", "jis"})
        out.append(
            QVariantMap{{QStringLiteral("raw"), QString::fromLatin1(id)},
                        {QStringLiteral("displayName"), layoutShortName(QString::fromLatin1(id))}});
    return out;
}

VirtualKeyboardModel* ContentViewModel::holdKeyboard() {
    // Most sessions never show the full-screen lock: its keys are not built at every start.
    if (!holdKeyboard_) {
        holdKeyboard_ = new VirtualKeyboardModel(blocker_.layout(), this);
        if (KeyboardLegendSource* legends = services_.legends)
            holdKeyboard_->setLegends(legends->legends());
        // Earlier refreshes skipped this keyboard because it did not exist, so it needs the
        // current state now; later ones include it.
        applyState(*holdKeyboard_);
    }
    return holdKeyboard_;
}

// Has to run again when the lock changes, not only the theme: the hardware-only dimming is worked
// out from keyboardOpacity(), which is 1 while locked and may be lower at rest.
void ContentViewModel::applyState(VirtualKeyboardModel& keyboard) {
    const MacTheme& theme = palette_.theme();
    keyboard.setKeyboardStyle(theme.keyboardStyle);
    keyboard.setGreen(palette_.green());
    keyboard.setHardwareOnlyKeys(blocker_.hardwareOnlyKeys() | blocker_.undeliverableKeys());
    // Dimmed apart from the others, as far as their legends still read within the keyboard
    // (the full-screen one is drawn whole).
    keyboard.setHardwareOnlyOpacity(VirtualKeyLook::legibleHardwareOnlyOpacity(
        theme.keyboardStyle, palette_.wellColor(), &keyboard == keyboard_ ? keyboardOpacity() : 1.0,
        VirtualKeyLook::kHardwareOnlyOpacity, contrast::kText));
    keyboard.setCleanedKeys(blocker_.cleanedKeys());
}

// The models come first and the signal last, so whoever reacts to stateChanged finds the keyboards
// and the trackpad already up to date.
void ContentViewModel::refresh() {
    applyState(*keyboard_);
    if (holdKeyboard_)
        applyState(*holdKeyboard_);
    trackpad_->set(blocker_.trackpadTouched(), blocker_.isLocked(), palette_.theme(),
                   palette_.green());
    emit stateChanged();
}

void ContentViewModel::onLockChanged() {
    const bool locked = blocker_.isLocked();
    // True only on the step from locked to unlocked. wasLocked_ is updated before any return
    // below, so the next change is compared with the right state.
    const bool ended = wasLocked_ && !locked;
    wasLocked_ = locked;
    refresh();
    if (!ended)
        return;
    // A completed cleaning: every required key cleaned when the lock ended.
    const int required = blocker_.requiredKeyCount();
    // With 76 keys required, 75 cleaned stops here. Zero required is tested apart, since 0 cleaned
    // of 0 would otherwise pass as complete.
    if (required == 0 || blocker_.cleanedRequiredCount() < required)
        return;
    // An empty function is tested first because calling one throws. The policy is asked last, so
    // it hears only of completed cleanings.
    if (!consultReview_ || !consultReview_(now()))
        return;
    // The delayed call captures the workspace alone, so this object may be gone when it fires; the
    // workspace must still be alive.
    Workspace* workspace = &services_.workspace;
    services_.timers.singleShot(kReviewDelaySeconds, [workspace] { workspace->requestReview(); });
}

QDateTime ContentViewModel::now() const {
    using namespace std::chrono;
    // fromMSecsSinceEpoch counts from 1970 in UTC, so the clock's time point must use that epoch.
    // Anything finer than a millisecond is cut off.
    const auto ms = duration_cast<milliseconds>(services_.clock.wallNow().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::UTC);
}

QColor ContentViewModel::statusDotColor() const {
    return isLocked() ? palette_.red() : palette_.green();
}

int ContentViewModel::percentFor(int cleanedRequired, int required) {
    if (required <= 0)
        return 0;
    // The division is done in double, as integers would give 0 until the last key. 75 of 76 is
    // 98.68 and shows 98, so 100 waits for the whole set.
    return int(double(cleanedRequired) / double(required) * 100.0);
}

QString ContentViewModel::countTextFor(int cleanedRequired, int required) {
    return QString::number(cleanedRequired) + QLatin1Char('/') + QString::number(required);
}

int ContentViewModel::percent() const {
    return percentFor(blocker_.cleanedRequiredCount(), blocker_.requiredKeyCount());
}

QString ContentViewModel::percentText() const {
    return QString::number(percent()) + QLatin1Char('%');
}

double ContentViewModel::progressFraction() const {
    return blocker_.progress();
}

QString ContentViewModel::countText() const {
    return countTextFor(blocker_.cleanedRequiredCount(), blocker_.requiredKeyCount());
}

// Qt puts the required count in place of %n and picks the plural form by it; arg() then fills %1
// with the cleaned count.
QString ContentViewModel::progressDescription() const {
    return tr("%1 de %n teclas limpias", nullptr, blocker_.requiredKeyCount())
        .arg(blocker_.cleanedRequiredCount());
}

QString ContentViewModel::lockButtonText() const {
    // Tested before isLocked(), as in lockButtonSymbol(), so the button offers to cancel for as
    // long as the lock is being taken.
    if (blocker_.isTakingLock())
        return tr("Cancelar");
    return isLocked() ? tr("Desbloquear") : tr("Bloquear teclado");
}

QString ContentViewModel::lockButtonSymbol() const {
    if (blocker_.isTakingLock())
        return QStringLiteral("xmark.circle");
    return isLocked() ? QStringLiteral("lock.open.fill") : QStringLiteral("lock.fill");
}

QColor ContentViewModel::lockButtonTint() const {
    return isLocked() ? palette_.red() : palette_.blue();
}

// Also read by applyState(), which needs the keyboard's overall fade to judge how far the
// hardware-only keys can be dimmed within it.
double ContentViewModel::keyboardOpacity() const {
    if (isLocked())
        return 1.0;
    // Dimmed at rest, as far as its legends stay readable on the well.
    return VirtualKeyLook::legibleOpacity(palette_.theme().keyboardStyle, palette_.wellColor(),
                                          palette_.isDarkAppearance() ? 0.55 : 0.75,
                                          contrast::kText);
}

// 0.45 in dark and 0.7 in light are the lowest values possible: legibleOpacity() only raises them,
// up to 1 where no fade keeps the caption at kText.
double ContentViewModel::trackpadOpacity() const {
    if (isLocked())
        return 1.0;
    // Dimmed at rest, as far as its caption stays readable on the well.
    return VirtualTrackpadLook::legibleOpacity(palette_.theme(), palette_.wellColor(),
                                               palette_.isDarkAppearance() ? 0.45 : 0.7,
                                               contrast::kText);
}

QString ContentViewModel::lockedHint() const {
    return EmphasisMarkup::toStyledText(tr("Presiona **Esc** tres veces para desbloquear"));
}

// A click can reach the button if the trackpad is left free or another mouse is there; otherwise
// the footer must not suggest one.
bool ContentViewModel::showsUnlockClickHint() const {
    return !blocker_.blockTrackpad() || blocker_.hasExternalMouse();
}

QString ContentViewModel::unlockClickHint() const {
    return tr("· o haz clic en Desbloquear");
}

bool ContentViewModel::showsRefusal() const {
    // The permission warning beside it already says so: the footer says it once.
    if (blocker_.refusedForPermission() && showsPermissionWarning())
        return false;
    return !isLocked() && !blocker_.lockRefusal().isEmpty();
}

// Recognised by its text: statusDetail() must be exactly the string keyboardTakenMessage()
// returns, so rewording one without the other hides the warning.
bool ContentViewModel::showsKeyboardTaken() const {
    return !isLocked() && !blocker_.isTakingLock() &&
           blocker_.statusDetail() == LockSession::keyboardTakenMessage();
}

QString ContentViewModel::unlockedStatusSymbol() const {
    return showsRefusal() || showsKeyboardTaken() ? QStringLiteral("exclamationmark.triangle.fill")
                                                  : QStringLiteral("sparkles");
}

QColor ContentViewModel::unlockedStatusColor() const {
    return showsRefusal() || showsKeyboardTaken() ? palette_.warningColor()
                                                  : palette_.footerTextColor();
}

bool ContentViewModel::showsReview() const {
    return services_.workspace.canRequestReview();
}

bool ContentViewModel::showsKeyboardSettings() const {
    return services_.workspace.canOpenSettings(SettingsLocation::keyboard);
}

// The first case that holds wins: a lock being taken, a refusal, a keyboard taken away, then the
// cleaned keys. A refusal hidden by showsRefusal() falls through to the later cases.
QString ContentViewModel::unlockedStatus() const {
    // "Esperando permiso…" while the lock is being taken.
    if (blocker_.isTakingLock())
        return blocker_.statusDetail();
    if (showsRefusal())
        return blocker_.lockRefusal();
    // The desktop gave the keyboard of a full-screen lock to another window: the user is told.
    if (showsKeyboardTaken())
        return blocker_.statusDetail();
    // Counts every cleaned key, whether required or not, so it can differ from the capsule's
    // count. The cast is there because tr() takes its number as an int.
    const std::size_t cleaned = blocker_.cleanedKeys().size();
    if (cleaned == 0)
        return tr("Bloquea el teclado y empieza a limpiar");
    return tr("Última sesión: %n teclas limpias", nullptr, static_cast<int>(cleaned));
}

QString ContentViewModel::permissionWarning() const {
    return tr("Acceso al teclado requerido");
}

QVariantList ContentViewModel::keySoundChoices() const {
    QVariantList out;
    for (KeySound s : kAllKeySounds) {
        out.append(QVariantMap{{QStringLiteral("raw"), QString::fromLatin1(rawValue(s))},
                               {QStringLiteral("displayName"), displayName(s)}});
    }
    return out;
}

QColor ContentViewModel::wellShadowColor() const {
    return color::blackAt(0.6);
}

QColor ContentViewModel::progressTrackColor() const {
    return color::whiteAt(0.18);
}

QColor ContentViewModel::lockButtonFill() const {
    return palette_.fillUnderWhite(lockButtonTint());
}

QColor ContentViewModel::buttonLabelColor() const {
    return color::whiteAt(1);
}

QColor ContentViewModel::swatchRingColor() const {
    return color::withOpacity(palette_.secondaryTextColor(), 0.4);
}

// Built on statusDotColor(), so the glow turns red or green together with the dot.
QColor ContentViewModel::statusGlowColor() const {
    return color::withOpacity(statusDotColor(), 0.8);
}

// Each rectangle becomes a map because QML reads its entries by name. The radius is the same for
// every slot.
QVariantList ContentViewModel::grilleSlots(double width, double height) const {
    QVariantList out;
    for (const QRectF& r : speaker_grille::slotRects(width, height)) {
        out.append(QVariantMap{{QStringLiteral("x"), r.x()},
                               {QStringLiteral("y"), r.y()},
                               {QStringLiteral("width"), r.width()},
                               {QStringLiteral("height"), r.height()},
                               {QStringLiteral("radius"), speaker_grille::kSlotRadius}});
    }
    return out;
}

void ContentViewModel::viewShown() {
    blocker_.refreshPermission(false);
}

// The permission is checked again whenever the application comes forward; a change signalled by
// the blocker reaches the view through refresh().
void ContentViewModel::applicationActivated() {
    blocker_.refreshPermission(false);
}

// Unlocking and cancelling go straight to the blocker. Only a new lock can be held back by the
// question, and then nothing is locked until chooseLockMode() answers it.
void ContentViewModel::toggleLock() {
    // The first lock where two ways exist asks which one; the answer starts it.
    if (!blocker_.isLocked() && !blocker_.isTakingLock() && blocker_.offersLockModeChoice() &&
        !blocker_.lockModeChosen()) {
        asksLockMode_ = true;
        emit stateChanged();
        return;
    }
    blocker_.toggleLock();
}

void ContentViewModel::chooseLockMode(const QString& raw) {
    if (!asksLockMode_)
        return;
    // Cleared before the mode is stored, since storing it can signal a change and the view would
    // then read the question as still open.
    asksLockMode_ = false;
    blocker_.setLockModeRaw(raw);
    emit stateChanged();
    // Goes by what the blocker stored, not by `raw`: if no mode counts as chosen, no lock starts.
    // lock() is used rather than toggleLock(), and only when idle, so an answer cannot end a lock
    // begun meanwhile.
    if (blocker_.lockModeChosen() && !blocker_.isLocked() && !blocker_.isTakingLock())
        blocker_.lock();
}

// Stores no mode, so the next toggleLock() asks again while none is chosen.
void ContentViewModel::dismissLockModeChoice() {
    if (!asksLockMode_)
        return;
    asksLockMode_ = false;
    emit stateChanged();
}

namespace {
// Any value but "complete" is named as the full screen, the same fallback as in lockModeName().
QString lockModeDisplayName(const QString& raw) {
    if (raw == QLatin1String("complete"))
        return QCoreApplication::translate("ContentViewModel",
                                           "Bloqueo completo (pide la contraseña)");
    return QCoreApplication::translate("ContentViewModel", "Pantalla completa (sin contraseña)");
}
} // namespace

QString ContentViewModel::lockModeName() const {
    // Short: the picker's row shows it beside its title.
    if (blocker_.lockModeRaw() == QLatin1String("complete"))
        return tr("Completo");
    return tr("Pantalla completa");
}

QVariantList ContentViewModel::lockModeChoices() const {
    QVariantList out;
    // The one that needs nothing first: it is taken until the user picks.
    for (const char* raw : {"fullScreen", "complete"})
        out.append(QVariantMap{
            {QStringLiteral("raw"), QString::fromLatin1(raw)},
            {QStringLiteral("displayName"), lockModeDisplayName(QString::fromLatin1(raw))}});
    return out;
}

QString ContentViewModel::lockModeQuestion() const {
    return tr("¿Cómo quieres bloquear el teclado?");
}

// The trackpad's touch is kept apart from the cleaned keys and has to be cleared on its own. The
// drawing follows through the blocker's change signals, which run refresh().
void ContentViewModel::resetProgress() {
    blocker_.setCleanedKeys({});
    if (blocker_.trackpadTouched())
        blocker_.setTrackpadTouched(false);
}

// Goes out at once, without the delay used after a completed cleaning.
void ContentViewModel::requestReview() {
    services_.workspace.requestReview();
}

} // namespace pulcro
