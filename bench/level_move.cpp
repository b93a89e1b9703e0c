// One Command_MoveItem with its full check on a 30-drawer, 4-layer board (target under 5
// microseconds per move). Each iteration moves an item over and back, so the board stays put.
#include <benchmark/benchmark.h>

#include <optional>

#include "game/level/LevelCommands.h"
#include "scenarios/LevelScenario.h"

namespace {

void BM_MoveItemWithCheck(benchmark::State& state) {
    scenarios::LevelWorld world(7, 2);
    world.data->SetLevelInfo(scenarios::BigNormalRow(), 2);
    world.data->State.SetValueWithoutEvent(LevelState::Play);
    // Any front item and any empty front slot of another open drawer whose row cannot match.
    LevelInfoData& d = *world.data;
    std::optional<MoveItemArg> there;
    for (const auto& from : d.BoxInfoList) {
        for (const auto& to : d.BoxInfoList) {
            if (from == to || from->IsLocked() || to->IsLocked()) continue;
            for (int c = 0; c < 3 && !there; ++c) {
                const int item = d.GetItemID(ItemPosInfo(from->BoxIndex, c, 0));
                if (item == 0) continue;
                for (int e = 0; e < 3 && !there; ++e) {
                    if (d.GetItemID(ItemPosInfo(to->BoxIndex, e, 0)) != 0) continue;
                    int same = 0;
                    for (int k = 0; k < 3; ++k) same += d.GetItemID(ItemPosInfo(to->BoxIndex, k, 0)) == item ? 1 : 0;
                    int left = 0;
                    for (int k = 0; k < 3; ++k) left += d.GetItemID(ItemPosInfo(from->BoxIndex, k, 0)) != 0 ? 1 : 0;
                    if (same < 2 && left > 1)
                        there = MoveItemArg(item, ItemPosInfo(from->BoxIndex, c, 0), ItemPosInfo(to->BoxIndex, e, 0));
                }
            }
        }
    }
    if (!there) {
        state.SkipWithError("no quiet move on the scenario board");
        return;
    }
    const MoveItemArg back(there->itemID, there->toItemPosInfo, there->fromItemPosInfo);
    App& app = App::Instance();
    for (auto _ : state) {
        app.SendCommand<Command_MoveItem>(*there);
        app.SendCommand<Command_MoveItem>(back);
    }
    state.SetItemsProcessed(2 * static_cast<std::int64_t>(state.iterations()));
    state.counters["us_per_move"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::kIs1000);
}
BENCHMARK(BM_MoveItemWithCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
