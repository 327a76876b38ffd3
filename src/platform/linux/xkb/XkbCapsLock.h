#pragma once

#include "platform/CapsLock.h"

#include <memory>

struct xcb_connection_t;

namespace pulcro {

// Caps lock as the X server's XKB lock state of the core keyboard: read from the modifier
// locks, set by locking or unlocking the Lock modifier. Main thread only.
class XkbCapsLock final : public CapsLock {
public:
    // The backend on a connection whose server has XKB, or nullptr. The connection is not owned.
    static std::unique_ptr<XkbCapsLock> create(xcb_connection_t* connection);

    std::optional<bool> read() override;
    void set(bool on) override;

private:
    explicit XkbCapsLock(xcb_connection_t* connection) : connection_(connection) {}
    xcb_connection_t* connection_;
};

} // namespace pulcro
