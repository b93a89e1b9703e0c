// The repeat guard compares game time (eng::Time, scaled), so a paused game cannot stack effects.
#include "game/util/SoundMgr.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/SettingsMgr.h"

// The listener captures this object, so its id is kept for OnDestroy to remove it; left
// registered, it would be called on a destroyed component.
void SoundMgr::OnSingletonAwake() {
    settingsListener_ = SettingsMgr::Instance().changed.Add([this] { ApplySettings(); });
    listening_ = true;
}

void SoundMgr::Start() {
    MakePlayers();
}

void SoundMgr::OnDestroy() {
    if (listening_) SettingsMgr::Instance().changed.RemoveListener(settingsListener_);
    listening_ = false;
}

// Each child is tested separately, so repeated calls create only what is missing. The default
// volumes are set only at creation, so a later SetMusicVol or SetSoundVo is not overwritten.
void SoundMgr::MakePlayers() {
    eng::Scene& scene = gameObject().scene();
    if (!musicBg_) {
        SoundPlayer& music =
            scene.CreateObject("musicBg", &gameObject()).AddComponent<SoundPlayer>();
        music.Player().SetLoop(true);
        music.Player().SetVolume(kMusicVolume);
        musicBg_ = &music;
    }
    if (!soundGo_) {
        soundGo_ = &scene.CreateObject("soundGo", &gameObject()).AddComponent<SoundPlayer>();
        soundGo_->Player().SetVolume(kSoundVolume);
    }
}

eng::AudioPlayer* SoundMgr::MusicPlayer() {
    MakePlayers();
    return musicBg_ ? &musicBg_->Player() : nullptr;
}

eng::AudioPlayer* SoundMgr::SoundPlayerOfEffects() {
    MakePlayers();
    return soundGo_ ? &soundGo_->Player() : nullptr;
}

std::shared_ptr<const eng::AudioClip> SoundMgr::Clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<const eng::AudioClip> clip = LocalAssetMgr::Instance().Load_Music(name);
    // A null clip is stored too, so a name that failed to load is not tried again.
    clips_.emplace(std::string(name), clip);
    return clip;
}

void SoundMgr::PlayMusic(std::string_view name) {
    std::shared_ptr<const eng::AudioClip> clip = Clip(name);
    if (!clip) return;
    if (eng::AudioPlayer* player = MusicPlayer()) {
        // The clip is set even with the music off, because ApplySettings later starts whatever
        // clip the player holds.
        player->SetClip(std::move(clip));
        if (SettingsMgr::Instance().OpenMusic()) player->Play();
        else player->Stop();
    }
}

void SoundMgr::PlaySound(std::string_view name) {
    // Returning before the time is recorded means a muted call does not delay the first sound
    // after switching on.
    if (!SettingsMgr::Instance().OpenSound()) return;
    const double now = eng::Time::TimeSinceStart();
    if (auto it = playRecord.find(name); it != playRecord.end()) {
        // A dropped call leaves the recorded time alone. Calls at 2.00, 2.06 and 2.12 play, drop
        // and play, since the third is measured from 2.00.
        if (now - it->second < playCD) return;
        it->second = now;
    } else {
        playRecord.emplace(std::string(name), now);
    }
    std::shared_ptr<const eng::AudioClip> clip = Clip(name);
    if (!clip) return;
    if (eng::AudioPlayer* player = SoundPlayerOfEffects()) player->PlayOneShot(std::move(clip));
}

void SoundMgr::ApplySettings() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    if (eng::AudioPlayer* music = MusicPlayer()) {
        // Changes of the other switches arrive here as well; the IsPlaying test keeps them from
        // restarting running music.
        if (!settings.OpenMusic()) music->Stop();
        else if (music->Clip() && !music->IsPlaying()) music->Play();
    }
    if (!settings.OpenSound())
        if (eng::AudioPlayer* effects = SoundPlayerOfEffects()) effects->Stop();
}

// Reads musicBg_ directly, so unlike MusicPlayer() it creates no players.
double SoundMgr::GetMusicLength() const {
    if (!musicBg_) return 0.0;
    const auto& clip = musicBg_->Player().Clip();
    return clip ? clip->Length() : 0.0;
}

// Closing only sets the volume to 0, and the earlier volume is not remembered: the caller must
// pass it again to reopen.
void SoundMgr::SetMusicVol(float vol, bool close) {
    if (eng::AudioPlayer* player = MusicPlayer()) player->SetVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (eng::AudioPlayer* player = SoundPlayerOfEffects()) player->SetVolume(close ? 0.0f : vol);
}
