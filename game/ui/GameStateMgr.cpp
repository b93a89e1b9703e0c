// Game-state switches; windows are opened by class name so this needs none of their headers.
#include "game/ui/GameStateMgr.h"

#include "engine/core/Log.h"
#include "game/level/LevelCommands.h"
#include "game/progress/LevelDesignData.h"
#include "game/ui/WindowMgr.h"

void GameStateMgr::Init() {
    GetModel<LevelDesignData>();
}

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) eng::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;

    WindowMgr& windows = WindowMgr::Instance();
    // One group per game state.
    for (int group = 0; group <= 4; ++group) windows.CloseGroupWindow(group);

    switch (state) {
        case GameState::None:
            return;
        case GameState::Loading:
            windows.OpenWindow("LoadingWindow");
            return;
        case GameState::Main:
            windows.OpenWindow("MainWindow");
            windows.OpenWindow("GuideWindow");
            windows.OpenWindow("TopWindow");
            // The first level starts with its opening show, without the begin window.
            if (GetModel<LevelDesignData>().CurrentLevel.Value() < 2) {
                SendCommand<Command_ShowLevel>();
            } else {
                windows.OpenWindow("BeginWindow");
            }
            return;
        case GameState::Battle:
            windows.OpenWindow("BattleWindow");
            return;
        case GameState::GameOver:
            windows.OpenWindow("GameOverWindow");
            return;
    }
    eng::Log::Error("Undefined:" + ToString(state));
}
