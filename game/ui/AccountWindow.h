// The settlement window of a won level: the level's gold, the star total, the treasure bar, the
// moving-arrow multiplier of the advertised collect, and the player's climb on a simulated
// leaderboard. Collecting pays the gold (plain, or multiplied after a rewarded advertisement)
// and loads the next level. Template "ui/Win_AccountWindow". Reads LevelInfoData and
// LevelDesignData; pays through Command_GetGold. Main thread only; its delays and rank routines
// run on game time.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/RankInfo.h"

class LevelInfoData;
class LevelDesignData;
class RankListView;
class UIRanking_board_Child;

class AccountWindow : public BaseWindowWrapper<AccountWindow> {
public:
    AccountWindow();
    ~AccountWindow() override;

    // The rank the star total gives: 2000 at no stars, never better than 100.
    static int GetCurrentRankID(int starCount);
    int GetCurrentRankID() const;
    // The current rank moved up by the stars earned in this level (never better than 100).
    static int GetAddNormaRankID(int currentRank, int removeCount);
    int GetAddNormaRankID() const;
    // The list index of the row just before `rankID`: -1 with no rows, -2 when rankID is not
    // below the first row's rank.
    int GetRankIndex(int rankID) const;
    // The multiplier of the bar segment under the arrow at x (within [-width/2, width/2]).
    int GetRewardValue(float arrowX) const;
    int GetRewardValue() const;

    void btn_OKClick();
    void btn_ADClick();
    // The advertisement's reward: pays the level's gold times the multiplier under the arrow now.
    void GetADReward();
    void RefreshTreasure();

    // The arrow's position on the bar, 0 when the template has no arrow.
    float ArrowX() const;
    // Whether the rank animation is running.
    bool IsRankAnimating() const;

    // Controls (bound in InitCtrl).
    std::vector<WindowCtrl<eng::Text>> RankNamelist;
    WindowCtrl<eng::Text> lb_CompleteStar, lb_AdStar, lb_adValue, lb_Star, txtTreasure;
    WindowCtrl<eng::RectTransform> jiantou;
    WindowCtrl<eng::Button> btn_OK, btn_AD;
    WindowCtrl<eng::Image> imgTreasure;
    WindowCtrl<RankListView> rankListView;
    eng::WeakRef<UIRanking_board_Child> selfRankComponent;

    float width = 400.0f;
    glm::vec2 direction{1.0f, 0.0f};
    float speed = 200.0f;
    std::array<int, 5> rewardList{2, 3, 5, 3, 2};
    int beforeRankCount = 50;
    std::vector<RankInfo> rankInfoList;
    bool isMove = false;
    // How this opening was paid: 0 not yet, 1 plain, the multiplier after the advertisement.
    int collectedTimes = 0;
    LevelInfoData* levelInfoData = nullptr;
    LevelDesignData* levelDesignData = nullptr;

    // Seconds of game time before the collect button shows.
    static constexpr float kCollectDelay = 2.0f;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void OnOpen() override;
    void OnPreClose() override;
    void Update(float dt) override;

private:
    eng::Routine ShowRankInfo();
    eng::Routine ShowRankAnimationn(int target);
    void MoveArrow(float dt);
    // Pays the level's gold `times` over, reports the win and goes on to the next level; once
    // per opening.
    void Collect(int times);
    int LevelGold() const;
    void SetFloatingRank(int rank);

    eng::RoutineOwner routines_;
    eng::RoutineHandle showOk_, rankRoutine_;
};
