// The rate window after level 2's win and the desktop's five-star card, end to end: the window
// opens whatever the stored flag says and stores it; "Yes" shows the card, whose star records the
// answer as the analytics event "Rate" with the stars, while the game goes on behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/store/Store.h"
#include "game/ads/IAnalyticsService.h"
#include "game/ads/SDKBundle.h"
#include "game/ui/RateStarWindow.h"
#include "game/ui/RateWindow.h"

namespace {

class Recorder final : public VeskGames::IAnalyticsService {
public:
    void DesignEvent(std::string_view text) override { events.emplace_back(text); }
    std::vector<std::string> events;
};

}  // namespace

class RateWindowTest : public GameSession {
protected:
    void SetUp() override {
        recorder_ = std::make_shared<Recorder>();
        VeskGames::SDKBundle::SetAnalyticsService(recorder_);
    }
    void TearDown() override {
        GameSession::TearDown();
        VeskGames::SDKBundle::SetAnalyticsService(nullptr);
    }
    // Wins level 2 by emptying it through the rules; the rate window opens on the way.
    void WinLevelTwo(bool storedFlag) {
        Boot(2);
        eng::Store::Main().SetInt(RateWindow::ISSHOW, storedFlag ? 1 : 0);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
        // One move left: the triple that empties the level.
        SetBoard({{{0, 0, 0, -1}, 1}, {{0, 1, 0, -1}, 1}, {{1, 0, 0, -1}, 1}});
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 3.0f));
        ASSERT_TRUE(PlayMove({1, {1, 0, 0, -1}, {0, 2, 0, -1}}));
        ASSERT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::End; }, 2.0f));
        ASSERT_TRUE(RunUntil([&] { return WindowMgr::Instance().IsOpen("RateWindow"); }, 3.0f));
        Seconds(0.5f);
    }
    std::shared_ptr<Recorder> recorder_;
};

TEST_F(RateWindowTest, OpensAfterLevelTwoWhateverTheFlagAndStoresIt) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "flag stored before" : "fresh flag");
        WinLevelTwo(stored);
        EXPECT_EQ(eng::Store::Main().GetInt(RateWindow::ISSHOW, 0), 1);
        EXPECT_TRUE(RateWindow::Instance()->IsShow());
        ASSERT_TRUE(Click(RateWindow::Instance()->btnNo.Get()));
        Seconds(0.5f);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("RateWindow"));
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("RateStarWindow"));
        GameSession::TearDown();
    }
}

TEST_F(RateWindowTest, YesShowsTheStarCardWhoseAnswerIsRecorded) {
    WinLevelTwo(false);
    ASSERT_TRUE(Click(RateWindow::Instance()->btnYes.Get()));
    ASSERT_TRUE(RunUntil([&] { return WindowMgr::Instance().IsOpen("RateStarWindow"); }, 1.0f));
    Seconds(0.5f);
    RateStarWindow* card = RateStarWindow::Instance();
    ASSERT_TRUE(card);
    ASSERT_TRUE(Click(card->btnStars[3].Get()));
    EXPECT_EQ(std::count(recorder_->events.begin(), recorder_->events.end(), "Rate:4"), 1);
    Seconds(0.5f);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("RateStarWindow"));
}
