// The game's one door to analytics (and rewarded advertisements): forwards level start, win, loss
// and custom events to the SDK layer. Holds no state.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ILogInterface.h"
#include "game/core/Singleton.h"

// A Singleton: ADMgr::Instance().
class ADMgr : public Singleton<ADMgr>, public ILogInterface {
public:
    ADMgr() = default;

    // Design event "OnGameStarted:<level>".
    void GameStart(std::string_view level);
    // Design event "GameSuccess:<level>:<score>" (the game passes score 0).
    void GameSuccess(std::string_view level, int score);
    // Design event "GameFailed:<level>:<score>".
    void GameFailed(std::string_view level, int score);
    // Design event eventName followed by ":" and each argument.
    void Event(std::string_view eventName, const std::vector<std::string>& args);
    // A rewarded advertisement for `placement`; onReward runs once it was watched. No provider is
    // wired in yet: the answer is "not ready" (logged), and onReward never runs.
    void ShowRewardAD(std::string_view placement, std::function<void()> onReward);
};
