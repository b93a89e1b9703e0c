// Start-of-level booster kinds. Stored as 32-bit integers; member names are used in ad placements.
#pragma once

#include <cstdint>
#include <string>

enum class MagicType : std::int32_t {
    None = 0,
    Chuizi = 1,
    Xingxing = 2,
    Bingdong = 3,
    Chongzhi = 4,
    RemoveGroupItem = 5,
    DouleStar = 6,
    AddTime = 7,
};

// The member's name ("RemoveGroupItem"); for a value outside the enumeration, its number ("9").
std::string ToString(MagicType type);
