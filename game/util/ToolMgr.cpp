// ToolMgr: the inclusive integer range.
#include "game/util/ToolMgr.h"

#include <climits>

#include "engine/core/Random.h"

int ToolMgr::RangeWithMax(int min, int max) {
    if (max < INT_MAX) return eng::Random::Range(min, max + 1);
    // max + 1 would overflow: shift the range down by one and back up.
    if (min > INT_MIN) return eng::Random::Range(min - 1, max) + 1;
    return static_cast<int>(eng::Random::NextUInt());
}
