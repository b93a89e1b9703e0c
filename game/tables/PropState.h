// The four stocked props; also the key of the prop table, written there by member name.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/tables/RefEnum.h"

enum class PropState : std::int32_t { Clear = 0, Change = 1, Freezing = 2, SortAll = 3 };

template <>
struct RefEnumTraits<PropState> {
    static constexpr std::string_view typeName = "PropState";
    static constexpr std::array<RefEnumMember<PropState>, 4> members{{
        {"Clear", PropState::Clear},
        {"Change", PropState::Change},
        {"Freezing", PropState::Freezing},
        {"SortAll", PropState::SortAll},
    }};
};

// The prop's icon in the "UI" atlas, as the drawer reward and the main window show it.
constexpr std::string_view PropIconSprite(PropState state) {
    switch (state) {
        case PropState::Clear: return "icon_hammer";
        case PropState::Change: return "icon_wand";
        case PropState::Freezing: return "icon_snow";
        case PropState::SortAll: return "icon_refresh";
    }
    return "icon_hammer";
}
