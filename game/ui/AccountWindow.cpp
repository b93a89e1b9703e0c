// The settlement window. Sections: [rank numbers] [controls] [open and close] [arrow] [collect]
// [ranking].
#include "game/ui/AccountWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ads/ADMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/CommandArgs.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefHeroNameConfig.h"
#include "game/ui/AccountWindowSceneHooks.h"
#include "game/ui/RankListView.h"
#include "game/ui/UIRanking_board_Child.h"
#include "game/ui/WindowMgr.h"
#include "game/util/EaseCurves.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"
#include "game/util/Utils.h"

namespace {

// Runs the settlement of a won level, from its gold and star labels to the one payout that leads
// to the next level. OnPreOpen fills the labels, clears the payout mark and sets the arrow going;
// Update sweeps it, and the segment beneath it sets the multiplier. OnOpen starts the ranking
// routine, which builds rows with random names around the player's rank and counts a floating row
// towards the new one. Both collect buttons end in Collect, where collectedTimes keeps one opening
// from paying twice.
constexpr int kFirstRank = 2000;
constexpr int kBestRank = 100;
constexpr int kAvatarCount = 9;
constexpr int kRowsBelowPlayer = 4;
// Shared by the list's scroll and the floating row's count, so both run over the same span.
constexpr float kRankScrollSeconds = 1.5f;

std::string RandomName() {
    const auto row = Utils::RandomValue(RefHeroNameConfig::cacheMap);
    return row ? row->Name : std::string();
}

void SetShown(eng::Component* control, bool shown) {
    if (control) control->gameObject().SetActive(shown);
}

}  // namespace

AccountWindow::AccountWindow() = default;
AccountWindow::~AccountWindow() = default;

// [rank numbers] --------------------------------------------------------------------------------

int AccountWindow::GetCurrentRankID(int starCount) {
    const int v = std::max(0, starCount);
    int e = v;
    // Each band asks more stars per rank than the one before: 1, 2, 4, 6, then 8. The offsets join
    // the bands without a jump: 750 stars would give 500 / 2 + 250 = 500 in the lower band, just
    // where the next begins. With 1000 stars, e is 250 / 4 + 500 = 562 and the rank is 1438.
    if (v >= 5750)
        e = (v - 5750) / 8 + 1500;
    else if (v >= 2750)
        e = (v - 2750) / 6 + 1000;
    else if (v >= 750)
        e = (v - 750) / 4 + 500;
    else if (v >= 250)
        e = (v - 250) / 2 + 250;
    return std::max(kBestRank, kFirstRank - e);
}

int AccountWindow::GetCurrentRankID() const {
    return GetCurrentRankID(levelDesignData ? levelDesignData->StarCount.Value() : 0);
}

int AccountWindow::GetAddNormaRankID(int currentRank, int removeCount) {
    return std::max(kBestRank, currentRank - removeCount);
}

int AccountWindow::GetAddNormaRankID() const {
    return GetAddNormaRankID(GetCurrentRankID(),
                             levelInfoData ? levelInfoData->RemoveCount.Value() : 0);
}

int AccountWindow::GetRankIndex(int rankID) const {
    if (rankInfoList.empty()) return -1;
    const int first = rankInfoList.front().rankID;
    // Plain subtraction works only because ShowRankInfo fills the list with consecutive ranks.
    // With a first rank of 1870, rank 1980 gives index 109, the row of rank 1979.
    return first < rankID ? rankID - first - 1 : -2;
}

int AccountWindow::GetRewardValue(float arrowX) const {
    const double half = width * 0.5;
    const double p = (static_cast<double>(arrowX) + half) / static_cast<double>(width);
    const int count = static_cast<int>(rewardList.size());
    if (p <= 0.0) return rewardList.front();
    // With five segments of 80 units, x = 50 gives p = 0.625 and ceil(3.125) - 1 = 3, so the
    // multiplier is 3. The clamp keeps the index valid if x lies past the right end.
    const int index = static_cast<int>(std::ceil(p / (1.0 / count))) - 1;
    return rewardList[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
}

int AccountWindow::GetRewardValue() const {
    return GetRewardValue(ArrowX());
}

float AccountWindow::ArrowX() const {
    const eng::RectTransform* arrow = jiantou.Get();
    return arrow ? arrow->AnchoredPosition().x : 0.0f;
}

// [controls] ------------------------------------------------------------------------------------

void AccountWindow::InitCtrl() {
    if (const eng::GameObject* board = gameObject().Find("Root/bg")) {
        for (const auto& child : board->Children()) {
            // The search is case-sensitive, so the player's own row "selfRank" is passed over and
            // gets no random name.
            if (child->Name().find("rank") == std::string::npos) continue;
            eng::Text* name = Util::GetChildControl<eng::Text>(child.get(), "name");
            if (!name) continue;
            name->SetText(RandomName());
            RankNamelist.emplace_back(name, "Root/bg/" + child->Name() + "/name");
        }
    }
    lb_CompleteStar = GetControl<eng::Text>("Root/btnComplete/icon/Text");
    lb_AdStar = GetControl<eng::Text>("Root/btnAds/icon/Text");
    lb_adValue = GetControl<eng::Text>("Root/btnAds/Text");
    lb_Star = GetControl<eng::Text>("Root/light/star/Text");
    jiantou = GetControl<eng::RectTransform>("Root/Timing/arrow");
    btn_OK = GetControl<eng::Button>("Root/btnComplete");
    btn_AD = GetControl<eng::Button>("Root/btnAds");
    txtTreasure = GetControl<eng::Text>("Root/bg/boxbg/fillbg/Text");
    imgTreasure = GetControl<eng::Image>("Root/bg/boxbg/fillbg/fill");
    rankListView = GetControl<RankListView>("Root/bg/Viewport");
    if (eng::GameObject* self = gameObject().Find("Root/bg/selfRank"))
        selfRankComponent = &Util::AddMissingComponent<UIRanking_board_Child>(*self);
    else
        LogMissingControl(*this, "Root/bg/selfRank", "GameObject");
    btn_OK.Do([this](eng::Button& b) {
        b.onClick.AddListener([this] { btn_OKClick(); });
        b.gameObject().SetActive(false);
    });
    btn_AD.Do([this](eng::Button& b) { b.onClick.AddListener([this] { btn_ADClick(); }); });
    // Needed before RefreshTreasure, which returns at once while levelDesignData is null.
    levelInfoData = &GetModel<LevelInfoData>();
    levelDesignData = &GetModel<LevelDesignData>();
    RefreshTreasure();
}

void AccountWindow::RefreshTreasure() {
    if (!levelDesignData) return;
    const int progress = levelDesignData->TreasuerProgress.Value();
    constexpr int kMax = LevelDesignData::TreasuerProgressMaxValue;
    imgTreasure.Do([&](eng::Image& i) {
        // Without the casts, integer division would give 0 until the bar is full.
        i.SetFillAmount(static_cast<float>(progress) / static_cast<float>(kMax));
    });
    txtTreasure.Do(
        [&](eng::Text& t) { t.SetText(std::to_string(progress) + "/" + std::to_string(kMax)); });
}

// [open and close] ------------------------------------------------------------------------------

void AccountWindow::OnPreOpen() {
    levelInfoData = &GetModel<LevelInfoData>();
    levelDesignData = &GetModel<LevelDesignData>();
    // Clears the mark left by the last payout; otherwise both collect paths would return at once.
    collectedTimes = 0;
    const int gold = LevelGold();
    lb_CompleteStar.Do([gold](eng::Text& t) { t.SetText(std::to_string(gold)); });
    const int stars = levelDesignData->StarCount.Value();
    lb_Star.Do([stars](eng::Text& t) { t.SetText(std::to_string(stars)); });
    // A step of zero leaves the arrow in place but writes the multiplier and the advertised amount
    // for this level's gold.
    MoveArrow(0.0f);
    SetShown(btn_OK.Get(), false);
    // A timer left over from an earlier opening would show the button before this opening's delay
    // has passed.
    if (showOk_) CoDelegator::Stop(showOk_);
    showOk_ = ToolMgr::DelayCallBack([this] { SetShown(btn_OK.Get(), true); }, kCollectDelay,
                                     routines_.Lifetime());
    isMove = true;
    TreasureGetInfo treasure;
    treasure.treasure = 1;
    SendCommand<Command_GetTreasure>(treasure);
    RefreshTreasure();
    if (const auto& stop = AccountWindowSceneHooks::Instance().stopStarEffect) stop();
    // Paired with OnPreClose, which opens TopWindow again.
    WindowMgr::Instance().CloseWindow("TopWindow");
}

void AccountWindow::InitMsg() {
    // levelDesignData is used unchecked, so InitCtrl or OnPreOpen must have set it by now. The
    // callback drops the value it is given, as RefreshTreasure reads the progress itself.
    msgHandles.Add(levelDesignData->TreasuerProgress.Register([this](int) { RefreshTreasure(); }));
}

void AccountWindow::OnOpen() {
    // Two ranking routines at once would both rewrite rankInfoList and the floating row, so the
    // old one is stopped first.
    if (rankRoutine_) CoDelegator::Stop(rankRoutine_);
    rankRoutine_ = CoDelegator::Start(ShowRankInfo(), "ShowRankInfo", routines_.Lifetime());
    RefreshTreasure();
}

void AccountWindow::OnPreClose() {
    WindowMgr::Instance().OpenWindow("TopWindow");
}

// [arrow] ---------------------------------------------------------------------------------------

void AccountWindow::Update(float dt) {
    if (isMove) MoveArrow(dt);
}

void AccountWindow::MoveArrow(float dt) {
    eng::RectTransform* arrow = jiantou.Get();
    if (arrow) {
        glm::vec2 at = arrow->AnchoredPosition();
        const float half = width * 0.5f;
        // Tests the squared distance to (1, 0) instead of exact equality: heading right gives 0,
        // heading left gives 4.
        const bool right =
            glm::dot(direction - glm::vec2(1.0f, 0.0f), direction - glm::vec2(1.0f, 0.0f)) < 1e-10f;
        const float target = right ? half : -half;
        const float step = speed * dt;
        // A step that would pass the end stops there and turns the arrow. At x = 198 heading
        // right, speed 200 and dt 0.02 give a step of 4, more than the 2 left, so x becomes 200
        // and direction (-1, 0).
        if (step > std::abs(target - at.x)) {
            at.x = target;
            direction = -direction;
        } else {
            at.x += step * direction.x;
        }
        arrow->SetAnchoredPosition(at);
    }
    // Read after the move, so the labels match the arrow's new place. With no arrow, x counts as 0
    // and the middle multiplier applies.
    const int multiplier = GetRewardValue();
    lb_adValue.Do([multiplier](eng::Text& t) {
        Util::SetTextFormat(&t, "COLLECT \u00d7{0}", {std::to_string(multiplier)});
    });
    const int gold = multiplier * LevelGold();
    lb_AdStar.Do([gold](eng::Text& t) { t.SetText(std::to_string(gold)); });
}

// [collect] -------------------------------------------------------------------------------------

int AccountWindow::LevelGold() const {
    return levelInfoData ? levelInfoData->GoldCount.Value() : 0;
}

void AccountWindow::btn_OKClick() {
    Collect(1);
}

void AccountWindow::btn_ADClick() {
    // The same test as in Collect, made early so that no advertisement is requested for an opening
    // already paid.
    if (!isMove || !hasOpen || collectedTimes != 0) return;
    // The reward may arrive after the window is gone; the weak reference then turns the callback
    // into a no-op.
    eng::WeakRef<AccountWindow> self(this);
    ADMgr::Instance().ShowRewardAD("DoubleSettlementReward", [self] {
        if (AccountWindow* window = self.Get()) window->GetADReward();
    });
}

void AccountWindow::GetADReward() {
    Collect(GetRewardValue());
}

void AccountWindow::Collect(int times) {
    // A second tap while the window closes, or a reward arriving after a plain collect, would
    // pay again and skip a level.
    if (!isMove || !hasOpen || collectedTimes != 0) return;
    // Marked before anything is sent, so a call that comes back in meanwhile is stopped by the
    // guard above.
    collectedTimes = times;
    const int gold = LevelGold() * times;
    // The player's level number, as its start was reported (levels past the table's end wrap
    // onto its rows but keep their own number).
    ADMgr::Instance().GameSuccess(std::to_string(levelDesignData->CurrentLevel.Value()), 0);
    GoldGetInfo info;
    info.gold = gold;
    SendCommand<Command_GetGold>(info);
    // Sent after the gold amount and level number have been read, so nothing it changes can alter
    // the payout or the report.
    SendCommand<Command_NextLevel>();
    CloseWindow();
}

// [ranking] -------------------------------------------------------------------------------------

bool AccountWindow::IsRankAnimating() const {
    return rankRoutine_ && CoDelegator::Instance().IsRunning(rankRoutine_);
}

void AccountWindow::SetFloatingRank(int rank) {
    if (UIRanking_board_Child* row = selfRankComponent.Get())
        row->RefreshAniInfo(RankInfo(rank, LevelDesignData::selfName, 1));
}

eng::Routine AccountWindow::ShowRankInfo() {
    const int selfRank = GetCurrentRankID();
    const int removeCount = levelInfoData ? levelInfoData->RemoveCount.Value() : 0;
    // Rows listed above the player: a removeCount of 20 gives 20 * 5 + 10 = 110, and 2 or less
    // gives the minimum of 20. This always exceeds the climb, so the target rank has a row before
    // it in the list.
    beforeRankCount = std::max(20, removeCount * 5 + 10);
    rankInfoList.clear();
    for (int rank = selfRank - beforeRankCount; rank <= selfRank + kRowsBelowPlayer; ++rank)
        rankInfoList.emplace_back(rank, RandomName(), ToolMgr::RangeWithMax(1, kAvatarCount));
    UIRanking_board_Child::selfRankInfo.reset();
    // The count starts far below the player's rank: 1980 with 110 rows above it begins at 2087.
    SetFloatingRank(selfRank + beforeRankCount - 3);
    co_await eng::WaitSeconds(0.1);
    rankListView.Do([&](RankListView& list) {
        list.SetItems(rankInfoList);
        list.ScrollTo(GetRankIndex(selfRank));
    });
    co_await ShowRankAnimationn(GetAddNormaRankID());
    // Cleared only after the nested animation has ended, so IsRankAnimating covers the whole
    // climb.
    rankRoutine_ = {};
}

eng::Routine AccountWindow::ShowRankAnimationn(int target) {
    UIRanking_board_Child* floating = selfRankComponent.Get();
    if (floating) {
        floating->gameObject().SetActive(true);
        eng::Tweens::Scale(floating->transform(), 1.1f, 0.1f).SetLink(&floating->gameObject());
    }
    co_await eng::WaitSeconds(0.2);
    rankListView.Do(
        [&](RankListView& list) { list.SmoothScrollTo(GetRankIndex(target), kRankScrollSeconds); });
    // Fetched again because the row may have gone during the wait. Without it, start equals target
    // and there is nothing to count.
    floating = selfRankComponent.Get();
    const int start = floating ? floating->rankInfo().rankID : target;
    UIRanking_board_Child::selfRankInfo = RankInfo(target, LevelDesignData::selfName, 1);
    float elapsed = 0.0f;
    while (elapsed < kRankScrollSeconds) {
        const float t =
            LinearCurve::Instance().Evaluate(std::clamp(elapsed / kRankScrollSeconds, 0.0f, 1.0f));
        // From 2087 to 1960, a t of 0.5 gives 2023.5, shown as 2023.
        const float shown = static_cast<float>(start) + (static_cast<float>(target - start)) * t;
        SetFloatingRank(static_cast<int>(std::floor(shown)));
        co_await eng::NextFrame();
        elapsed += eng::Time::DeltaTime();
    }
    // selfRankInfo was set after the list received its rows, so the visible ones are refreshed
    // here.
    rankListView.Do([](RankListView& list) { list.RefreshVisibleRows(); });
    if (UIRanking_board_Child* row = selfRankComponent.Get()) {
        // The row is hidden only when the shrink is over; the weak reference covers a row
        // destroyed before then.
        eng::WeakRef<eng::GameObject> object(&row->gameObject());
        eng::Tweens::Scale(row->transform(), 1.0f, 0.1f)
            .SetLink(&row->gameObject())
            .OnComplete([object] {
                if (eng::GameObject* o = object.Get()) o->SetActive(false);
            });
    }
}
