// Players on the null backend (frame time runs the voices) and the device backend's fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace {

using eng::AudioClip;
using eng::AudioPlayer;
using eng::AudioSystem;

// The level is constant, so a mixed sample has the same value wherever in the clip it is read. The
// sample count is cut to a whole number: 0.1 s at 48000 Hz gives 4800.
std::shared_ptr<const AudioClip> Tone(double seconds, float level = 0.5f, int rate = 48000) {
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    c->channels = 1;
    c->sampleRate = rate;
    c->samples.assign(static_cast<std::size_t>(seconds * rate), level);
    return c;
}

TEST(AudioPlayer, MusicPlayerLoopsAndReportsItsPosition) {
    // No device has been opened, so Update moves the voices by the time it is given and positions
    // are predictable.
    AudioSystem system;
    AudioPlayer music(system);
    music.SetLoop(true);
    music.SetClip(Tone(1.0));
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    system.Update(0.25f);
    EXPECT_NEAR(music.Time(), 0.25, 1e-6);
    system.Update(1.0f);
    EXPECT_TRUE(music.IsPlaying());
    // 0.25 s + 1.0 s is 1.25 s, which wraps in the 1 s clip to 0.25 s.
    EXPECT_NEAR(music.Time(), 0.25, 1e-4);
    music.Play();  // restarts; still one voice
    EXPECT_EQ(music.PlayingCount(), 1u);
    EXPECT_NEAR(music.Time(), 0.0, 1e-9);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

// The first click runs from 0 to 0.1 s, the other two from 0.05 to 0.15 s. At 0.11 s the first is
// over and two are left; at 0.21 s none are.
TEST(AudioPlayer, OneShotsOverlapAndEndOnTheirOwn) {
    AudioSystem system;
    AudioPlayer effects(system);
    const auto click = Tone(0.1);
    effects.PlayOneShot(click);
    system.Update(0.05f);
    effects.PlayOneShot(click);
    effects.PlayOneShot(click, 0.5f);
    EXPECT_EQ(effects.PlayingCount(), 3u);
    EXPECT_FALSE(effects.IsPlaying());  // one-shots are not the player's clip
    system.Update(0.06f);
    EXPECT_EQ(effects.PlayingCount(), 2u);
    system.Update(0.1f);
    EXPECT_EQ(effects.PlayingCount(), 0u);
}

// The volume is set after the one-shot has started, so the result shows that it acts on running
// voices: 0.5 * 0.5 = 0.25.
TEST(AudioPlayer, VolumeReachesClipAndOneShotsAtOnce) {
    AudioSystem system;
    AudioPlayer player(system);
    player.PlayOneShot(Tone(1.0, 0.5f));
    player.SetVolume(0.5f);
    std::vector<float> out(2);
    // Mixes directly for one frame, which exposes the sample values that Update does not return.
    system.Mixer().Mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    player.SetVolume(0.0f);
    system.Mixer().Mix(out.data(), 1);
    EXPECT_EQ(out[0], 0.0f);
    // Negative volumes are clamped to 0.
    player.SetVolume(-1.0f);
    EXPECT_EQ(player.Volume(), 0.0f);
}

// The three voices are the one-shot of keeper plus the clip and the one-shot of music. When the
// inner scope ends, both voices of music go, the looping one included, and the one of keeper
// remains.
TEST(AudioPlayer, DestroyingAPlayerStopsItsSoundsOnly) {
    AudioSystem system;
    AudioPlayer keeper(system);
    keeper.PlayOneShot(Tone(1.0));
    {
        AudioPlayer music(system);
        music.SetLoop(true);
        music.SetClip(Tone(1.0));
        music.Play();
        music.PlayOneShot(Tone(1.0));
        EXPECT_EQ(system.Mixer().VoiceCount(), 3u);
    }
    EXPECT_EQ(system.Mixer().VoiceCount(), 1u);
}

// Covers a player whose clip was not set and a null one-shot: neither starts a voice, and the
// position reads 0.
TEST(AudioPlayer, PlayWithoutAClipPlaysNothing) {
    AudioSystem system;
    AudioPlayer player(system);
    player.Play();
    player.PlayOneShot(nullptr);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.PlayingCount(), 0u);
    EXPECT_EQ(player.Time(), 0.0);
}

// Restores an environment variable when the test ends.
struct EnvGuard {
    std::string name;
    // Meaningful only if had is true; it is a copy, because the pointer from getenv may not
    // survive the setenv in the constructor.
    std::string old;
    bool had;
    // had is initialized before the body runs setenv, so it reflects the state before the change.
    EnvGuard(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
        if (had) old = std::getenv(n);
        ::setenv(n, value, 1);
    }
    // A variable that was not set is removed rather than set to an empty string, as programs can
    // tell the two apart.
    ~EnvGuard() {
        if (had) {
            ::setenv(name.c_str(), old.c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
};

// Both ways of opening: at once, and on a thread whose device the next Update takes.
enum class OpenWay { Now, InBackground };

// Returns whether a real device is in use. In the background case the finished device is taken by
// Update, so waiting without calling it would not end. The zero step keeps the wait from moving
// voices on while the null backend still runs them.
bool OpenDevice(AudioSystem& system, OpenWay way) {
    if (way == OpenWay::Now) return system.Open(eng::AudioBackendKind::Sdl);
    system.OpenInBackground();
    while (system.IsOpening()) system.Update(0.0f);
    return !system.IsSilent();
}

class AudioSystemOpen : public ::testing::TestWithParam<OpenWay> {};

TEST_P(AudioSystemOpen, WithoutADeviceTheGameRunsSilentAfterOneLogLine) {
    // Declared before the system and so destroyed after it: the variable is restored once the
    // system is gone.
    EnvGuard driver("SDL_AUDIODRIVER", "no-such-driver");
    eng::LogCapture capture;
    AudioSystem system;
    AudioPlayer player(system);
    EXPECT_FALSE(OpenDevice(system, GetParam()));
    // Exactly one record, so neither way of opening may report the failure twice.
    EXPECT_EQ(capture.Records().size(), 1u);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "without sound"));
    EXPECT_EQ(system.BackendName(), "null");
    EXPECT_TRUE(system.IsSilent());
    player.PlayOneShot(Tone(0.1));
    // The 0.1 s tone ends after 0.2 s of frame time, which shows that the null backend still runs
    // the voices after the failed open.
    system.Update(0.2f);
    EXPECT_EQ(player.PlayingCount(), 0u);
}

TEST_P(AudioSystemOpen, DeviceBackendPullsFromTheMixer) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem system;
    AudioPlayer player(system);
    // A voice started while the device opens carries on through it.
    const auto voice = system.Mixer().Play(Tone(0.1), system.Mixer().CreateGroup(), 1.0f, /*loop=*/true);
    // An SDL build without the dummy driver cannot run this test, so it is skipped and not failed.
    // The voice above loops, so it is still playing however long the opening takes.
    if (!OpenDevice(system, GetParam())) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(system.BackendName(), "sdl");
    EXPECT_FALSE(system.IsSilent());
    EXPECT_TRUE(system.Mixer().IsPlaying(voice));
    player.PlayOneShot(Tone(0.05));
    // Frame time no longer runs voices; the device thread does.
    system.Update(1.0f);
    // Closing puts the null backend back in place.
    system.Close();
    EXPECT_EQ(system.BackendName(), "null");
}

// Close comes with no Update in between, so the background device has not been taken yet.
// Afterwards no opening may be pending and no device may be in use.
TEST(AudioSystem, ClosingWhileTheDeviceOpensWaitsForIt) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem system;
    system.OpenInBackground();
    system.Close();
    EXPECT_FALSE(system.IsOpening());
    EXPECT_TRUE(system.IsSilent());
}

INSTANTIATE_TEST_SUITE_P(Ways, AudioSystemOpen, ::testing::Values(OpenWay::Now, OpenWay::InBackground),
                         [](const auto& info) { return info.param == OpenWay::Now ? "Now" : "InBackground"; });

}  // namespace
