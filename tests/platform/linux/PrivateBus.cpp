/*
 * Runs a dbus-daemon as a child process and hands out named connections to it. The constructor
 * writes a configuration, starts the program and reads the address it prints; each early return
 * leaves that address empty, which is how isRunning() learns of the failure. The names given to
 * connect() are remembered so that the destructor can close them before it stops the daemon.
 */
#include "PrivateBus.h"

#include <QFile>
#include <QStandardPaths>

namespace pulcro::testing {

PrivateBus::PrivateBus() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty() || !dir_.isValid())
        return;
    // Anyone may own any name and send anything: the tests play logind and impostors.
    QFile config(dir_.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                                "Configuration 1.0//EN\" "
                                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                "<auth>EXTERNAL</auth><policy context=\"default\">"
                                "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                "<allow own=\"*\"/></policy></busconfig>\n")
                     .arg(dir_.path())
                     .toUtf8());
    // Closing flushes the text to disk before the daemon reads it.
    config.close();
    daemon_.setProgram(program);
    daemon_.setArguments({QStringLiteral("--config-file=") + config.fileName(),
                          QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                          QStringLiteral("--print-address=1")});
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start();
    if (!daemon_.waitForStarted(10000))
        return;
    // Ends with a whole line, or when the daemon exits or stays silent for ten seconds; with
    // nothing read, the address stays empty.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

QDBusConnection PrivateBus::connect(const QString& name) {
    // Qt keeps connection names per process: a name still in use gives back the existing
    // connection, not a new one.
    connections_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

PrivateBus::~PrivateBus() {
    for (const QString& name : connections_)
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

} // namespace pulcro::testing
