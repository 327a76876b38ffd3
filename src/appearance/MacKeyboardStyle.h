#pragma once

namespace pulcro {

// The resolved key style: dark keys with light legends, or white keys with dark legends.
enum class MacKeyboardStyle { dark, light };

inline const char* rawValue(MacKeyboardStyle style) {
    return style == MacKeyboardStyle::dark ? "dark" : "light";
}

} // namespace pulcro
