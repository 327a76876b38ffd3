#pragma once

#include "KeyCode.h"

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace pulcro {

// An unordered set of key codes with constant-time membership and no allocation on insert,
// so the event filter can test membership on every event.
class KeyCodeSet {
public:
    KeyCodeSet() = default;
    KeyCodeSet(std::initializer_list<KeyCode> codes) {
        for (KeyCode c : codes)
            insert(c);
    }

    bool contains(KeyCode code) const { return bits_.test(code); }
    void insert(KeyCode code) { bits_.set(code); }
    void erase(KeyCode code) { bits_.reset(code); }
    void clear() { bits_.reset(); }
    std::size_t size() const { return bits_.count(); }
    bool empty() const { return bits_.none(); }

    // Members in ascending order.
    std::vector<KeyCode> toVector() const;

    KeyCodeSet operator-(const KeyCodeSet& other) const {
        KeyCodeSet r;
        r.bits_ = bits_ & ~other.bits_;
        return r;
    }
    KeyCodeSet operator&(const KeyCodeSet& other) const {
        KeyCodeSet r;
        r.bits_ = bits_ & other.bits_;
        return r;
    }
    KeyCodeSet operator|(const KeyCodeSet& other) const {
        KeyCodeSet r;
        r.bits_ = bits_ | other.bits_;
        return r;
    }
    // Size of the intersection without building it.
    std::size_t countCommon(const KeyCodeSet& other) const { return (bits_ & other.bits_).count(); }

    bool operator==(const KeyCodeSet& other) const { return bits_ == other.bits_; }

private:
    std::bitset<65536> bits_;
};

} // namespace pulcro
