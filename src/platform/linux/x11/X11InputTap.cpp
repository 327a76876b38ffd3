#include "X11InputTap.h"

#include "X11WatchdogProtocol.h"

#include <QCoreApplication>

#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

// xkb.h names a member "explicit", which C++ reserves.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

namespace pulcro {

namespace {

// What a grabbed device reports: everything a touchpad or pointing stick does in X.
constexpr std::uint32_t kPadEvents = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS |
                                     XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE |
                                     XCB_INPUT_XI_EVENT_MASK_MOTION;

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

// A grab of one slave device: while it lasts the device is detached from the pointer it drove,
// so its motion moves nothing, and all it does is reported to this client at the grab window.
bool grabDevice(xcb_connection_t* c, xcb_window_t w, std::uint16_t device) {
    auto* r = xcb_input_xi_grab_device_reply(
        c,
        xcb_input_xi_grab_device(c, w, XCB_CURRENT_TIME, XCB_NONE, device,
                                 XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC,
                                 XCB_INPUT_GRAB_OWNER_NO_OWNER, 1, &kPadEvents),
        nullptr);
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    return ok;
}

} // namespace

std::unique_ptr<X11InputTap> X11InputTap::create(xcb_connection_t* connection, TapScope scope,
                                                 InputFilterCallback callback, void* userData,
                                                 const X11PadChooser& isPad,
                                                 const std::string& watchdogProgram,
                                                 TapRefusal* refusal) {
    auto refuse = [refusal](LockRefusal cause, const char* why) {
        if (refusal)
            *refusal = TapRefusal{cause, QString::fromLatin1(why)};
        return nullptr;
    };
    if (!connection || xcb_connection_has_error(connection) || !callback)
        return refuse(LockRefusal::failed, "no usable X11 connection");
    const std::uint8_t xinput = xinputOpcode(connection);
    std::vector<std::uint16_t> pads;
    if (scope == TapScope::keyboardAndPointer && xinput != 0 && isPad) {
        for (const X11PointerDevice& d : X11PointerDevices::list(connection))
            if (isPad(d))
                pads.push_back(d.id);
    }
    auto watchdog = X11GrabWatchdog::start(watchdogProgram);
    if (!watchdog)
        return refuse(LockRefusal::failed, "the grab's watchdog could not be started");
    std::unique_ptr<X11InputTap> tap(new X11InputTap(connection, scope, callback, userData,
                                                     std::move(watchdog), xinput, std::move(pads)));
    // The X server refuses a grab only while another client holds one (a menu, a locker).
    if (!tap->grab())
        return refuse(LockRefusal::keyboardBusy, "another X client holds the keyboard grab");
    tap->setDetectableAutoRepeat(true);
    return tap;
}

X11InputTap::X11InputTap(xcb_connection_t* connection, TapScope scope, InputFilterCallback callback,
                         void* userData, std::unique_ptr<X11GrabWatchdog> watchdog,
                         std::uint8_t xinput, std::vector<std::uint16_t> pads)
    : connection_(connection), scope_(scope), callback_(callback), userData_(userData),
      translator_(xinput), watchdog_(std::move(watchdog)), pads_(std::move(pads)) {
    heartbeat_.setInterval(x11_watchdog::kBeatInterval);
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
        for (std::size_t i = 0; i < pads_.size(); ++i) {
            if (!grabDevice(connection_, window, pads_[i])) {
                ungrabPads(i);
                xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
                xcb_flush(connection_);
                return false;
            }
        }
        return true;
    });
    return grabbed_;
}

void X11InputTap::ungrabPads(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        xcb_input_xi_ungrab_device(connection_, XCB_CURRENT_TIME, pads_[i]);
}

void X11InputTap::ungrab() {
    releaseResentButtons();
    if (!grabbed_)
        return;
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    ungrabPads(pads_.size());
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
        releaseResentButtons();
        grabbed_ = false;
        enabled_ = false;
        if (attached_) {
            callback_(InputEvent::tapLost(TapLoss::afterStall), userData_);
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

bool X11InputTap::isPad(std::uint16_t device) const {
    for (std::uint16_t pad : pads_)
        if (pad == device)
            return true;
    return false;
}

void X11InputTap::resend(const xcb_generic_event_t* event) {
    const auto* d = reinterpret_cast<const X11XIDeviceEvent*>(event);
    if (d->detail == 0 || d->detail > 255)
        return;
    // XTest's own device drives the pointer the pad was detached from, at its position: the
    // click lands on the window under the pointer, ours included.
    const bool press = d->eventType == xinput::buttonPress;
    xcb_test_fake_input(connection_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                        static_cast<std::uint8_t>(d->detail), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    resentHeld_.set(d->detail, press);
}

void X11InputTap::releaseResentButtons() {
    if (resentHeld_.none())
        return;
    for (std::size_t b = 1; b < resentHeld_.size(); ++b) {
        if (resentHeld_.test(b))
            xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(b),
                                XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    resentHeld_.reset();
    xcb_flush(connection_);
}

bool X11InputTap::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!enabled_ || !message || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::optional<std::uint16_t> source = translator_.pointerSource(event);
    if (source) {
        // Pointer events reach the filter only from the devices this tap grabbed; a mouse is
        // left alone, also over Pulcro's own windows.
        if (!isPad(*source))
            return false;
        const std::optional<InputEvent> input = translator_.translate(event);
        if (!input || !tapDelivers(scope_, *input))
            return true;
        if (callback_(*input, userData_) == FilterResult::pass &&
            X11EventTranslator::isButton(event))
            resend(event);
        return true;
    }
    // Only keys are held here (core pointer events over our windows are Qt's): nothing else is
    // translated.
    if (!X11EventTranslator::isKey(event))
        return false;
    const std::optional<InputEvent> input = translator_.translate(event);
    if (!input || !tapDelivers(scope_, *input))
        return false;
    return callback_(*input, userData_) == FilterResult::drop;
}

} // namespace pulcro
