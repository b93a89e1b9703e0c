// The player's switches: music and vibration under the settings keys "OpenMusic" and "OpenVirate",
// and the sound effects under our own "Tamblerox_OpenSound" (integer 1 or 0; default on). Reads
// and writes eng::Store::Main(); whoever applies a switch (the sound player) listens to changed.
#pragma once

#include <string>
#include <string_view>

#include "game/core/App.h"
#include "game/core/ListenerList.h"
#include "game/core/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    SettingsMgr() = default;

    static constexpr std::string_view kOpenMusicKey = "OpenMusic";
    static constexpr std::string_view kOpenVirateKey = "OpenVirate";
    static std::string OpenSoundKey() { return std::string(App::SaveKey) + "_OpenSound"; }

    // Nothing to prepare: the values are read from the store on each access.
    void Init() {}

    bool OpenMusic() const;
    void SetOpenMusic(bool open);
    bool OpenSound() const;
    void SetOpenSound(bool open);
    // Stored only: the desktop has nothing to vibrate.
    bool OpenVirate() const;
    void SetOpenVirate(bool open);

    // Called after any switch changed its stored value.
    ListenerList<> changed;
};
