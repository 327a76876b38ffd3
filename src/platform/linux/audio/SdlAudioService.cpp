#include "SdlAudioService.h"

#include "AudioMixer.h"
#include "MixerVoice.h"

namespace pulcro {

SdlAudioService::SdlAudioService(ClipSource source, Timers* timers)
    : source_(std::move(source)), mixer_(AudioMixer::shared()) {
    if (timers) {
        mixer_->setScheduler([timers](double delay, std::function<void()> work) {
            timers->singleShot(delay, std::move(work));
        });
        schedules_ = true;
    }
}

SdlAudioService::~SdlAudioService() {
    // The mixer may outlive this service (another one holds it); these timers do not.
    if (schedules_)
        mixer_->setScheduler(nullptr);
}

void SdlAudioService::holdOutput(bool held) {
    mixer_->hold(held);
}

std::shared_ptr<const DecodedClip> SdlAudioService::clip(const std::string& path) {
    std::erase_if(clips_, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = clips_.find(path); it != clips_.end())
        return it->second.lock();
    auto decoded = source_ ? source_(path, mixer_->sampleRate()) : std::nullopt;
    if (!decoded)
        return nullptr;
    auto shared = std::make_shared<const DecodedClip>(std::move(*decoded));
    clips_[path] = shared;
    return shared;
}

std::unique_ptr<AudioPlayer> SdlAudioService::createPlayer(const std::string& path) {
    auto decoded = clip(path);
    if (!decoded)
        return nullptr;
    return std::make_unique<MixerVoice>(mixer_, std::move(decoded));
}

std::size_t SdlAudioService::decodedBytes() const {
    std::size_t total = 0;
    for (const auto& [path, weak] : clips_) {
        if (auto clip = weak.lock())
            total += clip->bytes();
    }
    return total;
}

} // namespace pulcro
