#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace pulcro {

// Shows a notification through the desktop's notification server (org.freedesktop.Notifications
// on the session bus). Without a server nothing is shown and nothing is said. The call never
// waits: the answer comes back through answered(). Main thread only.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);

    // Asks the server to show summary and body under Pulcro's name and icon.
    void notify(const QString& summary, const QString& body);

signals:
    // The server's answer to a notify(): true when it took the notification, false when there
    // is no server or it refused.
    void answered(bool shown);

private:
    QDBusConnection bus_;
};

} // namespace pulcro
