// The local analytics sink: every design (and attribution) event appended as one JSON line (UTC time, event text,
// launch count) to analytics.jsonl in the player's data folder, flushed per event.
// Relies on eng::Paths::DataDir() at the first event; a write failure is logged once, never thrown.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "game/ads/IAnalyticsService.h"

namespace VeskGames {

class JsonlAnalyticsService : public IAnalyticsService {
public:
    // path empty: <DataDir>/analytics.jsonl, resolved at the first event.
    explicit JsonlAnalyticsService(std::filesystem::path path = {});

    void DesignEvent(std::string_view eventText) override;
    // Written as a line whose text is under "attribution" instead of "event".
    void AttributionEvent(std::string_view eventText) override;

    // The launch count written with every line (the progress model's GameCount); 0 when unset.
    void SetLaunchCountProvider(std::function<int()> provider) { launchCount_ = std::move(provider); }

    // The file written to (resolved at the first event when constructed without a path).
    const std::filesystem::path& Path() const { return path_; }

    // One JSON line for an event at the given UTC time (seconds since the epoch); no newline. The
    // text goes under `field` ("event" or "attribution").
    static std::string FormatLine(std::string_view eventText, long long utcSeconds, int launchCount,
                                  std::string_view field = "event");

private:
    bool Open();
    void Write(std::string_view field, std::string_view eventText);

    std::filesystem::path path_;
    std::ofstream file_;
    std::function<int()> launchCount_;
    bool failed_ = false;  // the one error was logged; events are dropped from now on
};

}  // namespace VeskGames
