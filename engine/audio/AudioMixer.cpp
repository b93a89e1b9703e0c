// Mixing runs on the device's thread with the lock held for one buffer (a few milliseconds of
// sound); the main thread's calls only touch the voice list, so neither side waits long.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Adds every playing voice into an interleaved stereo buffer, reading each clip at a fractional
// position so that its rate need not match the output rate. Play appends a voice holding a
// reference to its clip, Mix or Advance moves it forward, and Step decides whether it wraps or is
// erased. Voices name their group by id, and the group's volume is looked up anew for each buffer,
// so volume changes reach sounds already playing. The voice and group lists, the rate and the
// master volume are shared under one mutex that is not recursive, so the private helpers rely on
// the caller holding it.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioMixer::AudioMixer(int outputRate) : rate_(outputRate > 0 ? outputRate : kDefaultRate) {}

int AudioMixer::OutputRate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}

// A rate of zero or less is ignored, because Mix and Advance divide by rate_. Voices keep their
// place across a change, since positions count clip frames and not output frames.
void AudioMixer::SetOutputRate(int rate) {
    std::lock_guard lock(mutex_);
    if (rate > 0) rate_ = rate;
}

// Ids start at 1, so 0 matches no group that has just been numbered.
AudioMixer::GroupId AudioMixer::CreateGroup() {
    std::lock_guard lock(mutex_);
    groups_.push_back(Group{++nextGroup_, 1.0f});
    return nextGroup_;
}

// Voices and group go under one lock, so Mix cannot run between the two steps.
void AudioMixer::RemoveGroup(GroupId group) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [group](const Voice& v) { return v.group == group; });
    std::erase_if(groups_, [group](const Group& g) { return g.id == group; });
}

void AudioMixer::SetGroupVolume(GroupId group, float volume) {
    std::lock_guard lock(mutex_);
    for (Group& g : groups_)
        if (g.id == group) g.volume = Clamp01(volume);
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = Clamp01(volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

// Takes no lock: the caller must hold mutex_. The pointer is into groups_, so it must not be kept
// once the lock is released.
const AudioMixer::Group* AudioMixer::FindGroup(GroupId id) const {
    for (const Group& g : groups_)
        if (g.id == id) return &g;
    return nullptr;
}

void AudioMixer::SetPlayListener(PlayListener listener) {
    playListener_ = std::move(listener);
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, GroupId group,
                                     float volume, bool loop) {
    // These checks keep later arithmetic defined: the wrap takes a remainder by the frame count,
    // and Position divides by the clip's rate.
    if (!clip || clip->FrameCount() == 0 || clip->sampleRate <= 0) return 0;
    VoiceId id = 0;
    {
        std::lock_guard lock(mutex_);
        if (!FindGroup(group)) return 0;
        id = ++nextVoice_;
        // The clip is copied, not moved, because the listener below still needs it. That local
        // reference also keeps the clip alive if the device thread finishes the voice first.
        voices_.push_back(Voice{id, group, clip, 0.0, Clamp01(volume), loop});
    }
    // Called outside the lock so that a listener can call back into the mixer without deadlocking.
    if (playListener_) playListener_(*clip, group);
    return id;
}

// A voice that has already ended matches nothing here, so a stale id has no effect.
void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopGroup(GroupId group) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [group](const Voice& v) { return v.group == group; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voice != 0 && std::any_of(voices_.begin(), voices_.end(),
                                     [voice](const Voice& v) { return v.id == voice; });
}

// The position is in clip frames, so it is divided by the clip's rate: frame 22050 of a 44100 Hz
// clip is 0.5 seconds. For a looping voice this is the time within the current pass.
double AudioMixer::Position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.id == voice) return v.position / v.clip->sampleRate;
    return 0.0;
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

std::size_t AudioMixer::VoiceCount(GroupId group) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        voices_.begin(), voices_.end(), [group](const Voice& v) { return v.group == group; }));
}

bool AudioMixer::Step(Voice& v, double frames) const {
    const double length = static_cast<double>(v.clip->FrameCount());
    v.position += frames;
    if (v.position < length) return true;
    if (!v.loop) return false;
    // A remainder, not one subtraction, because a single advance can span several passes: with 100
    // frames, 90 + 230 = 320 wraps to 20.
    v.position = std::fmod(v.position, length);
    return true;
}

void AudioMixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // A voice without a group gets gain 0 but still advances.
        const Group* group = FindGroup(v.group);
        const float gain = v.volume * (group ? group->volume : 0.0f) * master_;
        const AudioClip& clip = *v.clip;
        const std::size_t count = clip.FrameCount();
        // Clip frames per output frame: a 44100 Hz clip at 48000 Hz output moves 0.91875 frames
        // each time.
        const double step = static_cast<double>(clip.sampleRate) / rate_;
        const bool stereo = clip.channels == 2;
        // Works on a copy; the stored position moves once, through Step at the end, so mixing and
        // silent advancing share the same end and loop rule.
        double pos = v.position;
        for (std::size_t f = 0; f < frames; ++f) {
            if (pos >= static_cast<double>(count)) {
                if (!v.loop) break;
                pos = std::fmod(pos, static_cast<double>(count));
            }
            const std::size_t i = static_cast<std::size_t>(pos);
            // The neighbour to blend towards. After the last frame a looping voice blends into
            // frame 0, which joins the ends, while a one-shot holds its last frame instead of
            // reading past the samples.
            const std::size_t j = i + 1 < count ? i + 1 : (v.loop ? 0 : i);
            // At position 10.25 this is 0.25, so the output is a quarter of the way from frame 10
            // to frame 11.
            const float frac = static_cast<float>(pos - static_cast<double>(i));
            float l, r;
            if (stereo) {
                l = clip.samples[2 * i] + (clip.samples[2 * j] - clip.samples[2 * i]) * frac;
                r = clip.samples[2 * i + 1] +
                    (clip.samples[2 * j + 1] - clip.samples[2 * i + 1]) * frac;
            } else {
                l = r = clip.samples[i] + (clip.samples[j] - clip.samples[i]) * frac;
            }
            out[2 * f] += l * gain;
            out[2 * f + 1] += r * gain;
            pos += step;
        }
    }
    // Clamped only after all voices are summed: 0.8 + 0.8 - 0.7 gives 0.9, where clamping along
    // the way would give 0.3.
    for (std::size_t k = 0; k < frames * 2; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
    const double advance = static_cast<double>(frames);
    // 1024 output frames move a 44100 Hz clip by 940.8 clip frames at 48000 Hz output.
    std::erase_if(voices_, [&](Voice& v) {
        return !Step(v, advance * static_cast<double>(v.clip->sampleRate) / rate_);
    });
}

void AudioMixer::Advance(std::size_t frames) {
    std::lock_guard lock(mutex_);
    const double advance = static_cast<double>(frames);
    std::erase_if(voices_, [&](Voice& v) {
        return !Step(v, advance * static_cast<double>(v.clip->sampleRate) / rate_);
    });
}

}  // namespace eng
