/*
 * Prints each design event to stdout through JsonlAnalyticsService::FormatLine, so both sinks
 * share one line format, and flushes after each; attribution events fall through to the
 * interface's empty default.
 */
#include "game/ads/ConsoleAnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "game/ads/JsonlAnalyticsService.h"

namespace VeskGames {

void ConsoleAnalyticsService::DesignEvent(std::string_view eventText) {
    const auto now = std::chrono::system_clock::now();
    const long long secs = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::string line = JsonlAnalyticsService::FormatLine(eventText, secs, launchCount_ ? launchCount_() : 0);
    std::printf("analytics %s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace VeskGames
