// What a special reward drawer pays: gold or stars.
#pragma once

#include <cstdint>

#include "game/tables/RefEnum.h"

enum class CurrencyType : std::int32_t { Gold = 0, Star = 1 };

template <>
struct RefEnumTraits<CurrencyType> {
    static constexpr std::string_view typeName = "CurrencyType";
    static constexpr std::array<RefEnumMember<CurrencyType>, 2> members{{
        {"Gold", CurrencyType::Gold},
        {"Star", CurrencyType::Star},
    }};
};
