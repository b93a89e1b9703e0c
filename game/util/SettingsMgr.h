// The player's two switches, music and vibration, stored as booleans under "OpenMusic" and
// "OpenVirate" (integer 1 or 0; default on). Reads and writes eng::Store::Main().
#pragma once

#include <string_view>

#include "game/core/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    SettingsMgr() = default;

    static constexpr std::string_view kOpenMusicKey = "OpenMusic";
    static constexpr std::string_view kOpenVirateKey = "OpenVirate";

    // Nothing to prepare: the values are read from the store on each access.
    void Init() {}

    bool OpenMusic() const;
    void SetOpenMusic(bool open);
    bool OpenVirate() const;
    void SetOpenVirate(bool open);
};
