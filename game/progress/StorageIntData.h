// Storage utility for one kind of value: 32-bit signed integer, stored as an integer. Stateless;
// one instance lives in the container and every model fetches that one.
#pragma once

#include <string_view>

#include "game/core/App.h"

class StorageIntData : public IUtility {
public:
    // The value stored under saveKey, or defaultValue when the key is absent (nothing is created).
    int GetLocalValue(std::string_view saveKey, int defaultValue) const;
    void SetLocalValue(std::string_view saveKey, int value) const;
};
