// Forwards to LocalSave, which owns the encoding.
#include "game/progress/StorageFloatData.h"

#include "game/progress/LocalSave.h"

// Hands floats to LocalSave as they are; with no text to parse, a read has no conversion error to
// report.
float StorageFloatData::GetLocalValue(std::string_view saveKey, float defaultValue) const {
    return LocalSave::GetFloat(saveKey, defaultValue);
}

void StorageFloatData::SetLocalValue(std::string_view saveKey, float value) const {
    LocalSave::SetFloat(saveKey, value);
}
