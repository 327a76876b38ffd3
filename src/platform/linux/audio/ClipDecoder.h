#pragma once

#include "DecodedClip.h"

#include <optional>
#include <string>

namespace pulcro {

// Decodes sound files with FFmpeg. Prints nothing, whatever the file holds.
class ClipDecoder {
public:
    // The file's first audio stream as float32 stereo at sampleRate, with the inaudible frames
    // at both ends dropped; none when it is missing, is not audio or holds no sound.
    static std::optional<DecodedClip> decode(const std::string& path, int sampleRate);

    // Samples at or below this magnitude (-80 dBFS) count as silence at the clip's ends.
    static constexpr float silenceThreshold = 1e-4f;
};

} // namespace pulcro
