// The move guide's model and system: storage through the enum and bool utilities, which launches
// and levels show it, completion, and the provider map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/core/App.h"
#include "game/guide/GameGuideData.h"
#include "game/guide/GameGuideSystem.h"
#include "game/progress/StorageBoolData.h"
#include "game/progress/StorageEnumData.h"

namespace {

// Runs each test on an in-memory store and a fresh App, so stored guide steps neither come from
// outside nor remain afterwards.
class GuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetMain returns the store it replaces, which is kept so that TearDown can put it back.
        previous_ = eng::Store::SetMain(eng::Store::OpenMemory());
        App::ResetForTests();
        App::SetArchitecture([](App& app) {
            app.RegisterUtility<StorageBoolData>();
            app.RegisterUtility<StorageEnumData>();
            app.RegisterModel<GameGuideData>();
        });
    }
    void TearDown() override {
        // The App goes first, so its model and utilities are gone before the store they used is
        // replaced.
        App::ResetForTests();
        App::SetArchitecture({});
        eng::Store::SetMain(std::move(previous_));
    }
    // A reference from here is valid only until the next ResetForTests, so the tests ask again
    // after each reset.
    GameGuideData& Model() { return App::Instance().GetModel<GameGuideData>(); }

    std::unique_ptr<eng::Store> previous_;
};

struct Provider : IGuideInterface<GameGuideType> {
    bool CanShowGuide(GameGuideType) override { return true; }
};

TEST_F(GuideTest, FreshInstallLoadsMoveItemUnderTheGameGuideKeys) {
    EXPECT_EQ(Model().key, "Tamblerox_GameGuide");
    EXPECT_EQ(Model().GuideType.Value(), GameGuideType::MoveItem);
    EXPECT_FALSE(Model().IsComplete.Value());
    EXPECT_FALSE(eng::Store::Main().HasKey("Tamblerox_GameGuide_GuideType"));  // loading writes nothing
}

// The guide stays at MoveItem only on the first launch with a row level of at most 1, which
// includes 0 when no level is loaded. A second launch, or level 4 on the first one, moves the step
// to End.
TEST_F(GuideTest, WhoSeesTheGuide) {
    struct Case {
        const char* name;
        int launchCount;
        int rowLevel;
        GameGuideType step;
    };
    const Case cases[] = {
        {"first launch at level 1", 1, 1, GameGuideType::MoveItem},
        {"second launch at level 1", 2, 1, GameGuideType::End},
        {"first launch past level 1", 1, 4, GameGuideType::End},
        {"first launch, no level loaded", 1, 0, GameGuideType::MoveItem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case; otherwise the End set by the second case would still be there
        // in the fourth.
        App::ResetForTests();
        GameGuideSystem system(Model(), c.launchCount, c.rowLevel);
        EXPECT_EQ(Model().GuideType.Value(), c.step);
        // The decision is for this run only: nothing is stored.
        EXPECT_FALSE(eng::Store::Main().HasKey("Tamblerox_GameGuide_GuideType"));
    }
}

TEST_F(GuideTest, CompletingTheMoveStepStoresEndAndLaterCompletionsDoNothing) {
    GameGuideSystem system(Model(), 1, 1);
    int stepChanges = 0;
    // Registered after the system is built, so a change made by its constructor would not be
    // counted.
    auto handle = Model().GuideType.Register([&](const GameGuideType&) { ++stepChanges; });
    system.CompleteGuide(GameGuideType::Init);  // behind the current step: nothing
    EXPECT_EQ(stepChanges, 0);
    // Completing the current step moves it on to End and stores it by name. The two completions
    // further down find the step already at End, so the listener's count stays at 1.
    system.CompleteGuide(GameGuideType::MoveItem);
    EXPECT_EQ(Model().GuideType.Value(), GameGuideType::End);
    EXPECT_EQ(stepChanges, 1);
    EXPECT_EQ(eng::Store::Main().GetString("Tamblerox_GameGuide_GuideType", ""), "End");
    system.CompleteGuide(GameGuideType::End);
    system.CompleteGuide(GameGuideType::MoveItem);
    EXPECT_EQ(stepChanges, 1);

    // The reset drops the model but not the store, so the new model has to read End back from it.
    App::ResetForTests();  // next launch reads the stored step
    EXPECT_EQ(Model().GuideType.Value(), GameGuideType::End);
}

TEST_F(GuideTest, ProvidersAttachOnlyToKnownSteps) {
    GameGuideSystem system(Model(), 1, 1);
    ASSERT_NE(system.FindGuideInfo(GameGuideType::MoveItem), nullptr);
    EXPECT_EQ(system.FindGuideInfo(GameGuideType::MoveItem)->GuideMethod, FingerGuideMethod::GuideMove);
    EXPECT_EQ(system.FindGuideInfo(GameGuideType::End)->GuideMethod, FingerGuideMethod::None);
    Provider provider;
    system.SetGuideInterface(GameGuideType::MoveItem, &provider);
    EXPECT_EQ(system.FindGuideInfo(GameGuideType::MoveItem)->GuideInterface, &provider);
    // A step that already has an entry keeps it: the method stays GuideMove, and the null provider
    // is not taken over.
    system.SetGuideInfo(GameGuideType::MoveItem, FingerGuideMethod::GuidePress, nullptr);  // first entry stays
    EXPECT_EQ(system.FindGuideInfo(GameGuideType::MoveItem)->GuideMethod, FingerGuideMethod::GuideMove);
    // Removing the entry makes End an unknown step, so attaching a provider logs an error that
    // names it.
    system.guideDict.erase(GameGuideType::End);
    eng::LogCapture log;
    system.SetGuideInterface(GameGuideType::End, &provider);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "guideDict GuideType:End is not init"));
}

TEST_F(GuideTest, AStoredStepThatNamesNoMemberFallsBackToTheDefault) {
    // Written before the first Model() call, because the model reads its step when it is created.
    // The text differs from MoveItem only in case, so the lookup is case-sensitive; it logs the
    // text as an error and uses the default step.
    eng::Store::Main().SetString("Tamblerox_GameGuide_GuideType", "moveitem");
    eng::LogCapture log;
    EXPECT_EQ(Model().GuideType.Value(), GameGuideType::MoveItem);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "moveitem"));
}

}  // namespace
