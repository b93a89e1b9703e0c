// The sound player: looping music on the child "musicBg", effects on "soundGo", a repeat within
// 0.1 s of game time dropped, and the player's music and sound switches (SettingsMgr) applied.
// Relies on LocalAssetMgr, eng::AudioPlayer and eng::Time.
#pragma once

#include <cstdint>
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
    // The players' volumes: the music sits under the effects, and a few effects at once stay
    // under full scale (every shipped clip has the same loudness, tools/make_sounds.py).
    static constexpr float kMusicVolume = 0.4f;
    static constexpr float kSoundVolume = 0.75f;
    // Game time (scaled seconds since start) at which each sound last started.
    std::map<std::string, double, std::less<>> playRecord;

    // Makes the clip "Sound/<name>" the music and starts it from the beginning (looping); with the
    // music switched off it is kept and starts when the switch goes on. A missing clip is logged
    // by the loader and leaves the music as it was.
    void PlayMusic(std::string_view name);
    // Plays "Sound/<name>" once on the effect player, over whatever plays, unless the same name
    // started less than playCD ago or the sound switch is off.
    void PlaySound(std::string_view name);
    // Length in seconds of the current music clip; 0 without one.
    double GetMusicLength() const;
    // The music or effect player's volume: vol, or 0 when close.
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

    // Applies SettingsMgr's switches: music off stops the music (nothing is mixed for it), on
    // starts it again; sound off stops the effects playing now. Called on every switch change.
    void ApplySettings();

    // The players (made on first need, so calls before Start are not lost); null once their child
    // objects are gone.
    eng::AudioPlayer* MusicPlayer();
    eng::AudioPlayer* SoundPlayerOfEffects();

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void MakePlayers();
    // The clip, loaded once per name: a missing or broken one is logged on its first use only
    // and remembered as nothing, so a sound played every move does not fill the log.
    std::shared_ptr<const eng::AudioClip> Clip(std::string_view name);

    eng::WeakRef<SoundPlayer> musicBg_;
    eng::WeakRef<SoundPlayer> soundGo_;
    std::map<std::string, std::shared_ptr<const eng::AudioClip>, std::less<>> clips_;
    std::uint64_t settingsListener_ = 0;
    bool listening_ = false;
};
