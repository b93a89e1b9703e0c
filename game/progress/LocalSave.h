// Static helpers over the engine's main key-value store: the game's one door to persisted values.
// Reads and writes hit the store's in-memory copy; the app loop commits it every frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class LocalSave {
public:
    // The stored value, or `defaultValue` when the key is absent. A read never creates a key, with
    // one exception: a key holding another kind of value (a text where an integer belongs) is
    // moved to "<key>.bad" (".bad2" ... when taken) with one warning, and reads as absent.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    // Stored as the integer 1 or 0; true only when the stored integer is exactly 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);
    // Writes the store to disk now and makes it durable. Does nothing before the store was opened.
    static void SaveAll();
};
