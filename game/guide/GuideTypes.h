// The move guide's step and finger kinds, with their member names for the enum storage utility,
// and the reward tutorial's steps.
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

// The reward tutorial's steps: wait for a shown reward, then point at it until it is collected,
// three times over. Stored as the plain integer "TutorialID".
enum class TutorialType : std::int32_t {
    Wait_1 = 0,
    Click_1 = 1,
    Wait_2 = 2,
    Click_2 = 3,
    Wait_3 = 4,
    Click_3 = 5,
    End = 6,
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

template <>
struct RefEnumTraits<TutorialType> {
    static constexpr std::string_view typeName = "TutorialType";
    static constexpr std::array<RefEnumMember<TutorialType>, 7> members{{
        {"Wait_1", TutorialType::Wait_1},
        {"Click_1", TutorialType::Click_1},
        {"Wait_2", TutorialType::Wait_2},
        {"Click_2", TutorialType::Click_2},
        {"Wait_3", TutorialType::Wait_3},
        {"Click_3", TutorialType::Click_3},
        {"End", TutorialType::End},
    }};
};
