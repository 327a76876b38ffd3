/*
 * Plays key clicks from a ring of preloaded players for one sound, and a completion sound from a
 * player of its own. Until configure or load has run, select only stores the choice; after that it
 * goes through configure, which builds the players. The play methods use just what configure left
 * behind, so before it they return without a sound. The one clamped volume_ is shared by the pool
 * and the completion player.
 */
#include "KeySoundPlayer.h"

namespace pulcro {

namespace {
// Not a number counts as "at or below 0": the volume always stays within 0...1.
float clampedVolume(double volume) {
    // Comparisons with NaN are false, so the negated test catches it; volume <= 0.0 would let it
    // through to the cast.
    if (!(volume > 0.0))
        return 0.0f;
    if (volume > 1.0)
        return 1.0f;
    return static_cast<float>(volume);
}
} // namespace

void KeySoundPlayer::select(KeySound sound, double volume) {
    if (loaded_) {
        configure(sound, volume);
        return;
    }
    selected_ = sound;
    volume_ = clampedVolume(volume);
}

void KeySoundPlayer::load() {
    configure(selected_.value_or(KeySound::keyboardClick), volume_);
}

void KeySoundPlayer::configure(KeySound sound, double volume) {
    loaded_ = true;
    selected_ = sound;
    volume_ = clampedVolume(volume);

    // currentSound_ is what the pool was built for, selected_ what was asked for. When they agree,
    // the players are kept and only their volume changes.
    if (!currentSound_ || *currentSound_ != sound) {
        currentSound_ = sound;
        players_ = makePool(sound);
        currentIndex_ = 0;
    }
    for (auto& p : players_)
        p->setVolume(volume_);

    if (!completionPlayer_)
        completionPlayer_ = makeCompletionPlayer();
    if (!completionPlayer_)
        return;
    completionPlayer_->setVolume(volume_);
}

void KeySoundPlayer::setClicksExpected(bool expected) {
    if (expected == clicksExpected_)
        return;
    clicksExpected_ = expected;
    audio_.holdOutput(expected);
}

void KeySoundPlayer::playClick() {
    if (players_.empty())
        return;
    AudioPlayer& p = *players_[currentIndex_];
    // Index 11 of a full pool of 12 is followed by 0. The modulus is the real size, since makePool
    // may have left players out. Quick clicks overlap on different players, and one still sounding
    // is cut only when its turn comes round again.
    currentIndex_ = (currentIndex_ + 1) % players_.size();
    if (p.isPlaying())
        p.stop();
    p.rewind();
    p.setVolume(volume_);
    p.play();
}

void KeySoundPlayer::playCompletion() {
    if (!completionPlayer_)
        return;
    if (completionPlayer_->isPlaying())
        completionPlayer_->stop();
    completionPlayer_->rewind();
    completionPlayer_->setVolume(volume_);
    completionPlayer_->play();
}

// Looks in the sounds subdirectory first, then without a subdirectory.
std::optional<std::string> KeySoundPlayer::locate(const char* name, const char* extension) const {
    if (auto p = resources_.resourcePath(name, extension, kSoundsSubdirectory))
        return p;
    return resources_.resourcePath(name, extension, "");
}

std::vector<std::unique_ptr<AudioPlayer>> KeySoundPlayer::makePool(KeySound sound) {
    std::vector<std::unique_ptr<AudioPlayer>> pool;
    const auto path = locate(resourceName(sound), fileExtension(sound));
    if (!path)
        return pool;
    pool.reserve(poolSize);
    for (int i = 0; i < poolSize; ++i) {
        auto player = audio_.createPlayer(*path);
        // Failed players are left out, so the pool holds no null; configure and playClick
        // dereference its entries unchecked.
        if (!player)
            continue;
        player->setVolume(volume_);
        player->prepareToPlay();
        pool.push_back(std::move(player));
    }
    return pool;
}

std::unique_ptr<AudioPlayer> KeySoundPlayer::makeCompletionPlayer() {
    const auto path = locate(kCompletionResourceName, kCompletionFileExtension);
    if (!path)
        return nullptr;
    auto player = audio_.createPlayer(*path);
    if (!player)
        return nullptr;
    player->setVolume(volume_);
    player->prepareToPlay();
    return player;
}

} // namespace pulcro
