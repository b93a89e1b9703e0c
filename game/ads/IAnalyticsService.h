// Where design and attribution events end up: the analytics service behind the SDK layer. The game ships a local
// JSON-lines sink; tests install their own recorder.
#pragma once

#include <string_view>

namespace VeskGames {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // One design event, already composed ("GameSuccess:7:0"). Must not throw; a service that
    // cannot deliver drops the event.
    virtual void DesignEvent(std::string_view eventText) = 0;
    // One event for the attribution service ("ad_Reward_Count_5"). Same rules; a service without
    // attribution drops it.
    virtual void AttributionEvent(std::string_view /*eventText*/) {}
};

}  // namespace VeskGames
