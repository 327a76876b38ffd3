#pragma once

#include "platform/KeyboardLegendSource.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;

namespace pulcro {

// The legends of the X server's keymap for its core keyboard, in the group in force, read with
// xkbcommon-x11 on Qt's own connection. A new keymap (setxkbmap, a keyboard plugged in) or a
// change of group (a layout switch) gives new legends. Only the group of the server's state
// notifications is read, never the keys they carry. Main thread only.
class X11KeymapLegendSource final : public KeyboardLegendSource, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // On the xcb platform with XKB on the server; else nullptr.
    static std::unique_ptr<X11KeymapLegendSource> create();
    ~X11KeymapLegendSource() override;

    KeyLegends legends() const override { return legends_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11KeymapLegendSource(xcb_connection_t* connection, xkb_context* context,
                          std::uint8_t firstEvent, std::int32_t deviceId);
    // Reads the keymap (again) and the group in force.
    void reload();
    void setGroup(std::uint32_t group);
    // The legends of the keymap and group in force, announced when they differ.
    void relegend();

    xcb_connection_t* connection_;
    xkb_context* context_;
    xkb_keymap* keymap_ = nullptr;
    std::uint8_t firstEvent_;
    std::int32_t deviceId_;
    std::uint32_t group_ = 0;
    bool reloadQueued_ = false;
    KeyLegends legends_;
};

} // namespace pulcro
