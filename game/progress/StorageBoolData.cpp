// Forwards to LocalSave, which owns the encoding.
#include "game/progress/StorageBoolData.h"

#include "game/progress/LocalSave.h"

// Passes booleans through to LocalSave, where a stored 2 reads as false even if defaultValue is
// true.
bool StorageBoolData::GetLocalValue(std::string_view saveKey, bool defaultValue) const {
    return LocalSave::GetBool(saveKey, defaultValue);
}

void StorageBoolData::SetLocalValue(std::string_view saveKey, bool value) const {
    LocalSave::SetBool(saveKey, value);
}
