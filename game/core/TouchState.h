// Phases of a touch as the level controller receives them: UI* from the full-screen touch panel,
// Etr* from the scene object under the finger. Stored as 32-bit integers.
#pragma once

#include <cstdint>

enum class TouchState : std::int32_t {
    UIDrag = 0,
    UIUp = 1,
    UIDown = 2,
    EtrClick = 3,
    EtrDrag = 4,
    EtrUp = 5,
    EtrDown = 6,
    EtrEnter = 7,
};
