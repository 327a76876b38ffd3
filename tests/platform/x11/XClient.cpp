#include "XClient.h"

#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace pulcro::testing {

XClient::XClient(const std::string& display) {
    c_ = xcb_connect(display.c_str(), nullptr);
    if (!ok())
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    // XInput 2 requests need the client to say which version it speaks.
    std::free(xcb_input_xi_query_version_reply(c_, xcb_input_xi_query_version(c_, 2, 2), nullptr));
}

XClient::~XClient() {
    if (c_)
        xcb_disconnect(c_);
}

xcb_window_t XClient::createWindow(int x, int y, int width, int height) {
    window_ = xcb_generate_id(c_);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                           XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c_, window_);
    sync();
    focus(window_);
    return window_;
}

void XClient::focus(xcb_window_t window) {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
}

xcb_window_t XClient::inputFocus() {
    auto* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t w = r ? r->focus : XCB_NONE;
    std::free(r);
    return w;
}

void XClient::key(std::uint8_t keycode, bool press) {
    xcb_test_fake_input(c_, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    sync();
}

void XClient::tap(std::uint8_t keycode) {
    key(keycode, true);
    key(keycode, false);
}

void XClient::button(std::uint8_t b, bool press) {
    xcb_test_fake_input(c_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, b, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    sync();
}

void XClient::click(std::uint8_t b) {
    button(b, true);
    button(b, false);
}

void XClient::moveTo(int x, int y) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    sync();
}

void XClient::sync() {
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void XClient::sendSyntheticKey(xcb_window_t window, std::uint8_t keycode) {
    xcb_key_press_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_KEY_PRESS;
    e.detail = keycode;
    e.root = root_;
    e.event = window;
    e.same_screen = 1;
    xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    sync();
}

XClient::Counts XClient::receive() {
    sync();
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        const std::uint8_t type = e->response_type & 0x7F;
        if (e->response_type & 0x80) {
            ++counts_.synthetic;
        } else if (type == XCB_KEY_PRESS) {
            ++counts_.keyPresses;
        } else if (type == XCB_KEY_RELEASE) {
            ++counts_.keyReleases;
        } else if (type == XCB_BUTTON_PRESS) {
            ++counts_.buttonPresses;
        }
        std::free(e);
    }
    return counts_;
}

std::uint8_t XClient::grabKeyboard() {
    auto* r = xcb_grab_keyboard_reply(c_,
                                      xcb_grab_keyboard(c_, 1, window_ ? window_ : root_,
                                                        XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                                        XCB_GRAB_MODE_ASYNC),
                                      nullptr);
    const std::uint8_t status = r ? r->status : 0xFF;
    std::free(r);
    return status;
}

std::uint8_t XClient::grabPointer() {
    auto* r = xcb_grab_pointer_reply(c_,
                                     xcb_grab_pointer(c_, 1, window_ ? window_ : root_,
                                                      XCB_EVENT_MASK_BUTTON_PRESS,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                      XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                     nullptr);
    const std::uint8_t status = r ? r->status : 0xFF;
    std::free(r);
    return status;
}

std::uint8_t XClient::grabDevice(std::uint16_t device) {
    const std::uint32_t mask = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS;
    auto* r = xcb_input_xi_grab_device_reply(
        c_,
        xcb_input_xi_grab_device(c_, window_ ? window_ : root_, XCB_CURRENT_TIME, XCB_NONE, device,
                                 XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC, 1, 1,
                                 &mask),
        nullptr);
    const std::uint8_t status = r ? r->status : 0xFF;
    std::free(r);
    if (status == XCB_GRAB_STATUS_SUCCESS)
        grabbedDevice_ = device;
    return status;
}

void XClient::ungrab() {
    xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    if (grabbedDevice_)
        xcb_input_xi_ungrab_device(c_, XCB_CURRENT_TIME, *grabbedDevice_);
    grabbedDevice_.reset();
    sync();
}

std::optional<std::uint16_t> XClient::deviceNamed(const std::string& name) {
    auto* r = xcb_input_xi_query_device_reply(
        c_, xcb_input_xi_query_device(c_, XCB_INPUT_DEVICE_ALL), nullptr);
    std::optional<std::uint16_t> id;
    if (!r)
        return id;
    for (auto it = xcb_input_xi_query_device_infos_iterator(r); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        const std::string n(
            xcb_input_xi_device_info_name(it.data),
            static_cast<std::size_t>(xcb_input_xi_device_info_name_length(it.data)));
        if (n == name)
            id = it.data->deviceid;
    }
    std::free(r);
    return id;
}

std::optional<std::uint16_t> XClient::addPointer(const std::string& name) {
    // XIAddMaster: type, length in 4-byte units, name length, send core, enable; then the name.
    std::vector<std::uint8_t> change(8 + ((name.size() + 3) / 4) * 4, 0);
    const auto length = static_cast<std::uint16_t>(change.size() / 4);
    const auto nameLength = static_cast<std::uint16_t>(name.size());
    const std::uint16_t type = XCB_INPUT_HIERARCHY_CHANGE_TYPE_ADD_MASTER;
    std::memcpy(&change[0], &type, 2);
    std::memcpy(&change[2], &length, 2);
    std::memcpy(&change[4], &nameLength, 2);
    change[6] = 1;
    change[7] = 1;
    std::memcpy(&change[8], name.data(), name.size());
    xcb_input_xi_change_hierarchy(
        c_, 1, reinterpret_cast<const xcb_input_hierarchy_change_t*>(change.data()));
    sync();
    return deviceNamed(name + " pointer");
}

void XClient::usePointer(std::uint16_t masterPointer) {
    xcb_input_xi_set_client_pointer(c_, XCB_NONE, masterPointer);
    sync();
}

void XClient::removePointer(std::uint16_t masterPointer) {
    // XIRemoveMaster: type, length, the device, return mode floating, return devices unused.
    struct {
        std::uint16_t type = XCB_INPUT_HIERARCHY_CHANGE_TYPE_REMOVE_MASTER;
        std::uint16_t length = 3;
        std::uint16_t device;
        std::uint8_t mode = XCB_INPUT_CHANGE_MODE_FLOAT;
        std::uint8_t pad = 0;
        std::uint16_t pointer = 0;
        std::uint16_t keyboard = 0;
    } change;
    change.device = masterPointer;
    xcb_input_xi_change_hierarchy(c_, 1,
                                  reinterpret_cast<const xcb_input_hierarchy_change_t*>(&change));
    sync();
}

bool XClient::buttonHeld(std::uint8_t button) {
    auto* r = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr);
    const bool held =
        r && button >= 1 && button <= 5 && (r->mask & (XCB_BUTTON_MASK_1 << (button - 1)));
    std::free(r);
    return held;
}

std::pair<int, int> XClient::pointerPosition(std::uint16_t masterPointer) {
    auto* r = xcb_input_xi_query_pointer_reply(
        c_, xcb_input_xi_query_pointer(c_, root_, masterPointer), nullptr);
    std::pair<int, int> at{-1, -1};
    if (r)
        at = {r->root_x >> 16, r->root_y >> 16};
    std::free(r);
    return at;
}

} // namespace pulcro::testing
