#include "PolkitAuthority.h"

#include "platform/linux/session/BusConnection.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QVariantMap>

namespace pulcro {

namespace {

// polkit's subject: a kind and its details, (sa{sv}) on the bus.
struct PolkitSubject {
    QString kind;
    QVariantMap details;
};

// polkit's answer, (bba{ss}).
struct PolkitResult {
    bool authorized = false;
    bool challenge = false;
    QMap<QString, QString> details;
};

} // namespace
} // namespace pulcro

Q_DECLARE_METATYPE(pulcro::PolkitSubject)
Q_DECLARE_METATYPE(pulcro::PolkitResult)

namespace pulcro {

namespace {

QDBusArgument& operator<<(QDBusArgument& a, const PolkitSubject& s) {
    a.beginStructure();
    a << s.kind << s.details;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, PolkitSubject& s) {
    a.beginStructure();
    a >> s.kind >> s.details;
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const PolkitResult& r) {
    a.beginStructure();
    a << r.authorized << r.challenge << r.details;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, PolkitResult& r) {
    a.beginStructure();
    a >> r.authorized >> r.challenge >> r.details;
    a.endStructure();
    return a;
}

void registerTypes() {
    static const bool once = [] {
        qDBusRegisterMetaType<PolkitSubject>();
        qDBusRegisterMetaType<PolkitResult>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        return true;
    }();
    (void)once;
}

// polkit answers in milliseconds; a busy or absent one must not hold the main loop for long.
constexpr int kCallTimeoutMs = 3000;

const QString kService = QStringLiteral("org.freedesktop.PolicyKit1");
const QString kPath = QStringLiteral("/org/freedesktop/PolicyKit1/Authority");
const QString kInterface = QStringLiteral("org.freedesktop.PolicyKit1.Authority");

PolkitAuthority::Answer answerOf(const QDBusMessage& reply) {
    using Answer = PolkitAuthority::Answer;
    // polkit's own errors (an action it does not know, a subject it cannot find) are refusals;
    // anything else means no polkit answered.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName().startsWith(QLatin1String("org.freedesktop.PolicyKit1.Error.")))
        return Answer::no;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return Answer::unavailable;
    const QVariant v = reply.arguments().first();
    if (!v.canConvert<QDBusArgument>())
        return Answer::unavailable;
    PolkitResult result;
    v.value<QDBusArgument>() >> result;
    if (result.authorized)
        return Answer::yes;
    if (result.challenge)
        return Answer::challenge;
    return Answer::no;
}

} // namespace

PolkitAuthority::PolkitAuthority(const QString& busAddress)
    : bus_(busConnection(busAddress, QDBusConnection::SystemBus, QStringLiteral("polkit"))) {
    registerTypes();
}

QDBusMessage PolkitAuthority::question(const QString& actionId) const {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CheckAuthorization"));
    // The subject is this process, named by its own connection to the bus: polkit reads who and
    // where we are from that connection, not from anything we claim.
    PolkitSubject subject{QStringLiteral("system-bus-name"),
                          {{QStringLiteral("name"), QVariant::fromValue(bus_.baseService())}}};
    const quint32 noInteraction = 0;
    call << QVariant::fromValue(subject) << actionId
         << QVariant::fromValue(QMap<QString, QString>()) << noInteraction << QString();
    return call;
}

PolkitAuthority::Answer PolkitAuthority::check(const QString& actionId) const {
    if (!bus_.isConnected())
        return Answer::unavailable;
    return answerOf(bus_.call(question(actionId), QDBus::Block, kCallTimeoutMs));
}

void PolkitAuthority::ask(const QString& actionId, QObject* context,
                          std::function<void(Answer)> answered) {
    if (!bus_.isConnected()) {
        QMetaObject::invokeMethod(
            context, [answered = std::move(answered)] { answered(Answer::unavailable); },
            Qt::QueuedConnection);
        return;
    }
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(question(actionId), kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, context,
            [watcher, answered = std::move(answered)] {
                watcher->deleteLater();
                answered(answerOf(watcher->reply()));
            });
    // Without a context any more, the watcher is not left behind until the call ends.
    connect(context, &QObject::destroyed, watcher, &QObject::deleteLater);
}

bool PolkitAuthority::followChanges(QObject* context, std::function<void()> changed) {
    if (!bus_.isConnected())
        return false;
    if (!following_)
        following_ = bus_.connect(kService, kPath, kInterface, QStringLiteral("Changed"), this,
                                  SLOT(onChanged()));
    if (!following_)
        return false;
    connect(this, &PolkitAuthority::polkitChanged, context, std::move(changed));
    return true;
}

void PolkitAuthority::onChanged() {
    emit polkitChanged();
}

} // namespace pulcro
