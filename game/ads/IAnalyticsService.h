// Where design events end up: the analytics service behind the SDK layer. The game ships a local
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
};

}  // namespace VeskGames
