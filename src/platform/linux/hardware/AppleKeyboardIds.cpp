/*
 * Turns three ways of identifying a keyboard (product id, XKB model name, HID country code) into
 * one small set of layout names. The lookups are independent and keep no state; an empty string
 * means the input names no layout, so a caller can try another source.
 */
#include "AppleKeyboardIds.h"

#include <algorithm>
#include <iterator>

namespace pulcro::apple_keyboard {

namespace {
// hid-ids.h: USB_DEVICE_ID_APPLE_{FOUNTAIN, GEYSER, GEYSER3, GEYSER4, ALU_MINI, ALU, WELLSPRING,
// GEYSER4_HF, ALU_WIRELESS, WELLSPRING2..9, WELLSPRING4A..7A, ALU_REVB, ALU_WIRELESS_2009/2011}.
constexpr unsigned kAnsi[] = {0x020e, 0x0214, 0x0217, 0x021a, 0x021d, 0x0220, 0x0223, 0x0229,
                              0x022c, 0x0230, 0x0236, 0x0239, 0x023f, 0x0242, 0x0245, 0x0249,
                              0x024c, 0x024f, 0x0252, 0x0255, 0x0259, 0x0262, 0x0272, 0x0290};
// Each id here is the one at the same position in kAnsi plus one: 0x0220 gives 0x0221. kJis goes
// one further (0x0222) but has no partner for 0x020f, so it is one entry shorter.
constexpr unsigned kIso[] = {0x020f, 0x0215, 0x0218, 0x021b, 0x021e, 0x0221, 0x0224, 0x022a,
                             0x022d, 0x0231, 0x0237, 0x023a, 0x0240, 0x0243, 0x0246, 0x024a,
                             0x024d, 0x0250, 0x0253, 0x0256, 0x025a, 0x0263, 0x0273, 0x0291};
constexpr unsigned kJis[] = {0x0216, 0x0219, 0x021c, 0x021f, 0x0222, 0x0225, 0x022b, 0x022e,
                             0x0232, 0x0238, 0x023b, 0x0241, 0x0244, 0x0247, 0x024b, 0x024e,
                             0x0251, 0x0254, 0x0257, 0x025b, 0x0264, 0x0274, 0x0292};

template <std::size_t N> bool in(const unsigned (&ids)[N], unsigned id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}
} // namespace

// The number is matched without its vendor, so the caller must check that first. No id is in two
// tables, so their order does not matter.
std::string layoutOfProduct(unsigned product) {
    if (in(kAnsi, product))
        return "ansi";
    if (in(kIso, product))
        return "iso";
    if (in(kJis, product))
        return "jis";
    return {};
}

std::string layoutOfXkbModel(const std::string& model) {
    if (model == "applealu_ansi" || model == "macbook78")
        return "ansi";
    if (model == "applealu_iso" || model == "macbook79")
        return "iso";
    if (model == "applealu_jis")
        return "jis";
    return {};
}

std::string layoutOfCountryCode(int country) {
    switch (country) {
    case 13:
        return "iso";
    case 15:
        return "jis";
    case 33:
        return "ansi";
    default:
        return {};
    }
}

} // namespace pulcro::apple_keyboard
