// The maker's analytics layer: composes design events from names and arguments, logs them, and
// hands them to the installed analytics service. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/IAnalyticsService.h"

namespace VeskGames {

class SDKBundle {
public:
    // "OnGameStarted:" + level
    static void OnGameStarted(std::string_view level);
    // "GameSuccess:{level}:{score}"
    static void GameSuccess(std::string_view level, int score);
    // "GameFailed:{level}:{score}"
    static void GameFailed(std::string_view level, int score);
    // eventName, then ":" and each argument in order. More than 4 arguments logs an error under
    // "Event Error" and sends the event all the same.
    static void TrackCustomEvent(std::string_view eventName, const std::vector<std::string>& args);

    // Sends one composed design event: an info line under "VeskGamesAnalytics", then the service.
    static void SendDesignEvent(std::string_view eventText);

    // Sends one attribution-service event: an info line under "VeskGamesAttribution", then the
    // service.
    static void SendAttributionEvent(std::string_view eventText);

    // The service that receives design events. Without one, events are logged and dropped.
    static void SetAnalyticsService(std::shared_ptr<IAnalyticsService> service);
    static std::shared_ptr<IAnalyticsService> AnalyticsService();

    static constexpr int MaxEventArgs = 4;
};

}  // namespace VeskGames
