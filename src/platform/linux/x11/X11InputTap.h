#pragma once

#include "platform/linux/x11/X11EventTranslator.h"
#include "X11GrabWatchdog.h"
#include "X11PointerDevices.h"
#include "platform/InputTap.h"
#include "platform/LockRefusal.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <xcb/xcb.h>

#include <bitset>
#include <memory>
#include <string>
#include <vector>

namespace pulcro {

// An active keyboard grab on Qt's own connection (owner events on, so Pulcro's own windows still
// get what the filter passes) and, when its scope holds the pointer, a grab of each built-in
// pointing device alone: other mice are never held and never reach the filter. Every xcb event
// Qt reads goes through the native event filter before Qt sees it: a dropped event goes nowhere,
// a passed key is left for Qt, a passed button of a grabbed device is sent again through XTest
// so it reaches the window under the pointer. The grab window belongs to the watchdog program.
// Main thread only.
class X11InputTap final : public InputTap, public QAbstractNativeEventFilter {
public:
    // nullptr when a grab is refused (held by another client, frozen) or the watchdog program
    // cannot be started. isPad picks the devices to grab; watchdogProgram is the watchdog's path.
    static std::unique_ptr<X11InputTap> create(xcb_connection_t* connection, TapScope scope,
                                               InputFilterCallback callback, void* userData,
                                               const X11PadChooser& isPad,
                                               const std::string& watchdogProgram,
                                               TapRefusal* refusal = nullptr);
    // Ungrabs at once.
    ~X11InputTap() override;

    void attach() override;
    void detach() override;
    void setEnabled(bool enabled) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether this tap holds the input now.
    bool isGrabbed() const { return grabbed_; }
    // The devices it grabs while it holds the input.
    const std::vector<std::uint16_t>& grabbedDevices() const { return pads_; }
    pid_t watchdogPid() const { return watchdog_->pid(); }

private:
    X11InputTap(xcb_connection_t* connection, TapScope scope, InputFilterCallback callback,
                void* userData, std::unique_ptr<X11GrabWatchdog> watchdog, std::uint8_t xinput,
                std::vector<std::uint16_t> pads);
    bool grab();
    void ungrab();
    void ungrabPads(std::size_t count);
    void heartbeat();
    void setDetectableAutoRepeat(bool on);
    bool isPad(std::uint16_t device) const;
    void resend(const xcb_generic_event_t* event);
    // Lets go of the buttons sent again as pressed whose release never came, so no button stays
    // down on the desktop once the grab ends.
    void releaseResentButtons();

    xcb_connection_t* const connection_;
    const TapScope scope_;
    const InputFilterCallback callback_;
    void* const userData_;
    const X11EventTranslator translator_;
    std::unique_ptr<X11GrabWatchdog> watchdog_;
    const std::vector<std::uint16_t> pads_;
    std::bitset<256> resentHeld_;
    QTimer heartbeat_;
    bool attached_ = false;
    bool enabled_ = true;
    bool grabbed_ = false;
    bool restoreAutoRepeat_ = false;
};

} // namespace pulcro
