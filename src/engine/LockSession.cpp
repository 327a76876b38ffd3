#include "LockSession.h"

#include "EventFilter.h"
#include "HardwareStateKeeper.h"
#include "LockOptions.h"
#include "Notifying.h"
#include "Permission.h"
#include "TopRowDetection.h"
#include "platform/Clock.h"
#include "platform/InputTap.h"
#include "platform/MainQueue.h"
#include "platform/PointingDevices.h"
#include "platform/Timers.h"

#include <QPointer>

namespace pulcro {

LockSession::LockSession(Services services, Permission& permission, const LockOptions& options,
                         HardwareStateKeeper& hardware, const TopRowDetection& detection,
                         QObject* parent)
    : QObject(parent), services_(services), permission_(permission), options_(options),
      hardware_(hardware), detection_(detection), statusDetail_(tr("Teclado activo.")),
      savedBrightness_(HardwareStateKeeper::fallbackLevel),
      savedBacklight_(HardwareStateKeeper::fallbackLevel), inhibitors_(services.inhibitors) {
    // Granted since (through the guidance): that refusal no longer holds.
    connect(&permission_, &Permission::grantedChanged, this, [this] {
        if (permission_.granted() && refusalCause_ == LockRefusal::noInputAccess) {
            refusalCause_.reset();
            assignNotifying(refusal_, QString(), this, &LockSession::refusalChanged);
        }
    });
}

QString LockSession::keyboardTakenMessage() {
    return tr("El bloqueo terminó: otra ventana tomó el teclado.");
}

QString LockSession::sessionEndedMessage() {
    return tr("Bloqueo desactivado por cambio de sesión.");
}

QString LockSession::permissionRefusal() {
    return tr("Pulcro no puede tomar el teclado en esta sesión: mira «Acceso al teclado…» en las "
              "opciones.");
}

QString LockSession::permissionRefusal(InputAccessRoute route) {
    switch (route) {
    case InputAccessRoute::guardMissing:
        return tr("Pulcro no puede tomar el teclado: falta su guardián de entrada. Vuelve a "
                  "instalar Pulcro con el paquete de tu distribución.");
    case InputAccessRoute::notPermitted:
        return tr("Pulcro no puede tomar el teclado: un administrador puede permitirlo con una "
                  "regla de polkit o el grupo input (mira «Acceso al teclado…»).");
    default:
        return permissionRefusal();
    }
}

QString LockSession::refusalText(LockRefusal cause) {
    switch (cause) {
    case LockRefusal::noInputAccess:
        return permissionRefusal();
    case LockRefusal::notAuthorised:
        return tr("El sistema no autorizó el bloqueo: un administrador puede permitirlo (mira "
                  "«Acceso al teclado…»).");
    case LockRefusal::noAuthenticationAgent:
        return tr("Ningún agente de autenticación pudo pedir la contraseña: inicia el de tu "
                  "escritorio o usa una regla de polkit.");
    case LockRefusal::dialogDismissed:
        return tr("Se cerró la petición de contraseña: el teclado sigue activo. Bloquea de nuevo "
                  "para reintentarlo.");
    case LockRefusal::keyboardBusy:
        return tr("Otro programa tiene el teclado: ciérralo y vuelve a bloquear.");
    case LockRefusal::guardMissing:
        return tr("Falta la parte de Pulcro que bloquea el teclado: vuelve a instalar Pulcro.");
    case LockRefusal::nothingHeld:
        return tr("No se pudo abrir ningún teclado: no se bloqueó nada.");
    case LockRefusal::noActiveSession:
        return tr("No se pudo bloquear: esta sesión no es la activa en este equipo. Bloquea desde "
                  "la que se ve en la pantalla.");
    case LockRefusal::sessionUnknown:
        return tr("No se pudo bloquear: el servicio de sesiones del sistema (logind) no dijo qué "
                  "sesión es la tuya. Inténtalo de nuevo.");
    case LockRefusal::failed:
        break;
    }
    return tr("No se pudo iniciar el bloqueo.");
}

LockSession::~LockSession() {
    unlock();
}

void LockSession::lock() {
    // Without the permission the tap could not hold the input; the refresh may prompt.
    if (!permission_.refresh(true)) {
        refuse(LockRefusal::noInputAccess, QString(), permissionRefusal(permission_.route()));
        return;
    }
    // An external mouse stays usable while the built-in trackpad is blocked.
    assignNotifying(hasExternalMouse_,
                    options_.blockTrackpad() ? hasExternalPointingDevice() : false, this,
                    &LockSession::hasExternalMouseChanged);
    // The top row gives function keys, not media actions, while the keys are wiped.
    savedFnMode_ = hardware_.readFnState();
    assignNotifying(savedFnState_, savedFnMode_.functionKeysFirst, this,
                    &LockSession::savedFnStateChanged);
    if (!savedFnState_)
        hardware_.writeFunctionKeysFirst();
    // What a wiped keyboard could change below the tap is saved to be given back.
    assignNotifying(savedCapsLock_, hardware_.readCapsLock(), this,
                    &LockSession::savedCapsLockChanged);
    assignNotifying(savedBrightness_, hardware_.readBrightness(), this,
                    &LockSession::savedBrightnessChanged);
    assignNotifying(savedBacklight_, hardware_.readBacklight(), this,
                    &LockSession::savedBacklightChanged);
    startRestoreTimer();
    // Each lock starts its own Escape gesture.
    escape_.reset();

    const TapScope scope =
        options_.blockTrackpad() ? TapScope::keyboardAndPointer : TapScope::keyboard;
    builtInPointerOnly_ = services_.inputTap.seesBuiltInPointerOnly();
    tapHoldsPowerKey_ = services_.inputTap.holdsPowerKey();
    // Held before the tap exists, so no press of the power key is acted on while it is wiped.
    inhibitors_.take();
    // Taking the input may wait for the user (a password dialog) or the system: the window goes
    // on drawing meanwhile, and the rest of the lock follows the answer.
    const std::uint64_t attempt = ++attempt_;
    auto answered = std::make_shared<bool>(false);
    std::unique_ptr<PendingTap> pending =
        services_.inputTap.requestTap(scope, &keyboardEventFilter, this,
                                      [this, attempt, answered](std::unique_ptr<InputTap> tap) {
                                          *answered = true;
                                          if (attempt == attempt_)
                                              finishLock(std::move(tap));
                                      });
    if (*answered)
        return;
    pendingTap_ = std::move(pending);
    // The text first: views that follow the state read it when the state changes.
    setStatusDetail(tr("Esperando permiso…"));
    assignNotifying(isTakingLock_, true, this, &LockSession::isTakingLockChanged);
}

void LockSession::finishLock(std::unique_ptr<InputTap> tap) {
    // The request has answered (from within itself, which allows this).
    pendingTap_.reset();
    assignNotifying(isTakingLock_, false, this, &LockSession::isTakingLockChanged);
    if (!tap) {
        // No lock will give back what was changed for it: the top row and the restore timer
        // go back now (a grab held by another program must not leave the fn mode switched).
        undoStart();
        const TapRefusal why = services_.inputTap.lastRefusal();
        refuse(why.cause, why.detail);
        return;
    }
    eventTap_ = std::move(tap);
    refusalCause_.reset();
    assignNotifying(refusal_, QString(), this, &LockSession::refusalChanged);
    eventTap_->attach();
    tapAttached_ = true;
    eventTap_->setEnabled(true);
    // The restore work acts for this lock only.
    hardware_.beginLock(savedBrightness_, savedBacklight_);

    assignNotifying(isLocked_, true, this, &LockSession::isLockedChanged);
    setStatusDetail(options_.blockTrackpad() ? tr("Teclado y trackpad bloqueados.")
                                             : tr("Teclado bloqueado."));
}

void LockSession::cancelStart(const std::optional<QString>& message) {
    if (!isTakingLock_)
        return;
    // An answer that comes after this is for no lock: the request ends what it started (the
    // dialog, the guard), and a tap it still made is let go at once.
    ++attempt_;
    pendingTap_.reset();
    assignNotifying(isTakingLock_, false, this, &LockSession::isTakingLockChanged);
    undoStart();
    setStatusDetail(message ? *message : tr("Teclado activo."));
}

void LockSession::undoStart() {
    stopRestoreTimer();
    if (!savedFnState_)
        hardware_.restoreFnState(savedFnMode_);
    if (savedCapsLock_) {
        hardware_.writeCapsLock(*savedCapsLock_);
        assignNotifying(savedCapsLock_, std::nullopt, this, &LockSession::savedCapsLockChanged);
    }
    // Last, as at unlock: a sleep that waited for the attempt goes ahead once it is over.
    inhibitors_.release();
}

void LockSession::unlock(const std::optional<QString>& message) {
    // Asked while the lock is being taken (the user's cancel, a session event, quitting): the
    // attempt ends and leaves nothing changed.
    if (isTakingLock_) {
        cancelStart(message);
        return;
    }
    if (!isLocked_)
        return;
    // No restore work writes once the lock is over.
    hardware_.endLock();
    // The input goes back at once: the tap stops delivering, then lets go.
    if (tapAttached_ && eventTap_)
        eventTap_->detach();
    eventTap_.reset();
    tapAttached_ = false;

    isLocked_ = false;
    emit isLockedChanged();
    setStatusDetail(message ? *message : tr("Teclado activo."));
    stopRestoreTimer();
    // The user's fn preference and caps lock come back as they were before the lock.
    if (!savedFnState_)
        hardware_.restoreFnState(savedFnMode_);
    if (savedCapsLock_) {
        hardware_.writeCapsLock(*savedCapsLock_);
        assignNotifying(savedCapsLock_, std::nullopt, this, &LockSession::savedCapsLockChanged);
    }
    // Last: a sleep or shutdown that waited for this lock goes ahead only now that it is over.
    inhibitors_.release();
}

void LockSession::restoreBeforeExit() {
    if (isTakingLock_ && !savedFnState_)
        hardware_.restoreFnState(savedFnMode_);
    if (!isLocked_)
        return;
    hardware_.restoreLevelsBeforeExit(savedBrightness_, savedBacklight_);
    if (!savedFnState_)
        hardware_.restoreFnState(savedFnMode_);
}

bool LockSession::hasExternalPointingDevice() {
    for (const PointingDevice& d : services_.pointingDevices.list()) {
        if (!d.builtIn)
            return true;
    }
    return false;
}

void LockSession::startRestoreTimer() {
    hardwareRestoreTimer_.reset();
    QPointer<LockSession> self(this);
    const auto tick = [self] {
        if (self)
            self->restoreTick();
    };
    // A level whose changes the system reports is put back when a report comes; only the others
    // are polled, and a machine without either light has nothing to poll at all.
    if (hardware_.watchLevels(tick))
        hardwareRestoreTimer_ =
            services_.timers.startRepeating(HardwareStateKeeper::restoreInterval, tick);
}

void LockSession::stopRestoreTimer() {
    hardware_.stopWatchingLevels();
    if (!hardwareRestoreTimer_)
        return;
    hardwareRestoreTimer_.reset();
}

void LockSession::restoreTick() {
    if (!isLocked_)
        return;
    hardware_.tick();
}

void LockSession::reenableTap() {
    if (eventTap_)
        eventTap_->setEnabled(true);
}

bool LockSession::countEscape() {
    return escape_.press(services_.clock.monotonicNow());
}

void LockSession::refuse(LockRefusal cause, const QString& detail, const QString& shown) {
    const QString text = shown.isEmpty() ? refusalText(cause) : shown;
    refusalCause_ = cause;
    setStatusDetail(text);
    assignNotifying(refusal_, text, this, &LockSession::refusalChanged);
    emit lockRefused(cause, detail);
}

void LockSession::setStatusDetail(const QString& text) {
    assignNotifying(statusDetail_, text, this, &LockSession::statusDetailChanged);
}

} // namespace pulcro
