#pragma once

#include <optional>

namespace pulcro {

class CapsLock {
public:
    virtual ~CapsLock() = default;
    // The caps lock state, or none when it cannot be read.
    virtual std::optional<bool> read() = 0;
    // Sets the lock state; failures are ignored.
    virtual void set(bool on) = 0;
};

} // namespace pulcro
