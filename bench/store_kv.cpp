// The key-value store: reads and writes against the in-memory copy, and the per-frame commit of
// many changed keys to the SQLite file (WAL) and to memory. Files go to a temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {
namespace fs = std::filesystem;

// Measures the store step by step: single reads and writes in memory, a commit of a batch of
// changed keys, a save, and the opening of a filled file. Benchmarks on disk take their path from
// BenchFile, which first deletes what an earlier call left there, so the library can call a
// benchmark repeatedly and still start from an empty file. The folder carries the process id,
// which keeps parallel runs apart, and main removes it at the end.
fs::path BenchFile(const char* name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tbx_bench_store_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path path = dir / name;
    // SQLite in WAL mode keeps two companion files beside the database; a leftover log must not be
    // paired with a new database of the same name. Removing a file that does not exist is no
    // error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
    return path;
}

// The keys are built before timing starts, so the loops don't pay for making strings.
std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Tamblerox_ThemeIDADTime_" + std::to_string(i));
    return keys;
}

void BM_GetInt(benchmark::State& state) {
    auto store = eng::Store::OpenMemory();
    const auto keys = Keys(1000);
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[i], 0));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_GetInt);

void BM_SetIntChanged(benchmark::State& state) {
    auto store = eng::Store::OpenMemory();
    const auto keys = Keys(1000);
    int value = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // The growing value makes each write a real change: the first key gets 1, then 1001 when
        // the index comes round again.
        store->SetInt(keys[i], ++value);
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_SetIntChanged);

void BM_SetIntUnchanged(benchmark::State& state) {
    auto store = eng::Store::OpenMemory();
    store->SetInt("Tamblerox_GoldCount", 7);
    // Commits the first write, so the loop repeats a value that is already stored and leaves
    // nothing pending.
    store->CommitIfDirty();
    for (auto _ : state) store->SetInt("Tamblerox_GoldCount", 7);
}
BENCHMARK(BM_SetIntUnchanged);

// One frame in which `range(0)` keys changed: the cost the frame pays at its end.
void CommitChanged(benchmark::State& state, std::unique_ptr<eng::Store> store) {
    const auto keys = Keys(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // One new value per pass is enough to change all the keys, since each still holds the
        // previous pass's number. The writes happen with the clock stopped, leaving only the
        // commit in the figure.
        ++value;
        for (const auto& key : keys) store->SetInt(key, value);
        state.ResumeTiming();
        if (!store->CommitIfDirty()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CommitChangedKeysSqlite(benchmark::State& state) {
    CommitChanged(state, eng::Store::OpenFile(BenchFile("commit.sqlite3")));
}
BENCHMARK(BM_CommitChangedKeysSqlite)->Arg(1)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CommitChangedKeysMemory(benchmark::State& state) {
    CommitChanged(state, eng::Store::OpenMemory());
}
// Shares the 1,000-key size with the SQLite benchmark, so the difference between the two is the
// cost of the file.
BENCHMARK(BM_CommitChangedKeysMemory)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Save on focus loss: the commit plus the checkpoint that makes it durable.
void BM_SaveAfterOneChange(benchmark::State& state) {
    auto store = eng::Store::OpenFile(BenchFile("save.sqlite3"));
    int value = 0;
    for (auto _ : state) {
        store->SetInt("Tamblerox_GoldCount", ++value);
        if (!store->Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveAfterOneChange)->Unit(benchmark::kMicrosecond);

// Start-up: open, check and load a file of 1,000 keys.
void BM_OpenFile1000Keys(benchmark::State& state) {
    const fs::path path = BenchFile("open.sqlite3");
    {
        // The inner block ends this store's life before timing, so the timed opens don't share the
        // file with it.
        auto store = eng::Store::OpenFile(path);
        for (const auto& key : Keys(1000)) store->SetString(key, "value of moderate length");
    }
    // The store is a temporary that dies within the statement, so each pass times closing as well
    // as opening.
    for (auto _ : state) benchmark::DoNotOptimize(eng::Store::OpenFile(path)->KeyCount());
}
BENCHMARK(BM_OpenFile1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // Must build the same folder name as BenchFile. The error code overload keeps a failed
    // clean-up from throwing out of main.
    fs::remove_all(fs::temp_directory_path() / ("tbx_bench_store_" + std::to_string(::getpid())),
                   ec);
    return 0;
}
