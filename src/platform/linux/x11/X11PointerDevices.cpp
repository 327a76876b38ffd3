/*
 * Lists the X server's slave pointers and floating slaves with their ids, names and device nodes,
 * which the tap service's chooser matches against the built-in devices. Each lookup waits for a
 * server reply. A failed device query gives an empty list, a failed property read an empty node,
 * so matching falls back to the name.
 */
#include "X11PointerDevices.h"

#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace pulcro {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // The 1 asks for an existing atom only; if there is none, stringProperty returns empty without
    // a request.
    auto* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

std::string stringProperty(xcb_connection_t* c, std::uint16_t device, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE)
        return {};
    // The length counts 4-byte units: 1024 / 4 = 256, so a longer value is cut at 1024 bytes.
    auto* r = xcb_input_xi_get_property_reply(
        c, xcb_input_xi_get_property(c, device, 0, property, XCB_ATOM_STRING, 0, 1024 / 4),
        nullptr);
    std::string value;
    if (r && r->format == 8 && r->type == xcb_atom_t{XCB_ATOM_STRING}) {
        const auto* data = static_cast<const char*>(xcb_input_xi_get_property_items(r));
        // Drops a trailing NUL if the value has one and never reads past the reply.
        value.assign(data, strnlen(data, r->num_items));
    }
    std::free(r);
    return value;
}

} // namespace

std::vector<X11PointerDevice> X11PointerDevices::list(xcb_connection_t* c) {
    std::vector<X11PointerDevice> devices;
    auto* r = xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL),
                                              nullptr);
    if (!r)
        return devices;
    const xcb_atom_t nodeAtom = atom(c, "Device Node");
    for (auto it = xcb_input_xi_query_device_infos_iterator(r); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        const xcb_input_xi_device_info_t* info = it.data;
        // A floating slave has no master, and its type does not tell a pointer from a keyboard.
        if (info->type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER &&
            info->type != XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE)
            continue;
        X11PointerDevice d;
        d.id = info->deviceid;
        d.name.assign(xcb_input_xi_device_info_name(info),
                      static_cast<std::size_t>(xcb_input_xi_device_info_name_length(info)));
        d.node = stringProperty(c, d.id, nodeAtom);
        devices.push_back(std::move(d));
    }
    std::free(r);
    return devices;
}

} // namespace pulcro
