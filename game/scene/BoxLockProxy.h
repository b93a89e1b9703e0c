// Carried by a drawer's four press targets (lock, coins, stars, prop): the drawer model they belong
// to, so a ray-cast hit on a target leads the level controller to its BoxInfo.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "game/level/BoxInfo.h"

class BoxLockProxy : public eng::Component {
public:
    // Shared with the level model; empty until the drawer view loads a level.
    std::shared_ptr<BoxInfo> boxInfo;
};
