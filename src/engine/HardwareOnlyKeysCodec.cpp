/*
 * Converts a key set to and from its stored JSON text, translating each key through
 * StoredKeyCodes; keys and numbers without a counterpart are dropped, while malformed input fails
 * the decode as a whole.
 */
#include "HardwareOnlyKeysCodec.h"

#include "model/StoredKeyCodes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pulcro {

std::optional<KeyCodeSet> HardwareOnlyKeysCodec::decode(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    KeyCodeSet keys;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isDouble())
            return std::nullopt;
        const double d = v.toDouble();
        // One fraction or out-of-range number rejects the whole array; 65535 is the largest value
        // the cast below can hold.
        if (d != std::floor(d) || d < 0 || d > 65535)
            return std::nullopt;
        // A number no key is stored as names no key of any layout: it changes nothing.
        if (const auto code = StoredKeyCodes::toKeyCode(static_cast<std::uint16_t>(d)))
            keys.insert(*code);
    }
    return keys;
}

QByteArray HardwareOnlyKeysCodec::encode(const KeyCodeSet& keys) {
    std::vector<std::uint16_t> stored;
    for (KeyCode k : keys.toVector()) {
        if (const auto number = StoredKeyCodes::toStored(k))
            stored.push_back(*number);
    }
    // Sorting by stored number makes equal sets give equal bytes: 122, 120 and 253 become
    // [120,122,253].
    std::sort(stored.begin(), stored.end());
    QByteArray out("[");
    bool first = true;
    for (std::uint16_t n : stored) {
        if (!first)
            out += ',';
        out += QByteArray::number(n);
        first = false;
    }
    out += ']';
    return out;
}

} // namespace pulcro
