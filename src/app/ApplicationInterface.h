#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace pulcro {

// org.freedesktop.Application as the desktop (and a second start of Pulcro) calls it: Activate
// brings the main window up, ActivateAction runs one of the named actions ("lock"), Open has
// nothing to open and activates. Main thread only.
class ApplicationInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // The actions of the launcher entry, in its order.
    static QStringList actionNames();

    // The error name an action's caller hears when the action was refused; the cause's name
    // follows it (".KeyboardBusy").
    static constexpr const char* kRefusedError = "io.github.pulcro.Pulcro.Error.Refused";

    explicit ApplicationInterface(QObject* parent = nullptr);

    // The answer to the D-Bus caller of the action being handled, for a handler of
    // actionRequested to call once the action's outcome is known: no arguments for success, or
    // the refusal's error name suffix and message. A handler that does not take it leaves the
    // caller answered with success as soon as it returns.
    using Answer = std::function<void(const QString& refusal, const QString& message)>;
    Answer takeAnswer();

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // An action that is not in actionNames() is answered with an InvalidArgs error.
    void ActivateAction(const QString& name, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    struct Pending {
        QDBusConnection connection;
        QDBusMessage message;
    };
    std::optional<Pending> pending_;

signals:
    void activateRequested(const QVariantMap& platformData);
    void actionRequested(const QString& name, const QVariantMap& platformData);
};

} // namespace pulcro
