// The move guide's step and finger kinds, with their member names for the enum storage utility.
// Header-only (as is the whole guide model and system), so the level rules can hold the guide
// without linking the guide's scene views.
#pragma once

#include <cstdint>

#include "game/tables/RefEnum.h"

enum class GameGuideType : std::int32_t { Init = 0, MoveItem = 1, End = 2 };

enum class FingerGuideMethod : std::int32_t {
    None = 0,
    GuidePress = 1,
    GuideMove = 2,
    GuideMoveRepeating = 3,
    GuidePressWithoutUI = 4,
};

template <>
struct RefEnumTraits<GameGuideType> {
    static constexpr std::string_view typeName = "GameGuideType";
    static constexpr std::array<RefEnumMember<GameGuideType>, 3> members{{
        {"Init", GameGuideType::Init},
        {"MoveItem", GameGuideType::MoveItem},
        {"End", GameGuideType::End},
    }};
};
