// Storage utility for one kind of value: text, stored as text. Stateless; one instance lives in
// the container and every model fetches that one.
#pragma once

#include <string>
#include <string_view>

#include "game/core/App.h"

class StorageStringData : public IUtility {
public:
    // The value stored under saveKey, or defaultValue when the key is absent (nothing is created).
    std::string GetLocalValue(std::string_view saveKey, std::string_view defaultValue) const;
    void SetLocalValue(std::string_view saveKey, std::string_view value) const;
};
