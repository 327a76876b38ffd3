#include "KeyCodeSet.h"

namespace pulcro {

std::vector<KeyCode> KeyCodeSet::toVector() const {
    std::vector<KeyCode> out;
    out.reserve(size());
    for (std::size_t i = 0; i < bits_.size(); ++i) {
        if (bits_.test(i))
            out.push_back(static_cast<KeyCode>(i));
    }
    return out;
}

} // namespace pulcro
