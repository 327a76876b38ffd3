#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace pulcro {

class ApplicationInterface;

// One Pulcro per session: the first start owns the application id on the session bus and
// answers org.freedesktop.Application there; a later start hands its request (activate, or an
// action) to that one and ends. Without a session bus every start runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,   // this process owns the name and serves the interface
        secondary, // another process owns the name
        alone,     // no session bus, or the name could not be requested
    };

    SingleInstance(QDBusConnection bus, QString applicationId, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The object path the desktop derives from the application id (dots become slashes).
    static QString objectPath(const QString& applicationId);
    // The startup-notification and activation tokens of this process's environment, as
    // org.freedesktop.Application platform data.
    static QVariantMap platformDataFromEnvironment();

    // Serves the interface, then asks the bus for the name without queueing, so a request
    // that arrives right after the name is ours finds the interface. Once per object.
    Role claim();
    Role role() const { return role_; }
    // The interface served while primary; null otherwise.
    ApplicationInterface* interface() const { return interface_; }

    // From a secondary: asks the owner of the name to activate, or to run an action, and waits
    // for its answer (at most timeoutMs). True when the owner answered without an error.
    bool forwardActivate(const QVariantMap& platformData, int timeoutMs = 5000);
    // `reply`, when given, receives the owner's answer (an error names a refused action).
    bool forwardAction(const QString& name, const QVariantMap& platformData, int timeoutMs = 5000,
                       QDBusMessage* reply = nullptr);

private:
    bool forward(const QString& method, const QVariantList& arguments, int timeoutMs,
                 QDBusMessage* replyOut = nullptr);

    QDBusConnection bus_;
    QString applicationId_;
    Role role_ = Role::alone;
    bool claimed_ = false;
    ApplicationInterface* interface_ = nullptr;
};

} // namespace pulcro
