// Storage utility for one kind of value: 32-bit float, stored as a float. Stateless; one
// instance lives in the container and every model fetches that one.
#pragma once

#include <string_view>

#include "game/core/App.h"

class StorageFloatData : public IUtility {
public:
    // The value stored under saveKey, or defaultValue when the key is absent (nothing is created).
    float GetLocalValue(std::string_view saveKey, float defaultValue) const;
    void SetLocalValue(std::string_view saveKey, float value) const;
};
