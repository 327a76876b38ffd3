/*
 * Stores a set of key codes as a JSON array of integers and reads it back, rejecting the whole
 * input on one bad element.
 */
#include "UndetectableKeysCodec.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace pulcro {

std::optional<KeyCodeSet> UndetectableKeysCodec::decode(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    KeyCodeSet keys;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isDouble())
            return std::nullopt;
        const double d = v.toDouble();
        // Checked before the cast, so that 12.5, -1 or 70000 is refused instead of being cut to
        // another key.
        if (d != std::floor(d) || d < 0 || d > 65535)
            return std::nullopt;
        keys.insert(static_cast<KeyCode>(d));
    }
    return keys;
}

// An empty set gives [], and keys 5 and 9 are joined by a single comma.
QByteArray UndetectableKeysCodec::encode(const KeyCodeSet& keys) {
    QByteArray out("[");
    bool first = true;
    for (KeyCode k : keys.toVector()) {
        if (!first)
            out += ',';
        out += QByteArray::number(k);
        first = false;
    }
    out += ']';
    return out;
}

} // namespace pulcro
