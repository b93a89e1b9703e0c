// How a shop entry unlocks (shop table column UnLockType).
#pragma once

#include <cstdint>

#include "game/tables/RefEnum.h"

enum class UnLockType : std::int32_t { None = 0, Gold = 1, Task = 2 };

template <>
struct RefEnumTraits<UnLockType> {
    static constexpr std::string_view typeName = "UnLockType";
    static constexpr std::array<RefEnumMember<UnLockType>, 3> members{{
        {"None", UnLockType::None},
        {"Gold", UnLockType::Gold},
        {"Task", UnLockType::Task},
    }};
};
