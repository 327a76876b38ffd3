#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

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

    explicit ApplicationInterface(QObject* parent = nullptr);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // An action that is not in actionNames() is answered with an InvalidArgs error.
    void ActivateAction(const QString& name, const QVariantList& parameter,
                        const QVariantMap& platformData);

signals:
    void activateRequested(const QVariantMap& platformData);
    void actionRequested(const QString& name, const QVariantMap& platformData);
};

} // namespace pulcro
