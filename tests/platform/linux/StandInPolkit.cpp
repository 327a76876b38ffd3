/*
 * Plays polkit's authority on a private bus, answering CheckAuthorization from a worker thread.
 * QtDBus delivers calls to handleMessage on that thread, which unpacks the question, records it,
 * and then either replies at once or parks the message in held_. The test's thread scripts the
 * answer and later releases what was parked. The answer, the counter, the last question and the
 * holding state are shared by both threads, so they are touched only under mutex_; replies go out
 * after the lock is dropped.
 */
#include "StandInPolkit.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMutexLocker>
#include <QVariantMap>

namespace pulcro::testing {

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/PolicyKit1/Authority");
}

StandInPolkit::StandInPolkit(const QString& busAddress)
    : bus_(QDBusConnection::connectToBus(busAddress, QStringLiteral("standin-polkit"))) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    if (!bus_.isConnected())
        return;
    // Registering gives this object a child, which must be made on its own thread: move it (with
    // that child) only once registered.
    ready_ = bus_.registerVirtualObject(kPath, this);
    moveToThread(&thread_);
    thread_.start();
    // The name is claimed last: a caller that finds the service on the bus also finds the object
    // registered and its thread started.
    ready_ = ready_ && bus_.registerService(QStringLiteral("org.freedesktop.PolicyKit1"));
}

StandInPolkit::~StandInPolkit() {
    bus_.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(QStringLiteral("standin-polkit"));
    // A QThread must not be destroyed while running, so wait() blocks until quit() has ended its
    // event loop. If the bus never connected, the thread was never started and both calls return
    // at once.
    thread_.quit();
    thread_.wait();
}

void StandInPolkit::setAnswer(Answer a) {
    QMutexLocker lock(&mutex_);
    answer_ = a;
}

int StandInPolkit::calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
}

StandInPolkit::Question StandInPolkit::lastQuestion() const {
    QMutexLocker lock(&mutex_);
    return last_;
}

void StandInPolkit::holdReplies() {
    QMutexLocker lock(&mutex_);
    holding_ = true;
}

void StandInPolkit::releaseReplies() {
    QList<QDBusMessage> held;
    Answer answer;
    {
        QMutexLocker lock(&mutex_);
        holding_ = false;
        held.swap(held_);
        answer = answer_;
    }
    for (const QDBusMessage& m : held)
        reply(m, answer);
}

void StandInPolkit::sendChanged() {
    bus_.send(QDBusMessage::createSignal(
        kPath, QStringLiteral("org.freedesktop.PolicyKit1.Authority"), QStringLiteral("Changed")));
}

QString StandInPolkit::introspect(const QString&) const {
    return QString();
}

bool StandInPolkit::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QVariantList args = message.arguments();
    // Arguments 0, 1 and 3 are read below, so the count is checked first. Other calls get an error
    // reply, which spares the caller a wait for the timeout.
    if (message.member() != QLatin1String("CheckAuthorization") || args.size() != 5) {
        connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), QStringLiteral("no")));
        return true;
    }
    Question q;
    const QDBusArgument subject = args[0].value<QDBusArgument>();
    QVariantMap details;
    subject.beginStructure();
    subject >> q.subjectKind >> details;
    subject.endStructure();
    q.subjectName = details.value(QStringLiteral("name")).toString();
    q.actionId = args[1].toString();
    q.flags = args[3].toUInt();
    Answer answer;
    {
        QMutexLocker lock(&mutex_);
        ++calls_;
        last_ = q;
        answer = answer_;
        if (holding_) {
            held_.append(message);
            return true;
        }
    }
    reply(message, answer);
    return true;
}

void StandInPolkit::reply(const QDBusMessage& message, Answer answer) {
    if (answer == Answer::polkitError) {
        bus_.send(
            message.createErrorReply(QStringLiteral("org.freedesktop.PolicyKit1.Error.Failed"),
                                     QStringLiteral("Action is not registered")));
        return;
    }
    // The reply is a structure of authorized, challenge and details: yes gives true, false;
    // challenge gives false, true; no gives false, false. The details map stays empty.
    QDBusArgument result;
    result.beginStructure();
    result << (answer == Answer::yes) << (answer == Answer::challenge) << QMap<QString, QString>();
    result.endStructure();
    bus_.send(message.createReply(QVariant::fromValue(result)));
}

} // namespace pulcro::testing
