// The sound player: looping music on the child "musicBg", effects on "soundGo", a repeat within
// 0.1 s of game time dropped. Relies on LocalAssetMgr, eng::AudioPlayer and eng::Time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "game/core/SingletonComponent.h"

// A scene object's sound player: owns one eng::AudioPlayer for as long as the component lives.
class SoundPlayer final : public eng::Component {
public:
    eng::AudioPlayer& Player() { return player_; }
    const eng::AudioPlayer& Player() const { return player_; }

private:
    eng::AudioPlayer player_;
};

class SoundMgr : public SingletonComponent<SoundMgr> {
public:
    // Seconds of game time within which a second PlaySound of one name is dropped.
    static constexpr double playCD = 0.1;
    // Game time (scaled seconds since start) at which each sound last started.
    std::map<std::string, double, std::less<>> playRecord;

    // Makes the clip "Sound/<name>" the music and starts it from the beginning (looping). A
    // missing clip is logged by the loader and leaves the music as it was.
    void PlayMusic(std::string_view name);
    // Plays "Sound/<name>" once on the effect player, over whatever plays, unless the same name
    // started less than playCD ago.
    void PlaySound(std::string_view name);
    // Length in seconds of the current music clip; 0 without one.
    double GetMusicLength() const;
    // The music or effect player's volume: vol, or 0 when close.
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

    // The players (made on first need, so calls before Start are not lost); null once their child
    // objects are gone.
    eng::AudioPlayer* MusicPlayer();
    eng::AudioPlayer* SoundPlayerOfEffects();

protected:
    void Start() override;

private:
    void MakePlayers();

    eng::WeakRef<SoundPlayer> musicBg_;
    eng::WeakRef<SoundPlayer> soundGo_;
};
