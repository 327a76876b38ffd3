#pragma once

#include <QString>

#include <array>
#include <optional>

namespace pulcro {

// The user's key-style choice, in picker order. Persisted as the raw value.
// `automatic` is the "auto" case (a C++ keyword).
enum class MacKeyboardStylePreference { automatic, dark, light };

inline constexpr std::array<MacKeyboardStylePreference, 3> kAllMacKeyboardStylePreferences = {
    MacKeyboardStylePreference::automatic, MacKeyboardStylePreference::dark,
    MacKeyboardStylePreference::light};

const char* rawValue(MacKeyboardStylePreference preference);
// No case for an unknown raw value.
std::optional<MacKeyboardStylePreference>
macKeyboardStylePreferenceFromRawValue(const QString& raw);
// The picker label, through tr().
QString displayName(MacKeyboardStylePreference preference);

} // namespace pulcro
