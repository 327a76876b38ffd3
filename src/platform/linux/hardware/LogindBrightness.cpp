/*
 * Both setters build the same SetBrightness call and differ in how it leaves: one queues it on the
 * bus connection, the other blocks for the reply. Neither tells its caller whether logind accepted
 * the value.
 */
#include "LogindBrightness.h"

#include "platform/linux/session/BusConnection.h"

#include <QDBusMessage>

namespace pulcro {

LogindBrightness::LogindBrightness(const QString& busAddress)
    : bus_(busConnection(busAddress, QDBusConnection::SystemBus, QStringLiteral("logind"))) {}

namespace {
constexpr int kExitWaitMs = 500;

QDBusMessage setBrightnessCall(const QString& subsystem, const QString& device, quint32 value) {
    // "auto" is the caller's own session as logind resolves it.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    // The order and the types make up the D-Bus signature "ssu"; quint32 is what marshals as "u".
    call << subsystem << device << value;
    return call;
}
} // namespace

void LogindBrightness::set(const QString& subsystem, const QString& device, quint32 value) const {
    bus_.send(setBrightnessCall(subsystem, device, value));
}

void LogindBrightness::setAndWait(const QString& subsystem, const QString& device,
                                  quint32 value) const {
    // The reply is dropped, so a refusal and a timeout look alike here.
    bus_.call(setBrightnessCall(subsystem, device, value), QDBus::Block, kExitWaitMs);
}

} // namespace pulcro
