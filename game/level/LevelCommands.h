// Every command that changes the level or the progress: small objects sent through the container
// (App::SendCommand) and executed at once. They hold no state between sends. Command_MoveItem
// checks its slots; the others trust their senders, as the windows only send them sensibly.
#pragma once

#include <memory>

#include "game/core/App.h"
#include "game/core/CommandArgs.h"
#include "game/core/MoveItemArg.h"
#include "game/level/BoxInfo.h"

// The player dropped an item: checks both slots, moves it, runs the check, sends ItemPosChangeArg
// and completes the move guide's step. A refused move changes nothing and sends nothing.
class Command_MoveItem : public IParamCommand<MoveItemArg> {
public:
    void Execute(const MoveItemArg& arg) override;
};

// State ShowMagic (the opening show starts), then the jar is emptied.
class Command_ShowLevel : public ICommand {
public:
    void Execute() override;
};

// CurrentLevel + 1, load it, ChooseMagic, ShowLevelInfo.
class Command_NextLevel : public ICommand {
public:
    void Execute() override;
};

// The same level freshly generated, ChooseMagic, ShowLevelInfo.
class Command_ReStartGame : public ICommand {
public:
    void Execute() override;
};

// 60 seconds (silently), then Play.
class Command_ReviveGame : public ICommand {
public:
    void Execute() override;
};

// Clear prop; sends RemoveItemInfo with the removals and the check that followed.
class Command_RemoveItem : public ICommand {
public:
    void Execute() override;
};

// Change prop (the system sends ChangeItemInfo).
class Command_ChangeItem : public ICommand {
public:
    void Execute() override;
};

// Freeze prop: FreeTime 60.
class Command_FreezingTime : public ICommand {
public:
    void Execute() override;
};

// Sort-all prop (the system sends SortItem).
class Command_SortAllItem : public ICommand {
public:
    void Execute() override;
};

// A full check of all drawers and collectors; sends RefreshItemArg.
class Command_RefreshItem : public ICommand {
public:
    void Execute() override;
};

// A special or prop drawer's reward was collected: its layers move forward; RefreshSpecialArg.
class Command_SpecialItem : public IParamCommand<std::shared_ptr<BoxInfo>> {
public:
    void Execute(const std::shared_ptr<BoxInfo>& box) override;
};

// Opens a locked drawer at once.
class Command_UnlockBoxInfo : public IParamCommand<UnlockBoxInfo> {
public:
    void Execute(const UnlockBoxInfo& arg) override;
};

// Remembers one booster chosen for this level.
class Command_MagicItem : public IParamCommand<ChooseMagicInfo> {
public:
    void Execute(const ChooseMagicInfo& arg) override;
};

class Command_GetStar : public IParamCommand<StarGetInfo> {
public:
    void Execute(const StarGetInfo& arg) override;
};

class Command_GetGold : public IParamCommand<GoldGetInfo> {
public:
    void Execute(const GoldGetInfo& arg) override;
};

// Treasure progress + treasure, then the chest opens when due.
class Command_GetTreasure : public IParamCommand<TreasureGetInfo> {
public:
    void Execute(const TreasureGetInfo& arg) override;
};

// Developer tool: End at once; RemoveItemInfo with an empty list.
class Command_GM_PassLevel : public ICommand {
public:
    void Execute() override;
};

// Developer tool: three seconds left.
class Command_GM_FailNow : public ICommand {
public:
    void Execute() override;
};
