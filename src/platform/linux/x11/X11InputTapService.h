#pragma once

#include "platform/InputTap.h"

struct xcb_connection_t;

namespace pulcro {

// Taps on an X11 session, through Qt's own xcb connection.
class X11InputTapService final : public InputTapService {
public:
    explicit X11InputTapService(xcb_connection_t* connection) : connection_(connection) {}

    std::unique_ptr<InputTap> createTap(std::uint64_t mask, InputFilterCallback callback,
                                        void* userData) override;
    // X carries key codes up to 255 only: fn never arrives.
    KeyCodeSet undeliverableKeys() const override;
    // The pointer grab takes every pointing device at once.
    bool seesBuiltInPointerOnly() const override { return false; }

private:
    xcb_connection_t* const connection_;
};

} // namespace pulcro
