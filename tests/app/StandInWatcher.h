#pragma once

#include <QDBusMessage>
#include <QMutex>
#include <QObject>
#include <QStringList>

namespace pulcro::testing {

// The desktop's StatusNotifierWatcher, as a panel that hosts tray items would run it: it says a
// host is there and records the items that register. It runs on a thread of its own so that the
// program's blocking calls to it are answered.
class StandInWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const {
        QMutexLocker lock(&mutex_);
        return items_;
    }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        // An item names its bus name, or only its object path (then the sender is the item).
        const QString name = service.startsWith(QLatin1Char('/')) ? message.service() : service;
        QMutexLocker lock(&mutex_);
        items_ << name;
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    mutable QMutex mutex_;
    QStringList items_;
};

} // namespace pulcro::testing
