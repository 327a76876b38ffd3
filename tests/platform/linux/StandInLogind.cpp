#include "StandInLogind.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>

namespace pulcro::testing {

StandInLogind::StandInLogind(const QString& busAddress)
    : bus_(QDBusConnection::connectToBus(busAddress, QStringLiteral("standin-logind"))) {
    if (!bus_.isConnected())
        return;
    ready_ = bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), this,
                                        QDBusConnection::SubPath) &&
             bus_.registerService(QStringLiteral("org.freedesktop.login1")) &&
             bus_.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) &&
             bus_.registerService(QStringLiteral("org.gnome.ScreenSaver")) &&
             bus_.registerService(QStringLiteral("org.gnome.Mutter.DisplayConfig"));
}

StandInLogind::~StandInLogind() {
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/login1"),
                          QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(QStringLiteral("standin-logind"));
}

std::vector<StandInLogind::BrightnessRequest> StandInLogind::brightnessRequests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

int StandInLogind::getSessionCalls() const {
    QMutexLocker lock(&mutex_);
    return getSessionCalls_;
}

QString StandInLogind::introspect(const QString&) const {
    return QString();
}

bool StandInLogind::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString member = message.member();
    const QVariantList args = message.arguments();
    if (member == QLatin1String("GetSession") && message.path() == "/org/freedesktop/login1") {
        {
            QMutexLocker lock(&mutex_);
            ++getSessionCalls_;
        }
        connection.send(message.createReply(
            QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(sessionPath)))));
        return true;
    }
    if (member == QLatin1String("SetBrightness") && args.size() == 3) {
        {
            QMutexLocker lock(&mutex_);
            requests_.push_back({args[0].toString(), args[1].toString(), args[2].toUInt()});
        }
        connection.send(message.createReply());
        return true;
    }
    if (member == QLatin1String("Get") && args.size() == 2 &&
        args[1].toString() == QLatin1String("Active")) {
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(active))));
        return true;
    }
    connection.send(
        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                 QStringLiteral("not in the stand-in")));
    return true;
}

void sendSignal(QDBusConnection& from, const QString& path, const QString& interface,
                const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    from.send(signal);
}

} // namespace pulcro::testing
