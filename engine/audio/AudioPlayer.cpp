// A player is one mixer group: its volume is the group's, so changing it reaches every voice.
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Turns player calls into mixer calls on a group created with the player and removed with it. The
// main clip's voice id is remembered so it can be restarted and queried, while one-shots are
// reachable only through the group.
AudioPlayer::AudioPlayer(AudioSystem& system)
    : system_(system), group_(system.Mixer().CreateGroup()) {}

AudioPlayer::~AudioPlayer() {
    system_.Mixer().RemoveGroup(group_);
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    system_.Mixer().SetGroupVolume(group_, volume_);
}

void AudioPlayer::Play() {
    AudioMixer& mixer = system_.Mixer();
    // Stops only the clip's voice; one-shots carry on.
    if (voice_) mixer.Stop(voice_);
    voice_ = clip_ ? mixer.Play(clip_, group_, 1.0f, loop_) : 0;
}

void AudioPlayer::Stop() {
    system_.Mixer().StopGroup(group_);
    voice_ = 0;
}

bool AudioPlayer::IsPlaying() const {
    // voice_ keeps its id after the clip ends by itself, so the mixer must be asked.
    return voice_ != 0 && system_.Mixer().IsPlaying(voice_);
}

double AudioPlayer::Time() const {
    return voice_ ? system_.Mixer().Position(voice_) : 0.0;
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (clip) system_.Mixer().Play(std::move(clip), group_, volumeScale, false);
}

std::size_t AudioPlayer::PlayingCount() const {
    return system_.Mixer().VoiceCount(group_);
}

}  // namespace eng
