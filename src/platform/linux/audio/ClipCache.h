#pragma once

#include "DecodedClip.h"

#include <functional>
#include <optional>
#include <string>

namespace pulcro {

// Decoded clips kept on disk, one file per sound file and rate, so that a lock reads PCM
// instead of decoding. An entry names its source's size, modification time and a hash of its
// bytes, and carries a hash of its own samples: an entry whose source changed (stale) or whose
// file is damaged (short, altered, of another format) is never used; it is decoded afresh and
// written again. The cache is only an aid: when its folder cannot be written, clips are decoded
// every time, and nothing is reported.
class ClipCache {
public:
    using Decode = std::function<std::optional<DecodedClip>(const std::string& path, int rate)>;

    // folder: where entries live (made when first needed).
    explicit ClipCache(std::string folder) : folder_(std::move(folder)) {}
    // The user's cache folder for Pulcro's sounds ($XDG_CACHE_HOME/pulcro/sounds).
    static std::string userFolder();

    // The clip of the file at path at rate: from a valid entry, else from decode (whose result
    // is then stored). None when the file is missing or decode gives none.
    std::optional<DecodedClip> load(const std::string& path, int rate, const Decode& decode) const;

    // The entry file that holds path's clip at rate.
    std::string entryPath(const std::string& path, int rate) const;

private:
    std::string folder_;
};

} // namespace pulcro
