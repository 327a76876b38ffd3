#pragma once

#include <string>

namespace pulcro::apple_keyboard {

inline constexpr unsigned kVendor = 0x05ac;

// The layout an Apple keyboard's USB/HID product id names ("ansi", "iso", "jis"), from the
// ids hid-apple lists as _ANSI, _ISO and _JIS (laptop keyboards from the Fountain to the
// Wellspring 9, and the Aluminium ones); empty for ids that name no layout (T2, SPI and
// Apple Silicon keyboards share one id for every layout).
std::string layoutOfProduct(unsigned product);

// The layout an XKB keyboard model names ("applealu_iso", "macbook79"...); empty otherwise.
std::string layoutOfXkbModel(const std::string& model);

// The layout a HID country code names: 13 (International, ISO), 15 (Japan, Katakana),
// 33 (US); empty for the others.
std::string layoutOfCountryCode(int country);

} // namespace pulcro::apple_keyboard
