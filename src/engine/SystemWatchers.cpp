#include "SystemWatchers.h"

#include "KeyboardBlocker.h"

namespace pulcro {

namespace {
QString localized(const char* text) {
    return KeyboardBlocker::tr(text);
}
} // namespace

SystemWatchers::SystemWatchers(SessionEvents& events, KeyboardBlocker& engine)
    : events_(events), engine_(&engine) {}

SystemWatchers::~SystemWatchers() {
    remove();
}

void SystemWatchers::install() {
    struct Watch {
        SessionEvent event;
        const char* message;
    };
    const Watch workspace[] = {
        {SessionEvent::willSleep, "Bloqueo desactivado antes de reposo."},
        {SessionEvent::screensDidSleep, "Bloqueo desactivado por reposo de pantalla."},
        {SessionEvent::sessionDidResignActive, "Bloqueo desactivado por cambio de sesión."},
        {SessionEvent::willPowerOff, "Bloqueo desactivado antes de apagar o cerrar sesión."},
    };
    std::vector<WatchToken> tokens;
    for (const Watch& w : workspace) {
        // These four are localized once, now.
        const QString message = localized(w.message);
        QPointer<KeyboardBlocker> engine = engine_;
        tokens.push_back(events_.watch(w.event, [engine, message] {
            if (engine)
                engine->unlock(message);
        }));
    }
    workspaceTokens_ = std::move(tokens);
    if (engine_)
        emit engine_->workspaceNotificationTokensChanged();

    QPointer<KeyboardBlocker> engine = engine_;
    distributedTokens_.push_back(events_.watch(SessionEvent::screenLocked, [engine] {
        // Localized at each arrival.
        if (engine)
            engine->unlock(localized("Bloqueo desactivado por pantalla bloqueada."));
    }));
    if (engine_)
        emit engine_->distributedNotificationTokensChanged();
}

void SystemWatchers::remove() {
    if (!workspaceTokens_.empty()) {
        for (WatchToken t : workspaceTokens_)
            events_.unwatch(t);
        workspaceTokens_.clear();
        if (engine_)
            emit engine_->workspaceNotificationTokensChanged();
    }
    if (!distributedTokens_.empty()) {
        for (WatchToken t : distributedTokens_)
            events_.unwatch(t);
        distributedTokens_.clear();
        if (engine_)
            emit engine_->distributedNotificationTokensChanged();
    }
}

} // namespace pulcro
