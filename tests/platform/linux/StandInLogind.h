#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QString>
#include <QVariantList>

#include <vector>

namespace pulcro::testing {

// The test's own logind on a private bus: owns org.freedesktop.login1, names a session for
// GetSession("auto"), records SetBrightness requests and answers Get for the session's Active.
// It also owns the desktop services the session events listen to. Signals are sent by the test.
class StandInLogind final : public QDBusVirtualObject {
public:
    static constexpr const char* sessionPath = "/org/freedesktop/login1/session/_3test";

    struct BrightnessRequest {
        QString subsystem;
        QString device;
        quint32 value;
        bool operator==(const BrightnessRequest&) const = default;
    };

    explicit StandInLogind(const QString& busAddress);
    ~StandInLogind() override;

    QDBusConnection& bus() { return bus_; }
    bool isReady() const { return ready_; }
    std::vector<BrightnessRequest> brightnessRequests() const;
    int getSessionCalls() const;
    bool active = true;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection bus_;
    bool ready_ = false;
    mutable QMutex mutex_;
    std::vector<BrightnessRequest> requests_;
    int getSessionCalls_ = 0;
};

// Sends a signal from a connection: the stand-in's (the genuine sender) or any other.
void sendSignal(QDBusConnection& from, const QString& path, const QString& interface,
                const QString& name, const QVariantList& arguments = {});

} // namespace pulcro::testing
