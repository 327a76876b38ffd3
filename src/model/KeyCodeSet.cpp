#include "KeyCodeSet.h"

#include <algorithm>
#include <bit>

namespace pulcro {

void KeyCodeSet::recount() {
    count_ = 0;
    std::uint16_t used = 0;
    for (std::size_t i = 0; i < used_; ++i) {
        count_ += static_cast<std::size_t>(std::popcount(words_[i]));
        if (words_[i])
            used = static_cast<std::uint16_t>(i + 1);
    }
    used_ = used;
}

std::vector<KeyCode> KeyCodeSet::toVector() const {
    std::vector<KeyCode> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < used_; ++i) {
        for (std::uint64_t w = words_[i]; w; w &= w - 1)
            out.push_back(
                static_cast<KeyCode>(i * 64 + static_cast<std::size_t>(std::countr_zero(w))));
    }
    return out;
}

KeyCodeSet KeyCodeSet::operator-(const KeyCodeSet& other) const {
    KeyCodeSet r;
    r.used_ = used_;
    for (std::size_t i = 0; i < used_; ++i)
        r.words_[i] = words_[i] & ~other.words_[i];
    r.recount();
    return r;
}

KeyCodeSet KeyCodeSet::operator&(const KeyCodeSet& other) const {
    KeyCodeSet r;
    r.used_ = std::min(used_, other.used_);
    for (std::size_t i = 0; i < r.used_; ++i)
        r.words_[i] = words_[i] & other.words_[i];
    r.recount();
    return r;
}

KeyCodeSet KeyCodeSet::operator|(const KeyCodeSet& other) const {
    KeyCodeSet r;
    r.used_ = std::max(used_, other.used_);
    for (std::size_t i = 0; i < r.used_; ++i)
        r.words_[i] = words_[i] | other.words_[i];
    r.recount();
    return r;
}

std::size_t KeyCodeSet::countCommon(const KeyCodeSet& other) const {
    std::size_t n = 0;
    const std::size_t end = std::min(used_, other.used_);
    for (std::size_t i = 0; i < end; ++i)
        n += static_cast<std::size_t>(std::popcount(words_[i] & other.words_[i]));
    return n;
}

bool KeyCodeSet::operator==(const KeyCodeSet& other) const {
    if (count_ != other.count_)
        return false;
    const std::size_t end = std::max(used_, other.used_);
    return std::equal(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(end),
                      other.words_.begin());
}

} // namespace pulcro
