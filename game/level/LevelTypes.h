// The level's small enumerations (its state, the drawer kinds) with the member names the log and
// the console use; booster names are parsed here too (MagicType itself lives in game/core).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/MagicType.h"

// The level's state (LevelInfoData::State).
enum class LevelState : std::int32_t { Init = 0, ChooseMagic = 1, ShowMagic = 2, Play = 3, Pause = 4, End = 5, Fail = 6 };

// A drawer or a single-item collector.
enum class BoxType : std::int32_t { Normal = 0, OneBox = 1 };

// Member name, or the number's text for a value outside the enumeration.
std::string ToString(LevelState state);
std::optional<LevelState> LevelStateFromString(std::string_view name);
std::optional<MagicType> MagicTypeFromString(std::string_view name);
