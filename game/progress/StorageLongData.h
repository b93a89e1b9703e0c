// Storage utility for 64-bit signed integers, which the store cannot hold as numbers: kept as
// their decimal text. Stateless; one instance lives in the container.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/App.h"

class StorageLongData : public IUtility {
public:
    // The number stored under saveKey, or defaultValue when the key is absent. A text that is not
    // a whole decimal number in range gives defaultValue and an error naming the key.
    std::int64_t GetLocalValue(std::string_view saveKey, std::int64_t defaultValue) const;
    // Stores the number's decimal digits as text.
    void SetLocalValue(std::string_view saveKey, std::int64_t value) const;
};
