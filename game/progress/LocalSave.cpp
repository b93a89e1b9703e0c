// Everything goes through eng::Store::Main(), fetched per call so a swapped-in store is honoured.
#include "game/progress/LocalSave.h"

#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

const char* KindName(std::size_t index) {
    switch (index) {
        case 0: return "an integer";
        case 1: return "a float";
        default: return "a text";
    }
}

std::string Show(const eng::StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return std::to_string(*f);
    return "\"" + std::get<std::string>(value) + "\"";
}

// A value of another kind than the game keeps under the key (a hand-edited or foreign file) reads
// as the default, which the game would then save over it. It is moved aside to "<key>.bad" first,
// with one warning, so nothing the player had goes without a trace.
template <class T>
void SetAsideOtherKind(std::string_view key) {
    eng::Store& store = eng::Store::Main();
    const eng::StoreValue* found = store.Find(key);
    if (!found || std::holds_alternative<T>(*found)) return;
    const eng::StoreValue odd = *found;
    std::string bad = std::string(key) + ".bad";
    for (int n = 2; store.HasKey(bad) && n < 100; ++n) bad = std::string(key) + ".bad" + std::to_string(n);
    eng::Log::Warning("[LocalSave]:" + std::string(key) + " holds " + KindName(odd.index()) + ", " + Show(odd) +
                      ", where " + KindName(eng::StoreValue(T{}).index()) + " belongs: kept as " + bad +
                      ", the default is used");
    store.Set(bad, odd);
    store.DeleteKey(key);
}

}  // namespace

std::int32_t LocalSave::GetInt(std::string_view key, std::int32_t defaultValue) {
    SetAsideOtherKind<std::int32_t>(key);
    return eng::Store::Main().GetInt(key, defaultValue);
}

void LocalSave::SetInt(std::string_view key, std::int32_t value) {
    eng::Store::Main().SetInt(key, value);
}

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    SetAsideOtherKind<float>(key);
    return eng::Store::Main().GetFloat(key, defaultValue);
}

void LocalSave::SetFloat(std::string_view key, float value) {
    eng::Store::Main().SetFloat(key, value);
}

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    SetAsideOtherKind<std::string>(key);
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
