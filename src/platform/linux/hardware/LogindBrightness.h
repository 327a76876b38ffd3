#pragma once

#include <QDBusConnection>
#include <QString>

namespace pulcro {

// Sets a backlight or LED level through logind's Session.SetBrightness, which lets the user of
// the active session change the devices of its seat without root. Thread-safe: the restore
// work calls it off the main thread.
class LogindBrightness {
public:
    // An empty address means the system bus.
    explicit LogindBrightness(const QString& busAddress = QString());

    bool isConnected() const { return bus_.isConnected(); }
    // Sends the request and returns at once; the answer is not awaited.
    void set(const QString& subsystem, const QString& device, quint32 value) const;
    // Sends the request and waits (briefly) for logind's answer, so that it is not lost with a
    // process that ends right after.
    void setAndWait(const QString& subsystem, const QString& device, quint32 value) const;

private:
    QDBusConnection bus_;
};

} // namespace pulcro
