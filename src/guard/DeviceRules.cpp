/*
 * Decides from a node's properties whether the guard holds it, and as what kind. classify() reads
 * udev-style tags, and propertiesOf() derives the same tags from raw capabilities, so both kinds
 * of candidate go through one set of rules. The functions keep no state; the power-key test is
 * made apart, and its answer reaches classify() in the candidate's powerKeys.
 */
#include "guard/DeviceRules.h"
#include "guard/BuiltInPointingDevice.h"

#include <linux/input.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace pulcro::guard {

namespace {

bool flag(const DeviceCandidate& d, const char* name) {
    const auto it = d.properties.find(name);
    return it != d.properties.end() && it->second == "1";
}

// A code past the end of the bitmap counts as absent, so short or empty bitmaps need no check by
// the caller.
bool has(const std::vector<bool>& bits, unsigned code) {
    return code < bits.size() && bits[code];
}

// The range is half open: `to` itself is not tested, hence the KEY_MAX + 1 in propertiesOf().
bool anyIn(const std::vector<bool>& bits, unsigned from, unsigned to) {
    for (unsigned c = from; c < to && c < bits.size(); ++c)
        if (bits[c])
            return true;
    return false;
}

} // namespace

std::map<std::string, std::string> DeviceRules::propertiesOf(const Capabilities& c) {
    std::map<std::string, std::string> p;
    auto set = [&p](const char* name) { p.emplace(name, "1"); };
    const bool keys = has(c.ev, EV_KEY);
    const bool absXY = has(c.ev, EV_ABS) && has(c.abs, ABS_X) && has(c.abs, ABS_Y);
    const bool relXY = has(c.ev, EV_REL) && has(c.rel, REL_X) && has(c.rel, REL_Y);
    if (has(c.ev, EV_SW))
        set("ID_INPUT_SWITCH");
    if (keys && (has(c.key, BTN_JOYSTICK) || has(c.key, BTN_GAMEPAD)))
        set("ID_INPUT_JOYSTICK");
    // The first matching branch wins. A pointing stick is therefore settled by its property before
    // the axes are looked at, and carries the mouse tag as well.
    if (has(c.prop, INPUT_PROP_POINTING_STICK)) {
        set("ID_INPUT_POINTINGSTICK");
        set("ID_INPUT_MOUSE");
    } else if (absXY && has(c.key, BTN_TOOL_FINGER) && !has(c.key, BTN_TOOL_PEN)) {
        set(has(c.prop, INPUT_PROP_DIRECT) ? "ID_INPUT_TOUCHSCREEN" : "ID_INPUT_TOUCHPAD");
    } else if (absXY && has(c.key, BTN_TOUCH)) {
        set(has(c.prop, INPUT_PROP_DIRECT) ? "ID_INPUT_TOUCHSCREEN" : "ID_INPUT_TABLET");
    } else if (relXY && has(c.key, BTN_MOUSE)) {
        set("ID_INPUT_MOUSE");
    }
    // Keys below the buttons, or the multimedia keys above them: a keyboard when the first row
    // of a typewriter (Escape to S) is all there.
    if (keys && (anyIn(c.key, KEY_ESC, BTN_MISC) || anyIn(c.key, KEY_OK, KEY_MAX + 1))) {
        set("ID_INPUT_KEY");
        // One gap between Escape and S is enough to lose the keyboard tag: a remote with volume
        // keys alone gets ID_INPUT_KEY and no more.
        bool typewriter = true;
        for (unsigned code = KEY_ESC; code <= KEY_S && typewriter; ++code)
            typewriter = has(c.key, code);
        if (typewriter)
            set("ID_INPUT_KEYBOARD");
    }
    // classify() turns away any device without this general tag.
    if (!p.empty())
        set("ID_INPUT");
    return p;
}

bool DeviceRules::hasPowerKeys(const std::vector<bool>& keys) {
    return has(keys, KEY_POWER) || has(keys, KEY_SLEEP);
}

bool DeviceRules::hasPowerKeys(const std::string& sysfsKeyBitmap) {
    std::istringstream words(sysfsKeyBitmap);
    std::vector<std::string> highestFirst;
    for (std::string word; words >> word;)
        highestFirst.push_back(word);
    constexpr unsigned kWordBits = sizeof(unsigned long) * CHAR_BIT;
    std::vector<bool> keys(highestFirst.size() * kWordBits);
    for (std::size_t i = 0; i < highestFirst.size(); ++i) {
        const unsigned long word = std::strtoul(highestFirst[i].c_str(), nullptr, 16);
        // The last word holds the lowest codes. With 64-bit words, "10000000000000 0" has bit 52
        // set in its first word, whose base is 64, which gives code 116, KEY_POWER.
        const std::size_t base = (highestFirst.size() - 1 - i) * kWordBits;
        for (unsigned bit = 0; bit < kWordBits; ++bit)
            keys[base + bit] = (word >> bit) & 1;
    }
    return hasPowerKeys(keys);
}

bool DeviceRules::reportsObserved(const RawEvent& e) {
    // Value 1 is the press; releases (0) and autorepeat (2) are left out.
    return e.type == EV_KEY && (e.code == KEY_POWER || e.code == KEY_SLEEP) && e.value == 1;
}

bool DeviceRules::isKeyboard(const DeviceCandidate& d) {
    return flag(d, "ID_INPUT_KEYBOARD");
}

bool DeviceRules::onSeat(const DeviceCandidate& d, const std::string& seat) {
    const auto it = d.properties.find("ID_SEAT");
    if (it == d.properties.end() || it->second.empty())
        return seat == "seat0";
    return it->second == seat;
}

bool DeviceRules::isBuiltInPointer(const DeviceCandidate& d) {
    return isBuiltInPointingDevice(d.properties, d.bus);
}

// The order of the tests decides for devices with several tags. A node tagged both keyboard and
// touchpad is held as a keyboard, even when blockPointers is false.
std::optional<DeviceKind> DeviceRules::classify(const DeviceCandidate& d, bool blockPointers) {
    if (d.isResendDevice || !flag(d, "ID_INPUT"))
        return std::nullopt;
    // Grabbing a switch would keep the lid from logind, which must still end the lock as sleep.
    if (flag(d, "ID_INPUT_SWITCH"))
        return d.powerKeys ? std::optional(DeviceKind::Observed) : std::nullopt;
    if (flag(d, "ID_INPUT_KEYBOARD"))
        return DeviceKind::Keyboard;
    const bool pointer = flag(d, "ID_INPUT_MOUSE") || flag(d, "ID_INPUT_TOUCHPAD") ||
                         flag(d, "ID_INPUT_POINTINGSTICK") || flag(d, "ID_INPUT_TABLET") ||
                         flag(d, "ID_INPUT_TOUCHSCREEN") || flag(d, "ID_INPUT_JOYSTICK");
    if (pointer) {
        // A mouse with extra keys is still a mouse: it must keep working during the lock.
        if (blockPointers && isBuiltInPointer(d))
            return DeviceKind::BuiltInPointer;
        return std::nullopt;
    }
    // Reached by devices with some keys that are neither full keyboards nor pointers, such as a
    // block of media keys; they are held like a keyboard.
    if (flag(d, "ID_INPUT_KEY"))
        return DeviceKind::Keyboard;
    return std::nullopt;
}

} // namespace pulcro::guard
