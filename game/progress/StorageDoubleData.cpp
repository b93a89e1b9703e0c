// std::to_chars / std::from_chars: locale-independent, and the shortest form round-trips exactly.
#include "game/progress/StorageDoubleData.h"

#include <charconv>

#include "game/core/LogTool.h"
#include "game/progress/LocalSave.h"

// Keeps doubles as text in the string store: writes go through Format, reads through Parse. For an
// absent key the read gets the default's own text and parses that, so both cases share one path.
std::string StorageDoubleData::Format(double value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

bool StorageDoubleData::Parse(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "1.5x" parses as 1.5 but stops at the x, so it is refused, though value is already
    // overwritten.
    return error == std::errc() && stop == end;
}

double StorageDoubleData::GetLocalValue(std::string_view saveKey, double defaultValue) const {
    const std::string text = LocalSave::GetString(saveKey, Format(defaultValue));
    double value = 0;
    if (Parse(text, value)) return value;
    LogTool::ErrLog(*this, "key " + std::string(saveKey) + " holds \"" + text +
                               "\", not a number; using " + Format(defaultValue));
    return defaultValue;
}

void StorageDoubleData::SetLocalValue(std::string_view saveKey, double value) const {
    LocalSave::SetString(saveKey, Format(value));
}
