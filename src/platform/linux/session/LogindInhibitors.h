#pragma once

#include "platform/Inhibitors.h"

#include <QDBusConnection>
#include <QString>

#include <map>
#include <memory>

namespace pulcro {

// Inhibitors taken from logind's Manager.Inhibit on the system bus. The answer is a file
// descriptor that is the inhibitor itself: logind holds off while any copy of it is open, so
// this keeps the only copy and closes it on release (and on destruction, and when the process
// ends for any reason). Main thread only.
class LogindInhibitors final : public Inhibitors {
public:
    // The application name logind shows as the inhibitor's owner.
    static constexpr const char* who = "Pulcro";

    ~LogindInhibitors() override;

    // The backend when the bus is reachable and can pass file descriptors, or nullptr. An
    // empty address means the system bus.
    static std::unique_ptr<LogindInhibitors> create(const QString& systemBusAddress = QString());

    InhibitorToken take(Inhibition what, const std::string& why) override;
    void release(InhibitorToken token) override;

    // What logind is asked for each inhibition: the "what" list and the mode.
    static QString whatOf(Inhibition what);
    static QString modeOf(Inhibition what);

private:
    explicit LogindInhibitors(QDBusConnection bus) : bus_(std::move(bus)) {}

    QDBusConnection bus_;
    std::map<InhibitorToken, int> held_; // token -> the inhibitor's file descriptor
    InhibitorToken nextToken_ = 1;
};

} // namespace pulcro
