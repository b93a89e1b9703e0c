// Decimal text both ways through std::to_chars / std::from_chars: no locale can change them.
#include "game/progress/StorageLongData.h"

#include <charconv>
#include <string>

#include "game/core/LogTool.h"
#include "game/progress/LocalSave.h"

// Keeps 64-bit integers as decimal text in the string store and parses them on each read. An
// absent key yields the default's digits, which parse back to the default without an error.
std::int64_t StorageLongData::GetLocalValue(std::string_view saveKey,
                                            std::int64_t defaultValue) const {
    const std::string text = LocalSave::GetString(saveKey, std::to_string(defaultValue));
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12abc" converts to 12 but stops early, while 9223372036854775808 is
    // consumed whole and fails as out of range.
    if (error == std::errc() && stop == end) return value;
    LogTool::ErrLog(*this, "key " + std::string(saveKey) + " holds \"" + text +
                               "\", not a 64-bit integer; using " + std::to_string(defaultValue));
    return defaultValue;
}

void StorageLongData::SetLocalValue(std::string_view saveKey, std::int64_t value) const {
    LocalSave::SetString(saveKey, std::to_string(value));
}
