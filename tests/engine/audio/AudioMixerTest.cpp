// The mixer: gains, overlapping voices, clamping, resampling, looping, ends, groups and the play
// listener.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

using eng::AudioClip;
using eng::AudioMixer;

// Fills a clip directly, without WAV decoding. samples is interleaved, so its size should be a
// multiple of channels.
std::shared_ptr<const AudioClip> Clip(std::vector<float> samples, int channels = 1,
                                      int rate = 48000) {
    auto c = std::make_shared<AudioClip>();
    c->name = "test";
    c->channels = channels;
    c->sampleRate = rate;
    c->samples = std::move(samples);
    return c;
}

std::vector<float> Mix(AudioMixer& m, std::size_t frames) {
    // The output is interleaved stereo, two floats a frame. The 99 fill would show up if the mixer
    // added to the buffer instead of overwriting it, or left frames untouched after a voice ends.
    std::vector<float> out(frames * 2, 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

// The gains multiply: 0.8 * 1.0 (voice) * 0.5 (group) * 0.5 (master) = 0.2. Scaling by halves is
// exact in floating point, so the comparison can be exact. The third frame lies past the clip and
// must be silent, and the voice is dropped within that same call.
TEST(AudioMixer, MonoVoiceGoesToBothChannelsAtItsGains) {
    AudioMixer m(48000);
    const auto g = m.CreateGroup();
    m.SetGroupVolume(g, 0.5f);
    m.SetMasterVolume(0.5f);
    m.Play(Clip({0.8f, -0.4f}), g, 1.0f, false);
    const auto out = Mix(m, 3);
    EXPECT_EQ(out, (std::vector<float>{0.2f, 0.2f, -0.1f, -0.1f, 0.0f, 0.0f}));
    EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST(AudioMixer, OverlappingVoicesAddUpAndTheSumIsClamped) {
    AudioMixer m;
    const auto g = m.CreateGroup();
    m.Play(Clip({0.25f, 0.75f}, 1), g, 1.0f, false);
    m.Play(Clip({0.25f, 0.75f}, 1), g, 1.0f, false);
    m.Play(Clip({0.1f, -0.2f, 0.3f, -0.4f}, 2), g, 1.0f, false);
    const auto out = Mix(m, 2);
    EXPECT_NEAR(out[0], 0.6f, 1e-6f);
    EXPECT_NEAR(out[1], 0.3f, 1e-6f);
    EXPECT_EQ(out[2], 1.0f);           // 0.75 + 0.75 + 0.3
    EXPECT_NEAR(out[3], 1.0f, 1e-6f);  // 1.5 - 0.4, clamped
}

// A 24000 Hz clip in a 48000 Hz mixer moves half a source frame per output frame, with linear
// interpolation between neighbours. Source position 0.5 lies between 0.0 and 0.5 and gives 0.25.
TEST(AudioMixer, SlowerClipsAreResampledAndLastLonger) {
    AudioMixer m(48000);
    const auto g = m.CreateGroup();
    const auto v = m.Play(Clip({0.0f, 0.5f, 1.0f, 0.5f}, 1, 24000), g, 1.0f, false);
    const auto out = Mix(m, 6);
    const float left[] = {out[0], out[2], out[4], out[6], out[8], out[10]};
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(left[i], expected[i], 1e-6f) << i;
    EXPECT_TRUE(m.IsPlaying(v));
    // Six output frames cover 3 source frames, and the position is given in seconds of the clip.
    EXPECT_NEAR(m.Position(v), 3.0 / 24000.0, 1e-12);
    // Two more frames bring the position to 4, the length of the clip, which ends the voice.
    Mix(m, 2);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, LoopingVoicesWrapAndKeepPlaying) {
    AudioMixer m;
    const auto g = m.CreateGroup();
    const auto v = m.Play(Clip({0.1f, 0.2f, 0.3f}), g, 1.0f, true);
    const auto out = Mix(m, 7);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    // Even indices are the left channel.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6f);
    EXPECT_TRUE(m.IsPlaying(v));
    // Advance moves voices without producing output. One step far longer than the clip must still
    // wrap and not end the voice.
    m.Advance(3000000);
    EXPECT_TRUE(m.IsPlaying(v));
}

TEST(AudioMixer, StoppingAndRemovingGroups) {
    AudioMixer m;
    const auto a = m.CreateGroup();
    const auto b = m.CreateGroup();
    // Three voices share this clip, so stopping one must not disturb the others.
    const auto clip = Clip(std::vector<float>(100, 0.1f));
    const auto va = m.Play(clip, a, 1.0f, true);
    m.Play(clip, a, 1.0f, true);
    const auto vb = m.Play(clip, b, 1.0f, true);
    m.Stop(va);
    EXPECT_EQ(m.VoiceCount(a), 1u);
    // Takes the remaining voice of group a with it and leaves the voice in b playing.
    m.RemoveGroup(a);
    EXPECT_EQ(m.VoiceCount(), 1u);
    EXPECT_TRUE(m.IsPlaying(vb));
    // Play returns 0 when it refuses, so 0 does not stand for a playing voice. An empty clip and a
    // null clip are refused in the same way.
    EXPECT_EQ(m.Play(clip, a, 1.0f, false), 0u);  // the group is gone
    EXPECT_EQ(m.Play(Clip({}), b, 1.0f, false), 0u);
    EXPECT_EQ(m.Play(nullptr, b, 1.0f, false), 0u);
    m.StopAll();
    EXPECT_EQ(m.VoiceCount(), 0u);
}

// Group volume 7 counts as 1, voice gain -3 as 0 and gain 4 as 1, so the sum is 0.5 * 0 + 0.25 * 1
// = 0.25. A gain let through below zero would flip the wave instead of muting it.
TEST(AudioMixer, VolumesAreClampedToTheUnitRange) {
    AudioMixer m;
    const auto g = m.CreateGroup();
    m.SetGroupVolume(g, 7.0f);
    m.Play(Clip({0.5f}), g, -3.0f, false);
    m.Play(Clip({0.25f}), g, 4.0f, false);
    EXPECT_NEAR(Mix(m, 1)[0], 0.25f, 1e-6f);
    m.SetMasterVolume(2.0f);
    EXPECT_EQ(m.MasterVolume(), 1.0f);
}

}  // namespace

namespace {

TEST(AudioMixer, PlayListenerSeesEveryStartedVoiceWithItsGroupAndNothingRefused) {
    AudioMixer m(48000);
    const auto music = m.CreateGroup();
    const auto effects = m.CreateGroup();
    std::vector<std::pair<std::string, AudioMixer::GroupId>> seen;
    // Captures seen and m by reference, so it must not be called once they are gone.
    m.SetPlayListener([&](const AudioClip& clip, AudioMixer::GroupId group) {
        seen.emplace_back(clip.name, group);
        // The listener may call back into the mixer: the lock is released by then.
        EXPECT_GE(m.VoiceCount(), 1u);
    });
    // Clip returns a pointer to const, so the clip is copied to get one whose name can be set.
    auto named = [](std::string name) {
        auto c = std::make_shared<AudioClip>(*Clip({0.1f, 0.1f}));
        c->name = std::move(name);
        return std::shared_ptr<const AudioClip>(c);
    };
    m.Play(named("bgm"), music, 1.0f, true);
    m.Play(named("pick"), effects, 1.0f, false);
    m.Play(named("lost"), 999, 1.0f, false);           // unknown group: not played, not seen
    m.Play(std::make_shared<AudioClip>(), effects, 1.0f, false);  // empty clip: likewise
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, AudioMixer::GroupId>>{{"bgm", music},
                                                                             {"pick", effects}}));
    // A null listener switches the notification off. The next voice starts as usual, but seen
    // stays at two entries.
    m.SetPlayListener(nullptr);
    m.Play(named("drop"), effects, 1.0f, false);
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
