#pragma once

#include "platform/SessionEvents.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>

class QDBusMessage;

namespace pulcro {

// The session events that end a lock, from logind on the system bus (sleep, shutdown, the
// session's Lock signal and its Active property) and from the desktop on the session bus (the
// screen saver's ActiveChanged, Mutter's display power-save mode). A signal counts only when
// its sender is the current owner of the service's well-known name; anyone else on the bus is
// ignored. Handlers run on the main thread.
class DBusSessionEvents final : public QObject, public SessionEvents {
    Q_OBJECT
public:
    // Empty addresses mean the standard system and session buses.
    DBusSessionEvents(const QString& systemBusAddress, const QString& sessionBusAddress,
                      QObject* parent = nullptr);
    ~DBusSessionEvents() override;

    // The backend when at least one of the buses is reachable, or nullptr.
    static std::unique_ptr<DBusSessionEvents> create(const QString& systemBusAddress = QString(),
                                                     const QString& sessionBusAddress = QString());

    bool isConnected() const { return system_.isConnected() || session_.isConnected(); }
    // The logind session whose Lock and Active are watched; empty until logind named one.
    QString sessionPath() const { return sessionPath_; }

    WatchToken watch(SessionEvent event, std::function<void()> handler) override;
    void unwatch(WatchToken token) override;

signals:
    // logind named the session and its signals are now watched.
    void sessionWatched();

private slots:
    void onPrepareForSleep(bool start, const QDBusMessage& message);
    void onPrepareForShutdown(bool start, const QDBusMessage& message);
    void onSessionLock(const QDBusMessage& message);
    void onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated, const QDBusMessage& message);
    void onScreenSaverActiveChanged(bool active, const QDBusMessage& message);
    void onDisplayConfigPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                          const QStringList& invalidated,
                                          const QDBusMessage& message);

private:
    void trackOwner(QDBusConnection& bus, const QString& name);
    bool sentByOwner(const QDBusMessage& message, const QString& name) const;
    void watchLogindSession();
    void unwatchLogindSession();
    void fire(SessionEvent event);

    QDBusConnection system_;
    QDBusConnection session_;
    QHash<QString, QString> owners_; // well-known name -> unique name of its owner
    QString sessionPath_;
    std::map<WatchToken, std::pair<SessionEvent, std::function<void()>>> handlers_;
    WatchToken nextToken_ = 1;
};

} // namespace pulcro
