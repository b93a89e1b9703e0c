// The simulator's player: a greedy front-row strategy (complete triples, build pairs, empty the
// collectors into open slots, never fill the last free front slot without removing a triple).
#include "game/level/sim/LevelBot.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "game/core/App.h"
#include "game/core/EventRecords.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/progress/LevelDesignData.h"

namespace {

struct Slot {
    ItemPosInfo pos;
    int item = 0;
};

bool Open(const BoxInfo& box) { return !box.IsLocked() && !box.isShowSpecial && !box.isShowProp; }

std::array<int, 3> Front(const LevelInfoData& data, int box) {
    return {data.GetItemID(ItemPosInfo(box, 0, 0)), data.GetItemID(ItemPosInfo(box, 1, 0)),
            data.GetItemID(ItemPosInfo(box, 2, 0))};
}

bool HasLayersBehind(const LevelInfoData& data, int box) {
    for (int layer = 1; layer < data.BoxHierarchy; ++layer)
        for (int column = 0; column < 3; ++column)
            if (data.GetItemID(ItemPosInfo(box, column, layer)) != 0) return true;
    return false;
}

}  // namespace

std::optional<MoveItemArg> LevelBot::ChooseMove(const LevelInfoData& data, const std::vector<MoveItemArg>& recent) {
    std::vector<Slot> sources;
    std::vector<Slot> targets;
    for (const auto& box : data.BoxInfoList) {
        if (!Open(*box)) continue;
        for (int column = 0; column < 3; ++column) {
            const ItemPosInfo pos(box->BoxIndex, column, 0);
            const int item = data.GetItemID(pos);
            (item != 0 ? sources : targets).push_back({pos, item});
        }
    }
    for (const auto& oneBox : data.OneBoxInfoList) {
        const ItemPosInfo pos(oneBox.BoxIndex, 0);
        if (const int item = data.GetItemID(pos); item != 0) sources.push_back({pos, item});
    }
    if (sources.empty() || targets.empty()) return std::nullopt;
    const int freeSlots = static_cast<int>(targets.size());

    int bestScore = 0;
    std::optional<MoveItemArg> best;
    for (const Slot& source : sources) {
        const int t = source.item;
        const bool fromCollector = source.pos.oneBoxIndex != -1;
        // Other reachable copies of t, not counting this one.
        int copiesElsewhere = -1;
        for (const Slot& s : sources) copiesElsewhere += s.item == t ? 1 : 0;
        for (const Slot& target : targets) {
            if (!fromCollector && target.pos.boxIndex == source.pos.boxIndex) continue;
            const auto front = Front(data, target.pos.boxIndex);
            int same = 0, empty = 0;
            for (const int v : front) same += v == t ? 1 : 0, empty += v == 0 ? 1 : 0;
            const int others = 3 - same - empty;
            int score = 0;
            const bool triple = same == 2;
            if (triple) {
                score += 1000;
            } else if (others == 0 && same == 1) {
                score += copiesElsewhere >= 2 ? 300 : 120;
            } else if (others == 0) {
                score += 5;
            } else {
                score -= 60 * others + (same > 0 ? 0 : 10);
            }
            if (fromCollector) {
                score += 40;
            } else {
                const auto sourceFront = Front(data, source.pos.boxIndex);
                int sourceSame = 0, sourceEmpty = 0;
                for (const int v : sourceFront) sourceSame += v == t ? 1 : 0, sourceEmpty += v == 0 ? 1 : 0;
                if (sourceSame >= 2 && !triple) score -= 250;
                // Emptying a front row brings the layer behind forward: the closer to empty, the better.
                if (HasLayersBehind(data, source.pos.boxIndex)) {
                    const int emptyAfter = sourceEmpty + 1;
                    score += emptyAfter * emptyAfter * 15;
                } else if (sourceSame == 1 && 3 - sourceEmpty > 1) {
                    score += 20;
                }
            }
            const int freeAfter = freeSlots - (fromCollector ? 1 : 0) + (triple ? 3 : 0);
            if (freeAfter <= 0) score -= 5000;
            for (std::size_t i = 0; i < recent.size(); ++i) {
                const MoveItemArg& r = recent[recent.size() - 1 - i];
                if (r.toItemPosInfo == source.pos && r.fromItemPosInfo == target.pos) score -= 400;
                else if (r.toItemPosInfo == source.pos) score -= 120;
            }
            if (!best || score > bestScore) {
                bestScore = score;
                best = MoveItemArg(t, source.pos, target.pos);
            }
        }
    }
    return best;
}

void LevelBot::ActLikeTheScene(LevelSystem& system, const std::vector<MoveItemArg>& changes) {
    LevelInfoData& data = *system.levelData;
    std::vector<int> lockedBefore;
    for (const auto& box : data.BoxInfoList) lockedBefore.push_back(box->IsLocked() ? 1 : 0);
    for (const auto& change : changes)
        if (change.IsRemoval()) system.Unlock(glm::vec3(0.0f));
    bool opened = false;
    for (std::size_t i = 0; i < data.BoxInfoList.size() && i < lockedBefore.size(); ++i)
        opened = opened || (lockedBefore[i] && !data.BoxInfoList[i]->IsLocked());
    if (opened) {
        RefreshItemArg refresh;
        *refresh.moveItemList = system.CheckBoxInfo();
        ActLikeTheScene(system, *refresh.moveItemList);
    }
    LevelDesignData& design = *system.levelDesignData;
    if (const auto box = design.specialBoxInfo) {
        box->isShowSpecial = false;
        box->isShowProp = false;
        design.specialBoxInfo = nullptr;
        App::Instance().SendCommand<Command_SpecialItem>(box);
        // The shifted layers may have brought a ready triple to the front; the scene's next
        // check (the player's next move) would take it, so take it now.
        ActLikeTheScene(system, system.CheckBoxInfo());
    }
}

bool LevelBot::Wait(LevelSystem& system, float seconds) {
    const int frames = std::max(1, static_cast<int>(seconds / options_.frameStep + 0.5f));
    for (int i = 0; i < frames; ++i) {
        system.Update(options_.frameStep);
        if (system.levelData->State.Value() != LevelState::Play) return false;
    }
    return true;
}

bool LevelBot::Rescue(LevelSystem& system, BotRun& run) {
    LevelInfoData& data = *system.levelData;
    ++run.propsUsed;
    const auto removed = system.Remove3Item();
    ActLikeTheScene(system, removed);
    if (data.State.Value() != LevelState::Play) return true;
    if (ChooseMove(data, {})) return true;
    ++run.propsUsed;
    system.ItemSort();
    return ChooseMove(data, {}).has_value();
}

BotRun LevelBot::PlayLoadedLevel() {
    App& app = App::Instance();
    LevelSystem& system = app.GetSystem<LevelSystem>();
    LevelInfoData& data = *system.levelData;
    BotRun run;
    run.level = data.Config ? data.Config->Level : 0;
    if (data.State.Value() != LevelState::Play) {
        app.SendCommand<Command_ShowLevel>();
        const ShowMagicResult boosters = system.ShowMagicInfo();
        if (boosters.IsRemoveGroup)
            for (int i = 0; i < 4; ++i) ActLikeTheScene(system, system.Remove3Item());
        system.MagicFinish();
    }
    std::vector<MoveItemArg> recent;
    std::vector<MoveItemArg> changes;
    auto handle = app.RegisterEvent<ItemPosChangeArg>([&](const ItemPosChangeArg& e) { changes = *e.moveItemList; });
    while (data.State.Value() == LevelState::Play && run.moves < options_.maxMoves) {
        if (!Wait(system, options_.moveTime)) break;
        auto move = ChooseMove(data, recent);
        if (!move) {
            ++run.deadEnds;
            if (!options_.useProps || !Rescue(system, run)) break;
            continue;
        }
        changes.clear();
        app.SendCommand<Command_MoveItem>(*move);
        ++run.moves;
        recent.push_back(*move);
        if (recent.size() > 4) recent.erase(recent.begin());
        ActLikeTheScene(system, changes);
    }
    handle.Unregister();
    run.won = data.State.Value() == LevelState::End;
    run.timeLeft = data.LeftSecTime.Value();
    return run;
}
