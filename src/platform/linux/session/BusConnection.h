#pragma once

#include <QDBusConnection>
#include <QString>

namespace pulcro {

// The standard bus, or the bus at `address` (tests run private ones), connected under a name of
// its own for each role so that two backends never share a private connection by accident.
inline QDBusConnection busConnection(const QString& address, QDBusConnection::BusType standard,
                                     const QString& role) {
    if (address.isEmpty())
        return standard == QDBusConnection::SystemBus ? QDBusConnection::systemBus()
                                                      : QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("pulcro-") + role + '-' + address);
}

} // namespace pulcro
