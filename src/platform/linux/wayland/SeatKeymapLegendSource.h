#pragma once

#include "platform/KeyboardLegendSource.h"

#include <cstdint>
#include <memory>

struct wl_display;
struct wl_keyboard;
struct wl_seat;
struct xkb_context;
struct xkb_keymap;

namespace pulcro {

// The legends of the keymap the compositor gives a keyboard of Pulcro's own on the seat, bound
// on Qt's Wayland connection, in the group its last modifiers event named. The compositor sends
// a new keymap when the user's layout changes and the group when a layout switch happens while
// Pulcro has the focus. The keyboard exists only while the seat has one (asking for it otherwise
// is a protocol error); the keys it is sent are not read. Main thread only.
class SeatKeymapLegendSource final : public KeyboardLegendSource {
    Q_OBJECT
public:
    // On the wayland platform with a seat; else nullptr. legends() stays empty until the
    // compositor has sent a keymap (it does so once the seat has a keyboard).
    static std::unique_ptr<SeatKeymapLegendSource> create();
    ~SeatKeymapLegendSource() override;

    KeyLegends legends() const override { return legends_; }
    // The compositor has said what the seat has; whether one of it is a keyboard.
    bool seatAnswered() const { return seatAnswered_; }
    bool hasKeyboard() const { return keyboard_ != nullptr; }

    // From the seat's and the keyboard's listeners.
    void capabilitiesArrived(std::uint32_t capabilities);
    void keymapArrived(std::uint32_t format, int fd, std::uint32_t size);
    void groupArrived(std::uint32_t group);

private:
    SeatKeymapLegendSource(wl_display* display, wl_seat* seat, xkb_context* context);
    void releaseKeyboard();
    void update();

    wl_display* display_;
    wl_seat* seat_;
    wl_keyboard* keyboard_ = nullptr;
    xkb_context* context_;
    xkb_keymap* keymap_ = nullptr;
    std::uint32_t group_ = 0;
    bool seatAnswered_ = false;
    KeyLegends legends_;
};

} // namespace pulcro
