#pragma once

namespace pulcro {

// Whether this process may intercept the session's input.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;
    // The trust state now; with prompt, the system may ask the user to grant it.
    virtual bool isTrusted(bool prompt) = 0;
};

} // namespace pulcro
