// Sums the playing voices into interleaved stereo float at the output rate, resampling each clip
// linearly. Voices belong to groups (one per player) whose volume applies to all of them. The
// device thread calls Mix; the main thread plays, stops and sets volumes; one mutex guards both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioMixer {
public:
    using VoiceId = std::uint64_t;
    using GroupId = std::uint32_t;
    static constexpr int kDefaultRate = 48000;

    explicit AudioMixer(int outputRate = kDefaultRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int OutputRate() const;
    void SetOutputRate(int rate);

    // Groups start at volume 1. Removing a group stops its voices.
    GroupId CreateGroup();
    void RemoveGroup(GroupId group);
    void SetGroupVolume(GroupId group, float volume);
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Called on the main thread, after the lock is released, for every voice Play starts: the
    // clip and its group. Lets tests and tools see what the game plays without a device.
    using PlayListener = std::function<void(const AudioClip& clip, GroupId group)>;
    void SetPlayListener(PlayListener listener);

    // Starts `clip` from its beginning; returns 0 (nothing plays) for an empty clip or an
    // unknown group. Volumes are clamped to 0..1.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, GroupId group, float volume, bool loop);
    void Stop(VoiceId voice);
    void StopGroup(GroupId group);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the voice's clip, or 0 when it does not play.
    double Position(VoiceId voice) const;
    std::size_t VoiceCount() const;
    std::size_t VoiceCount(GroupId group) const;

    // Writes `frames` stereo frames (2 * frames floats, clamped to -1..1) and advances every
    // voice; voices that reach their end (and do not loop) are dropped.
    void Mix(float* out, std::size_t frames);
    // Advances every voice by `frames` output frames without producing sound (silent backends).
    void Advance(std::size_t frames);

private:
    struct Voice {
        VoiceId id = 0;
        GroupId group = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip frames
        float volume = 1.0f;
        bool loop = false;
    };
    struct Group {
        GroupId id = 0;
        float volume = 1.0f;
    };
    const Group* FindGroup(GroupId id) const;
    // False once the voice has ended.
    bool Step(Voice& voice, double frames) const;

    mutable std::mutex mutex_;
    int rate_;
    float master_ = 1.0f;
    std::vector<Voice> voices_;
    std::vector<Group> groups_;
    VoiceId nextVoice_ = 0;
    GroupId nextGroup_ = 0;
    PlayListener playListener_;  // main thread only, never read by Mix
};

}  // namespace eng
