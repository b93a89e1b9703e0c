// Layout kind of a level row: Normal (drawers with several layers) or Down (one layer, the number
// of drawers follows from the items).
#pragma once

#include <cstdint>

#include "game/tables/RefEnum.h"

enum class LevelType : std::int32_t { Normal = 0, Down = 1 };

template <>
struct RefEnumTraits<LevelType> {
    static constexpr std::string_view typeName = "LevelType";
    static constexpr std::array<RefEnumMember<LevelType>, 2> members{{
        {"Normal", LevelType::Normal},
        {"Down", LevelType::Down},
    }};
};
