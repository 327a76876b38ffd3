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
    emit actionRequested(name, platformData);
}

} // namespace pulcro
