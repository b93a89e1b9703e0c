// Everything goes through eng::Store::Main(), fetched per call so a swapped-in store is honoured.
#include "game/progress/LocalSave.h"

#include "engine/store/Store.h"

std::int32_t LocalSave::GetInt(std::string_view key, std::int32_t defaultValue) {
    return eng::Store::Main().GetInt(key, defaultValue);
}

void LocalSave::SetInt(std::string_view key, std::int32_t value) {
    eng::Store::Main().SetInt(key, value);
}

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return eng::Store::Main().GetFloat(key, defaultValue);
}

void LocalSave::SetFloat(std::string_view key, float value) {
    eng::Store::Main().SetFloat(key, value);
}

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return eng::Store::Main().GetString(key, defaultValue);
}

void LocalSave::SetString(std::string_view key, std::string_view value) {
    eng::Store::Main().SetString(key, value);
}

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool LocalSave::HasKey(std::string_view key) {
    return eng::Store::Main().HasKey(key);
}

void LocalSave::SaveAll() {
    // A crash or quit before anything touched the store has nothing to save; opening the file
    // then would only risk more.
    if (eng::Store::HasMain()) eng::Store::Main().Save();
}
