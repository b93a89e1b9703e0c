// SDK-layer analytics: event composition and hand-off to the installed service.
#include "game/ads/SDKBundle.h"

#include "engine/core/Log.h"

namespace VeskGames {
namespace {

// The one service slot that the static methods share. It is built on first use, so it works during
// static initialisation too, and it is returned by reference so that SetAnalyticsService can
// assign through it.
std::shared_ptr<IAnalyticsService>& Service() {
    static std::shared_ptr<IAnalyticsService> service;
    return service;
}

}  // namespace

void SDKBundle::OnGameStarted(std::string_view level) {
    SendDesignEvent("OnGameStarted:" + std::string(level));
}

void SDKBundle::GameSuccess(std::string_view level, int score) {
    // Level "12" with score 340 gives "GameSuccess:12:340".
    SendDesignEvent("GameSuccess:" + std::string(level) + ":" + std::to_string(score));
}

void SDKBundle::GameFailed(std::string_view level, int score) {
    SendDesignEvent("GameFailed:" + std::string(level) + ":" + std::to_string(score));
}

void SDKBundle::TrackCustomEvent(std::string_view eventName, const std::vector<std::string>& args) {
    if (args.size() > static_cast<std::size_t>(MaxEventArgs)) {
        eng::Log::Error("Event Error: More than  " + std::to_string(MaxEventArgs) +
                        " events count, please use other methods!");
    }
    std::string text(eventName);
    // "Buy" with {"gold", "3"} becomes "Buy:gold:3"; without arguments the text is the bare name.
    for (const auto& arg : args) text.append(":").append(arg);
    SendDesignEvent(text);
}

void SDKBundle::SendDesignEvent(std::string_view eventText) {
    eng::Log::Info("VeskGamesAnalytics: " + std::string(eventText));
    // The local copy shares ownership, so the service outlives this call even if DesignEvent
    // installs another one.
    if (const auto service = Service()) service->DesignEvent(eventText);
}

void SDKBundle::SendAttributionEvent(std::string_view eventText) {
    eng::Log::Info("VeskGamesAttribution: " + std::string(eventText));
    if (const auto service = Service()) service->AttributionEvent(eventText);
}

void SDKBundle::SetAnalyticsService(std::shared_ptr<IAnalyticsService> service) {
    // Passing null uninstalls the service; the previous one is destroyed here if nothing else owns
    // it.
    Service() = std::move(service);
}

std::shared_ptr<IAnalyticsService> SDKBundle::AnalyticsService() { return Service(); }

}  // namespace VeskGames
