#pragma once

#include "DecodedClip.h"

#include <optional>
#include <string>

// What the decoder module exports: ClipDecoder::decode behind a plain C name, so that it can be
// found with dlsym. True with the clip in out; false when the file is not playable audio.
extern "C" bool pulcro_decode_clip(const char* path, int sampleRate, pulcro::DecodedClip* out);

namespace pulcro {

// FFmpeg's decoder, in a module of Pulcro's own that only a short-lived child process loads:
// FFmpeg pulls in some eighty shared libraries, and a process that had loaded them would keep
// them (and their memory) mapped for its whole life. The child is started by the first decode,
// answers every decode until finish() (the clips of one configure share it and its loading),
// and ends then; so a first lock, which decodes the clips for the cache, ends up with the same
// libraries and memory as a lock that found them all cached. Main thread only.
class DecoderModule {
public:
    static constexpr const char* kFileName = "pulcro-clip-decoder.so";
    // A child that has not answered by then is ended, and the clip counts as not decodable.
    static constexpr int kTimeoutMs = 10000;

    explicit DecoderModule(std::string path) : path_(std::move(path)) {}
    ~DecoderModule();
    DecoderModule(const DecoderModule&) = delete;
    DecoderModule& operator=(const DecoderModule&) = delete;

    // The file's sound as ClipDecoder gives it; none when it is not audio, or when the module
    // cannot be loaded or its child fails (then clips are silent, as with a missing sound file).
    std::optional<DecodedClip> decode(const std::string& file, int sampleRate);
    // Ends the child, if one runs; the next decode starts a new one.
    void finish();
    bool childRunning() const { return child_ > 0; }
    // Child processes started so far.
    int childrenStarted() const { return started_; }

private:
    bool startChild();
    void endChild(bool kill);

    std::string path_;
    int started_ = 0;
    int child_ = -1;
    int channel_ = -1;
};

} // namespace pulcro
