// The level and progress commands.
#include "game/level/LevelCommands.h"

#include <string>

#include "game/core/EventRecords.h"
#include "game/core/LogTool.h"
#include "game/core/SaturatingAdd.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/progress/LevelDesignData.h"

namespace {

// Turns single requests into changes of the level model, the progress model and the level system.
// The commands share no state of their own and meet only in those objects, which they fetch anew
// on each call. Where a command sends an event, the model is changed first, so a listener reads
// the finished result. The level, star, gold and treasure counters all go through one adding
// helper.
void Add(ObservableValue<int>& value, int amount) { AddSaturating(value, amount); }

}  // namespace

void Command_MoveItem::Execute(const MoveItemArg& arg) {
    auto& data = GetModel<LevelInfoData>();
    auto& system = GetSystem<LevelSystem>();
    const ItemPosInfo& from = arg.fromItemPosInfo;
    const ItemPosInfo& to = arg.toItemPosInfo;
    // This comes before any slot is read, because GetItemID answers 0 for an address off the board
    // and such a target would pass for an empty slot.
    if (!data.IsValidPos(from) || !data.IsValidPos(to)) {
        LogTool::ErrLog(*this, "slot outside the board fromItemPosInfo:" + from.ToString() +
                                   " toItemPosInfo:" + to.ToString());
        return;
    }
    // Also refuses a drop onto the item's own slot, since that slot is still occupied at this
    // point.
    if (const int toItemID = data.GetItemID(to); toItemID != 0) {
        LogTool::ErrLog(*this, "选择位置有物品 toItemID:" + std::to_string(toItemID) + " toItemPosInfo:" + to.ToString());
        return;
    }
    const int fromItemID = data.GetItemID(from);
    if (fromItemID == 0) {
        LogTool::ErrLog(*this, "没有找到选择物品");
        return;
    }
    // The sender's idea of the item must match the board; a request made before the slot changed
    // is refused here.
    if (fromItemID != arg.itemID) {
        LogTool::ErrLog(*this, "物品ID不一致 fromItemID:" + std::to_string(fromItemID) +
                                   " itemID:" + std::to_string(arg.itemID));
        return;
    }
    data.ChangeItemID(to, arg.itemID);
    // Both slots are written before CheckBoxInfo runs, so the check never sees the item twice or
    // missing.
    data.ChangeItemID(from, 0);
    ItemPosChangeArg change;
    change.firstMoveArg = arg;
    *change.moveItemList = system.CheckBoxInfo();
    SendEvent(change);
    if (system.GuideInfo && system.GuideInfo->guideModule.GuideType.Value() == GameGuideType::MoveItem)
        system.GuideInfo->CompleteGuide(GameGuideType::MoveItem);
}

void Command_ShowLevel::Execute() {
    GetModel<LevelInfoData>().State.SetValue(LevelState::ShowMagic);
    if (const auto presenter = GetSystem<LevelSystem>().Presenter()) {
        presenter->EmptyJar();
    } else {
        LogTool::WarnLog(*this, "no level scene installed: the jar cannot be emptied");
    }
}

void Command_NextLevel::Execute() {
    // Raised before the load, and ChooseMagic follows the load, so state listeners find the new
    // level in place.
    Add(GetModel<LevelDesignData>().CurrentLevel, 1);
    GetSystem<LevelSystem>().LoadLevelInfo();
    GetModel<LevelInfoData>().State.SetValue(LevelState::ChooseMagic);
    SendEvent(ShowLevelInfo{});
}

void Command_ReStartGame::Execute() {
    GetSystem<LevelSystem>().LoadLevelInfo();
    GetModel<LevelInfoData>().State.SetValue(LevelState::ChooseMagic);
    SendEvent(ShowLevelInfo{});
}

void Command_ReviveGame::Execute() {
    auto& data = GetModel<LevelInfoData>();
    // The seconds are set silently first; listeners woken by Play then already read 60.
    data.LeftSecTime.SetValueWithoutEvent(60);
    data.State.SetValue(LevelState::Play);
}

void Command_RemoveItem::Execute() {
    RemoveItemInfo info;
    *info.MoveItemInfoList = GetSystem<LevelSystem>().Remove3Item();
    SendEvent(info);
}

void Command_ChangeItem::Execute() { GetSystem<LevelSystem>().ChangeItemID(); }

void Command_FreezingTime::Execute() { GetSystem<LevelSystem>().FreezingTime(); }

void Command_SortAllItem::Execute() { GetSystem<LevelSystem>().ItemSort(); }

void Command_RefreshItem::Execute() {
    RefreshItemArg arg;
    *arg.moveItemList = GetSystem<LevelSystem>().CheckBoxInfo();
    SendEvent(arg);
}

void Command_SpecialItem::Execute(const std::shared_ptr<BoxInfo>& box) {
    if (!box) {
        LogTool::ErrLog(*this, "no drawer given");
        return;
    }
    RefreshSpecialArg arg;
    *arg.moveItemList = GetSystem<LevelSystem>().CheckSpecialBoxInfo(*box);
    SendEvent(arg);
}

void Command_UnlockBoxInfo::Execute(const UnlockBoxInfo& arg) {
    if (!arg.boxInfo) {
        LogTool::ErrLog(*this, "no drawer given");
        return;
    }
    // Zero is the count an unlocked drawer is generated with, while a locked one starts at
    // LockedBoxUnlockCount, 4.
    arg.boxInfo->LeftUnlockCount.SetValue(0);
}

void Command_MagicItem::Execute(const ChooseMagicInfo& arg) {
    // Appends without looking for duplicates: the same booster chosen twice is listed twice.
    GetSystem<LevelSystem>().UseMagicTypeList.push_back(arg.magicType);
}

void Command_GetStar::Execute(const StarGetInfo& arg) { Add(GetModel<LevelDesignData>().StarCount, arg.star); }

void Command_GetGold::Execute(const GoldGetInfo& arg) { Add(GetModel<LevelDesignData>().GoldCount, arg.gold); }

void Command_GetTreasure::Execute(const TreasureGetInfo& arg) {
    // The progress is raised before LoadTreasureInfo, so that call already works with this amount
    // included.
    Add(GetModel<LevelDesignData>().TreasuerProgress, arg.treasure);
    GetSystem<LevelSystem>().LoadTreasureInfo();
}

void Command_GM_PassLevel::Execute() {
    GetModel<LevelInfoData>().State.SetValue(LevelState::End);
    SendEvent(RemoveItemInfo{});
}

// Set with an event, unlike the revive, so listeners of the countdown learn of the jump.
void Command_GM_FailNow::Execute() { GetModel<LevelInfoData>().LeftSecTime.SetValue(3); }
