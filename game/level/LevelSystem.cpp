// LevelSystem: timers, checks, scoring, unlocking, special and prop drawers, props and boosters.
#include "game/level/LevelSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/BattleMgr.h"
#include "game/core/EventRecords.h"
#include "game/core/LogTool.h"
#include "game/core/SaturatingAdd.h"
#include "game/level/LevelRowCheck.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefLevelConfig.h"
#include "engine/core/Random.h"
#include "game/util/ComTool.h"
#include "game/util/Utils.h"

namespace {

// Runs a level from load to end on two shared models: levelData holds the board, clock and combo,
// levelDesignData the player's progress and the special drawer. Init fetches both and must come
// first. LoadLevelInfo picks a playable row, Update drives the timers while the state is Play, and
// the checks clear matching front rows, pull layers forward and end an emptied level. Board
// changes happen in the model at once; the returned MoveItemArg lists tell the caller which items
// moved, with EmptyPosInfo as the target of a removed one.
void Add(ObservableValue<int>& value, int amount) { AddSaturating(value, amount); }

}  // namespace

LevelSystem::LevelSystem() = default;
LevelSystem::~LevelSystem() = default;

// [lifecycle] ------------------------------------------------------------------------------------

void LevelSystem::Init() {
    BattleMgr::Instance().Add(*this);
    // Both models must be set before LoadLevelInfo, which reads them, and the guide comes last
    // because it takes the loaded level's number. Config may still be null when no row was
    // playable; the guide then gets 0.
    levelData = &GetModel<LevelInfoData>();
    levelDesignData = &GetModel<LevelDesignData>();
    LoadLevelInfo();
    GuideInfo = std::make_unique<GameGuideSystem>(GetModel<GameGuideData>(), levelDesignData->GameCount.Value(),
                                                  levelData->Config ? levelData->Config->Level : 0);
}

int LevelSystem::WrapLevel(int n) { return LevelDesignData::WrapLevel(n); }

void LevelSystem::LoadLevelInfo() {
    // Boosters count for one level. They are cleared ahead of the early return below, so a failed
    // load drops them too.
    UseMagicTypeList.clear();
    LevelDesignData& progress = *levelDesignData;
    const std::string key = LevelDesignData::SaveKeyOf("_CurrentLevel");
    int level = progress.CurrentLevel.Value();
    if (level < 1) {
        // No level number below 1 exists; without a row the board would stay empty for good.
        LogTool::WarnLog(*this, key + " holds " + std::to_string(level) + ", which is no level: level 1 is played");
        // Written back to the progress model as well as the local copy, so later readers of
        // CurrentLevel see the level that is played.
        progress.CurrentLevel.SetValue(1);
        level = 1;
    }
    std::shared_ptr<RefLevelConfig> row = RefLevelConfig::cacheMap.Find(WrapLevel(level));
    if (!row) {
        LogTool::WarnLog(*this, key + " holds " + std::to_string(level) + ", whose row " +
                                    std::to_string(WrapLevel(level)) + " is not in levelconfig: row 1 is played");
        // Row 1 can be missing as well; row then stays null and the next block searches outward
        // from 1.
        row = RefLevelConfig::cacheMap.Find(1);
    }
    if (!row || LevelRowCheck::IsRefused(*row)) {
        const auto valid = LevelRowCheck::NearestValidRow(row ? row->Level : 1);
        if (valid)
            LogTool::WarnLog(*this, "levelconfig row " + std::to_string(row ? row->Level : 1) + " is refused (see the start-up log): level " +
                                        std::to_string(level) + " plays row " + std::to_string(valid->Level));
        // Assigned even when null: keeping the refused row here would let it be played.
        row = valid;
    }
    if (!row) {
        LogTool::ErrLog(*this, "levelconfig has no row that can be played");
        return;
    }
    // Row and level number are passed separately, because a wrapped or replaced row carries
    // another number than the level the player is on.
    levelData->SetLevelInfo(row, level);
    // A reward shown on a drawer of the level that just went (won on that triple, timed out,
    // restarted) can never be pressed: held, it would stop the special drawer's timer for good.
    LevelDesignData& design = progress;
    // Compares the pointers, not the drawer indexes, so a new drawer with the same index does not
    // pass for the old one.
    if (design.specialBoxInfo &&
        std::find(levelData->BoxInfoList.begin(), levelData->BoxInfoList.end(), design.specialBoxInfo) ==
            levelData->BoxInfoList.end()) {
        design.specialBoxInfo = nullptr;
        showTime = 0.0f;
    }
}

void LevelSystem::OnUpdate() { Update(eng::Time::DeltaTime()); }

void LevelSystem::Update(float deltaTime) {
    LevelInfoData& data = *levelData;
    // Outside Play all timers stand still, including the wait for the next special drawer.
    if (data.State.Value() != LevelState::Play) return;
    LevelDesignData& design = *levelDesignData;
    // specialItem set without a specialBoxInfo means the last special reward is gone and the pause
    // before the next one runs. Clearing specialItem at its end lets the next cleared triple open
    // a special drawer.
    if (design.specialItem && !design.specialBoxInfo) {
        showTime += deltaTime;
        if (showTime >= static_cast<float>(LevelDesignData::specialShowTime)) {
            showTime = 0.0f;
            design.specialCurrency = static_cast<CurrencyType>(eng::Random::Range(0, 2));
            design.specialItem = false;
        }
    }
    currentTime += deltaTime;
    if (currentTime >= 1.0f) {
        // Subtracting keeps the remainder, so the countdown does not drift with the frame rate:
        // 1.02 leaves 0.02. One call ticks at most once; a delta of 2.5 leaves 1.5 and the next
        // frame ticks again.
        currentTime -= 1.0f;
        // A frozen second is paid from FreeTime alone, so LeftSecTime does not move and the level
        // cannot time out on that tick.
        if (data.FreeTime.Value() >= 1) {
            Add(data.FreeTime, -1);
        } else {
            Add(data.LeftSecTime, -1);
            if (data.LeftSecTime.Value() <= 0) data.State.SetValue(LevelState::Fail);
        }
    }
    if (data.ComboLeftTime > 0.0f) {
        // The combo window shrinks by the frame delta even during a freeze. The outer test lets
        // the count reset once, on the frame the window closes.
        data.ComboLeftTime -= deltaTime;
        if (data.ComboLeftTime <= 0.0f) data.ComboCount.SetValue(0);
    }
}

// [checks] ---------------------------------------------------------------------------------------

std::vector<MoveItemArg> LevelSystem::CheckBoxInfo() {
    std::vector<MoveItemArg> list;
    for (std::size_t i = 0; i < levelData->BoxInfoList.size(); ++i) {
        // Holding the pointer and re-reading the size on each turn keep this walk valid should the
        // list change during a check.
        const std::shared_ptr<BoxInfo> box = levelData->BoxInfoList[i];
        auto part = CheckBoxInfo(*box);
        list.insert(list.end(), part.begin(), part.end());
    }
    for (std::size_t i = 0; i < levelData->OneBoxInfoList.size(); ++i) {
        const OneBoxInfo oneBox = levelData->OneBoxInfoList[i];
        auto part = CheckOneBoxInfo(oneBox);
        list.insert(list.end(), part.begin(), part.end());
    }
    // An empty list means no item was removed or moved, so the end test can be skipped.
    if (!list.empty()) CheckLevelOver();
    return list;
}

std::vector<MoveItemArg> LevelSystem::CheckBoxInfo(BoxInfo& box) {
    std::vector<MoveItemArg> list;
    // An empty drawer has to leave here, since three empty slots count as equal in the test below.
    if (levelData->CheckBoxInfoEmptyItem(box.BoxIndex)) return list;
    // Each pass sees the front row the previous one left, so removals cascade once per layer. A
    // pass over a front row that does not match changes nothing, and neither would the rest.
    const LevelInfoData& data = *levelData;
    for (int pass = 0; pass < data.BoxHierarchy; ++pass) {
        // Equal zeros match too, which is how an emptied front row pulls up the layer behind it.
        // With no reward drawer involved, a front of 5,5,5 before 7,7,7 and then 1,2,0 clears two
        // triples and stops at the third row.
        const int a = data.GetItemID(ItemPosInfo(box.BoxIndex, 0, 0));
        if (a != data.GetItemID(ItemPosInfo(box.BoxIndex, 1, 0)) || a != data.GetItemID(ItemPosInfo(box.BoxIndex, 2, 0)))
            break;
        CheckBoxInfoFromHierarchy(pass, list, box);
    }
    return list;
}

void LevelSystem::CheckBoxInfoFromHierarchy(int, std::vector<MoveItemArg>& list, BoxInfo& box) {
    LevelInfoData& data = *levelData;
    const int b = box.BoxIndex;
    const int a = data.GetItemID(ItemPosInfo(b, 0, 0));
    if (a != data.GetItemID(ItemPosInfo(b, 1, 0)) || a != data.GetItemID(ItemPosInfo(b, 2, 0))) return;
    // An already empty row (a is 0) has no removals to report, and the test at the end keeps it
    // from scoring.
    if (a != 0) {
        for (int column = 0; column < 3; ++column)
            list.emplace_back(a, ItemPosInfo(b, column, 0), ItemPosInfo::EmptyPosInfo);
    }
    // From level 2 on, a cleared row can turn its drawer into a reward drawer. A due prop goes
    // before the special reward, and the special one opens only while no other reward drawer is
    // held.
    if (levelDesignData->CurrentLevel.Value() >= 2) {
        LevelDesignData& design = *levelDesignData;
        if (data.CanShowProp()) {
            PropShow();
            // Must be read after PropShow, which clears propItem when its countdown ends. With
            // ShowPropTimes at 1 that call brings it to 0 and this very drawer becomes the prop
            // drawer.
            if (!data.propItem) {
                data.propItem = true;
                box.isShowProp = true;
                // The model keeps a shared_ptr, which a plain reference cannot give, so the drawer
                // is looked up again. This needs BoxIndex to equal its position in BoxInfoList.
                design.specialBoxInfo = FindBox(b);
                EmptyFrontRow(box);
            }
        } else if (!design.specialItem && !design.specialBoxInfo) {
            design.specialItem = true;
            box.isShowSpecial = true;
            design.specialBoxInfo = FindBox(b);
            EmptyFrontRow(box);
        }
    }
    // A reward drawer keeps its layers behind the emptied front until CheckSpecialBoxInfo moves
    // them. In other drawers the shift itself overwrites the matched triple.
    if (!box.isShowSpecial && !box.isShowProp) ShiftLayersForward(box, list);
    if (a >= 1) RemoveOneUnlock();
}

std::shared_ptr<BoxInfo> LevelSystem::FindBox(int boxIndex) const {
    const auto& boxes = levelData->BoxInfoList;
    if (boxIndex < 0 || boxIndex >= static_cast<int>(boxes.size())) return nullptr;
    return boxes[static_cast<std::size_t>(boxIndex)];
}

void LevelSystem::PropShow() {
    LevelInfoData& data = *levelData;
    data.ShowPropTimes -= 1;
    if (data.ShowPropTimes <= 0) {
        data.SetCanShowProp(false);
        data.propItem = false;
    }
}

void LevelSystem::EmptyFrontRow(BoxInfo& box) {
    for (int column = 0; column < 3; ++column) levelData->ChangeItemID(ItemPosInfo(box.BoxIndex, column, 0), 0);
}

void LevelSystem::ShiftLayersForward(BoxInfo& box, std::vector<MoveItemArg>& list) {
    LevelInfoData& data = *levelData;
    const int b = box.BoxIndex;
    // Runs front to back so that each slot is read before it is overwritten; the other direction
    // would copy the last layer into all the others. Empty slots are written too but left out of
    // the list, which holds real moves only.
    for (int layer = 0; layer < data.BoxHierarchy; ++layer) {
        for (int column = 0; column < 3; ++column) {
            const ItemPosInfo behind(b, column, layer + 1);
            const ItemPosInfo here(b, column, layer);
            const int v = data.GetItemID(behind);
            data.ChangeItemID(here, v);
            if (v != 0) list.emplace_back(v, behind, here);
        }
    }
}

std::vector<MoveItemArg> LevelSystem::CheckOneBoxInfo(const OneBoxInfo& oneBox) {
    std::vector<MoveItemArg> list;
    if (levelData->CheckOneBoxInfoEmptyItem(oneBox.BoxIndex)) {
        // Sent although nothing moves, so listeners also learn that the collector has run empty.
        SendEvent(OneBoxCountChange{oneBox.BoxIndex});
        return list;
    }
    // Starts at the deepest layer so that neighbouring gaps close in one sweep: 0,0,5 becomes
    // 0,5,0 and then 5,0,0. Counting upwards would step past the second gap and leave 0,5,0.
    for (int h = levelData->OneBoxDepth() - 1; h >= 0; --h) CheckOneBoxInfoFromHierarchy(h, list, oneBox);
    return list;
}

void LevelSystem::CheckOneBoxInfoFromHierarchy(int layer, std::vector<MoveItemArg>& list, const OneBoxInfo& oneBox) {
    LevelInfoData& data = *levelData;
    const int d = data.OneBoxDepth();
    const int k = oneBox.BoxIndex;
    if (layer < 0 || layer >= d || data.GetItemID(ItemPosInfo(k, layer)) != 0) return;
    std::vector<int> v;
    // The whole column is copied before any write, so the shift works on the old values.
    for (int l = 0; l < d; ++l) v.push_back(data.GetItemID(ItemPosInfo(k, l)));
    if (layer < 0 || layer >= d || v[static_cast<std::size_t>(layer)] != 0) return;
    // Dropping the gap and adding a 0 at the end keeps d entries: 4,0,7 with the gap at layer 1
    // becomes 4,7,0. Layers below the gap keep their items and are not rewritten.
    v.erase(v.begin() + layer);
    v.push_back(0);
    for (int l = layer; l < d; ++l) {
        const int item = v[static_cast<std::size_t>(l)];
        data.ChangeItemID(ItemPosInfo(k, l), item);
        if (item != 0) list.emplace_back(item, ItemPosInfo(k, l + 1), ItemPosInfo(k, l));
    }
    SendEvent(OneBoxCountChange{k});
}

std::vector<MoveItemArg> LevelSystem::CheckSpecialBoxInfo(BoxInfo& box) {
    std::vector<MoveItemArg> list;
    if (levelData->CheckBoxInfoEmptyItem(box.BoxIndex)) return list;
    // The layers were held back behind an emptied front row. A sort-all since then may have filled
    // that row again (a prop reward outlives it): moving the layers then would overwrite it.
    for (int column = 0; column < 3; ++column)
        if (levelData->GetItemID(ItemPosInfo(box.BoxIndex, column, 0)) != 0) return list;
    // Moves one step and tests no triple. The isShow flags and specialBoxInfo stay as they are, so
    // releasing the drawer is up to the caller.
    ShiftLayersForward(box, list);
    return list;
}

bool LevelSystem::CheckLevelOver() {
    LevelInfoData& data = *levelData;
    // A cascade can ask twice (the clear prop checks after its removal and again after the
    // follow-up check): a level ends once and pays its bonus once.
    if (data.State.Value() == LevelState::End) return true;
    for (const auto& box : data.BoxInfoList)
        if (!data.CheckBoxInfoEmptyItem(box->BoxIndex)) return false;
    for (const auto& oneBox : data.OneBoxInfoList)
        if (!data.CheckOneBoxInfoEmptyItem(oneBox.BoxIndex)) return false;
    // Set before the bonus is paid, so a call made from an observer of the state already meets the
    // early return above.
    data.State.SetValue(LevelState::End);
    // One star per started ten seconds left.
    const int left = data.LeftSecTime.Value();
    // 31 seconds left pay 4 stars, 30 pay 3, and an expired clock pays none.
    const int bonus = left > 0 ? (left + 9) / 10 : 0;
    Add(data.RemoveCount, bonus);
    Add(data.GoldCount, bonus);
    Add(levelDesignData->StarCount, bonus);
    data.FreeTime.SetValue(0);
    return true;
}

// [scoring and unlock] ---------------------------------------------------------------------------

void LevelSystem::RemoveOneUnlock() {
    LevelInfoData& data = *levelData;
    // Read before the combo grows, so a triple is paid by the combo that preceded it. The combo
    // window further down is sized by the new count.
    const int stars = GetAddStarCount();
    Add(data.RemoveCount, stars);
    Add(data.GoldCount, stars);
    Add(levelDesignData->StarCount, stars);
    Add(data.ComboCount, 1);
    data.ComboLeftTime = LevelInfoData::GetComboAllTime(data.ComboCount.Value());
}

int LevelSystem::GetAddStarCount() const {
    const int combo = levelData->ComboCount.Value();
    // Divided as a double because an int division would round down: combos 0 to 3 give 1 star, 4
    // to 6 give 2, 7 gives 3. With the star booster at ratio 2, a combo of 4 pays 4.
    int stars = std::max(1, static_cast<int>(std::ceil(static_cast<double>(combo) / 3.0)));
    if (std::find(UseMagicTypeList.begin(), UseMagicTypeList.end(), MagicType::DouleStar) != UseMagicTypeList.end())
        stars *= levelData->StarRatio;
    return stars;
}

void LevelSystem::Unlock(glm::vec3 UnlockStartPos) {
    unlockCount += 1;
    if (unlockCount < unlockMax) return;
    // Serves the first drawer in list order that still has locks, then stops. A drawer with 2
    // locks therefore takes two full rounds, six calls, before the next one is served.
    for (const int index : levelData->UnlockBoxList) {
        const auto box = FindBox(index);
        if (box && box->LeftUnlockCount.Value() >= 1) {
            // Stored before the count drops, so an observer of LeftUnlockCount finds the new start
            // position.
            box->UnlockStartPos = UnlockStartPos;
            Add(box->LeftUnlockCount, -1);
            break;
        }
    }
    // The round is used up even when no drawer is locked; calls are not saved for later.
    unlockCount = 0;
}

// [props and boosters] ---------------------------------------------------------------------------

std::vector<MoveItemArg> LevelSystem::Remove3Item() {
    LevelInfoData& data = *levelData;
    std::vector<std::pair<int, int>> counts;  // (type, slots) in the order the scan met them
    bool reachedThree = false;
    for (const auto& box : data.BoxInfoList) {
        // Items in locked drawers do not influence which type is chosen.
        if (box->LeftUnlockCount.Value() != 0) continue;
        for (int column = 0; column < 3 && !reachedThree; ++column) {
            const int type = data.GetItemID(ItemPosInfo(box->BoxIndex, column, 0));
            if (type < 1) continue;
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == type; });
            if (it == counts.end()) it = counts.insert(counts.end(), {type, 0});
            // The first type to reach three front slots ends the scan, as no other can have more
            // by then.
            if (++it->second >= 3) reachedThree = true;
        }
        if (reachedThree) break;
    }
    std::vector<MoveItemArg> list;
    // Without an item in an open front row nothing is removed and nothing is scored.
    if (counts.empty()) return list;
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    const int chosen = best->first;
    for (const ItemPosInfo& pos : data.GetPosInfoListByItemID(chosen)) {
        data.ChangeItemID(pos, 0);
        list.emplace_back(chosen, pos, ItemPosInfo::EmptyPosInfo);
    }
    // Scores one triple, however many items were just removed.
    RemoveOneUnlock();
    auto checked = CheckBoxInfo();
    list.insert(list.end(), checked.begin(), checked.end());
    // CheckBoxInfo tests for the end only when something moved. If this removal took the last
    // items its list is empty, so the test is needed here.
    CheckLevelOver();
    return list;
}

void LevelSystem::ChangeItemID() {
    LevelInfoData& data = *levelData;
    std::vector<std::pair<int, int>> groups;  // (type, slots) in the order met
    for (const auto& box : data.BoxInfoList) {
        for (int column = 0; column < 3; ++column) {
            const ItemPosInfo pos(box->BoxIndex, column, 0);
            const int type = data.GetItemID(pos);
            eng::Log::Info(std::to_string(box->BoxIndex) + " " + pos.ToString() + " " + std::to_string(type));
            // Changed items are skipped so that a second use spends its three choices on other
            // types. Empty slots and locked drawers do not count either.
            if (type == LevelInfoData::ChangedItemID || type <= 0 || box->LeftUnlockCount.Value() != 0) continue;
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == type; });
            if (it == groups.end()) it = groups.insert(groups.end(), {type, 0});
            ++it->second;
        }
    }
    // Stable, so types with equal counts keep the order in which the scan met them.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    ::ChangeItemInfo info;
    info.changeItemID = LevelInfoData::ChangedItemID;
    const std::size_t n = std::min<std::size_t>(groups.size(), 3);
    for (std::size_t i = 0; i < n; ++i) {
        for (const ItemPosInfo& pos : data.GetPosInfoListByItemID(groups[i].first)) {
            data.ChangeItemID(pos, LevelInfoData::ChangedItemID);
            info.changeItemPosInfoList->push_back(pos);
        }
    }
    // Sent even when no type qualified; the position list is then empty.
    SendEvent(info);
}

void LevelSystem::ItemSort() {
    levelData->ReLoadItemIDList(static_cast<int>(levelData->BoxInfoList.size()));
    // Runs after the new layout and before the event, so listeners to SortItem see the drawers
    // without their special flags.
    RemoveSpecial();
    SendEvent(SortItem{});
}

// Sets the freeze rather than adding to it: used with 20 seconds left, it gives 60, not 80.
void LevelSystem::FreezingTime() { levelData->FreeTime.SetValue(FreezeSeconds); }

void LevelSystem::RemoveSpecial() {
    for (const auto& box : levelData->BoxInfoList) box->isShowSpecial = false;
    // The special drawer's reward went with the sort: held, it would stop the special timer.
    LevelDesignData& design = *levelDesignData;
    // A prop drawer stays held through a sort, and CheckSpecialBoxInfo allows for its front row
    // having been refilled.
    if (design.specialBoxInfo && !design.specialBoxInfo->isShowProp) design.specialBoxInfo = nullptr;
}

ShowMagicResult LevelSystem::ShowMagicInfo() {
    ShowMagicResult result;
    for (const MagicType type : UseMagicTypeList) {
        switch (type) {
            case MagicType::RemoveGroupItem: result.IsRemoveGroup = true; break;
            case MagicType::AddTime:
                // Changed without notifying observers; the caller learns of it through IsAddTime.
                // Each call adds another 60 seconds, so this belongs once in a level's start.
                levelData->LeftSecTime.SetValueWithoutEvent(levelData->LeftSecTime.Value() + 60);
                result.IsAddTime = true;
                break;
            case MagicType::DouleStar:
                // GetAddStarCount applies this ratio only while the booster is in
                // UseMagicTypeList.
                levelData->StarRatio = 2;
                result.IsDouleStar = true;
                break;
            default: LogTool::ErrLog(*this, "not find magicType:" + std::string(ToString(type))); break;
        }
    }
    return result;
}

void LevelSystem::MagicFinish() {
    // A board the remove-groups booster emptied has ended during the show: setting it back to
    // Play would leave an empty level running until its clock runs out.
    const LevelState state = levelData->State.Value();
    if (state == LevelState::End || state == LevelState::Fail) return;
    // From here Update runs the timers again.
    levelData->State.SetValue(LevelState::Play);
}

void LevelSystem::LoadTreasureInfo() {
    if (levelDesignData->TreasuerProgress.Value() < LevelDesignData::TreasuerProgressMaxValue) return;
    if (const auto presenter = Presenter()) {
        presenter->OpenTreasureWindow();
    } else {
        LogTool::WarnLog(*this, "treasure chest due but no treasure window is installed");
    }
    // Reset to zero rather than reduced by the maximum, so surplus progress is dropped. This also
    // happens when no presenter could open the window, which keeps the warning from repeating at
    // the next call.
    levelDesignData->TreasuerProgress.SetValue(0);
}
