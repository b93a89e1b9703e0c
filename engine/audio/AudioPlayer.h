// A sound player: one clip that plays (optionally looping, as the music player does) plus any
// number of overlapping one-shots (the effect player), all under the player's volume. Plays
// through an AudioSystem, which must outlive it. Main thread.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace eng {

class AudioPlayer {
public:
    explicit AudioPlayer(AudioSystem& system = AudioSystem::Main());
    // Stops everything this player started.
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool IsLoop() const { return loop_; }
    // 0..1 (clamped); applies at once to the clip and every one-shot of this player.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    // (Re)starts the clip from its beginning; without a clip nothing plays.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Whether the clip (not a one-shot) is playing.
    bool IsPlaying() const;
    // Seconds into the clip, 0 when it does not play.
    double Time() const;

    // Plays `clip` once, on top of whatever already plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // The mixer group of everything this player plays (see AudioMixer::SetPlayListener).
    AudioMixer::GroupId Group() const { return group_; }
    // Clip and one-shots playing right now.
    std::size_t PlayingCount() const;

private:
    AudioSystem& system_;
    AudioMixer::GroupId group_;
    std::shared_ptr<const AudioClip> clip_;
    AudioMixer::VoiceId voice_ = 0;
    float volume_ = 1.0f;
    bool loop_ = false;
};

}  // namespace eng
