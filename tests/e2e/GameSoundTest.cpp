// What the game plays, heard through the mixer of the null device: one level played by the bot
// through the touch road sounds its music, pick-ups, drops, triples and the win; the player's
// switches keep the music or the effects out of the mix from the first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "GameSession.h"
#include "engine/audio/AudioSystem.h"
#include "game/scene/AutoPlayer.h"
#include "game/util/SoundMgr.h"

class GameSoundTest : public GameSession {
protected:
    void SetUp() override {
        eng::AudioSystem::Main().Mixer().SetPlayListener(
            [this](const eng::AudioClip& clip, eng::AudioMixer::GroupId group) {
                ++played[clip.name];
                ++byGroup[group];
            });
    }
    void TearDown() override {
        eng::AudioSystem::Main().Mixer().SetPlayListener(nullptr);
        GameSession::TearDown();
    }
    // Plays the first level to its win with the bot.
    void WinLevelOne() {
        AutoPlayer player;
        ASSERT_TRUE(RunUntil(
            [&] {
                player.Tick();
                return Progress().CurrentLevel.Value() == 2;
            },
            60.0f));
    }
    std::size_t Group(eng::AudioPlayer* player) { return byGroup[player->Group()]; }

    std::map<std::string, int> played;
    std::map<eng::AudioMixer::GroupId, std::size_t> byGroup;
};

TEST_F(GameSoundTest, ALevelSoundsItsMovesTriplesAndWin) {
    ASSERT_EQ(eng::AudioSystem::Main().BackendName(), "null");
    Boot(1);
    WinLevelOne();
    for (const char* clip : {"Sound/bgm", "Sound/pick", "Sound/drop", "Sound/merge", "Sound/star",
                             "Sound/win"})
        EXPECT_GT(played[clip], 0) << clip << " was never played";
    EXPECT_EQ(played["Sound/bgm"], 1) << "the music restarted";
    EXPECT_GE(played["Sound/pick"], played["Sound/drop"]);
    SoundMgr& sound = SoundMgr::Instance();
    EXPECT_EQ(Group(sound.MusicPlayer()), 1u);
    EXPECT_TRUE(sound.MusicPlayer()->IsPlaying());
}

TEST_F(GameSoundTest, SwitchesStoredOffKeepTheirPlayerOutOfTheMixFromTheStart) {
    struct Case {
        const char* key;
        bool musicHeard, effectsHeard;
    } const cases[] = {{"OpenMusic", false, true}, {"Tamblerox_OpenSound", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        played.clear();
        byGroup.clear();
        auto store = eng::Store::OpenMemory();
        store->SetInt(c.key, 0);
        BootWith(std::move(store));
        WinLevelOne();
        SoundMgr& sound = SoundMgr::Instance();
        EXPECT_EQ(Group(sound.MusicPlayer()) > 0, c.musicHeard);
        EXPECT_EQ(Group(sound.SoundPlayerOfEffects()) > 0, c.effectsHeard);
        EXPECT_EQ(eng::AudioSystem::Main().Mixer().VoiceCount(sound.MusicPlayer()->Group()) > 0,
                  c.musicHeard);
        GameSession::TearDown();
    }
}
