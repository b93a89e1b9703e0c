// SoundMgr: its two players on "musicBg" and "soundGo", the 0.1 s repeat guard on game time,
// music with its length, volumes, the player's switches, missing clips; the shipped clips and a
// busy second of their mix.
#include "game/util/SoundMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/SettingsMgr.h"

namespace {

std::shared_ptr<const eng::AudioClip> Tone(double seconds) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 8000;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(seconds * 8000), 0.25f);
    return clip;
}

class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::Reset();
        eng::Scene::SetActive(&scene);
        database.Add<eng::AudioClip>("Sound/click", Tone(1.0));
        database.Add<eng::AudioClip>("Sound/bgm", Tone(2.5));
        LocalAssetMgr::Instance().UseDatabase(database);
        sound = &SoundMgr::Instance();
        scene.Step(0.0f);  // Start makes the players
    }
    void TearDown() override {
        LocalAssetMgr::Instance().UseDatabase(eng::AssetDatabase::Default());
        scene.Clear();
        eng::Scene::SetActive(nullptr);
        eng::Time::Reset();
    }
    static void Advance(float seconds) { eng::Time::Advance(seconds); }

    eng::Scene scene;
    eng::AssetDatabase database{std::filesystem::path("/nonexistent-assets")};
    SoundMgr* sound = nullptr;
};

TEST_F(SoundMgrTest, PlayersLiveOnTheirChildren) {
    ASSERT_NE(sound->gameObject().Find("musicBg"), nullptr);
    ASSERT_NE(sound->gameObject().Find("soundGo"), nullptr);
    EXPECT_TRUE(sound->MusicPlayer()->IsLoop());
    EXPECT_FALSE(sound->SoundPlayerOfEffects()->IsLoop());
}

TEST_F(SoundMgrTest, SameEffectWithinTheGuardPlaysOnce) {
    struct Step {
        float advance;  // game seconds before the call
        std::size_t playing;
    };
    // One-shots of a 1 s clip overlap; each accepted call adds one voice.
    const Step steps[] = {{0.05f, 1}, {0.05f, 1}, {0.04f, 1}, {0.02f, 2}, {0.09f, 2}, {0.2f, 3}};
    for (const Step& step : steps) {
        Advance(step.advance);
        sound->PlaySound("click");
        EXPECT_EQ(sound->SoundPlayerOfEffects()->PlayingCount(), step.playing)
            << "at " << eng::Time::TimeSinceStart();
    }
}

TEST_F(SoundMgrTest, GuardIsPerNameAndHeldWhilePaused) {
    database.Add<eng::AudioClip>("Sound/coin", Tone(1.0));
    Advance(0.5f);
    sound->PlaySound("click");
    sound->PlaySound("coin");
    EXPECT_EQ(sound->SoundPlayerOfEffects()->PlayingCount(), 2u);
    eng::Time::SetTimeScale(0.0f);
    Advance(0.5f);  // real time passes, game time does not
    sound->PlaySound("click");
    EXPECT_EQ(sound->SoundPlayerOfEffects()->PlayingCount(), 2u);
}

TEST_F(SoundMgrTest, MusicLoopsWithItsLengthAndVolumes) {
    EXPECT_EQ(sound->GetMusicLength(), 0.0);
    sound->PlayMusic("bgm");
    EXPECT_TRUE(sound->MusicPlayer()->IsPlaying());
    EXPECT_DOUBLE_EQ(sound->GetMusicLength(), 2.5);
    sound->SetMusicVol(0.6f, false);
    EXPECT_FLOAT_EQ(sound->MusicPlayer()->Volume(), 0.6f);
    sound->SetMusicVol(0.6f, true);
    EXPECT_FLOAT_EQ(sound->MusicPlayer()->Volume(), 0.0f);
    sound->SetSoundVo(0.3f, false);
    EXPECT_FLOAT_EQ(sound->SoundPlayerOfEffects()->Volume(), 0.3f);
}

TEST_F(SoundMgrTest, MissingClipsAreLoggedAndPlayNothing) {
    sound->PlayMusic("bgm");
    eng::LogCapture log;
    sound->PlayMusic("nothing");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Failed Load_Music from Sound/nothing"));
    EXPECT_DOUBLE_EQ(sound->GetMusicLength(), 2.5);  // the music carries on
    Advance(1.0f);
    sound->PlaySound("nothing");
    EXPECT_EQ(sound->SoundPlayerOfEffects()->PlayingCount(), 0u);
}

TEST_F(SoundMgrTest, SwitchesStopTheMusicAndSilenceTheEffects) {
    auto previous = eng::Store::SetMain(eng::Store::OpenMemory());
    SettingsMgr& settings = SettingsMgr::Instance();
    sound->PlayMusic("bgm");
    eng::AudioPlayer& music = *sound->MusicPlayer();
    eng::AudioMixer& mixer = eng::AudioSystem::Main().Mixer();
    ASSERT_TRUE(music.IsPlaying());

    settings.SetOpenMusic(false);  // nothing is mixed for the music player
    EXPECT_EQ(mixer.VoiceCount(music.Group()), 0u);
    sound->PlayMusic("bgm");       // a new track waits for the switch
    EXPECT_EQ(mixer.VoiceCount(music.Group()), 0u);
    settings.SetOpenMusic(true);
    EXPECT_TRUE(music.IsPlaying());

    Advance(0.5f);
    sound->PlaySound("click");
    EXPECT_EQ(sound->SoundPlayerOfEffects()->PlayingCount(), 1u);
    settings.SetOpenSound(false);  // what plays stops, and nothing new starts
    EXPECT_EQ(sound->SoundPlayerOfEffects()->PlayingCount(), 0u);
    Advance(0.5f);
    sound->PlaySound("click");
    EXPECT_EQ(sound->SoundPlayerOfEffects()->PlayingCount(), 0u);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(eng::Store::Main().GetInt("Tamblerox_OpenSound", 1), 0);
    EXPECT_EQ(eng::Store::Main().GetInt("OpenMusic", 0), 1);
    eng::Store::SetMain(std::move(previous));
}

TEST_F(SoundMgrTest, MissingClipIsLoggedOnceAcrossManyPlays) {
    eng::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        Advance(0.5f);
        sound->PlaySound("gone");
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Failed Load_Music from Sound/gone"));
    EXPECT_EQ(sound->SoundPlayerOfEffects()->PlayingCount(), 0u);
}

// The shipped clips, as the build synthesised them: short, starting and ending in silence with a
// soft attack (no clicks), every one at the same loudness within 3 dB, and a music loop whose
// ends join.
class ShippedSoundsTest : public ::testing::Test {
protected:
    static constexpr const char* kEffects[] = {"click", "pick",   "drop", "refuse", "merge",
                                               "star",  "coin",   "combo", "prop",  "unlock",
                                               "win",   "timeout", "fail"};
    // RMS of the loudest 50 ms window, in dBFS: the loudness the generator matches.
    static double LoudnessDb(const eng::AudioClip& clip) {
        const auto window = static_cast<std::size_t>(0.05 * clip.sampleRate);
        double acc = 0.0, best = 0.0;
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            acc += double(clip.samples[i]) * clip.samples[i];
            if (i >= window) acc -= double(clip.samples[i - window]) * clip.samples[i - window];
            best = std::max(best, acc);
        }
        return 10.0 * std::log10(best / double(std::min(window, clip.samples.size())));
    }
    static float Peak(const eng::AudioClip& clip, std::size_t from, std::size_t to) {
        float peak = 0.0f;
        for (std::size_t i = from; i < std::min(to, clip.samples.size()); ++i)
            peak = std::max(peak, std::abs(clip.samples[i]));
        return peak;
    }
    LocalAssetMgr mgr;  // the game's own asset root
};

TEST_F(ShippedSoundsTest, EffectsAreShortSoftAtTheEdgesAndEquallyLoud) {
    std::vector<double> levels;
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        const auto clip = mgr.Load_Music(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->Length(), 0.05);
        EXPECT_LT(clip->Length(), 1.5);
        const std::size_t n = clip->samples.size();
        const std::size_t ms = static_cast<std::size_t>(clip->sampleRate / 1000);
        EXPECT_LT(std::abs(clip->samples.front()), 0.002f);
        EXPECT_LT(std::abs(clip->samples.back()), 0.002f);
        const float peak = Peak(*clip, 0, n);
        EXPECT_LT(Peak(*clip, 0, ms), 0.5f * peak) << "starts with a click";
        EXPECT_LT(Peak(*clip, n - ms, n), 0.5f * peak) << "ends with a click";
        EXPECT_LE(peak, 0.7f);
        levels.push_back(LoudnessDb(*clip));
    }
    const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*hi - *lo, 3.0) << "quietest " << *lo << " dB, loudest " << *hi << " dB";
}

TEST_F(ShippedSoundsTest, MusicLoopsWithoutAJumpAtItsSeam) {
    const auto music = mgr.Load_Music("bgm");
    ASSERT_TRUE(music);
    EXPECT_DOUBLE_EQ(music->Length(), 16.0);  // eight bars at 120 beats a minute
    const auto& s = music->samples;
    // The step across the seam is no bigger than the music's ordinary steps.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    const auto effect = mgr.Load_Music("merge");
    ASSERT_TRUE(effect);
    EXPECT_NEAR(LoudnessDb(*music), LoudnessDb(*effect), 3.0);
}

// A busy second: the music under a triple, its stars, a combo step and a coin, mixed at the
// players' volumes. It is heard, and the sum stays below full scale, so nothing is clamped.
TEST_F(ShippedSoundsTest, OneBusySecondOfMixIsAudibleAndDoesNotClip) {
    eng::AudioMixer mixer(48000);
    const auto musicGroup = mixer.CreateGroup();
    const auto effectGroup = mixer.CreateGroup();
    mixer.SetGroupVolume(musicGroup, SoundMgr::kMusicVolume);
    mixer.SetGroupVolume(effectGroup, SoundMgr::kSoundVolume);
    const auto load = [&](const char* name) {
        auto clip = mgr.Load_Music(name);
        EXPECT_TRUE(clip) << name;
        return clip;
    };
    mixer.Play(load("bgm"), musicGroup, 1.0f, true);
    std::vector<float> out(48000 * 2);
    const struct {
        double at;
        const char* name;
    } cues[] = {{0.0, "drop"}, {0.02, "merge"}, {0.1, "combo"}, {0.12, "star"},
                {0.2, "coin"}, {0.23, "star"},  {0.5, "pick"},  {0.6, "unlock"}};  // a name repeats after playCD
    std::size_t done = 0;
    for (const auto& cue : cues) {
        const auto frame = static_cast<std::size_t>(cue.at * 48000);
        mixer.Mix(out.data() + done * 2, frame - done);
        done = frame;
        mixer.Play(load(cue.name), effectGroup, 1.0f, false);
    }
    mixer.Mix(out.data() + done * 2, 48000 - done);
    double sum = 0.0;
    float peak = 0.0f;
    for (float v : out) {
        sum += double(v) * v;
        peak = std::max(peak, std::abs(v));
    }
    const double rms = std::sqrt(sum / double(out.size()));
    EXPECT_GT(rms, 0.03) << "too quiet to hear on a phone speaker";
    EXPECT_LT(peak, 0.98f) << "the sum reached full scale";
}

}  // namespace
