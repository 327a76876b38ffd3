/*
 * Turns D-Bus signals from logind, several screen savers and Mutter into session events for
 * registered handlers. The constructor tracks the owner of each service name and subscribes to the
 * signals; the logind session's own signals are added later, once an asynchronous GetSession has
 * returned its path. Each slot checks the sender against owners_ and looks at the content before
 * it calls fire(), which runs the handlers registered for that event. A change of logind's owner
 * drops the session path and, if there is a new owner, starts the search again.
 */
#include "DBusSessionEvents.h"

#include "BusConnection.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <vector>

namespace pulcro {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kDisplayConfig = QStringLiteral("org.gnome.Mutter.DisplayConfig");
const QString kDisplayConfigPath = QStringLiteral("/org/gnome/Mutter/DisplayConfig");

// Screen savers that announce their activation: well-known name, object path and interface.
struct ScreenSaver {
    const char* name;
    const char* path;
};
// For each entry the interface has the same name as the service; onScreenSaverActiveChanged relies
// on this when it uses the interface to look up the owner.
constexpr ScreenSaver kScreenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
    {"org.mate.ScreenSaver", "/org/mate/ScreenSaver"},
    {"org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver"},
    {"org.xfce.ScreenSaver", "/org/xfce/ScreenSaver"},
};

} // namespace

DBusSessionEvents::DBusSessionEvents(const QString& systemBusAddress,
                                     const QString& sessionBusAddress, QObject* parent)
    : QObject(parent), system_(busConnection(systemBusAddress, QDBusConnection::SystemBus,
                                             QStringLiteral("system"))),
      session_(busConnection(sessionBusAddress, QDBusConnection::SessionBus,
                             QStringLiteral("session"))) {
    // Subscribed for any sender: each slot accepts only the current owner of the service's name.
    if (system_.isConnected()) {
        // Must precede watchLogindSession(), which gives up at once while owners_ has no owner for
        // logind.
        trackOwner(system_, kLogind);
        system_.connect(QString(), kLogindPath, kManager, QStringLiteral("PrepareForSleep"), this,
                        SLOT(onPrepareForSleep(bool, QDBusMessage)));
        system_.connect(QString(), kLogindPath, kManager, QStringLiteral("PrepareForShutdown"),
                        this, SLOT(onPrepareForShutdown(bool, QDBusMessage)));
        watchLogindSession();
    }
    if (session_.isConnected()) {
        for (const ScreenSaver& s : kScreenSavers) {
            const QString name = QString::fromLatin1(s.name);
            trackOwner(session_, name);
            session_.connect(QString(), QString::fromLatin1(s.path), name,
                             QStringLiteral("ActiveChanged"), this,
                             SLOT(onScreenSaverActiveChanged(bool, QDBusMessage)));
        }
        trackOwner(session_, kDisplayConfig);
        session_.connect(QString(), kDisplayConfigPath, kProperties,
                         QStringLiteral("PropertiesChanged"), this,
                         SLOT(onDisplayConfigPropertiesChanged(QString, QVariantMap, QStringList,
                                                               QDBusMessage)));
    }
}

DBusSessionEvents::~DBusSessionEvents() = default;

// One reachable bus is enough: the constructor skips the other, whose events then never fire.
std::unique_ptr<DBusSessionEvents> DBusSessionEvents::create(const QString& systemBusAddress,
                                                             const QString& sessionBusAddress) {
    auto events = std::make_unique<DBusSessionEvents>(systemBusAddress, sessionBusAddress);
    if (!events->isConnected())
        return nullptr;
    return events;
}

void DBusSessionEvents::trackOwner(QDBusConnection& bus, const QString& name) {
    // Watch first, then ask, so that no change between the two is missed.
    auto* watcher =
        new QDBusServiceWatcher(name, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& service, const QString&, const QString& newOwner) {
                owners_.insert(service, newOwner);
                // A restarted logind: find our session again.
                if (service == kLogind) {
                    // The old path has to be cleared first, because the GetSession answer is
                    // dropped while a path is set.
                    unwatchLogindSession();
                    if (!newOwner.isEmpty())
                        watchLogindSession();
                }
            });
    // This call blocks until the bus answers. A name without an owner gives an invalid reply and
    // is stored as an empty string, which sentByOwner() refuses; the watcher fills it in when the
    // service appears.
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(name);
    owners_.insert(name, owner.isValid() ? owner.value() : QString());
}

// For a received signal service() is the sender's unique name, such as :1.42, so it is compared
// with the stored unique name and not with the well-known one. The empty check keeps an ownerless
// name from matching a message that has no sender.
bool DBusSessionEvents::sentByOwner(const QDBusMessage& message, const QString& name) const {
    const QString owner = owners_.value(name);
    return !owner.isEmpty() && message.service() == owner;
}

void DBusSessionEvents::watchLogindSession() {
    if (owners_.value(kLogind).isEmpty())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager,
                                                       QStringLiteral("GetSession"));
    // With "auto", logind picks the session itself, so no session id has to be known here.
    call << QStringLiteral("auto");
    // Asked without blocking the main loop; the session's signals count from the answer on.
    auto* pending = new QDBusPendingCallWatcher(system_.asyncCall(call), this);
    connect(
        pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
            const QDBusPendingReply<QDBusObjectPath> reply = *answer;
            answer->deleteLater();
            // If two GetSession calls overlap, the first valid answer sets the path and the second
            // is ignored, so the signals are not connected twice.
            if (!reply.isValid() || !sessionPath_.isEmpty())
                return;
            sessionPath_ = reply.value().path();
            system_.connect(QString(), sessionPath_, kSession, QStringLiteral("Lock"), this,
                            SLOT(onSessionLock(QDBusMessage)));
            system_.connect(
                kLogind, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
            emit sessionWatched();
        });
}

void DBusSessionEvents::unwatchLogindSession() {
    if (sessionPath_.isEmpty())
        return;
    // Qt removes only a connection made with the same arguments, so these calls must mirror the
    // connect calls in watchLogindSession().
    system_.disconnect(QString(), sessionPath_, kSession, QStringLiteral("Lock"), this,
                       SLOT(onSessionLock(QDBusMessage)));
    system_.disconnect(
        kLogind, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    sessionPath_.clear();
}

WatchToken DBusSessionEvents::watch(SessionEvent event, std::function<void()> handler) {
    const WatchToken token = nextToken_++;
    handlers_.emplace(token, std::make_pair(event, std::move(handler)));
    return token;
}

void DBusSessionEvents::unwatch(WatchToken token) {
    handlers_.erase(token);
}

// Handlers run in the order they were registered, since tokens grow and the map is sorted by them.
// One that an earlier handler unwatches in the same round still runs, and one added meanwhile
// waits for the next event.
void DBusSessionEvents::fire(SessionEvent event) {
    // A handler may unwatch; run copies.
    std::vector<std::function<void()>> run;
    for (const auto& [token, h] : handlers_) {
        if (h.first == event)
            run.push_back(h.second);
    }
    for (const auto& f : run)
        f();
}

// logind sends true before the sleep and false after waking; only the first counts.
void DBusSessionEvents::onPrepareForSleep(bool start, const QDBusMessage& message) {
    if (start && sentByOwner(message, kLogind))
        fire(SessionEvent::prepareForSleep);
}

void DBusSessionEvents::onPrepareForShutdown(bool start, const QDBusMessage& message) {
    if (start && sentByOwner(message, kLogind))
        fire(SessionEvent::prepareForShutdown);
}

// While no session is watched sessionPath_ is empty, which no signal's path equals.
void DBusSessionEvents::onSessionLock(const QDBusMessage& message) {
    if (sentByOwner(message, kLogind) && message.path() == sessionPath_)
        fire(SessionEvent::sessionLocked);
}

void DBusSessionEvents::onSessionPropertiesChanged(const QString& interface,
                                                   const QVariantMap& changed,
                                                   const QStringList& invalidated,
                                                   const QDBusMessage& message) {
    if (interface != kSession || !sentByOwner(message, kLogind) || message.path() != sessionPath_)
        return;
    const auto active = changed.constFind(QStringLiteral("Active"));
    // A value sent along settles it: false fires, true only returns, and in neither case is the
    // invalidated list looked at.
    if (active != changed.constEnd()) {
        if (!active->toBool())
            fire(SessionEvent::sessionInactive);
        return;
    }
    if (!invalidated.contains(QStringLiteral("Active")))
        return;
    // Announced without its value: ask for it.
    QDBusMessage get =
        QDBusMessage::createMethodCall(kLogind, sessionPath_, kProperties, QStringLiteral("Get"));
    get << kSession << QStringLiteral("Active");
    auto* pending = new QDBusPendingCallWatcher(system_.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<QDBusVariant> reply = *call;
                call->deleteLater();
                // The reply carries the value at the time of the answer, so a session that is
                // active again by then fires nothing. A failed call fires nothing either.
                if (reply.isValid() && !reply.value().variant().toBool())
                    fire(SessionEvent::sessionInactive);
            });
}

void DBusSessionEvents::onScreenSaverActiveChanged(bool active, const QDBusMessage& message) {
    if (active && sentByOwner(message, message.interface()))
        fire(SessionEvent::sessionLocked);
}

void DBusSessionEvents::onDisplayConfigPropertiesChanged(const QString& interface,
                                                         const QVariantMap& changed,
                                                         const QStringList&,
                                                         const QDBusMessage& message) {
    if (interface != kDisplayConfig || !sentByOwner(message, kDisplayConfig))
        return;
    const auto mode = changed.constFind(QStringLiteral("PowerSaveMode"));
    if (mode == changed.constEnd())
        return;
    // 0 on, 1 standby, 2 suspend, 3 off, -1 unknown.
    bool ok = false;
    const int value = mode->toInt(&ok);
    // Modes 1 to 3 fire; 0, -1 and a value that does not convert to a number do not. A step from 1
    // to 3 fires again, as the previous mode is not kept.
    if (ok && value > 0)
        fire(SessionEvent::screensBlanked);
}

} // namespace pulcro
