#include "XClient.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace pulcro::testing {

XClient::XClient(const std::string& display) {
    c_ = xcb_connect(display.c_str(), nullptr);
    if (!ok())
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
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

void XClient::ungrab() {
    xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    sync();
}

} // namespace pulcro::testing
