#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace pulcro {

// Asks polkit, without any interaction, whether this process may perform an action. Main thread.
class PolkitAuthority final : public QObject {
    Q_OBJECT
public:
    enum class Answer {
        yes,         // allowed now, no question asked
        challenge,   // allowed once the user (or an administrator) authenticates
        no,          // denied
        unavailable, // no polkit on the system bus, or it could not answer
    };

    // An empty address means the system bus.
    explicit PolkitAuthority(const QString& busAddress = QString());

    // CheckAuthorization for this process's own bus name, with no interaction allowed. Waits
    // for the answer (up to 3 s): for a question asked once, before the window shows.
    Answer check(const QString& actionId) const;
    // The same question without waiting: the answer comes to answered from the main loop,
    // unless context has been destroyed by then.
    void ask(const QString& actionId, QObject* context, std::function<void(Answer)> answered);
    // Calls changed whenever polkit says its actions, rules or authorisations changed (while
    // context lives). False when polkit's signal cannot be followed.
    bool followChanges(QObject* context, std::function<void()> changed);

signals:
    void polkitChanged();

private slots:
    void onChanged();

private:
    QDBusMessage question(const QString& actionId) const;

    QDBusConnection bus_;
    bool following_ = false;
};

} // namespace pulcro
