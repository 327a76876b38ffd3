/*
 * Turns D-Bus calls into signals and answers an action's caller either when the handlers return or
 * later, through a function one of them took. pending_ holds the call only while actionRequested
 * is emitted, so a handler connected through a queue comes too late to take it.
 */
#include "ApplicationInterface.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace pulcro {

QStringList ApplicationInterface::actionNames() {
    return {QStringLiteral("lock")};
}

ApplicationInterface::ApplicationInterface(QObject* parent) : QObject(parent) {}

void ApplicationInterface::Activate(const QVariantMap& platformData) {
    emit activateRequested(platformData);
}

void ApplicationInterface::Open(const QStringList&, const QVariantMap& platformData) {
    emit activateRequested(platformData);
}

void ApplicationInterface::ActivateAction(const QString& name, const QVariantList&,
                                          const QVariantMap& platformData) {
    if (!actionNames().contains(name)) {
        // The name came from another process: answer, but never act on it.
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Pulcro has no such action"));
        return;
    }
    if (calledFromDBus()) {
        // Keeps Qt from replying by itself when this slot returns, which would come before a taken
        // answer.
        setDelayedReply(true);
        pending_ = Pending{connection(), message()};
    }
    emit actionRequested(name, platformData);
    // Still set when no handler called takeAnswer().
    if (pending_) {
        pending_->connection.send(pending_->message.createReply());
        pending_.reset();
    }
}

ApplicationInterface::Answer ApplicationInterface::takeAnswer() {
    // A call from inside the process, or a second take, has no caller waiting.
    if (!pending_)
        return [](const QString&, const QString&) {};
    Pending pending = std::move(*pending_);
    pending_.reset();
    // Holds its own copies, so it works after pending_ is emptied. Refusal "KeyboardBusy" sends
    // the error io.github.pulcro.Pulcro.Error.Refused.KeyboardBusy.
    return [pending](const QString& refusal, const QString& text) {
        QDBusConnection connection = pending.connection;
        if (refusal.isEmpty())
            connection.send(pending.message.createReply());
        else
            connection.send(pending.message.createErrorReply(
                QString::fromLatin1(kRefusedError) + QLatin1Char('.') + refusal, text));
    };
}

} // namespace pulcro
