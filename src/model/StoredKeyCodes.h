#pragma once

#include "KeyCode.h"

#include <cstdint>
#include <optional>

namespace pulcro {

// The numbering the settings file keeps keys in: the virtual key codes the first versions of
// Pulcro stored (escape 53, F1 122, the power key 253, ...). Files written then and now read the
// same, so the conversion happens here, on the way in and out of the store, and nowhere else.
class StoredKeyCodes {
public:
    // The kernel key a stored number stands for; none for a number no key was ever stored as.
    static std::optional<KeyCode> toKeyCode(std::uint16_t stored);
    // The number a key is stored as; none for a key the stored numbering has no place for.
    static std::optional<std::uint16_t> toStored(KeyCode code);
};

} // namespace pulcro
