// Forwards to LocalSave, which owns the encoding.
#include "game/progress/StorageIntData.h"

#include "game/progress/LocalSave.h"

int StorageIntData::GetLocalValue(std::string_view saveKey, int defaultValue) const {
    return LocalSave::GetInt(saveKey, defaultValue);
}

void StorageIntData::SetLocalValue(std::string_view saveKey, int value) const {
    LocalSave::SetInt(saveKey, value);
}
