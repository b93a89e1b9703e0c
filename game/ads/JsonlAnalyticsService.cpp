// The analytics.jsonl sink. nlohmann-json escapes the event text; time is UTC with seconds.
#include "game/ads/JsonlAnalyticsService.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace VeskGames {

JsonlAnalyticsService::JsonlAnalyticsService(std::filesystem::path path) : path_(std::move(path)) {}

// Keys come out sorted, not in the order assigned: event "GameSuccess:7:0" at second 0 with launch
// count 3 gives {"event":"GameSuccess:7:0","launch":3,"time":"1970-01-01T00:00:00Z"}.
std::string JsonlAnalyticsService::FormatLine(std::string_view eventText, long long utcSeconds,
                                              int launchCount, std::string_view field) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    nlohmann::json line;
    line["time"] = stamp;
    line[std::string(field)] = std::string(eventText);
    line["launch"] = launchCount;
    return line.dump();
}

// Later calls return at once on the open file. The error code from creating the folder is not
// examined, since a missing folder shows up as a failed open. Append mode keeps the lines of
// earlier runs.
bool JsonlAnalyticsService::Open() {
    if (file_.is_open()) return true;
    if (path_.empty()) path_ = eng::Paths::DataDir() / "analytics.jsonl";
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    file_.open(path_, std::ios::app);
    return file_.is_open();
}

void JsonlAnalyticsService::DesignEvent(std::string_view eventText) { Write("event", eventText); }

void JsonlAnalyticsService::AttributionEvent(std::string_view eventText) {
    Write("attribution", eventText);
}

// `failed_` is a one-way latch: after the first failure each later event returns here, so the
// error is logged once and the open is not retried.
void JsonlAnalyticsService::Write(std::string_view field, std::string_view eventText) {
    if (failed_) return;
    if (!Open()) {
        failed_ = true;
        eng::Log::Error("analytics: cannot open " + path_.string() +
                        " for writing; design events are dropped for this run");
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const long long secs =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    file_ << FormatLine(eventText, secs, launchCount_ ? launchCount_() : 0, field) << '\n';
    file_.flush();
    // The stream is tested after the flush because a buffered write may not show its error until
    // then.
    if (!file_) {
        failed_ = true;
        eng::Log::Error("analytics: writing " + path_.string() +
                        " failed; design events are dropped for this run");
    }
}

}  // namespace VeskGames
