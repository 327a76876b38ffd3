#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pulcro {

// The top row's mode as one read found it. Each place the system keeps a mode in is recorded
// with its value exactly as read, so that a restore writes back what was there, values this
// program does not know included.
struct FnKeyModeState {
    // True when the top row sends F1..F12 everywhere it was read; false otherwise, and when
    // nothing could be read.
    bool functionKeysFirst = false;
    // (place, value as read), in the backend's own terms; only places that could be read.
    std::vector<std::pair<std::string, std::string>> places;

    bool operator==(const FnKeyModeState&) const = default;
};

// How the top-row keys act: function keys, or the printed special functions first.
class FnKeyMode {
public:
    virtual ~FnKeyMode() = default;
    // The mode now.
    virtual FnKeyModeState read() = 0;
    // Makes the top row send function keys wherever it does not yet and the mode can be read;
    // does nothing where the process may not write.
    virtual void writeFunctionKeysFirst() = 0;
    // Writes back each value `saved` read that has changed since; failures are ignored.
    virtual void restore(const FnKeyModeState& saved) = 0;
};

} // namespace pulcro
