/*
 * Plays logind on a test bus and also owns the names of the screen savers and of Mutter's display
 * configuration, so that signals sent from its connection count as theirs. One virtual object
 * takes the calls for the login1 path and everything below it, and handleMessage() picks the reply
 * from the member, the arguments and sometimes the path. Calls are handled on a worker thread
 * while tests set answers and read records from their own, so the records and the values set
 * through the setters are guarded by one mutex.
 */
#include "StandInLogind.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QMutexLocker>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace pulcro::testing {
namespace {

// The (so) pairs logind answers with: a user's display session, a session's seat.
struct IdAndPath {
    QString id;
    QDBusObjectPath path;
};

// The (uo) pair of a session's user: uid, object path.
struct UidAndPath {
    quint32 uid = 0;
    QDBusObjectPath path;
};

} // namespace
} // namespace pulcro::testing

// The macro has to stand at global scope with full names, which is why the namespaces are closed
// and opened again around it. QVariant::fromValue() needs these declarations.
Q_DECLARE_METATYPE(pulcro::testing::IdAndPath)
Q_DECLARE_METATYPE(pulcro::testing::UidAndPath)

namespace pulcro::testing {
namespace {

// The structure markers make the two values one (so) argument instead of two separate ones.
QDBusArgument& operator<<(QDBusArgument& a, const IdAndPath& v) {
    a.beginStructure();
    a << v.id << v.path;
    a.endStructure();
    return a;
}

// Registering the type with Qt needs both directions; the fields must be read in the order in
// which they are written.
const QDBusArgument& operator>>(const QDBusArgument& a, IdAndPath& v) {
    a.beginStructure();
    a >> v.id >> v.path;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const UidAndPath& v) {
    a.beginStructure();
    a << v.uid << v.path;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, UidAndPath& v) {
    a.beginStructure();
    a >> v.uid >> v.path;
    a.endStructure();
    return a;
}

// Properties.Get answers with a D-Bus variant, so the value is wrapped in a QDBusVariant; the
// outer QVariant is only Qt's carrier for a message argument.
template <typename T> QVariant property(const T& value) {
    return QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
}

// An object path may not be empty, so no seat is given as an empty id with the path "/". A seat
// "seat0" becomes that id with /org/freedesktop/login1/seat/seat0.
IdAndPath seatOf(const QString& seat) {
    return seat.isEmpty()
               ? IdAndPath{QString(), QDBusObjectPath(QStringLiteral("/"))}
               : IdAndPath{seat,
                           QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/seat/") + seat)};
}

} // namespace

// Passes each call on to its owner, on the thread it was moved to. The owner deletes it in its
// destructor, so the reference stays valid for as long as the responder exists.
class StandInLogind::Responder final : public QDBusVirtualObject {
public:
    explicit Responder(StandInLogind& owner) : owner_(owner) {}
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        return owner_.handleMessage(message, connection);
    }

private:
    StandInLogind& owner_;
};

StandInLogind::StandInLogind(const QString& busAddress)
    : bus_(QDBusConnection::connectToBus(busAddress, QStringLiteral("standin-logind"))) {
    if (!bus_.isConnected())
        return;
    // Qt can only marshal these structures once they are registered, so this comes before the
    // first call can be answered.
    qDBusRegisterMetaType<IdAndPath>();
    qDBusRegisterMetaType<UidAndPath>();
    responder_ = new Responder(*this);
    // Registering gives the responder a child; it must be made on the responder's own thread,
    // so the responder moves (with that child) only once registered.
    ready_ = bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), responder_,
                                        QDBusConnection::SubPath);
    responder_->moveToThread(&thread_);
    thread_.start();
    // The names are claimed after the object is in place and its thread runs, so a caller that
    // finds a name also gets answers. The chain stops at the first failure, and `ready_` is true
    // only if every step succeeded.
    ready_ = ready_ && bus_.registerService(QStringLiteral("org.freedesktop.login1")) &&
             bus_.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) &&
             bus_.registerService(QStringLiteral("org.gnome.ScreenSaver")) &&
             bus_.registerService(QStringLiteral("org.gnome.Mutter.DisplayConfig"));
}

StandInLogind::~StandInLogind() {
    // Calls are cut off first, then the connection is closed and the thread ended; only then may
    // the responder be deleted.
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/login1"),
                          QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(QStringLiteral("standin-logind"));
    thread_.quit();
    thread_.wait();
    delete responder_; // its thread has ended: nothing else can reach it
    for (int fd : inhibitorEnds_)
        ::close(fd);
}

// Returns a copy made under the lock, so a test can walk through it while the worker thread adds
// more.
std::vector<StandInLogind::InhibitRequest> StandInLogind::inhibitRequests() const {
    QMutexLocker lock(&mutex_);
    return inhibitRequests_;
}

// The index counts the granted Inhibit calls from zero; one that has not happened yet counts as
// not held.
bool StandInLogind::inhibitorHeld(std::size_t index) const {
    QMutexLocker lock(&mutex_);
    if (index >= inhibitorEnds_.size())
        return false;
    // The read end hangs up once no writer is left.
    pollfd p{inhibitorEnds_[index], POLLIN, 0};
    // With a timeout of zero this only looks. Nothing is written to the pipe here, so a result of
    // 0 means a write end is still open, while a hang-up makes it 1 and the inhibitor counts as
    // released.
    return ::poll(&p, 1, 0) == 0;
}

std::vector<StandInLogind::BrightnessRequest> StandInLogind::brightnessRequests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

int StandInLogind::getSessionCalls() const {
    QMutexLocker lock(&mutex_);
    return getSessionCalls_;
}

int StandInLogind::activeReads() const {
    QMutexLocker lock(&mutex_);
    return activeReads_;
}

// An empty id stands for a user without a display session; the Display property then answers with
// an empty id and the path "/".
void StandInLogind::setDisplaySession(const QString& id) {
    QMutexLocker lock(&mutex_);
    displaySession_ = id;
}

void StandInLogind::setSeat(const QString& seat) {
    QMutexLocker lock(&mutex_);
    seat_ = seat;
}

qint64 StandInLogind::userAsked() const {
    QMutexLocker lock(&mutex_);
    return userAsked_;
}

// Without a value, GetSessionByPID answers NoSessionForPID, and property reads on the caller's
// session path answer UnknownObject.
void StandInLogind::setCallerSession(std::optional<CallerSession> session) {
    QMutexLocker lock(&mutex_);
    callerSession_ = std::move(session);
}

qint64 StandInLogind::pidAsked() const {
    QMutexLocker lock(&mutex_);
    return pidAsked_;
}

// Runs on the responder's thread. The first matching branch answers, so their order matters, and
// the result is always true because each path sends a reply or an error.
bool StandInLogind::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString member = message.member();
    const QVariantList args = message.arguments();
    if (member == QLatin1String("GetSessionByPID") && args.size() == 1) {
        QMutexLocker lock(&mutex_);
        pidAsked_ = args[0].toUInt();
        // The failure switch comes before the configured session. The pid is recorded in either
        // case, so a test can see what was asked even when the call fails.
        if (failSessionByPid)
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("broken")));
        else if (!callerSession_)
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                QStringLiteral("PID does not belong to any known session")));
        else
            connection.send(message.createReply(
                QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(callerSessionPath)))));
        return true;
    }
    // Must come before the Seat and Active branches further down: those do not look at the path
    // and would answer for the caller's session with the other session's values.
    if (member == QLatin1String("Get") && args.size() == 2 &&
        message.path() == QLatin1String(callerSessionPath)) {
        QMutexLocker lock(&mutex_);
        const QString name = args[1].toString();
        if (!callerSession_ ||
            args[0].toString() != QLatin1String("org.freedesktop.login1.Session"))
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), QStringLiteral("no")));
        else if (name == QLatin1String("Id"))
            connection.send(message.createReply(property(callerSession_->id)));
        else if (name == QLatin1String("User"))
            connection.send(message.createReply(property(
                UidAndPath{callerSession_->uid,
                           QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/user/_%1")
                                               .arg(callerSession_->uid))})));
        else if (name == QLatin1String("Seat"))
            connection.send(message.createReply(property(seatOf(callerSession_->seat))));
        else if (name == QLatin1String("Active")) {
            // Shares its counter with the general Active branch, so activeReads() adds up the
            // reads of both sessions.
            ++activeReads_;
            connection.send(message.createReply(property(callerSession_->active)));
        } else
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), name));
        return true;
    }
    // The session id asked for is not looked at: each call gets the same path and is counted.
    if (member == QLatin1String("GetSession") && message.path() == "/org/freedesktop/login1") {
        {
            // The inner block gives the lock back before the reply is sent.
            QMutexLocker lock(&mutex_);
            ++getSessionCalls_;
        }
        connection.send(message.createReply(
            QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(sessionPath)))));
        return true;
    }
    if (member == QLatin1String("GetUser") && args.size() == 1) {
        {
            QMutexLocker lock(&mutex_);
            // Noted before the check for an unknown user, so userAsked() also holds the uid of a
            // refused call.
            userAsked_ = args[0].toUInt();
        }
        if (!knowsUser) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchUser"),
                                         QStringLiteral("no such user")));
            return true;
        }
        // Uid 1000 gives /org/freedesktop/login1/user/_1000.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(
            QStringLiteral("/org/freedesktop/login1/user/_%1").arg(args[0].toUInt())))));
        return true;
    }
    if (member == QLatin1String("Get") && args.size() == 2 &&
        args[0].toString() == QLatin1String("org.freedesktop.login1.User") &&
        args[1].toString() == QLatin1String("Display")) {
        QMutexLocker lock(&mutex_);
        const IdAndPath display =
            displaySession_.isEmpty()
                ? IdAndPath{QString(), QDBusObjectPath(QStringLiteral("/"))}
                : IdAndPath{displaySession_, QDBusObjectPath(QString::fromLatin1(sessionPath))};
        connection.send(message.createReply(property(display)));
        return true;
    }
    if (member == QLatin1String("Get") && args.size() == 2 &&
        args[1].toString() == QLatin1String("Seat")) {
        QMutexLocker lock(&mutex_);
        connection.send(message.createReply(property(seatOf(seat_))));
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
    // With refuseInhibit set this branch is passed over and the call ends in the UnknownMethod
    // error at the bottom.
    if (member == QLatin1String("Inhibit") && args.size() == 4 && !refuseInhibit) {
        int ends[2];
        // The caller gets the write end and the read end stays here to notice its closing.
        // Close-on-exec keeps a program started meanwhile from inheriting a write end, which would
        // make the inhibitor look held for too long.
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("no pipe")));
            return true;
        }
        {
            QMutexLocker lock(&mutex_);
            // Both lists grow under one lock, so the same index means the same request in
            // inhibitRequests() and inhibitorHeld().
            inhibitRequests_.push_back(
                {args[0].toString(), args[1].toString(), args[2].toString(), args[3].toString()});
            inhibitorEnds_.push_back(ends[0]);
        }
        // The reply carries its own copy of the write end; ours closes now.
        connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        ::close(ends[1]);
        return true;
    }
    if (member == QLatin1String("Get") && args.size() == 2 &&
        args[1].toString() == QLatin1String("Active")) {
        {
            QMutexLocker lock(&mutex_);
            ++activeReads_;
        }
        // `active` is loaded atomically and needs no lock; only the counter above does.
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(active.load()))));
        return true;
    }
    // An unknown call gets an error at once, so the caller does not have to wait for its timeout.
    connection.send(
        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                 QStringLiteral("not in the stand-in")));
    return true;
}

// The signal names no destination, so it goes to every connection that subscribed to it. Receivers
// see the connection behind `from` as the sender, which is how a test chooses between a genuine
// and a foreign one.
void sendSignal(QDBusConnection& from, const QString& path, const QString& interface,
                const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    from.send(signal);
}

} // namespace pulcro::testing
