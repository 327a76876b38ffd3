#pragma once

#include <QString>

#include <array>
#include <optional>

namespace pulcro {

// The selectable click sounds, in picker order. Persisted as the raw value.
enum class KeySound { keyboardClick, metalClick, keyboardClickOriginal, metalClickOriginal };

inline constexpr std::array<KeySound, 4> kAllKeySounds = {
    KeySound::keyboardClick, KeySound::metalClick, KeySound::keyboardClickOriginal,
    KeySound::metalClickOriginal};

const char* rawValue(KeySound sound);
// No case for an unknown raw value.
std::optional<KeySound> keySoundFromRawValue(const QString& raw);
// The picker label, through tr().
QString displayName(KeySound sound);
const char* resourceName(KeySound sound);
const char* fileExtension(KeySound sound);

// The completion sound is not a KeySound.
inline constexpr const char* kCompletionResourceName = "level-up";
inline constexpr const char* kCompletionFileExtension = "m4a";
inline constexpr const char* kSoundsSubdirectory = "Sounds";

} // namespace pulcro
