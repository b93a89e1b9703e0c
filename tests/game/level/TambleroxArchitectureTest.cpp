// The game's registrations: all eleven entries exist after the first access, the models are
// initialised before the system loads the level, and the local analytics stamps the launch count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "game/ads/SDKBundle.h"
#include "game/guide/GameGuideData.h"
#include "game/progress/StorageBoolData.h"
#include "game/progress/StorageDoubleData.h"
#include "game/progress/StorageEnumData.h"
#include "game/progress/StorageFloatData.h"
#include "game/progress/StorageIntData.h"
#include "game/progress/StorageLongData.h"
#include "game/progress/StorageStringData.h"
#include "scenarios/LevelScenario.h"

namespace {

// Builds a LevelWorld and then asks the app, by type, for what was registered: seven utilities,
// three models and one system. It goes on to compare the loaded level with the progress model,
// which shows that the model had its value before the system used it. The second test installs the
// analytics service before building a world, then reads back the first line written to the data
// directory.
TEST(TambleroxArchitecture, RegistersTheElevenEntries) {
    scenarios::LevelWorld world;
    App& app = App::Instance();
    EXPECT_NE(app.FindUtility<StorageIntData>(), nullptr);
    EXPECT_NE(app.FindUtility<StorageBoolData>(), nullptr);
    EXPECT_NE(app.FindUtility<StorageDoubleData>(), nullptr);
    EXPECT_NE(app.FindUtility<StorageFloatData>(), nullptr);
    EXPECT_NE(app.FindUtility<StorageLongData>(), nullptr);
    EXPECT_NE(app.FindUtility<StorageStringData>(), nullptr);
    EXPECT_NE(app.FindUtility<StorageEnumData>(), nullptr);
    EXPECT_NE(app.FindModel<LevelDesignData>(), nullptr);
    EXPECT_NE(app.FindModel<LevelInfoData>(), nullptr);
    EXPECT_NE(app.FindModel<GameGuideData>(), nullptr);
    EXPECT_NE(app.FindSystem<LevelSystem>(), nullptr);
    // The system loaded the level of the progress model, which had loaded first.
    EXPECT_EQ(world.data->Config->Level, world.design->CurrentLevel.Value());
    EXPECT_EQ(world.data->State.Value(), LevelState::Init);
    ASSERT_TRUE(world.system->GuideInfo);
}

TEST(TambleroxArchitecture, LocalAnalyticsWritesTheFirstStartWithTheLaunchCount) {
    const auto dir = std::filesystem::temp_directory_path() / "tbx_level_analytics";
    // Only the first line of the log is read below, so a file left by an earlier run could answer
    // in place of this one.
    std::filesystem::remove_all(dir);
    eng::Paths::SetDataDir(dir);
    // The data directory is set and the service installed before the world exists, because the
    // start event is sent during the world's life.
    InstallLocalAnalytics();
    { scenarios::LevelWorld world(1, 3); }
    // The service and the data directory are shared by the whole process, so both are reset before
    // the assertions can end the test.
    VeskGames::SDKBundle::SetAnalyticsService(nullptr);
    eng::Paths::SetDataDir({});
    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    // Stops here when nothing was written, since parsing an empty line would throw.
    ASSERT_TRUE(std::getline(in, line));
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json.at("event"), "OnGameStarted:3");
    EXPECT_EQ(json.at("launch"), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
