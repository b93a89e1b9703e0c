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
                // The hint card of this step shows with the finger.
                eng::GameObject* card =
                    GuideWindow::Instance()->gameObject().Find("Tip_Click_1/card");
                EXPECT_TRUE(card && card->IsActiveInHierarchy()) << "no hint card in Click_1";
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

namespace {

// A provider with points of its own, for every finger method.
struct FixedProvider : IGuideInterface<GameGuideType>,
                       IGuideMoveInterface<GameGuideType>,
                       IGuidePressInterface<GameGuideType> {
    bool show = true;
    glm::vec3 start{100.0f, 300.0f, 0.0f}, end{400.0f, 500.0f, 0.0f}, press{200.0f, 600.0f, 0.0f};
    bool CanShowGuide(GameGuideType) override { return show; }
    void GetMoveInfo(GameGuideType, glm::vec3& s, glm::vec3& e, float& time) override {
        s = start;
        e = end;
        time = 1.0f;
    }
    void GetStartPos(GameGuideType, glm::vec3& p) override { p = press; }
};

}  // namespace

// Every finger method on the real window and pool, with the step's entry pointed at a provider of
// the test's own.
TEST_F(GuideTest, EveryFingerMethodPlacesAndMovesTheFinger) {
    Boot(1);
    ASSERT_TRUE(RunUntil([] { return FingerShown(); }, 12.0f));
    GuideView<GameGuideType>& view = *Guide();
    GuideInfo<GameGuideType>& entry = view.guideSystem->guideDict[GameGuideType::MoveItem];
    FixedProvider provider;
    entry.GuideInterface = &provider;
    auto near = [](glm::vec2 a, glm::vec3 b) { return glm::distance(a, glm::vec2(b)) < 1.5f; };

    entry.GuideMethod = FingerGuideMethod::GuidePress;  // follows the point every frame
    view.UpdateView();
    EXPECT_TRUE(near(FingerOnScreen(), provider.press));
    provider.press = {300.0f, 200.0f, 0.0f};
    Frame();
    EXPECT_TRUE(near(FingerOnScreen(), provider.press));

    entry.GuideMethod = FingerGuideMethod::GuideMoveRepeating;  // there and back, no jump
    view.UpdateView();
    EXPECT_TRUE(near(FingerOnScreen(), provider.start));
    bool reachedEnd = false;
    float largestStep = 0.0f;
    glm::vec2 last = FingerOnScreen();
    for (int i = 0; i < 150; ++i) {
        Frame();
        reachedEnd = reachedEnd || near(FingerOnScreen(), provider.end);
        largestStep = std::max(largestStep, glm::distance(FingerOnScreen(), last));
        last = FingerOnScreen();
    }
    EXPECT_TRUE(reachedEnd);
    EXPECT_LT(glm::distance(FingerOnScreen(), glm::vec2(provider.start)),
              glm::distance(glm::vec2(provider.end), glm::vec2(provider.start)) * 0.7f)
        << "not on its way back";
    EXPECT_LT(largestStep, 20.0f) << "it jumped instead of sliding back";

    entry.GuideMethod = FingerGuideMethod::GuidePressWithoutUI;  // at a world point
    provider.press = {1.0f, 2.0f, -3.0f};
    view.UpdateView();
    EXPECT_LT(glm::distance(view.finger.Get()->transform().Position(), provider.press), 1e-4f);
    EXPECT_TRUE(FingerShown());

    // Nothing to show: no method, a provider that says no, a completed step.
    entry.GuideMethod = FingerGuideMethod::None;
    view.UpdateView();
    EXPECT_FALSE(FingerShown());
    entry.GuideMethod = FingerGuideMethod::GuideMove;
    provider.show = false;
    view.UpdateView();
    EXPECT_FALSE(FingerShown());
    provider.show = true;
    view.guideData->IsComplete.SetValue(true);
    EXPECT_FALSE(FingerShown());
    entry.GuideInterface = nullptr;  // the provider goes before the test
}
