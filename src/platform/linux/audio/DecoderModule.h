#pragma once

#include "DecodedClip.h"

#include <optional>
#include <string>

// What the decoder module exports: ClipDecoder::decode behind a plain C name, so that it can be
// found with dlsym. True with the clip in out; false when the file is not playable audio.
extern "C" bool pulcro_decode_clip(const char* path, int sampleRate, pulcro::DecodedClip* out);

namespace pulcro {

// FFmpeg's decoder, in a module of Pulcro's own that is loaded the first time a clip needs
// decoding: FFmpeg pulls in some eighty shared libraries, which a start whose clips are all
// cached never maps. Once loaded it stays for the life of the process. Main thread only.
class DecoderModule {
public:
    static constexpr const char* kFileName = "pulcro-clip-decoder.so";

    explicit DecoderModule(std::string path) : path_(std::move(path)) {}
    DecoderModule(const DecoderModule&) = delete;
    DecoderModule& operator=(const DecoderModule&) = delete;

    // The file's sound as ClipDecoder gives it; none when it is not audio, or when the module
    // cannot be loaded (then clips are silent, as with a missing sound file).
    std::optional<DecodedClip> decode(const std::string& file, int sampleRate);
    bool loaded() const { return entry_ != nullptr; }

private:
    using Entry = bool (*)(const char*, int, DecodedClip*);
    std::string path_;
    bool tried_ = false;
    Entry entry_ = nullptr;
};

} // namespace pulcro
