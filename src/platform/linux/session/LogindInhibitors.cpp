/*
 * Asks logind for inhibitor locks and holds the file descriptors it returns, each under a token.
 * take() blocks on the D-Bus call, duplicates the descriptor and stores it in held_; release() or
 * the destructor closes it, which ends the inhibition.
 */
#include "LogindInhibitors.h"

#include "BusConnection.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace pulcro {

namespace {
// logind answers at once; a bus that does not must not hold up the lock for long.
constexpr int kCallTimeoutMs = 1000;
} // namespace

std::unique_ptr<LogindInhibitors> LogindInhibitors::create(const QString& systemBusAddress) {
    QDBusConnection bus =
        busConnection(systemBusAddress, QDBusConnection::SystemBus, QStringLiteral("inhibitors"));
    // Without descriptor passing Inhibit could not deliver its result, so the backend is not
    // offered.
    if (!bus.isConnected() ||
        !(bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return nullptr;
    return std::unique_ptr<LogindInhibitors>(new LogindInhibitors(std::move(bus)));
}

LogindInhibitors::~LogindInhibitors() {
    for (const auto& [token, fd] : held_)
        ::close(fd);
}

QString LogindInhibitors::whatOf(Inhibition what) {
    switch (what) {
    case Inhibition::delaySleepAndShutdown:
        return QStringLiteral("sleep:shutdown");
    case Inhibition::blockPowerKeys:
        return QStringLiteral("handle-power-key:handle-suspend-key:handle-hibernate-key");
    }
    return QString();
}

// The delay mode only postpones sleep or shutdown for a time logind limits, while block stops the
// key handling for as long as the descriptor is open.
QString LogindInhibitors::modeOf(Inhibition what) {
    return what == Inhibition::delaySleepAndShutdown ? QStringLiteral("delay")
                                                     : QStringLiteral("block");
}

// Returns 0 on failure, be it a timeout, an error reply or a failed duplication; real tokens start
// at 1.
InhibitorToken LogindInhibitors::take(Inhibition what, const std::string& why) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << whatOf(what) << QString::fromLatin1(who) << QString::fromStdString(why) << modeOf(what);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return 0;
    const auto descriptor = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    if (!descriptor.isValid())
        return 0;
    // Our own copy, so that the reply's copies closing with it leave exactly one open.
    const int fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    const InhibitorToken token = nextToken_++;
    held_.emplace(token, fd);
    return token;
}

void LogindInhibitors::release(InhibitorToken token) {
    // An unknown or already released token stops here, so no descriptor number is closed twice,
    // which could hit an unrelated file that reused it.
    const auto it = held_.find(token);
    if (it == held_.end())
        return;
    ::close(it->second);
    held_.erase(it);
}

} // namespace pulcro
