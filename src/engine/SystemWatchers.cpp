/*
 * Turns session events into unlocks of a LockSession. install() registers a callback with
 * SessionEvents for each watched event and files the tokens in two lists; remove(), which the
 * destructor also runs, hands them back. The callbacks hold the session weakly, so an event that
 * arrives after its destruction does nothing.
 */
#include "SystemWatchers.h"

#include "LockSession.h"

namespace pulcro {

namespace {
// Looks up in LockSession's translation context, the one the QT_TRANSLATE_NOOP marks below name.
QString localized(const char* text) {
    return LockSession::tr(text);
}
} // namespace

SystemWatchers::SystemWatchers(SessionEvents& events, LockSession& session, QObject* parent)
    : QObject(parent), events_(events), session_(&session) {}

// Unwatching goes through events_, a plain reference, so the SessionEvents must outlive this
// object.
SystemWatchers::~SystemWatchers() {
    remove();
}

void SystemWatchers::install() {
    struct Watch {
        SessionEvent event;
        const char* message;
    };
    const Watch watches[] = {
        {SessionEvent::prepareForSleep,
         QT_TRANSLATE_NOOP("pulcro::LockSession", "Bloqueo desactivado antes de reposo.")},
        {SessionEvent::screensBlanked,
         QT_TRANSLATE_NOOP("pulcro::LockSession", "Bloqueo desactivado por reposo de pantalla.")},
        {SessionEvent::sessionInactive,
         QT_TRANSLATE_NOOP("pulcro::LockSession", "Bloqueo desactivado por cambio de sesión.")},
        {SessionEvent::prepareForShutdown,
         QT_TRANSLATE_NOOP("pulcro::LockSession",
                           "Bloqueo desactivado antes de apagar o cerrar sesión.")},
    };
    std::vector<WatchToken> tokens;
    for (const Watch& w : watches) {
        // These four are localized once, now.
        const QString message = localized(w.message);
        // The callback captures this weak copy and not `this`, so it needs nothing of the watcher.
        QPointer<LockSession> session = session_;
        tokens.push_back(events_.watch(w.event, [session, message] {
            if (session)
                session->unlock(message);
        }));
    }
    sessionTokens_ = std::move(tokens);

    QPointer<LockSession> session = session_;
    screenLockTokens_.push_back(events_.watch(SessionEvent::sessionLocked, [session] {
        // Localized at each arrival.
        if (session)
            session->unlock(localized("Bloqueo desactivado por pantalla bloqueada."));
    }));
}

void SystemWatchers::remove() {
    if (!sessionTokens_.empty()) {
        for (WatchToken t : sessionTokens_)
            events_.unwatch(t);
        // Cleared so that the destructor, after an explicit remove(), does not unwatch a token
        // twice.
        sessionTokens_.clear();
    }
    if (!screenLockTokens_.empty()) {
        for (WatchToken t : screenLockTokens_)
            events_.unwatch(t);
        screenLockTokens_.clear();
    }
}

} // namespace pulcro
