/*
 * Sends brightness changes to logind over D-Bus, either on the system bus or on a bus given by
 * address. The connection is picked once, at construction, and each set() reuses it.
 */
#include "LogindBrightness.h"

#include <QDBusMessage>

namespace pulcro {

namespace {
QDBusConnection connect(const QString& address) {
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("pulcro-logind-") + address);
}
} // namespace

LogindBrightness::LogindBrightness(const QString& busAddress) : bus_(connect(busAddress)) {}

void LogindBrightness::set(const QString& subsystem, const QString& device, quint32 value) const {
    // "auto" is the caller's own session as logind resolves it.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    call << subsystem << device << value;
    // send() only queues the message, so set() returns without waiting and reports no refusal.
    bus_.send(call);
}

} // namespace pulcro
