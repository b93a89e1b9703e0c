// The container registrations and the local analytics hook-up.
#include "game/level/TambleroxArchitecture.h"

#include <memory>

#include "engine/platform/WebPage.h"
#include "game/ads/ConsoleAnalyticsService.h"
#include "game/ads/JsonlAnalyticsService.h"
#include "game/ads/SDKBundle.h"
#include "game/core/App.h"
#include "game/guide/GameGuideData.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/progress/LevelDesignData.h"
#include "game/progress/RegisterStorageUtilities.h"

void RegisterTambleroxArchitecture(App& app) {
    RegisterStorageUtilities(app);  // the seven storage utilities, Int to Enum
    app.RegisterModel<LevelDesignData>();
    app.RegisterModel<LevelInfoData>();
    app.RegisterModel<GameGuideData>();
    app.RegisterSystem<LevelSystem>();
}

void InstallTambleroxArchitecture() { App::SetArchitecture(RegisterTambleroxArchitecture); }

void InstallLocalAnalytics() {
    // The launch count is read when an event is written; the first events are written while the
    // container is still being built, when the progress model already holds the new count.
    auto launchCount = [] {
        if (!App::IsCreated()) return 0;
        const auto* design = App::Instance().FindModel<LevelDesignData>();
        return design ? design->GameCount.Value() : 0;
    };
    // A page's analytics go to the browser console; the desktop appends them to its file.
    if constexpr (eng::kRunsInBrowser) {
        auto service = std::make_shared<VeskGames::ConsoleAnalyticsService>();
        service->SetLaunchCountProvider(launchCount);
        VeskGames::SDKBundle::SetAnalyticsService(std::move(service));
    } else {
        auto service = std::make_shared<VeskGames::JsonlAnalyticsService>();
        service->SetLaunchCountProvider(launchCount);
        VeskGames::SDKBundle::SetAnalyticsService(std::move(service));
    }
}
