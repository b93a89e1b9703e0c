// The begin window before a level, end to end through the touch road: the level waits paused
// with every booster offered, taken boosters are marked and applied as the level starts (groups
// removed, a minute more on the clock, stars doubled), the skin window opens over it and leaves
// the level paused, and level 1 starts without it.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameSession.h"
#include "game/level/LevelSystem.h"
#include "game/ui/BeginWindow.h"
#include "game/ui/SkinWindow.h"

namespace {

int ItemsOnBoard(const LevelInfoData& data) {
    return static_cast<int>(std::count_if(data.ItemIDList.begin(), data.ItemIDList.end(),
                                          [](int id) { return id > 0; }));
}

}  // namespace

class BeginWindowTest : public GameSession {
protected:
    // Boots `level` and waits for its begin window to have opened (the level paused).
    void OpenAt(int level, VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::None) {
        Boot(level, ads);
        ASSERT_TRUE(RunUntil(
            [&] {
                return WindowMgr::Instance().IsOpen("BeginWindow") &&
                       Level().State.Value() == LevelState::Pause;
            },
            5.0f));
        begin_ = BeginWindow::Instance();
        ASSERT_TRUE(begin_);
        Seconds(0.3f);  // the loading window fades out above it meanwhile
    }
    static bool Shown(const eng::Button* button, const char* child) {
        const eng::GameObject* c = button ? button->gameObject().Find(child) : nullptr;
        return c && c->IsActiveSelf();
    }
    // Whether a booster's button shows it taken: disabled, its "num" marker up, its "AD" badge down.
    static bool Taken(const WindowCtrl<eng::Button>& button) {
        const eng::Button* b = button.Get();
        return b && !b->Interactable() && Shown(b, "num") && !Shown(b, "AD");
    }
    static bool Offered(const WindowCtrl<eng::Button>& button) {
        const eng::Button* b = button.Get();
        return b && b->Interactable() && !Shown(b, "num") && Shown(b, "AD");
    }
    static const std::vector<MagicType>& Chosen() {
        return App::Instance().GetSystem<LevelSystem>().UseMagicTypeList;
    }
    BeginWindow* begin_ = nullptr;
};

TEST_F(BeginWindowTest, LevelWaitsPausedWithItsTitleAndEveryBoosterOffered) {
    OpenAt(2);
    EXPECT_EQ(begin_->txtLv.Get()->GetText(), "Level 2");
    for (const auto* button : {&begin_->btnRemove, &begin_->btnAddTime, &begin_->btnDoubleStar})
        EXPECT_TRUE(Offered(*button)) << button->Path();
    const int clock = Level().LeftSecTime.Value();
    Seconds(3.0f);
    EXPECT_EQ(Level().LeftSecTime.Value(), clock) << "the countdown ran behind the begin window";
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);

    // Start: the window goes, the opening show runs, then the level is played.
    ASSERT_TRUE(Click(begin_->btnStart.Get()));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("BeginWindow"));
    EXPECT_EQ(Level().State.Value(), LevelState::ShowMagic);
    EXPECT_TRUE(RunUntil([&] { return Playable(); }, 5.0f));
    EXPECT_TRUE(Chosen().empty());
}

TEST_F(BeginWindowTest, BoostersTakenByAdvertisementAreMarkedAndAppliedWhenTheLevelStarts) {
    OpenAt(3, VeskGames::AdProviderKind::Local);
    const int items = ItemsOnBoard(Level());
    const int clock = Level().LeftSecTime.Value();
    for (const auto* button : {&begin_->btnRemove, &begin_->btnAddTime, &begin_->btnDoubleStar}) {
        ASSERT_TRUE(Click(button->Get())) << button->Path();
        ASSERT_TRUE(WatchAdvertisement()) << button->Path();
        EXPECT_TRUE(Taken(*button)) << button->Path();
        EXPECT_EQ(Level().State.Value(), LevelState::Pause) << "the advertisement unpaused the level";
    }
    EXPECT_EQ(Chosen().size(), 3u);
    begin_->GetMagic(MagicType::AddTime);  // a second answer for one booster takes nothing more
    EXPECT_EQ(Chosen().size(), 3u);
    EXPECT_EQ(Level().LeftSecTime.Value(), clock) << "the clock ran during the advertisements";

    ASSERT_TRUE(Click(begin_->btnStart.Get()));
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15.0f));
    EXPECT_EQ(Level().StarRatio, 2);
    EXPECT_GE(Level().LeftSecTime.Value(), clock + 60 - 15) << "no minute was added";
    EXPECT_LT(ItemsOnBoard(Level()), items) << "no group was removed";
    EXPECT_EQ((items - ItemsOnBoard(Level())) % 3, 0);

    // The next level's begin window offers every booster again.
    App::Instance().SendCommand<Command_NextLevel>();
    ASSERT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Pause; }, 5.0f));
    EXPECT_TRUE(Offered(begin_->btnRemove));
    EXPECT_EQ(Level().StarRatio, 1);
}

TEST_F(BeginWindowTest, BoosterWithoutAReadyAdvertisementShowsTheTipAndTakesNothing) {
    OpenAt(2);
    ASSERT_TRUE(Click(begin_->btnAddTime.Get()));
    EXPECT_TRUE(RunUntil([&] { return WindowMgr::Instance().IsOpen("VeskMsgTipWindow"); }, 1.0f));
    Seconds(2.5f);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_TRUE(Offered(begin_->btnAddTime));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("BeginWindow"));
}

TEST_F(BeginWindowTest, SkinWindowOverItLeavesTheLevelPaused) {
    OpenAt(2);
    ASSERT_TRUE(Click(begin_->btnSkin.Get()));
    ASSERT_TRUE(RunUntil([&] { return WindowMgr::Instance().IsOpen("SkinWindow"); }, 1.0f));
    Seconds(0.5f);
    SkinWindow* skin = SkinWindow::Instance();
    ASSERT_TRUE(skin);
    ASSERT_TRUE(Click(skin->btnClose.Get()));
    Seconds(0.5f);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SkinWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("BeginWindow"));
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);
}

TEST_F(BeginWindowTest, FirstLevelStartsWithoutIt) {
    Boot(1);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 5.0f));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("BeginWindow"));
}
