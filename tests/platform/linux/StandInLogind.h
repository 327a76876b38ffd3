#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace pulcro::testing {

// The test's own logind on a private bus: owns org.freedesktop.login1, names a session for
// GetSession("auto") and as the display session of the user GetUser asks for (on a seat of the
// test's choice), and, when the test sets one, a session GetSessionByPID names for the caller,
// records SetBrightness requests, answers Get for the session's Active and hands out inhibitors as
// logind does: Inhibit answers with one end of a pipe and the stand-in keeps the other, so it sees
// when the caller has closed every copy of its end. It answers from a thread of its own, as the
// real one answers from its own process: a caller that blocks the main thread on a call still gets
// its answer. It also owns the desktop services the session events listen to. Signals are sent by
// the test.
class StandInLogind final {
public:
    static constexpr const char* sessionPath = "/org/freedesktop/login1/session/_3test";
    static constexpr const char* callerSessionPath = "/org/freedesktop/login1/session/c2";

    // The session GetSessionByPID names for any process, at callerSessionPath.
    struct CallerSession {
        QString id = QStringLiteral("c2");
        quint32 uid = 0;
        QString seat = QStringLiteral("seat0"); // empty: none
        bool active = true;
    };

    struct BrightnessRequest {
        QString subsystem;
        QString device;
        quint32 value;
        bool operator==(const BrightnessRequest&) const = default;
    };

    explicit StandInLogind(const QString& busAddress);
    ~StandInLogind();

    QDBusConnection& bus() { return bus_; }
    bool isReady() const { return ready_; }
    struct InhibitRequest {
        QString what;
        QString who;
        QString why;
        QString mode;
    };

    std::vector<BrightnessRequest> brightnessRequests() const;
    std::vector<InhibitRequest> inhibitRequests() const;
    // True while the caller still holds the inhibitor of the request with this index.
    bool inhibitorHeld(std::size_t index) const;
    // Inhibit answers with an error while this is set.
    std::atomic<bool> refuseInhibit = false;
    int getSessionCalls() const;
    std::atomic<bool> active = true;
    // How often a session's Active was read.
    int activeReads() const;
    // GetUser answers NoSuchUser while this is unset.
    std::atomic<bool> knowsUser = true;
    // The user's display session (empty: none) and that session's seat (empty: none).
    void setDisplaySession(const QString& id);
    void setSeat(const QString& seat);
    // The uid GetUser was last asked for, or -1.
    qint64 userAsked() const;
    // GetSessionByPID answers NoSessionForPID (a process in no session) while none is set.
    void setCallerSession(std::optional<CallerSession> session);
    // The pid GetSessionByPID was last asked for, or -1.
    qint64 pidAsked() const;
    // GetSessionByPID answers a plain failure while this is set.
    std::atomic<bool> failSessionByPid = false;

private:
    class Responder;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection);

    QDBusConnection bus_;
    QThread thread_;
    Responder* responder_ = nullptr;
    bool ready_ = false;
    mutable QMutex mutex_;
    std::vector<BrightnessRequest> requests_;
    std::vector<InhibitRequest> inhibitRequests_;
    std::vector<int> inhibitorEnds_; // the stand-in's end of each inhibitor's pipe
    int getSessionCalls_ = 0;
    int activeReads_ = 0;
    QString displaySession_ = QStringLiteral("3test");
    QString seat_ = QStringLiteral("seat0");
    qint64 userAsked_ = -1;
    std::optional<CallerSession> callerSession_;
    qint64 pidAsked_ = -1;
};

// Sends a signal from a connection: the stand-in's (the genuine sender) or any other.
void sendSignal(QDBusConnection& from, const QString& path, const QString& interface,
                const QString& name, const QVariantList& arguments = {});

} // namespace pulcro::testing
