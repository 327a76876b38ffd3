/*
 * Sends each notification as an asynchronous Notify call on the bus it was given and turns the
 * finished reply into answered(), so a caller hears the outcome from the event loop, after
 * notify() has returned.
 */
#include "DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>

namespace pulcro {

namespace {
constexpr int kAnswerTimeoutMs = 5000;
} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

void DesktopNotifier::notify(const QString& summary, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The desktop entry lets the server show Pulcro's own name and icon.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral(PULCRO_APP_ID)}};
    // The order and types follow the Notify signature: 0u replaces no earlier notification, the
    // empty list offers no actions, and -1 leaves the expiry time to the server.
    call << QStringLiteral("Pulcro") << 0u << QStringLiteral(PULCRO_APP_ID) << summary << body
         << QStringList() << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                emit answered(!done->isError());
            });
}

} // namespace pulcro
