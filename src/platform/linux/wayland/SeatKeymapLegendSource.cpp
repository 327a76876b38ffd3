/*
 * Follows the keymap and layout group of the compositor's seat and turns them into key legends.
 * create finds the seat with one blocking round trip, and from then on events drive everything:
 * capabilities create or drop the keyboard, its keymap and modifiers events store what they bring,
 * and both lead to update, which emits changed when the legends differ. The listener functions
 * only recover the object from the user data pointer, so it must stay alive as long as its
 * proxies.
 */
#include "SeatKeymapLegendSource.h"

#include "platform/linux/xkb/XkbLegends.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace pulcro {

namespace {

// wl_seat 5 has release; newer versions add nothing this source uses.
constexpr std::uint32_t kSeatVersion = 5;

SeatKeymapLegendSource* sourceOf(void* data) {
    return static_cast<SeatKeymapLegendSource*>(data);
}

// Filled by onGlobal during the round trip; a name still 0 afterwards means that no seat was
// announced.
struct Found {
    std::uint32_t name = 0;
    std::uint32_t version = 0;
};

void onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    auto* found = static_cast<Found*>(data);
    // The first seat, as Qt's own default input device is.
    if (found->name == 0 && std::strcmp(interface, wl_seat_interface.name) == 0) {
        found->name = name;
        found->version = version;
    }
}
// libwayland aborts when an event meets a null listener entry, so events that are ignored still
// need an empty function.
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

void onCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    sourceOf(data)->capabilitiesArrived(capabilities);
}
void onName(void*, wl_seat*, const char*) {}
constexpr wl_seat_listener kSeatListener{onCapabilities, onName};

void onKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    sourceOf(data)->keymapArrived(format, fd, size);
}
void onEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void onLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
// What is typed goes to Qt's own keyboard; this one ignores it.
void onKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
// Only the group matters for legends; the serial and the three modifier masks are left unread.
void onModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t, std::uint32_t group) {
    sourceOf(data)->groupArrived(group);
}
void onRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
constexpr wl_keyboard_listener kKeyboardListener{onKeymap, onEnter,     onLeave,
                                                 onKey,    onModifiers, onRepeatInfo};

} // namespace

std::unique_ptr<SeatKeymapLegendSource> SeatKeymapLegendSource::create() {
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display =
        native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
               : nullptr;
    if (!display)
        return nullptr;

    // A queue of our own for the one round trip: Qt's queue is dispatched by Qt alone.
    wl_event_queue* queue = wl_display_create_queue(display);
    // The queue is set on a wrapper, not on Qt's display itself. The registry made from the
    // wrapper starts out on the private queue, so none of its events can land on Qt's.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    Found found;
    wl_registry_add_listener(registry, &kRegistryListener, &found);
    // When this returns without error the compositor has announced its globals, so found is
    // complete. A negative result means the connection failed.
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    wl_seat* seat = nullptr;
    if (answered && found.name != 0) {
        // Binding above the offered version is a protocol error: an offer of 7 is bound at 5, an
        // offer of 3 at 3.
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, found.name, &wl_seat_interface,
                                                      std::min(found.version, kSeatVersion)));
        // Its events, and its keyboard's, arrive on the queue Qt dispatches on the main thread.
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(seat), nullptr);
    }
    // The seat has already left the private queue and the registry goes before it, so no proxy is
    // still attached when the queue is destroyed.
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    if (!seat)
        return nullptr;
    // The compositor sends the keymap as complete text, so no include paths are needed to resolve
    // it.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    if (!context) {
        // No object owns the seat yet, so it has to be destroyed by hand on this path.
        wl_seat_destroy(seat);
        return nullptr;
    }
    std::unique_ptr<SeatKeymapLegendSource> source(
        new SeatKeymapLegendSource(display, seat, context));
    // The seat's events wait for Qt to dispatch them on this same thread, so none is missed before
    // the listener is set.
    wl_seat_add_listener(seat, &kSeatListener, source.get());
    // Sends the bind request now instead of whenever something else next flushes the connection.
    wl_display_flush(display);
    return source;
}

SeatKeymapLegendSource::SeatKeymapLegendSource(wl_display* display, wl_seat* seat,
                                               xkb_context* context)
    : display_(display), seat_(seat), context_(context) {}

SeatKeymapLegendSource::~SeatKeymapLegendSource() {
    releaseKeyboard();
    // The release request exists only from seat version 5; on an older seat just the local proxy
    // can be destroyed.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(seat_)) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat_);
    else
        wl_seat_destroy(seat_);
    wl_display_flush(display_);
    // keymap_ is still null if no usable keymap came, which xkb_keymap_unref accepts.
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// Can arrive again whenever the seat's devices change. If a keyboard is already held and the seat
// still has one, the existing one is kept.
void SeatKeymapLegendSource::capabilitiesArrived(std::uint32_t capabilities) {
    seatAnswered_ = true;
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
        wl_display_flush(display_);
    } else if (!hasKeyboard) {
        // The legends stay: the layout is the user's, whichever keyboard comes next.
        releaseKeyboard();
    }
}

void SeatKeymapLegendSource::releaseKeyboard() {
    if (!keyboard_)
        return;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(keyboard_)) >=
        WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard_);
    else
        wl_keyboard_destroy(keyboard_);
    // Null lets a later capabilities event ask for a new keyboard, and makes hasKeyboard false.
    keyboard_ = nullptr;
}

// Takes ownership of fd and closes it on every path, also for an unknown format, an empty keymap
// or a failed mapping.
void SeatKeymapLegendSource::keymapArrived(std::uint32_t format, int fd, std::uint32_t size) {
    xkb_keymap* keymap = nullptr;
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            const auto* chars = static_cast<const char*>(text);
            // strnlen leaves out the terminating null and never reads past the mapping: 9
            // characters and a null in a size of 10 give 9. The compiled keymap does not refer to
            // the text, so it can be unmapped straight after.
            keymap =
                xkb_keymap_new_from_buffer(context_, chars, ::strnlen(chars, size),
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            ::munmap(text, size);
        }
    }
    ::close(fd);
    // A keymap that could not be read or compiled leaves the previous one and its legends in
    // place.
    if (!keymap)
        return;
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    update();
}

// Modifiers events also come for keys such as Shift with the group unchanged, and those stop here.
// A group that arrives before any keymap is stored, and used once the keymap comes.
void SeatKeymapLegendSource::groupArrived(std::uint32_t group) {
    if (group == group_)
        return;
    group_ = group;
    update();
}

void SeatKeymapLegendSource::update() {
    if (!keymap_)
        return;
    const KeyLegends legends = XkbLegends::of(keymap_, group_);
    if (legends == legends_)
        return;
    // Stored before the signal, so a slot that calls legends() gets the new ones.
    legends_ = legends;
    emit changed();
}

} // namespace pulcro
