// Storage utility for one kind of value: boolean, stored as the integer 1 or 0; any other integer
// reads as false. Stateless; one instance lives in the container and every model fetches that one.
#pragma once

#include <string_view>

#include "game/core/App.h"

class StorageBoolData : public IUtility {
public:
    // The value stored under saveKey, or defaultValue when the key is absent (nothing is created).
    bool GetLocalValue(std::string_view saveKey, bool defaultValue) const;
    void SetLocalValue(std::string_view saveKey, bool value) const;
};
