/*
 * Turns the X server's screen saver notifications into calls of the watched handlers. create()
 * checks that the server has the extension, selects its notify events on the root windows and
 * installs the new object as a native event filter of the application. The filter picks out the
 * notifications that say the saver is on and queues fire(), which calls the handlers from the
 * event loop.
 */
#include "X11ScreenSaverEvents.h"

#include <QCoreApplication>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace pulcro {

namespace {
// Sends the requests for all roots before waiting for any answer. One refused root makes the
// result false, and so does a setup without screens; selections that other roots accepted are not
// undone.
bool selectNotify(xcb_connection_t* connection) {
    std::vector<xcb_void_cookie_t> cookies;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it)) {
        const std::uint32_t mask = XCB_SCREENSAVER_EVENT_NOTIFY_MASK;
        cookies.push_back(xcb_screensaver_select_input_checked(connection, it.data->root, mask));
    }
    bool ok = !cookies.empty();
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            ok = false;
        }
    }
    return ok;
}
} // namespace

std::unique_ptr<X11ScreenSaverEvents> X11ScreenSaverEvents::create(xcb_connection_t* qtConnection) {
    // The application object must exist by now, as the filter is installed on it below.
    if (!qtConnection || xcb_connection_has_error(qtConnection) || !QCoreApplication::instance())
        return nullptr;
    const xcb_query_extension_reply_t* ext =
        xcb_get_extension_data(qtConnection, &xcb_screensaver_id);
    if (!ext || !ext->present)
        return nullptr;
    xcb_screensaver_query_version_reply_t* version = xcb_screensaver_query_version_reply(
        qtConnection,
        xcb_screensaver_query_version(qtConnection, XCB_SCREENSAVER_MAJOR_VERSION,
                                      XCB_SCREENSAVER_MINOR_VERSION),
        nullptr);
    // Any version reply will do: the number in it is not compared.
    const bool known = version != nullptr;
    std::free(version);
    if (!known || !selectNotify(qtConnection))
        return nullptr;
    // The server assigns each extension its first event number at run time, so the response type
    // is worked out here: a first event of 92 plus notify's 0 gives 92.
    std::unique_ptr<X11ScreenSaverEvents> events(new X11ScreenSaverEvents(
        static_cast<std::uint8_t>(ext->first_event + XCB_SCREENSAVER_NOTIFY)));
    QCoreApplication::instance()->installNativeEventFilter(events.get());
    return events;
}

// The filter's own destructor takes it off the event dispatcher. The selection stays: the
// connection may already be closed, and unfiltered notify events are ignored by Qt.
X11ScreenSaverEvents::~X11ScreenSaverEvents() = default;

WatchToken X11ScreenSaverEvents::watch(SessionEvent event, std::function<void()> handler) {
    // A token is used up even when the event or an empty handler is not kept; unwatch() then finds
    // nothing to erase.
    const WatchToken token = nextToken_++;
    if (event == SessionEvent::screensBlanked && handler)
        handlers_.emplace(token, std::move(handler));
    return token;
}

void X11ScreenSaverEvents::unwatch(WatchToken token) {
    handlers_.erase(token);
}

bool X11ScreenSaverEvents::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event another client sent: 0xdc and 0x5c both count as 0x5c.
    if ((event->response_type & 0x7f) != notifyEvent_)
        return false;
    const auto* notify = static_cast<const xcb_screensaver_notify_event_t*>(message);
    // Handlers run after Qt has finished with this event, never inside its dispatch.
    if (notify->state == XCB_SCREENSAVER_STATE_ON)
        QMetaObject::invokeMethod(this, &X11ScreenSaverEvents::fire, Qt::QueuedConnection);
    return false;
}

void X11ScreenSaverEvents::fire() {
    // A handler may unwatch itself or others: call those watched when the event arrived.
    std::vector<WatchToken> tokens;
    for (const auto& [token, handler] : handlers_)
        tokens.push_back(token);
    for (WatchToken token : tokens) {
        auto it = handlers_.find(token);
        if (it != handlers_.end()) {
            // A copy, because a handler that unwatches itself erases the map's function while it
            // is still running.
            auto handler = it->second;
            handler();
        }
    }
}

} // namespace pulcro
