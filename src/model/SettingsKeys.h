#pragma once

// Every key of the settings store, defined once. Readers apply their own defaults.
namespace pulcro::settings {

inline constexpr const char* keySoundEnabled = "vt.keySoundEnabled";   // bool, false
inline constexpr const char* selectedKeySound = "vt.selectedKeySound"; // text, "keyboard_click"
inline constexpr const char* keySoundVolume = "vt.keySoundVolume";     // double, 0.35
inline constexpr const char* undetectableKeys = "vt.undetectableKeys"; // bytes (JSON array)
inline constexpr const char* chassisColor = "vt.chassisColor";         // text, "auto"
inline constexpr const char* keyboardStyle = "vt.keyboardStyle";       // text, "auto"
inline constexpr const char* menuOptionsOpen = "vt.menu.optionsOpen";  // bool, true
inline constexpr const char* menuAppearanceOpen = "vt.menu.appearanceOpen"; // bool, false
// bool: false for the shell and the introduction, true for the main window.
inline constexpr const char* onboardingComplete = "onboardingComplete";
inline constexpr const char* reviewCompletedCleanings = "review.completedCleanings"; // integer, 0
inline constexpr const char* reviewLastRequestedVersion = "review.lastRequestedVersion"; // text
inline constexpr const char* reviewLastRequestDate = "review.lastRequestDate";           // date

} // namespace pulcro::settings
