#include "DecoderModule.h"

#include <dlfcn.h>

namespace pulcro {

std::optional<DecodedClip> DecoderModule::decode(const std::string& file, int sampleRate) {
    if (!tried_) {
        tried_ = true;
        // Never unloaded: FFmpeg's libraries keep state that outlives one decode.
        if (void* handle = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL))
            entry_ = reinterpret_cast<Entry>(dlsym(handle, "pulcro_decode_clip"));
    }
    if (!entry_)
        return std::nullopt;
    DecodedClip clip;
    if (!entry_(file.c_str(), sampleRate, &clip))
        return std::nullopt;
    return clip;
}

} // namespace pulcro
