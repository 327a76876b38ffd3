#include "X11InputTap.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

// xkb.h names a member "explicit", which C++ reserves.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

namespace pulcro {

namespace {

constexpr auto kHeartbeatInterval = std::chrono::milliseconds(100);
constexpr std::uint32_t kPointerGrabEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

std::uint8_t xinputOpcode(xcb_connection_t* c) {
    static const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* r =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
    const std::uint8_t opcode = (r && r->present) ? r->major_opcode : 0;
    std::free(r);
    return opcode;
}

bool grabKeyboard(xcb_connection_t* c, xcb_window_t w) {
    auto* r = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 1, w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    return ok;
}

bool grabPointer(xcb_connection_t* c, xcb_window_t w) {
    auto* r = xcb_grab_pointer_reply(c,
                                     xcb_grab_pointer(c, 1, w, kPointerGrabEvents,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                      XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                     nullptr);
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    return ok;
}

} // namespace

std::unique_ptr<X11InputTap> X11InputTap::create(xcb_connection_t* connection, std::uint64_t mask,
                                                 InputFilterCallback callback, void* userData,
                                                 std::chrono::milliseconds stallLimit) {
    if (!connection || xcb_connection_has_error(connection) || !callback)
        return nullptr;
    auto watchdog = X11GrabWatchdog::create(stallLimit);
    if (!watchdog)
        return nullptr;
    std::unique_ptr<X11InputTap> tap(new X11InputTap(
        connection, mask, callback, userData, std::move(watchdog), xinputOpcode(connection)));
    if (!tap->grab())
        return nullptr;
    tap->setDetectableAutoRepeat(true);
    return tap;
}

X11InputTap::X11InputTap(xcb_connection_t* connection, std::uint64_t mask,
                         InputFilterCallback callback, void* userData,
                         std::unique_ptr<X11GrabWatchdog> watchdog, std::uint8_t xinput)
    : connection_(connection), mask_(mask), grabPointer_(maskHasPointerTypes(mask)),
      callback_(callback), userData_(userData), translator_(xinput),
      watchdog_(std::move(watchdog)) {
    heartbeat_.setInterval(kHeartbeatInterval);
    QObject::connect(&heartbeat_, &QTimer::timeout, [this] { heartbeat(); });
    heartbeat_.start();
}

X11InputTap::~X11InputTap() {
    detach();
    ungrab();
    if (restoreAutoRepeat_)
        setDetectableAutoRepeat(false);
    xcb_flush(connection_);
}

bool X11InputTap::grab() {
    if (grabbed_)
        return true;
    grabbed_ = watchdog_->arm([this](xcb_window_t window) {
        if (!grabKeyboard(connection_, window))
            return false;
        if (grabPointer_ && !grabPointer(connection_, window)) {
            xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
            xcb_flush(connection_);
            return false;
        }
        return true;
    });
    return grabbed_;
}

void X11InputTap::ungrab() {
    if (!grabbed_)
        return;
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    if (grabPointer_)
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    watchdog_->disarm();
    grabbed_ = false;
}

void X11InputTap::attach() {
    if (attached_)
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    attached_ = true;
}

void X11InputTap::detach() {
    if (!attached_)
        return;
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    attached_ = false;
}

void X11InputTap::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled)
        grab();
    else
        ungrab();
}

void X11InputTap::heartbeat() {
    watchdog_->beat();
    if (watchdog_->takeFired()) {
        // The grab is gone; the filter hears it the way a slow tap is told it was disabled.
        grabbed_ = false;
        enabled_ = false;
        if (attached_) {
            InputEvent e;
            e.type = event_type::tapReleasedAfterStall;
            callback_(e, userData_);
        }
        return;
    }
    // A re-enable whose grab was refused keeps trying: enabled means the input is held.
    if (enabled_ && !grabbed_)
        grab();
}

void X11InputTap::setDetectableAutoRepeat(bool on) {
    // A held key then gives repeated presses and one release instead of release/press pairs.
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    if (on) {
        auto* before = xcb_xkb_per_client_flags_reply(
            connection_,
            xcb_xkb_per_client_flags(connection_, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0), nullptr);
        const bool wasOn = before && (before->value & flag);
        std::free(before);
        if (wasOn)
            return;
    }
    auto* r = xcb_xkb_per_client_flags_reply(connection_,
                                             xcb_xkb_per_client_flags(connection_,
                                                                      XCB_XKB_ID_USE_CORE_KBD, flag,
                                                                      on ? flag : 0, 0, 0, 0),
                                             nullptr);
    if (on)
        restoreAutoRepeat_ = r && (r->value & flag);
    std::free(r);
}

bool X11InputTap::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!enabled_ || !message || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::optional<InputEvent> input = translator_.translate(event);
    if (!input || !((mask_ >> input->type) & 1u))
        return false;
    return callback_(*input, userData_) == FilterResult::drop;
}

} // namespace pulcro
