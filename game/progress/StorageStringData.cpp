// Forwards to LocalSave, which owns the encoding.
#include "game/progress/StorageStringData.h"

#include "game/progress/LocalSave.h"

// Hands text to LocalSave unchanged; a read returns its own string, so the result does not depend
// on how long defaultValue's characters live.
std::string StorageStringData::GetLocalValue(std::string_view saveKey,
                                             std::string_view defaultValue) const {
    return LocalSave::GetString(saveKey, defaultValue);
}

void StorageStringData::SetLocalValue(std::string_view saveKey, std::string_view value) const {
    LocalSave::SetString(saveKey, value);
}
