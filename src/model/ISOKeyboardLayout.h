#pragma once

#include "KeyboardLayout.h"

namespace pulcro {

// The built-in ISO keyboard of a MacBook: the ANSI rows with a key left of "1" ("§"), a key
// beside a shorter left shift ("`"), backslash moved beside the tall Return, which spans the
// third and fourth rows. Apple's ISO keyboards report those two extra keys the other way round
// from other ISO keyboards; hid_apple and applespi exchange them back where their iso_layout
// says so. `kernelExchanges` says which way this machine's kernel reports them.
class ISOKeyboardLayout final : public KeyboardLayout {
public:
    explicit ISOKeyboardLayout(bool kernelExchanges = true) : exchanged_(kernelExchanges) {}

    std::string displayName() const override { return "MacBook (ISO)"; }
    std::string modelID() const override { return "iso"; }
    const std::vector<KeyboardRow>& rows() const override;
    // The same top row and media actions as ANSI's.
    std::span<const MediaKey> mediaKeys() const override;

    // The codes the key left of "1" and the key beside the left shift send.
    KeyCode keyLeftOfOne() const { return exchanged_ ? KEY_GRAVE : KEY_102ND; }
    KeyCode keyBesideLeftShift() const { return exchanged_ ? KEY_102ND : KEY_GRAVE; }

private:
    bool exchanged_;
};

} // namespace pulcro
