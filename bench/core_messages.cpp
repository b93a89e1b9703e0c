// Cost of the container's messages: an event record to ten listeners, a command, a parameter
// command, a bus message to ten listeners and an observable value change with one listener.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/core/App.h"
#include "game/core/CommandArgs.h"
#include "game/core/EventRecords.h"
#include "game/core/ObservableValue.h"
#include "game/core/Send.h"

namespace {

// Shared target of both command benchmarks: each Execute adds to total, which is read after the
// loop so the work has a visible result. Init has nothing to do because total starts at zero where
// it is declared.
struct CounterModel : IModel {
    long long total = 0;
    void Init() override {}
};

// Looks the model up on every Execute, so the measured cost includes that lookup as well as the
// dispatch.
struct AddOne : ICommand {
    void Execute() override { GetModel<CounterModel>().total += 1; }
};

struct AddGold : IParamCommand<GoldGetInfo> {
    void Execute(const GoldGetInfo& arg) override { GetModel<CounterModel>().total += arg.gold; }
};

// Must run before a benchmark registers listeners or sends anything. The architecture callback is
// set ahead of the reset, and it is what registers CounterModel for the commands.
void FreshApp() {
    App::SetArchitecture([](App& app) { app.RegisterModel<CounterModel>(); });
    App::ResetForTests();
}

void BM_SendEventToTenListeners(benchmark::State& state) {
    FreshApp();
    App& app = App::Instance();
    long long sum = 0;
    // Declared after sum, so it is destroyed first, while the reference the lambdas hold is still
    // valid.
    UnregisterList handles;
    for (int i = 0; i < 10; ++i)
        handles.Add(app.RegisterEvent<OneBoxCountChange>([&sum](const OneBoxCountChange& e) { sum += e.boxIndex; }));
    int n = 0;
    // The mask cycles boxIndex through 1 to 7 and then 0, so eight sends to ten listeners add 280
    // to sum.
    for (auto _ : state) app.SendEvent(OneBoxCountChange{++n & 7});
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SendEventToTenListeners);

void BM_SendEventWithSharedList(benchmark::State& state) {
    FreshApp();
    App& app = App::Instance();
    std::size_t seen = 0;
    UnregisterList handles;
    handles.Add(app.RegisterEvent<ItemPosChangeArg>([&seen](const ItemPosChangeArg& e) { seen += e.moveItemList->size(); }));
    // Built once outside the timed loop, so allocating the list is not part of the cost.
    const ItemPosChangeArg record{MoveItemArg(3, ItemPosInfo(0, 0, 0), ItemPosInfo(1, 0, 0)),
                                  MakeMoveItemList(std::vector<MoveItemArg>(6))};
    for (auto _ : state) app.SendEvent(record);
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_SendEventWithSharedList);

void BM_SendCommand(benchmark::State& state) {
    FreshApp();
    App& app = App::Instance();
    for (auto _ : state) app.SendCommand<AddOne>();
    benchmark::DoNotOptimize(app.GetModel<CounterModel>().total);
}
BENCHMARK(BM_SendCommand);

void BM_SendParamCommand(benchmark::State& state) {
    FreshApp();
    App& app = App::Instance();
    for (auto _ : state) app.SendCommand<AddGold>(GoldGetInfo{2});
    benchmark::DoNotOptimize(app.GetModel<CounterModel>().total);
}
BENCHMARK(BM_SendParamCommand);

struct Listener {
    long long calls = 0;
    void OnMsg(const SendArgs&) { ++calls; }
};

void BM_BusSendToTenListeners(benchmark::State& state) {
    BaseSend<SendType> bus;
    // Sized up front because the bus is given pointers to the elements; growing the vector later
    // would leave them dangling.
    std::vector<Listener> listeners(10);
    for (auto& l : listeners) bus.RegisterMsg(SendType::LangChange, {&l, &Listener::OnMsg});
    const SendArgs none;
    for (auto _ : state) bus.SendMsg(SendType::LangChange, none);
    benchmark::DoNotOptimize(listeners[9].calls);
}
BENCHMARK(BM_BusSendToTenListeners);

void BM_ObservableValueChange(benchmark::State& state) {
    ObservableValue<int> value;
    long long sum = 0;
    auto handle = value.Register([&sum](const int& v) { sum += v; });
    int n = 0;
    // Pre-increment gives 1, 2, 3 and so on, so each set differs from the one before.
    for (auto _ : state) value.SetValue(++n);
    benchmark::DoNotOptimize(sum);
    handle.Unregister();
}
BENCHMARK(BM_ObservableValueChange);

}  // namespace

BENCHMARK_MAIN();
