// Booleans use the store's integer encoding: exactly 1 reads as true, anything else as false.
#include "game/util/SettingsMgr.h"

#include "engine/store/Store.h"

namespace {

bool ReadBool(std::string_view key) {
    return eng::Store::Main().GetInt(key, 1) == 1;
}

void WriteBool(std::string_view key, bool value) {
    eng::Store::Main().SetInt(key, value ? 1 : 0);
}

}  // namespace

bool SettingsMgr::OpenMusic() const {
    return ReadBool(kOpenMusicKey);
}

void SettingsMgr::SetOpenMusic(bool open) {
    WriteBool(kOpenMusicKey, open);
}

bool SettingsMgr::OpenVirate() const {
    return ReadBool(kOpenVirateKey);
}

void SettingsMgr::SetOpenVirate(bool open) {
    WriteBool(kOpenVirateKey, open);
}
