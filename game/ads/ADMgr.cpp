// ADMgr's analytics operations: straight forwards to the SDK layer.
#include "game/ads/ADMgr.h"

#include "game/ads/SDKBundle.h"

#include "engine/core/Log.h"

void ADMgr::GameStart(std::string_view level) { VeskGames::SDKBundle::OnGameStarted(level); }

void ADMgr::GameSuccess(std::string_view level, int score) {
    VeskGames::SDKBundle::GameSuccess(level, score);
}

void ADMgr::GameFailed(std::string_view level, int score) {
    VeskGames::SDKBundle::GameFailed(level, score);
}

void ADMgr::Event(std::string_view eventName, const std::vector<std::string>& args) {
    VeskGames::SDKBundle::TrackCustomEvent(eventName, args);
}

void ADMgr::ShowRewardAD(std::string_view placement, std::function<void()> /*onReward*/) {
    eng::Log::Warning("[ADMgr]:Please wait, AD not ready (" + std::string(placement) + ")");
}
