#pragma once

namespace pulcro {

// The global "top row sends function keys first" preference.
class FnKeyMode {
public:
    virtual ~FnKeyMode() = default;
    // True when the top row sends F1..F12; false when unknown or unreadable.
    virtual bool readFunctionKeysFirst() = 0;
    // Writes the preference; does nothing where the process may not.
    virtual void writeFunctionKeysFirst(bool functionKeysFirst) = 0;
};

} // namespace pulcro
