#pragma once

#include <string>

namespace pulcro {

// The legend of a key.
struct KeyDisplay {
    enum class Kind { letter, text, textWithSecondary, symbol, empty };

    Kind kind = Kind::empty;
    std::string primary;   // the letter, text or symbol name; the unshifted character
    std::string secondary; // the shifted character (textWithSecondary only)

    static KeyDisplay letter(std::string t) { return {Kind::letter, std::move(t), {}}; }
    static KeyDisplay text(std::string t) { return {Kind::text, std::move(t), {}}; }
    static KeyDisplay textWithSecondary(std::string p, std::string s) {
        return {Kind::textWithSecondary, std::move(p), std::move(s)};
    }
    static KeyDisplay symbol(std::string name) { return {Kind::symbol, std::move(name), {}}; }
    static KeyDisplay none() { return {}; }

    bool operator==(const KeyDisplay&) const = default;
};

} // namespace pulcro
