#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace pulcro::testing {

// A dbus-daemon of the test's own, listening in a temporary folder; stopped on destruction.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    // Empty when the daemon could not be started.
    QString address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

} // namespace pulcro::testing
