/*
 * Keeps key legends in step with the X server's core keyboard. create() sets up XKB on Qt's
 * connection, selects the events needed and does a first reload(). After that the native event
 * filter drives everything: keyboard and map notifications queue one reload() of the whole keymap,
 * while state notifications only pass the new group to setGroup(). Both paths end in relegend(),
 * which compares with the stored legends and emits changed() when they differ.
 */
#include "X11KeymapLegendSource.h"

#include "XkbLegends.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
// xkb.h names a struct member "explicit", which C++ reserves.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>

namespace pulcro {

std::unique_ptr<X11KeymapLegendSource> X11KeymapLegendSource::create() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    // Filled in by the setup call; the filter recognises XKB events by this number.
    std::uint8_t firstEvent = 0;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    // A negative id means the server did not name a core keyboard.
    if (device < 0)
        return nullptr;
    // The keymap comes complete from the server, so the context needs no include paths to XKB
    // files.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    if (!context)
        return nullptr;

    // Only the parts this source reads are touched: the selections of Qt's own keyboard code
    // on the same connection stay as they are.
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS;
    constexpr std::uint16_t groupParts =
        XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE |
        XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details{};
    // Each pair names the bits the request touches and then their new values; bits left out of the
    // first keep their setting. New keyboards are reported only when the keycodes change, and
    // state only when the group does.
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = groupParts;
    details.stateDetails = groupParts;
    // The two zeros are the clear and select-all masks: no kind of event is deselected, and each
    // one is selected through its details.
    xcb_xkb_select_events_aux(connection, xcb_xkb_device_spec_t(device), events, 0, 0, mapParts,
                              mapParts, &details);

    // From here the source owns the context and releases it in its destructor.
    std::unique_ptr<X11KeymapLegendSource> source(
        new X11KeymapLegendSource(connection, context, firstEvent, device));
    // Fills the legends before the caller has the object, so they are ready at once and this first
    // changed() has no listener yet.
    source->reload();
    return source;
}

X11KeymapLegendSource::X11KeymapLegendSource(xcb_connection_t* connection, xkb_context* context,
                                             std::uint8_t firstEvent, std::int32_t deviceId)
    : connection_(connection), context_(context), firstEvent_(firstEvent), deviceId_(deviceId) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeymapLegendSource::~X11KeymapLegendSource() {
    // The application object may already be gone, and the filter list with it.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

void X11KeymapLegendSource::reload() {
    // Cleared first, so that a later notification can queue another reload.
    reloadQueued_ = false;
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, deviceId_,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
    // When the read fails, the former keymap stays in use; the group below is treated the same
    // way.
    if (keymap) {
        xkb_keymap_unref(keymap_);
        keymap_ = keymap;
    }
    std::uint32_t group = group_;
    xcb_xkb_get_state_reply_t* state = xcb_xkb_get_state_reply(
        connection_, xcb_xkb_get_state(connection_, xcb_xkb_device_spec_t(deviceId_)), nullptr);
    if (state) {
        group = state->group;
        std::free(state);
    }
    group_ = group;
    // Called once, after keymap and group are both up to date, so listeners do not see a new
    // keymap paired with an old group.
    relegend();
}

void X11KeymapLegendSource::setGroup(std::uint32_t group) {
    if (group == group_)
        return;
    // The keymap already holds all its groups, so a layout switch needs no new read from the
    // server.
    group_ = group;
    relegend();
}

void X11KeymapLegendSource::relegend() {
    // Without a keymap this gives empty legends, and a group the keymap does not have is read as
    // its first.
    const KeyLegends legends = XkbLegends::of(keymap_, group_);
    if (legends == legends_)
        return;
    legends_ = legends;
    emit changed();
}

bool X11KeymapLegendSource::nativeEventFilter(const QByteArray& eventType, void* message,
                                              qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // All XKB events share this one response type and are told apart by xkbType below. The mask
    // drops the bit that marks an event sent by another client.
    if ((event->response_type & 0x7f) != firstEvent_)
        return false;
    // Every XKB event starts with its kind and, after the time, the device.
    const auto* any = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event);
    if (any->deviceID != deviceId_)
        return false;
    switch (any->xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
        // One keymap change comes as several notifications: read the new keymap once, after
        // them, as Qt's own keyboard code does its reading in the same turn.
        if (!reloadQueued_) {
            // Three notifications handled before the event loop reaches the queued call lead to
            // one reload, not three.
            reloadQueued_ = true;
            QMetaObject::invokeMethod(this, &X11KeymapLegendSource::reload, Qt::QueuedConnection);
        }
        break;
    case XCB_XKB_STATE_NOTIFY:
        setGroup(reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event)->group);
        break;
    default:
        break;
    }
    return false; // others, Qt among them, see every event too
}

} // namespace pulcro
