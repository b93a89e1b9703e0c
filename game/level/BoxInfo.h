// One drawer of the level: index, lock counter and the reward flags its front layer may show.
// Shared (std::shared_ptr) by the level model, the drawer views and the reward window; its items
// live in LevelInfoData::ItemIDList. The prop it pays persists under "str_propState".
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/core/ObservableValue.h"
#include "game/level/LevelTypes.h"
#include "game/tables/PropState.h"

class BoxInfo {
public:
    // Reads the prop this drawer pays from "str_propState" (default 0) and writes it back at once.
    BoxInfo(int boxIndex, int unlockCount, BoxType type);
    // The same with the prop already read by LoadPropState (which also wrote it back).
    BoxInfo(int boxIndex, int unlockCount, BoxType type, PropState loadedPropState);

    // Reads "str_propState" (default 0) and writes it back, as every new drawer does.
    static PropState LoadPropState();

    BoxInfo(const BoxInfo&) = delete;
    BoxInfo& operator=(const BoxInfo&) = delete;

    static constexpr int BoxMaxLayerCount = 3;

    int BoxIndex = 0;
    BoxType boxType = BoxType::Normal;
    // Unlock steps still needed; 0 = unlocked, a locked drawer starts at 4.
    ObservableValue<int> LeftUnlockCount;
    bool isShowSpecial = false;  // the front layer shows a coin or star reward
    bool isShowProp = false;     // the front layer shows a prop reward
    glm::vec3 UnlockStartPos{0.0f, 0.0f, 0.0f};
    std::string str_propState = "str_propState";

    PropState propState() const { return m_propState; }
    // Stores the new value under str_propState at once.
    void SetPropState(PropState value);

    bool IsLocked() const { return LeftUnlockCount.Value() > 0; }

private:
    PropState m_propState = PropState::Clear;
};
