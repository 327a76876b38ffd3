#pragma once

#include <QDBusConnection>
#include <QString>

namespace pulcro {

// Asks polkit, without any interaction, whether this process may perform an action.
class PolkitAuthority {
public:
    enum class Answer {
        yes,         // allowed now, no question asked
        challenge,   // allowed once the user (or an administrator) authenticates
        no,          // denied
        unavailable, // no polkit on the system bus, or it could not answer
    };

    // An empty address means the system bus.
    explicit PolkitAuthority(const QString& busAddress = QString());

    // CheckAuthorization for this process's own bus name, with no interaction allowed.
    Answer check(const QString& actionId) const;

private:
    QDBusConnection bus_;
};

} // namespace pulcro
