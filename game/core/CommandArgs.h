// Argument records of the parameter commands (MoveItemArg has its own file), and the result of
// the booster show. Value records; a drawer is carried as the shared object the level model owns.
#pragma once

#include <cstdint>
#include <memory>

#include "game/core/MagicType.h"

// The drawer model of the level (game/level/BoxInfo.h); shared by the model, views and windows.
class BoxInfo;

// The drawer to unlock (Command_UnlockBoxInfo).
struct UnlockBoxInfo {
    std::shared_ptr<BoxInfo> boxInfo;
};

// One booster chosen in the begin window (Command_MagicItem).
struct ChooseMagicInfo {
    MagicType magicType = MagicType::None;
};

// Stars to add (Command_GetStar).
struct StarGetInfo {
    std::int32_t star = 0;
};

// Gold to add (Command_GetGold).
struct GoldGetInfo {
    std::int32_t gold = 0;
};

// Treasure progress to add (Command_GetTreasure).
struct TreasureGetInfo {
    std::int32_t treasure = 0;
};

// Which of the three playable boosters were applied at the start of a level.
struct ShowMagicResult {
    bool IsRemoveGroup = false;
    bool IsAddTime = false;
    bool IsDouleStar = false;
};
