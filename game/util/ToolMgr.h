// Range helpers over the one random generator for the effects and windows.
#pragma once

#include "game/core/Singleton.h"

class ToolMgr : public Singleton<ToolMgr> {
public:
    ToolMgr() = default;

    // Uniform integer with min <= n <= max (max included). max < min gives min without a draw.
    static int RangeWithMax(int min, int max);
};
