#pragma once

#include "KeyboardLayout.h"

namespace pulcro {

// The built-in JIS (Japanese) keyboard of a MacBook: no key left of "1" and "¥" after "^" in
// the number row, the tall Return over the third and fourth rows, control left of "A", "ろ" after
// "/", and a bottom row of caps lock, option, command, 英数, a shorter space bar, かな, command
// and fn before the arrows.
class JISKeyboardLayout final : public KeyboardLayout {
public:
    std::string displayName() const override { return "MacBook (JIS)"; }
    std::string modelID() const override { return "jis"; }
    const std::vector<KeyboardRow>& rows() const override;
    // The same top row and media actions as ANSI's.
    std::span<const MediaKey> mediaKeys() const override;
};

} // namespace pulcro
