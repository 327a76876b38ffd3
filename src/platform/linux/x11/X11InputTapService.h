#pragma once

#include "platform/InputTap.h"

#include <string>

struct xcb_connection_t;

namespace pulcro {

class PointingDevices;

// Taps on an X11 session, through Qt's own xcb connection. A lock that blocks the trackpad grabs
// the pointing devices the pointing-device service calls built-in, found among the X server's
// devices by the kernel device they read.
class X11InputTapService final : public InputTapService {
public:
    X11InputTapService(xcb_connection_t* connection, PointingDevices& devices,
                       std::string watchdogProgram)
        : connection_(connection), devices_(devices), watchdogProgram_(std::move(watchdogProgram)) {
    }

    std::unique_ptr<InputTap> createTap(TapScope scope, InputFilterCallback callback,
                                        void* userData) override;
    // X carries key codes up to 255 only: fn never arrives.
    KeyCodeSet undeliverableKeys() const override;
    // Only the built-in devices are grabbed; a mouse goes to the desktop untouched.
    bool seesBuiltInPointerOnly() const override { return true; }
    TapRefusal lastRefusal() const override { return lastRefusal_; }

private:
    xcb_connection_t* const connection_;
    PointingDevices& devices_;
    const std::string watchdogProgram_;
    TapRefusal lastRefusal_;
};

} // namespace pulcro
