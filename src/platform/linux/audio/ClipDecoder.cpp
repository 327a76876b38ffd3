#include "ClipDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace pulcro {

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct ResamplerFreer {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;

void silenceLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// A resampler from the frame's own format to float32 stereo at rate.
Resampler makeResampler(const AVFrame& frame, int rate) {
    AVChannelLayout in{};
    if (frame.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC &&
        av_channel_layout_check(&frame.ch_layout))
        av_channel_layout_copy(&in, &frame.ch_layout);
    else
        av_channel_layout_default(&in, frame.ch_layout.nb_channels);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    const int made = swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_FLT, rate, &in,
                                         static_cast<AVSampleFormat>(frame.format),
                                         frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    Resampler resampler(raw);
    if (made < 0 || !resampler || swr_init(resampler.get()) < 0)
        return nullptr;
    return resampler;
}

// Appends what the resampler gives for frame (none: flush) to out.
bool convert(SwrContext* resampler, const AVFrame* frame, std::vector<float>& out) {
    const int inSamples = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(resampler, inSamples);
    if (room < 0)
        return false;
    if (room == 0)
        return true;
    const std::size_t used = out.size();
    out.resize(used + static_cast<std::size_t>(room) * DecodedClip::channels);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data() + used);
    const int got = swr_convert(
        resampler, &target, room,
        frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inSamples);
    if (got < 0) {
        out.resize(used);
        return false;
    }
    out.resize(used + static_cast<std::size_t>(got) * DecodedClip::channels);
    return true;
}

bool audible(const float* frame) {
    return std::fabs(frame[0]) > ClipDecoder::silenceThreshold ||
           std::fabs(frame[1]) > ClipDecoder::silenceThreshold;
}

// Drops the inaudible frames at both ends (encoder padding, fade tails).
void trim(std::vector<float>& samples) {
    const std::size_t frames = samples.size() / DecodedClip::channels;
    std::size_t first = 0;
    while (first < frames && !audible(&samples[first * DecodedClip::channels]))
        ++first;
    std::size_t end = frames;
    while (end > first && !audible(&samples[(end - 1) * DecodedClip::channels]))
        --end;
    samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(end * DecodedClip::channels),
                  samples.end());
    samples.erase(samples.begin(),
                  samples.begin() + static_cast<std::ptrdiff_t>(first * DecodedClip::channels));
    samples.shrink_to_fit();
}

} // namespace

std::optional<DecodedClip> ClipDecoder::decode(const std::string& path, int sampleRate) {
    silenceLibraries();
    if (sampleRate <= 0)
        return std::nullopt;

    // Local files only: a path never reaches a network protocol.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* rawFormat = nullptr;
    const int opened = avformat_open_input(&rawFormat, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return std::nullopt;
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return std::nullopt;

    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return std::nullopt;
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder ||
        avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return std::nullopt;

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame)
        return std::nullopt;

    DecodedClip clip;
    clip.sampleRate = sampleRate;
    Resampler resampler;
    int inFormat = 0, inRate = 0, inChannels = 0;
    bool failed = false;

    // Takes every frame the decoder has ready. The resampler is made for the first frame; a
    // stream that changes its format on the way is refused rather than misread.
    const auto receive = [&] {
        while (!failed && avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            if (!resampler) {
                resampler = makeResampler(*frame, sampleRate);
                inFormat = frame->format;
                inRate = frame->sample_rate;
                inChannels = frame->ch_layout.nb_channels;
            }
            if (!resampler || frame->format != inFormat || frame->sample_rate != inRate ||
                frame->ch_layout.nb_channels != inChannels ||
                !convert(resampler.get(), frame.get(), clip.samples))
                failed = true;
            av_frame_unref(frame.get());
        }
    };

    // A packet the decoder refuses is skipped, as a player would.
    while (!failed && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            receive();
        av_packet_unref(packet.get());
    }
    if (!failed && avcodec_send_packet(decoder.get(), nullptr) >= 0)
        receive();
    if (failed || !resampler || !convert(resampler.get(), nullptr, clip.samples))
        return std::nullopt;

    trim(clip.samples);
    if (clip.samples.empty())
        return std::nullopt;
    return clip;
}

} // namespace pulcro
