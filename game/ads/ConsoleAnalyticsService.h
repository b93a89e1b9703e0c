// The web build's analytics sink: every design event as the line the file sink writes (UTC time,
// event text, launch count), after "analytics ", on stdout, which in a browser is the console's
// log. A page keeps no analytics file: it would only grow in the player's browser storage.
#pragma once

#include <functional>
#include <string_view>

#include "game/ads/IAnalyticsService.h"

namespace VeskGames {

class ConsoleAnalyticsService : public IAnalyticsService {
public:
    void DesignEvent(std::string_view eventText) override;

    // The launch count written with every line; 0 when unset.
    void SetLaunchCountProvider(std::function<int()> provider) { launchCount_ = std::move(provider); }

private:
    std::function<int()> launchCount_;
};

}  // namespace VeskGames
