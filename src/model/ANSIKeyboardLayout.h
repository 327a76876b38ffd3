#pragma once

#include "KeyboardLayout.h"

namespace pulcro {

// The built-in ANSI keyboard of a MacBook. The row table is shared by every instance.
class ANSIKeyboardLayout final : public KeyboardLayout {
public:
    ANSIKeyboardLayout(std::string displayName = "MacBook (ANSI)", std::string modelID = "ansi")
        : displayName_(std::move(displayName)), modelID_(std::move(modelID)) {}

    std::string displayName() const override { return displayName_; }
    std::string modelID() const override { return modelID_; }
    const std::vector<KeyboardRow>& rows() const override;
    std::span<const MediaKey> mediaKeys() const override;

private:
    std::string displayName_;
    std::string modelID_;
};

} // namespace pulcro
