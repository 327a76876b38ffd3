#pragma once

#include <QString>

#include <cstdint>

// Every setting of the settings store, declared once: its stored key, its type and the value a
// reader takes when nothing (or a value of another type) is stored. A setting converts to its key,
// so the store's read and write calls take it as they take a key.
namespace pulcro::settings {

template <typename T> struct Setting {
    const char* key;
    T fallback;

    constexpr operator const char*() const { return key; }
    operator QString() const { return QString::fromLatin1(key); }
};

// A setting whose fallback depends on who reads it, or that has none (bytes, dates).
struct Key {
    const char* key;

    constexpr operator const char*() const { return key; }
    operator QString() const { return QString::fromLatin1(key); }
};

inline constexpr Setting<bool> keySoundEnabled{"vt.keySoundEnabled", false};
// The raw value of a KeySound.
inline constexpr Setting<const char*> selectedKeySound{"vt.selectedKeySound", "keyboard_click"};
inline constexpr Setting<double> keySoundVolume{"vt.keySoundVolume", 0.35};
// Bytes: a JSON array of key numbers (HardwareOnlyKeysCodec); nothing stored: the whole top row.
inline constexpr Key undetectableKeys{"vt.undetectableKeys"};
inline constexpr Setting<const char*> chassisColor{"vt.chassisColor", "auto"};
inline constexpr Setting<const char*> keyboardStyle{"vt.keyboardStyle", "auto"};
// The keyboard drawn and cleaned: "ansi", "iso", "jis", or "auto" (as detected).
inline constexpr Setting<const char*> keyboardLayout{"vt.keyboardLayout", "auto"};
// How a lock takes the input where a Wayland session offers two ways: "complete" (the input
// guard, after a password) or "fullScreen" (a full-screen window); absent until the user picked.
inline constexpr Setting<const char*> lockMode{"vt.lockMode", "fullScreen"};
inline constexpr Setting<bool> menuOptionsOpen{"vt.menu.optionsOpen", true};
inline constexpr Setting<bool> menuAppearanceOpen{"vt.menu.appearanceOpen", false};
// True once a notification has said that closing the window leaves Pulcro running in the tray.
inline constexpr Setting<bool> trayNoticeShown{"vt.trayNoticeShown", false};
// False for the shell and the introduction, true for the main window.
inline constexpr Key onboardingComplete{"onboardingComplete"};
inline constexpr Setting<std::int64_t> reviewCompletedCleanings{"review.completedCleanings", 0};
inline constexpr Key reviewLastRequestedVersion{"review.lastRequestedVersion"}; // text
inline constexpr Key reviewLastRequestDate{"review.lastRequestDate"};           // date

} // namespace pulcro::settings
