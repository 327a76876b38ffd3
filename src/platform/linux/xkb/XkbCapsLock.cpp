/*
 * Reads and sets caps lock through XKB requests for the core keyboard. create() has to negotiate
 * XKB on the connection before read() and set() can use it. read() waits for the server's reply,
 * while set() only sends its request.
 */
#include "XkbCapsLock.h"

#include <xcb/xcb.h>
// xkb.h names a struct member "explicit", which C++ reserves.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace pulcro {

std::unique_ptr<XkbCapsLock> XkbCapsLock::create(xcb_connection_t* connection) {
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!ext || !ext->present)
        return nullptr;
    // Harmless when the connection already uses XKB (Qt's does); required before any request.
    xcb_xkb_use_extension_reply_t* use = xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr);
    const bool supported = use && use->supported;
    std::free(use);
    if (!supported)
        return nullptr;
    return std::unique_ptr<XkbCapsLock>(new XkbCapsLock(connection));
}

std::optional<bool> XkbCapsLock::read() {
    xcb_generic_error_t* error = nullptr;
    xcb_xkb_get_state_reply_t* state = xcb_xkb_get_state_reply(
        connection_, xcb_xkb_get_state(connection_, XCB_XKB_ID_USE_CORE_KBD), &error);
    std::free(error);
    // No reply means the state is unknown, which callers can tell apart from off.
    if (!state)
        return std::nullopt;
    // Looks at the locked modifiers, not the effective ones, which would also include a Lock key
    // merely held down.
    const bool on = (state->lockedMods & XCB_MOD_MASK_LOCK) != 0;
    std::free(state);
    return on;
}

void XkbCapsLock::set(bool on) {
    // The affect mask limits the change to Lock, so Num Lock and the layout group stay as they
    // are. With that mask, a value of 0 unlocks.
    xcb_xkb_latch_lock_state(connection_, XCB_XKB_ID_USE_CORE_KBD,
                             /*affectModLocks=*/XCB_MOD_MASK_LOCK,
                             /*modLocks=*/on ? XCB_MOD_MASK_LOCK : 0,
                             /*lockGroup=*/0, /*groupLock=*/0,
                             /*affectModLatches=*/0, /*latchGroup=*/0, /*groupLatch=*/0);
    // Nothing waits for a reply here, so without the flush the request could stay in the output
    // buffer.
    xcb_flush(connection_);
}

} // namespace pulcro
