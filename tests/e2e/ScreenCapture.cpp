/*
 * Asks an X server about its windows and pixels over a connection owned by the caller. Queries
 * send a request and block for its reply, so a result describes the server at that moment, and a
 * window may vanish between two requests. The constructor looks up the root window and the pid
 * atom, on which the later queries rest. Replies are allocated by xcb and released with std::free,
 * which accepts null.
 */
#include "ScreenCapture.h"

#include <cstdlib>
#include <cstring>

namespace pulcro::testing {

ScreenCapture::ScreenCapture(xcb_connection_t* connection) : c_(connection) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    static const char name[] = "_NET_WM_PID";
    // sizeof counts the terminating zero, so one is taken off: the name sent is 11 bytes long.
    auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, sizeof name - 1, name), nullptr);
    if (r)
        pidAtom_ = r->atom;
    std::free(r);
}

// Children of the root are listed bottom to top, so with several matches this is the lowest in the
// stack.
xcb_window_t ScreenCapture::windowOfProcess(pid_t pid) const {
    const auto windows = windowsOfProcess(pid);
    return windows.empty() ? 0 : windows.front();
}

std::vector<xcb_window_t> ScreenCapture::windowsOfProcess(pid_t pid) const {
    std::vector<xcb_window_t> found;
    if (pidAtom_ == XCB_NONE)
        return found;
    // Only direct children of the root are listed; a window placed inside a window manager's frame
    // would not be found.
    auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        const xcb_window_t w = children[i];
        auto* attrs =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        // The reply is null when the window was destroyed after the tree was read; such a window
        // is skipped like an unmapped one.
        const bool viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attrs);
        if (!viewable)
            continue;
        // The length of 1 counts 32-bit units, so at most four bytes come back. A window without
        // the property gives a length of 0 and is passed over below.
        auto* prop = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (prop && xcb_get_property_value_length(prop) == 4) {
            std::uint32_t value = 0;
            std::memcpy(&value, xcb_get_property_value(prop), 4);
            if (value == static_cast<std::uint32_t>(pid))
                found.push_back(w);
        }
        std::free(prop);
    }
    std::free(tree);
    return found;
}

// With a at index 3 and b at index 1 the answer is true. A window that is not a child of the root
// keeps -1, and the answer is false, as it is when a and b are the same.
bool ScreenCapture::isAbove(xcb_window_t a, xcb_window_t b) const {
    auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
    if (!tree)
        return false;
    // The root's children come bottom to top.
    int ia = -1, ib = -1;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        if (children[i] == a)
            ia = i;
        if (children[i] == b)
            ib = i;
    }
    std::free(tree);
    return ia >= 0 && ib >= 0 && ia > ib;
}

void ScreenCapture::requestClose(xcb_window_t window) const {
    const auto atom = [this](const char* name) {
        auto* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // No reply is awaited here, so without the flush the request could stay in the connection's
    // buffer.
    xcb_flush(c_);
}

// Geometry gives a position relative to the parent, so only the size is taken from it; the
// window's own origin is translated to root coordinates.
QRect ScreenCapture::rectOf(xcb_window_t window) const {
    auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
    if (!g)
        return {};
    auto* t = xcb_translate_coordinates_reply(
        c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr);
    QRect rect;
    if (t)
        rect = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(t);
    std::free(g);
    return rect;
}

// Reads from the root, so the picture also shows whatever covers a window in that rectangle.
QImage ScreenCapture::grab(const QRect& rect) const {
    if (rect.isEmpty())
        return {};
    auto* r = xcb_get_image_reply(
        c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(rect.x()),
                      static_cast<std::int16_t>(rect.y()), static_cast<std::uint16_t>(rect.width()),
                      static_cast<std::uint16_t>(rect.height()), ~0u),
        nullptr);
    if (!r)
        return {};
    QImage image;
    // A 24-bit screen is read as 32 bits per pixel, blue first: Qt's RGB32 in memory.
    const int length = xcb_get_image_data_length(r);
    // The length check rules out padding and other pixel sizes: 100 by 50 pixels must come as
    // exactly 20000 bytes. Anything else gives a null image.
    if (r->depth == 24 && length == rect.width() * rect.height() * 4) {
        // This QImage only borrows the reply's buffer; copy() gives the result its own pixels
        // before the reply is freed.
        image = QImage(xcb_get_image_data(r), rect.width(), rect.height(), rect.width() * 4,
                       QImage::Format_RGB32)
                    .copy();
    }
    std::free(r);
    return image;
}

} // namespace pulcro::testing
