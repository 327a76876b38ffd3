#pragma once

#include "model/KeyCodeSet.h"

#include <QByteArray>

#include <optional>

namespace pulcro {

// The stored form of the hardware-only keys: the UTF-8 text of a JSON array of integers with no
// spaces, each a key in the stored numbering (StoredKeyCodes), e.g. [122,120,253] for F1, F2 and
// the Touch ID key.
class HardwareOnlyKeysCodec {
public:
    // None unless data is such an array whose numbers all fit in 16 unsigned bits; numbers that
    // stand for no key are left out.
    static std::optional<KeyCodeSet> decode(const QByteArray& data);
    static QByteArray encode(const KeyCodeSet& keys);
};

} // namespace pulcro
