#pragma once

#include "KeyCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pulcro {

// An unordered set of key codes with constant-time membership and no allocation on insert,
// so the event filter can test membership on every event. Set operations only visit the words
// up to the highest code ever inserted, so sets of layout keys (all below 256) stay cheap.
class KeyCodeSet {
public:
    KeyCodeSet() = default;
    KeyCodeSet(std::initializer_list<KeyCode> codes) {
        for (KeyCode c : codes)
            insert(c);
    }

    bool contains(KeyCode code) const { return (words_[code >> 6] >> (code & 63)) & 1u; }
    void insert(KeyCode code) {
        std::uint64_t& w = words_[code >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (code & 63);
        if (w & bit)
            return;
        w |= bit;
        ++count_;
        if ((code >> 6) >= used_)
            used_ = static_cast<std::uint16_t>((code >> 6) + 1);
    }
    void erase(KeyCode code) {
        std::uint64_t& w = words_[code >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (code & 63);
        if (!(w & bit))
            return;
        w &= ~bit;
        --count_;
    }
    void clear() { *this = KeyCodeSet(); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Members in ascending order.
    std::vector<KeyCode> toVector() const;

    KeyCodeSet operator-(const KeyCodeSet& other) const;
    KeyCodeSet operator&(const KeyCodeSet& other) const;
    KeyCodeSet operator|(const KeyCodeSet& other) const;
    // Size of the intersection without building it.
    std::size_t countCommon(const KeyCodeSet& other) const;

    bool operator==(const KeyCodeSet& other) const;

private:
    static constexpr std::size_t kWords = 65536 / 64;
    void recount();

    std::array<std::uint64_t, kWords> words_{};
    std::size_t count_ = 0;
    std::uint16_t used_ = 0; // words at and above this index are all zero
};

} // namespace pulcro
