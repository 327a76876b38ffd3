#pragma once

#include "X11EventTranslator.h"
#include "X11GrabWatchdog.h"
#include "platform/InputTap.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <memory>

namespace pulcro {

// An active keyboard grab (and pointer grab when the mask holds pointer types) on Qt's own
// connection, owner events on so Pulcro's own windows still get what the filter passes. Every
// xcb event Qt reads goes through the native event filter before Qt sees it: a dropped event
// goes nowhere, a passed one is left for Qt. Main thread only.
class X11InputTap final : public InputTap, public QAbstractNativeEventFilter {
public:
    static constexpr std::chrono::milliseconds kStallLimit{2000};

    // nullptr when the grab is refused (held by another client, window not viewable, frozen)
    // or no watchdog connection can be made.
    static std::unique_ptr<X11InputTap> create(xcb_connection_t* connection, std::uint64_t mask,
                                               InputFilterCallback callback, void* userData,
                                               std::chrono::milliseconds stallLimit = kStallLimit);
    // Ungrabs at once.
    ~X11InputTap() override;

    void attach() override;
    void detach() override;
    void setEnabled(bool enabled) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether this tap holds the input now.
    bool isGrabbed() const { return grabbed_; }

private:
    X11InputTap(xcb_connection_t* connection, std::uint64_t mask, InputFilterCallback callback,
                void* userData, std::unique_ptr<X11GrabWatchdog> watchdog, std::uint8_t xinput);
    bool grab();
    void ungrab();
    void heartbeat();
    void setDetectableAutoRepeat(bool on);

    xcb_connection_t* const connection_;
    const std::uint64_t mask_;
    const bool grabPointer_;
    const InputFilterCallback callback_;
    void* const userData_;
    const X11EventTranslator translator_;
    std::unique_ptr<X11GrabWatchdog> watchdog_;
    QTimer heartbeat_;
    bool attached_ = false;
    bool enabled_ = true;
    bool grabbed_ = false;
    bool restoreAutoRepeat_ = false;
};

} // namespace pulcro
