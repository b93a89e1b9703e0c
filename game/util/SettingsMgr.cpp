// Booleans use the store's integer encoding: exactly 1 reads as true, anything else as false.
#include "game/util/SettingsMgr.h"

#include "engine/store/Store.h"

namespace {

bool ReadBool(std::string_view key) {
    return eng::Store::Main().GetInt(key, 1) == 1;
}

// True when the stored value changed.
bool WriteBool(std::string_view key, bool value) {
    const bool before = ReadBool(key);
    eng::Store::Main().SetInt(key, value ? 1 : 0);
    return before != value;
}

}  // namespace

bool SettingsMgr::OpenMusic() const {
    return ReadBool(kOpenMusicKey);
}

void SettingsMgr::SetOpenMusic(bool open) {
    if (WriteBool(kOpenMusicKey, open)) changed.Invoke();
}

bool SettingsMgr::OpenSound() const {
    return ReadBool(OpenSoundKey());
}

void SettingsMgr::SetOpenSound(bool open) {
    if (WriteBool(OpenSoundKey(), open)) changed.Invoke();
}

bool SettingsMgr::OpenVirate() const {
    return ReadBool(kOpenVirateKey);
}

void SettingsMgr::SetOpenVirate(bool open) {
    if (WriteBool(kOpenVirateKey, open)) changed.Invoke();
}
