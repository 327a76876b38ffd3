// The decoder module's one entry point (see DecoderModule).
#include "ClipDecoder.h"
#include "DecoderModule.h"

extern "C" __attribute__((visibility("default"))) bool
pulcro_decode_clip(const char* path, int sampleRate, pulcro::DecodedClip* out) {
    if (!path || !out)
        return false;
    auto clip = pulcro::ClipDecoder::decode(path, sampleRate);
    if (!clip)
        return false;
    *out = std::move(*clip);
    return true;
}
