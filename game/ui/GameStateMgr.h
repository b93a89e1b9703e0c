// Switches the top-level game state: closes the windows of groups 0..4 and opens the new state's
// windows (entering Main also starts level 1 at once, or opens the begin window from level 2 on).
// Lives in ui because it drives windows. A Singleton; main thread only.
#pragma once

#include "game/core/App.h"
#include "game/core/ILogInterface.h"
#include "game/core/Singleton.h"
#include "game/ui/GameState.h"

class GameStateMgr : public Singleton<GameStateMgr>, public ILogInterface, protected AppAccess {
public:
    GameStateMgr() = default;

    GameState curState = GameState::None;
    GameState preState = GameState::None;  // the state before the last switch

    // Fetches the progress model, which creates the container on first access.
    void Init();

    // Switching to the current state logs "The Same State, Please Check Code" and still closes
    // and reopens that state's windows. A value outside the members logs "Undefined:" + value.
    void SwitchState(GameState state);
};
