// The container registrations and the local analytics hook-up.
#include "game/level/TambleroxArchitecture.h"

#include <memory>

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
    auto service = std::make_shared<VeskGames::JsonlAnalyticsService>();
    // The launch count is read when an event is written; the first events are written while the
    // container is still being built, when the progress model already holds the new count.
    service->SetLaunchCountProvider([] {
        if (!App::IsCreated()) return 0;
        const auto* design = App::Instance().FindModel<LevelDesignData>();
        return design ? design->GameCount.Value() : 0;
    });
    VeskGames::SDKBundle::SetAnalyticsService(std::move(service));
}
