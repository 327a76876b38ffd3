/*
 * Starts a dbus-daemon as a child process, reads the address it prints and opens named connections
 * to it. Startup failures are not thrown: the address stays empty and isRunning() returns false,
 * so callers ask that first.
 */
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace pulcro::testing {

// A dbus-daemon of the test's own, stopped when this goes away.
class PrivateBus {
public:
    PrivateBus() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(5000))
            return;
        // Waits in slices of 100 ms, at most about 5 seconds, for the whole address line.
        for (int i = 0; i < 50 && !daemon_.canReadLine(); ++i)
            daemon_.waitForReadyRead(100);
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        // Connections close while the daemon still runs.
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        if (daemon_.state() != QProcess::NotRunning) {
            // Asks politely first, and kills only after 3 seconds.
            daemon_.terminate();
            if (!daemon_.waitForFinished(3000))
                daemon_.kill();
            daemon_.waitForFinished(1000);
        }
    }
    bool isRunning() const { return !address_.isEmpty(); }
    // A new connection to this bus under a name of its own.
    QDBusConnection connect(const QString& name) {
        // Remembered so that the destructor can close it.
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace pulcro::testing
