// SoundMgr: its two players on "musicBg" and "soundGo", the 0.1 s repeat guard on game time,
// music with its length, volumes, and missing clips.
#include "game/util/SoundMgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/util/LocalAssetMgr.h"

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

TEST(ShippedSoundsTest, EveryEffectAndTheMusicDecode) {
    LocalAssetMgr mgr;  // the game's own asset root
    for (const char* name :
         {"click", "pick", "drop", "merge", "star", "coin", "unlock", "combo", "win", "fail"}) {
        const auto clip = mgr.Load_Music(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 0.02) << name;
        EXPECT_LT(clip->Length(), 2.0) << name;  // effects stay short
    }
    const auto music = mgr.Load_Music("bgm");
    ASSERT_TRUE(music);
    EXPECT_DOUBLE_EQ(music->Length(), 8.0);  // four bars at 120 beats a minute
}

}  // namespace
