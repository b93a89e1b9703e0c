// Names of the booster kinds.
#include "game/core/MagicType.h"

#include <array>
#include <string_view>

// Uses the enum's number as an index into a name table, so the table must keep the enum's order.
std::string ToString(MagicType type) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "None", "Chuizi", "Xingxing", "Bingdong", "Chongzhi", "RemoveGroupItem", "DouleStar", "AddTime"};
    const auto index = static_cast<std::int32_t>(type);
    // Tested while still signed: -1 cast to size_t would become a huge index.
    if (index >= 0 && index < static_cast<std::int32_t>(kNames.size()))
        return std::string(kNames[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}
