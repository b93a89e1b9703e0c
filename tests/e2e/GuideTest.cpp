// The first launch's move guide and the reward tutorial on the real game, headless: the finger
// slides from drawer 1's first slot to drawer 0's once the drawers have opened, a refused drop
// leaves it, the first move ends it for good (also after a restart), a later launch never shows
// it; the reward tutorial points at the first rewards shown, advances as they are collected and
// stores its step.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "GameSession.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/guide/GuideWindow.h"
#include "game/guide/TutorialMgr.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/BoxCtrlView.h"
#include "game/ui/UIRootTwoD.h"

class GuideTest : public GameSession {
protected:
    static GuideView<GameGuideType>* Guide() {
        GuideWindow* window = GuideWindow::Instance();
        return window ? window->View() : nullptr;
    }
    static bool FingerShown() { return Guide() && Guide()->IsFingerShown(); }
    // Where a UI object sits on the screen, in pixels, through the interface's camera.
    static glm::vec2 OnScreen(const eng::GameObject& object) {
        const eng::Camera* ui = UIRootTwoD::Instance()->UICamera.Get();
        return eng::RectTransform::WorldToScreenPoint(ui, object.transform().Position());
    }
    static glm::vec2 FingerOnScreen() { return OnScreen(*Guide()->finger.Get()); }
    // The first slot anchor of a drawer, in screen pixels through the level's camera.
    glm::vec2 FirstSlot(int box) {
        const eng::Transform* anchor = View().boxComponents[static_cast<std::size_t>(box)]->ItemSetList[0].Get();
        return glm::vec2(eng::Camera::Main()->WorldToScreenPoint(anchor->Position()));
    }
    // Plays one valid move with the bot; whether the rules took one.
    bool OneMove() {
        AutoPlayer player;
        return RunUntil(
            [&] {
                player.Tick();
                return player.Stats().moves > 0 && !player.IsBusy();
            },
            10.0f);
    }
    static std::string StoredStep() {
        return eng::Store::Main().GetString("Tamblerox_GameGuide_GuideType", "");
    }
};

TEST_F(GuideTest, FirstLaunchSlidesTheFingerFromDrawerOneToDrawerZeroUntilTheFirstMove) {
    Boot(1);
    ASSERT_NE(Guide(), nullptr) << "the main state opens the guide window";
    EXPECT_FALSE(FingerShown()) << "shown before the drawers opened";
    ASSERT_TRUE(RunUntil([] { return FingerShown(); }, 12.0f));
    const glm::vec2 start = FirstSlot(1), end = FirstSlot(0);
    ASSERT_GT(glm::distance(start, end), 40.0f);
    EXPECT_LT(glm::distance(FingerOnScreen(), start), 2.0f);
    // Over one slide and a bit the fingertip reaches drawer 0's slot and comes back to drawer 1's.
    float nearestEnd = std::numeric_limits<float>::max();
    bool backAtStart = false;
    for (int i = 0; i < 180; ++i) {
        Frame();
        const float toEnd = glm::distance(FingerOnScreen(), end);
        nearestEnd = std::min(nearestEnd, toEnd);
        if (nearestEnd < 2.0f && glm::distance(FingerOnScreen(), start) < 2.0f) backAtStart = true;
    }
    EXPECT_LT(nearestEnd, 2.0f);
    EXPECT_TRUE(backAtStart);

    // A drop outside the cabinet is no move: the guide stays.
    const auto press = AutoPlayer::ItemScreenPoint({1, 0, 0, -1});
    ASSERT_TRUE(press);
    Drag(*press, glm::vec2(270.0f, 930.0f));
    Seconds(0.5f);
    EXPECT_TRUE(FingerShown());
    EXPECT_EQ(StoredStep(), "");

    ASSERT_TRUE(OneMove());
    EXPECT_FALSE(FingerShown());
    EXPECT_EQ(StoredStep(), "End");

    Restart();  // the same player, level 1 still unfinished
    Seconds(6.0f);
    EXPECT_NE(Guide(), nullptr);
    EXPECT_FALSE(FingerShown());
}

TEST_F(GuideTest, SecondLaunchNeverShowsTheGuideEvenAtLevelOne) {
    Boot(1);
    Restart();
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    Seconds(3.0f);
    EXPECT_FALSE(FingerShown());
}

// From level 2 a triple puts a reward on its drawer; the bot collects what is shown, as a player
// does. The finger goes over the first reward, and each collection moves the step on.
TEST_F(GuideTest, RewardTutorialPointsAtTheRewardAndAdvancesAsItIsCollected) {
    Boot(2);
    TutorialMgr& tutorial = TutorialMgr::Instance();
    ASSERT_EQ(tutorial.curTutorialType, TutorialType::Wait_1);
    AutoPlayer player;
    std::optional<float> fingerToGlint;
    const bool collected = RunUntil(
        [&] {
            player.Tick();
            if (tutorial.curTutorialType == TutorialType::Click_1 && !fingerToGlint) {
                const auto& special = Progress().specialBoxInfo;
                EXPECT_TRUE(special);
                EXPECT_TRUE(tutorial.objUI) << "no finger in Click_1";
                if (special && tutorial.objUI) {
                    const auto& box = View().boxComponents[static_cast<std::size_t>(special->BoxIndex)];
                    const glm::vec2 glint(eng::Camera::Main()->WorldToScreenPoint(
                        box->TipEffect().gameObject()->transform().Position()));
                    fingerToGlint = glm::distance(OnScreen(*tutorial.objUI.Get()), glint);
                }
            }
            return tutorial.m_tutorialID >= static_cast<int>(TutorialType::Wait_2);
        },
        90.0f);
    ASSERT_TRUE(collected) << "step " << tutorial.m_tutorialID;
    ASSERT_TRUE(fingerToGlint);
    EXPECT_LT(*fingerToGlint, 3.0f) << "the finger is not on the drawer showing the reward";
    EXPECT_FALSE(tutorial.objUI) << "the finger stayed after the collection";
    EXPECT_EQ(eng::Store::Main().GetInt("TutorialID", -1), tutorial.m_tutorialID);

    const int stored = tutorial.m_tutorialID;
    Restart();
    EXPECT_EQ(TutorialMgr::Instance().curTutorialType, TutorialType::Wait_1);
    EXPECT_EQ(eng::Store::Main().GetInt("TutorialID", -1), stored);
}
