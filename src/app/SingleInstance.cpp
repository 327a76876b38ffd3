/*
 * Uses ownership of one bus name to settle which process serves requests. claim() picks the role:
 * a primary keeps its object and name registered until the destructor releases them, while the
 * other roles leave neither behind. Both forwarding methods go through forward(), which derives
 * the object path from the application id just as claim() does, so the two processes meet at the
 * same address.
 */
#include "SingleInstance.h"

#include "ApplicationInterface.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace pulcro {

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.Application");
} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QString applicationId, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), applicationId_(std::move(applicationId)) {}

SingleInstance::~SingleInstance() {
    if (role_ == Role::primary) {
        bus_.unregisterObject(objectPath(applicationId_));
        bus_.unregisterService(applicationId_);
    }
}

QString SingleInstance::objectPath(const QString& applicationId) {
    QString path = QLatin1Char('/') + applicationId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    // Hyphens are not allowed in a D-Bus object path: "org.example.My-App" becomes
    // "/org/example/My_App".
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

QVariantMap SingleInstance::platformDataFromEnvironment() {
    QVariantMap data;
    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), startupId);
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty())
        data.insert(QStringLiteral("activation-token"), token);
    return data;
}

SingleInstance::Role SingleInstance::claim() {
    if (claimed_)
        return role_;
    // Set before the attempt, so a failed claim is not retried either: later calls return the role
    // found first.
    claimed_ = true;
    if (!bus_.isConnected() || !bus_.interface())
        return role_ = Role::alone;
    interface_ = new ApplicationInterface(this);
    const QString path = objectPath(applicationId_);
    if (!bus_.registerObject(path, interface_, QDBusConnection::ExportAllSlots)) {
        delete interface_;
        interface_ = nullptr;
        return role_ = Role::alone;
    }
    // Without queueing, a name already owned is refused at once instead of being handed over
    // later; without replacement, a later start cannot take it from this process.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus_.interface()->registerService(applicationId_,
                                          QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return role_ = Role::primary;
    bus_.unregisterObject(path);
    delete interface_;
    interface_ = nullptr;
    // A refused request alone does not show that another process owns the name, so the bus is
    // asked. If that query fails too, value() is false and the role is alone.
    const bool taken = bus_.interface()->isServiceRegistered(applicationId_).value();
    return role_ = taken ? Role::secondary : Role::alone;
}

bool SingleInstance::forwardActivate(const QVariantMap& platformData, int timeoutMs) {
    return forward(QStringLiteral("Activate"), {platformData}, timeoutMs);
}

bool SingleInstance::forwardAction(const QString& name, const QVariantMap& platformData,
                                   int timeoutMs, QDBusMessage* reply) {
    return forward(QStringLiteral("ActivateAction"),
                   {name, QVariant::fromValue(QVariantList()), platformData}, timeoutMs, reply);
}

bool SingleInstance::forward(const QString& method, const QVariantList& arguments, int timeoutMs,
                             QDBusMessage* replyOut) {
    if (!bus_.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        applicationId_, objectPath(applicationId_), kInterface, method);
    message.setArguments(arguments);
    // Blocks without running the event loop. A timeout comes back as an error message, so it
    // counts as a failure below.
    const QDBusMessage reply = bus_.call(message, QDBus::Block, timeoutMs);
    if (replyOut)
        *replyOut = reply;
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace pulcro
