#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pulcro::testing {

// A dbus-daemon of the test's own, listening in a temporary folder; stopped on destruction.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    // Empty when the daemon could not be started.
    QString address() const { return address_; }
    bool isRunning() const { return !address_.isEmpty(); }
    // A new connection to this bus under a name of its own, closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

} // namespace pulcro::testing
