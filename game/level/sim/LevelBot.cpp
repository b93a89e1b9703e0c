// The simulator's player: a greedy front-row strategy (complete triples, build pairs, empty the
// collectors into open slots, never fill the last free front slot without removing a triple).
#include "game/level/sim/LevelBot.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/core/App.h"
#include "game/core/EventRecords.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/progress/LevelDesignData.h"

namespace {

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


namespace {

// What the player sees: the open drawers' front rows, how many items wait behind each, and the
// collectors' front items. Unknown items coming forward are distinct negative types.
struct View {
    std::vector<int> boxIndex;
    std::vector<std::array<int, 3>> front;
    std::vector<int> behind;  // items in the layer right behind the front
    std::vector<int> collectorFront;
    std::vector<int> collectorCount;  // items still in each collector
    int nextUnknown = -1;
};

View Look(const LevelInfoData& data) {
    View v;
    for (const auto& box : data.BoxInfoList) {
        if (!Open(*box)) continue;
        v.boxIndex.push_back(box->BoxIndex);
        v.front.push_back(Front(data, box->BoxIndex));
        int behind = 0;
        if (HasLayersBehind(data, box->BoxIndex))
            for (int column = 0; column < 3; ++column)
                behind += data.GetItemID(ItemPosInfo(box->BoxIndex, column, 1)) != 0 ? 1 : 0;
        // A layer further back still comes forward when this one is empty.
        if (behind == 0 && HasLayersBehind(data, box->BoxIndex)) behind = 1;
        v.behind.push_back(behind);
    }
    for (const auto& oneBox : data.OneBoxInfoList) {
        v.collectorFront.push_back(data.GetItemID(ItemPosInfo(oneBox.BoxIndex, 0)));
        v.collectorCount.push_back(data.GetOneBoxItemCount(oneBox.BoxIndex));
    }
    return v;
}

// How many copies of each known type the player can see (drawer fronts and collector fronts).
std::array<int, 128> VisibleCounts(const View& v) {
    std::array<int, 128> counts{};
    auto add = [&](int x) {
        if (x > 0 && x < 128) ++counts[static_cast<std::size_t>(x)];
    };
    for (const auto& row : v.front)
        for (const int x : row) add(x);
    for (const int x : v.collectorFront) add(x);
    return counts;
}

int Count(const std::array<int, 128>& counts, int type) {
    return type > 0 && type < 128 ? counts[static_cast<std::size_t>(type)] : 0;
}

// 1000 when the board leaves a triple to complete with the next move.
int TripleInReach(const View& v) {
    const auto counts = VisibleCounts(v);
    for (const auto& row : v.front) {
        int empty = 0;
        for (const int x : row) empty += x == 0 ? 1 : 0;
        if (empty != 1) continue;
        const int a = row[0] != 0 ? row[0] : row[1];
        const int b = row[2] != 0 ? row[2] : row[1];
        if (a == b && Count(counts, a) >= 3) return 1000;
    }
    return 0;
}

// How promising the visible board is.
int Potential(const View& v) {
    const auto counts = VisibleCounts(v);
    int score = 0;
    int free = 0;
    for (std::size_t d = 0; d < v.front.size(); ++d) {
        const auto& row = v.front[d];
        int empty = 0;
        for (const int x : row) empty += x == 0 ? 1 : 0;
        free += empty;
        int pairType = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (row[static_cast<std::size_t>(i)] != 0 && row[static_cast<std::size_t>(i)] == row[static_cast<std::size_t>(j)])
                    pairType = row[static_cast<std::size_t>(i)];
        const int items = 3 - empty;
        // A pair is worth keeping only while its third copy is in sight; otherwise the way on is to
        // empty a row and see what comes forward.
        const bool thirdInSight = Count(counts, pairType) >= 3;
        if (pairType != 0 && empty == 1) {
            score += thirdInSight ? 110 : 20;
        } else if (pairType != 0) {
            score += thirdInSight ? 25 : 5;
        } else if (items == 3) {
            score -= 35;
        } else if (items == 2) {
            score -= 15;
        } else if (items == 0) {
            score += 5;
        }
        if (v.behind[d] > 0) score += items == 1 ? 50 : items == 2 ? 15 : 0;
    }
    for (const int t : v.collectorFront) {
        if (t == 0) continue;
        for (const auto& row : v.front) {
            int same = 0, empty = 0;
            for (const int x : row) same += x == t ? 1 : 0, empty += x == 0 ? 1 : 0;
            if (same == 2 && empty == 1) score += 30;
        }
    }
    if (free == 0) score -= 2000;
    else if (free == 1) score -= 200;
    else if (free == 2) score -= 50;
    return score;
}

}  // namespace

namespace {

std::size_t HashView(const View& v) {
    // 64-bit FNV-1a wherever size_t is narrower (WebAssembly): its constants do not fit 32 bits.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int x) { h = (h ^ static_cast<std::uint64_t>(x + 7)) * 1099511628211ull; };
    for (std::size_t d = 0; d < v.front.size(); ++d) {
        mix(v.boxIndex[d]);
        for (const int x : v.front[d]) mix(x > 0 ? x : 0);
    }
    for (const int x : v.collectorFront) mix(x > 0 ? x : 0);
    return static_cast<std::size_t>(h);
}

struct Candidate {
    std::size_t hash = 0;  // of the board the move leaves
    int score = 0;
    bool triple = false;
    int sourceDrawer = -1;  // view position, -1 for a collector
    int sourceCollector = -1;
    int sourceColumn = 0;
    int item = 0;
    int targetDrawer = 0;
    int targetColumn = 0;
};

// The drawer to dig into: the open one with layers behind and the fewest items in front.
int DigTarget(const View& view) {
    int dig = -1;
    int digItems = 4;
    for (std::size_t d = 0; d < view.front.size(); ++d) {
        if (view.behind[d] == 0) continue;
        int items = 0;
        for (const int x : view.front[d]) items += x != 0 ? 1 : 0;
        if (items > 0 && items < digItems) {
            dig = static_cast<int>(d);
            digItems = items;
        }
    }
    return dig;
}

// Plays c on v (what the player would then see) and returns the move's own score, before the
// change of the board's potential.
int Apply(View& v, Candidate& c, int dig) {
    const auto d = static_cast<std::size_t>(c.targetDrawer);
    auto& row = v.front[d];
    row[static_cast<std::size_t>(c.targetColumn)] = c.item;
    int score = 0;
    c.triple = row[0] == row[1] && row[1] == row[2];
    if (c.triple) {
        score += 1000;
        row = {0, 0, 0};
        for (int i = 0; i < v.behind[d]; ++i) row[static_cast<std::size_t>(i)] = v.nextUnknown--;
        v.behind[d] = 0;
    }
    if (c.sourceDrawer >= 0) {
        auto& from = v.front[static_cast<std::size_t>(c.sourceDrawer)];
        from[static_cast<std::size_t>(c.sourceColumn)] = 0;
        auto& behind = v.behind[static_cast<std::size_t>(c.sourceDrawer)];
        if (from[0] == 0 && from[1] == 0 && from[2] == 0 && behind > 0) {
            // The layers behind come forward: progress, but the slots fill up again.
            score += 120;
            for (int i = 0; i < behind; ++i) from[static_cast<std::size_t>(i)] = v.nextUnknown--;
            behind = 0;
        }
        if (c.sourceDrawer == dig) score += 100;
    } else if (c.sourceCollector >= 0) {
        score += 25;
        const auto k = static_cast<std::size_t>(c.sourceCollector);
        v.collectorCount[k] -= 1;
        v.collectorFront[k] = v.collectorCount[k] > 0 ? v.nextUnknown-- : 0;
    }
    if (c.targetDrawer == dig && !c.triple) score -= 200;
    return score;
}

// Every move on the visible board with its score.
std::vector<Candidate> Candidates(const View& view) {
    const int before = Potential(view);
    const int dig = DigTarget(view);
    std::vector<Candidate> out;
    View scratch = view;
    auto consider = [&](int sourceDrawer, int sourceCollector, int sourceColumn, int item) {
        for (std::size_t d = 0; d < view.front.size(); ++d) {
            if (static_cast<int>(d) == sourceDrawer) continue;
            for (int column = 0; column < 3; ++column) {
                if (view.front[d][static_cast<std::size_t>(column)] != 0) continue;
                Candidate c{0, 0, false, sourceDrawer, sourceCollector, sourceColumn, item, static_cast<int>(d), column};
                const int own = Apply(scratch, c, dig);
                c.score = own + Potential(scratch) - before;
                c.hash = HashView(scratch);
                out.push_back(c);
                // Undo: only the rows and the collector the move touched changed.
                scratch.front[d] = view.front[d];
                scratch.behind[d] = view.behind[d];
                if (sourceDrawer >= 0) {
                    scratch.front[static_cast<std::size_t>(sourceDrawer)] = view.front[static_cast<std::size_t>(sourceDrawer)];
                    scratch.behind[static_cast<std::size_t>(sourceDrawer)] = view.behind[static_cast<std::size_t>(sourceDrawer)];
                } else if (sourceCollector >= 0) {
                    const auto k = static_cast<std::size_t>(sourceCollector);
                    scratch.collectorFront[k] = view.collectorFront[k];
                    scratch.collectorCount[k] = view.collectorCount[k];
                }
                scratch.nextUnknown = view.nextUnknown;
            }
        }
    };
    for (std::size_t d = 0; d < view.front.size(); ++d)
        for (int column = 0; column < 3; ++column)
            if (const int item = view.front[d][static_cast<std::size_t>(column)]; item > 0)
                consider(static_cast<int>(d), -1, column, item);
    for (std::size_t k = 0; k < view.collectorFront.size(); ++k)
        if (view.collectorFront[k] > 0) consider(-1, static_cast<int>(k), 0, view.collectorFront[k]);
    return out;
}

}  // namespace

std::size_t LevelBot::FrontHash(const LevelInfoData& data) { return HashView(Look(data)); }

std::optional<MoveItemArg> LevelBot::ChooseMove(const LevelInfoData& data, const Memory& memory) {
    const View view = Look(data);
    std::vector<Candidate> first = Candidates(view);
    if (first.empty()) return std::nullopt;
    auto toMove = [&](const Candidate& c) {
        const ItemPosInfo from = c.sourceDrawer >= 0
                                     ? ItemPosInfo(view.boxIndex[static_cast<std::size_t>(c.sourceDrawer)], c.sourceColumn, 0)
                                     : ItemPosInfo(data.OneBoxInfoList[static_cast<std::size_t>(c.sourceCollector)].BoxIndex, 0);
        return MoveItemArg(c.item, from, ItemPosInfo(view.boxIndex[static_cast<std::size_t>(c.targetDrawer)], c.targetColumn, 0));
    };
    for (auto& c : first) {
        const MoveItemArg move = toMove(c);
        for (const MoveItemArg& r : memory.recent) {
            if (r.toItemPosInfo == move.fromItemPosInfo && r.fromItemPosInfo == move.toItemPosInfo) c.score -= 400;
            else if (r.toItemPosInfo == move.fromItemPosInfo) c.score -= 80;
        }
        if (!c.triple)
            if (const auto it = memory.seen.find(c.hash); it != memory.seen.end()) c.score -= 150 * it->second;
    }
    // Look one move further for the most promising few.
    constexpr std::size_t kLookahead = 8;
    std::vector<std::size_t> order(first.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return first[a].score > first[b].score; });
    std::size_t bestIndex = order.front();
    int bestTotal = 0;
    bool haveBest = false;
    for (std::size_t n = 0; n < order.size() && n < kLookahead; ++n) {
        const Candidate& c = first[order[n]];
        int total = c.score;
        if (!c.triple) {
            View after = view;
            Candidate played = c;
            Apply(after, played, DigTarget(view));
            total += TripleInReach(after) * 7 / 10;
        }
        if (!haveBest || total > bestTotal) {
            haveBest = true;
            bestTotal = total;
            bestIndex = order[n];
        }
    }
    return toMove(first[bestIndex]);
}

void LevelBot::ActLikeTheScene(LevelSystem& system, const std::vector<MoveItemArg>& changes) {
    App& app = App::Instance();
    LevelInfoData& data = *system.levelData;
    std::vector<int> lockedBefore;
    for (const auto& box : data.BoxInfoList) lockedBefore.push_back(box->IsLocked() ? 1 : 0);
    // Each removed item's view reports one unlock step when its animation ends.
    for (const auto& change : changes)
        if (change.IsRemoval()) system.Unlock(glm::vec3(0.0f));
    bool opened = false;
    for (std::size_t i = 0; i < data.BoxInfoList.size() && i < lockedBefore.size(); ++i)
        opened = opened || (lockedBefore[i] && !data.BoxInfoList[i]->IsLocked());
    if (opened) {
        // The controller refreshes the board after a drawer's opening effect.
        std::vector<MoveItemArg> refreshed;
        auto handle = app.RegisterEvent<RefreshItemArg>([&](const RefreshItemArg& e) { refreshed = *e.moveItemList; });
        app.SendCommand<Command_RefreshItem>();
        handle.Unregister();
        ActLikeTheScene(system, refreshed);
    }
    LevelDesignData& design = *system.levelDesignData;
    if (const auto box = design.specialBoxInfo) {
        // The reward window: collected at once; its drawer view clears the flags, the window
        // clears the showing drawer and sends the command that moves the layers forward.
        box->isShowSpecial = false;
        box->isShowProp = false;
        design.specialBoxInfo = nullptr;
        app.SendCommand<Command_SpecialItem>(box);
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
    App& app = App::Instance();
    LevelInfoData& data = *system.levelData;
    ++run.propsUsed;
    std::vector<MoveItemArg> removed;
    auto handle = app.RegisterEvent<RemoveItemInfo>([&](const RemoveItemInfo& e) { removed = *e.MoveItemInfoList; });
    app.SendCommand<Command_RemoveItem>();
    handle.Unregister();
    ActLikeTheScene(system, removed);
    if (data.State.Value() != LevelState::Play) return true;
    if (ChooseMove(data, Memory{})) return true;
    ++run.propsUsed;
    app.SendCommand<Command_SortAllItem>();
    return ChooseMove(data, Memory{}).has_value();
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
    Memory memory;
    std::vector<MoveItemArg> changes;
    auto handle = app.RegisterEvent<ItemPosChangeArg>([&](const ItemPosChangeArg& e) { changes = *e.moveItemList; });
    while (data.State.Value() == LevelState::Play && run.moves < options_.maxMoves) {
        if (!Wait(system, options_.moveTime)) break;
        ++memory.seen[FrontHash(data)];
        auto move = ChooseMove(data, memory);
        if (!move) {
            ++run.deadEnds;
            if (!options_.useProps || !Rescue(system, run)) break;
            continue;
        }
        changes.clear();
        app.SendCommand<Command_MoveItem>(*move);
        ++run.moves;
        memory.recent.push_back(*move);
        if (memory.recent.size() > 4) memory.recent.erase(memory.recent.begin());
        ActLikeTheScene(system, changes);
    }
    handle.Unregister();
    run.won = data.State.Value() == LevelState::End;
    run.timeLeft = data.LeftSecTime.Value();
    return run;
}
