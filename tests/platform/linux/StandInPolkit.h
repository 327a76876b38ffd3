#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QString>
#include <QThread>

namespace pulcro::testing {

// The test's own polkit authority on a private bus: answers CheckAuthorization as scripted and
// records what it was asked. It answers from a thread of its own, as a real polkit answers from
// another process, so a caller that blocks its main thread on the call still gets a reply. It can
// hold its replies back (a busy polkit) and send polkit's Changed signal.
class StandInPolkit final : public QDBusVirtualObject {
public:
    enum class Answer { yes, challenge, no, polkitError };

    struct Question {
        QString subjectKind;
        QString subjectName;
        QString actionId;
        quint32 flags = 0;
    };

    explicit StandInPolkit(const QString& busAddress);
    ~StandInPolkit() override;

    bool isReady() const { return ready_; }
    void setAnswer(Answer a);
    int calls() const;
    Question lastQuestion() const;
    // While held, questions are recorded but not answered; releasing answers them with the
    // answer set then.
    void holdReplies();
    void releaseReplies();
    // polkit's signal that its actions, rules or authorisations changed.
    void sendChanged();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void reply(const QDBusMessage& message, Answer answer);

    QThread thread_;
    QDBusConnection bus_;
    bool ready_ = false;
    mutable QMutex mutex_;
    Answer answer_ = Answer::no;
    int calls_ = 0;
    Question last_;
    bool holding_ = false;
    QList<QDBusMessage> held_;
};

} // namespace pulcro::testing
