// Loading the shipped tables: the whole start-up load (parse and fill all eight caches) from
// text already in memory, the same from disk, and the parser alone on the largest tables.
// Reads the source tree's assets ($TBX_SOURCE/assets, else found from this file's path).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefHeroNameConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefTextSource.h"

namespace {

// Times the table loader with its text coming from different places. The loader asks a replaceable
// RefTextSource for each table, so one benchmark installs a function that answers from a map read
// beforehand and another installs one that reads the disk; the parser benchmark hands its text
// straight to D2TableMgr. The source and the row caches are shared by the whole process, so both
// load benchmarks clear the caches on each pass and reset the source when done.
std::filesystem::path Assets() {
    if (const char* source = std::getenv("TBX_SOURCE"); source != nullptr && *source != '\0') {
        return std::filesystem::path(source) / "assets";
    }
    // Two steps up from this file is the source root: /src/bench/tables_load.cpp gives
    // /src/assets. An empty TBX_SOURCE counts as unset and ends up here too.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// Reads the files on the first call only and keeps them until exit, so references to the map stay
// valid. A table that can't be read is left out without an error; callers have to check for it.
const std::map<std::string, std::string>& ShippedTexts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> loaded;
        for (const std::string& table : RefDataMgr::TableNames()) {
            const std::string path = "refdata/" + table;
            if (std::optional<std::string> text = RefTextSource::LoadFromFolder(Assets(), path)) {
                loaded.emplace(path, std::move(*text));
            }
        }
        return loaded;
    }();
    return texts;
}

void BM_InitBasicFromMemory(benchmark::State& state) {
    const auto& texts = ShippedTexts();
    // A single absent table is enough to skip, as a partial load would report too short a time.
    if (texts.size() != RefDataMgr::TableNames().size()) {
        state.SkipWithError("shipped tables not found");
        return;
    }
    // Hands out a copy of the text on each request, so that copy is part of the measured time.
    // Keys carry the "refdata/" prefix because lookups use the full path.
    RefTextSource::Set([&texts](std::string_view path) -> std::optional<std::string> {
        const auto it = texts.find(std::string(path));
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    std::size_t rows = 0;
    for (auto _ : state) {
        // Empties the caches so that each pass fills them from nothing; the clearing is timed as
        // well.
        RefDataMgr::ClearAll();
        RefDataMgr::Instance().InitBasic();
        rows = RefLevelConfig::cacheMap.Count() + RefHeroNameConfig::cacheMap.Count();
        benchmark::DoNotOptimize(rows);
    }
    RefTextSource::Reset();
    state.counters["levels+names"] = static_cast<double>(rows);
}
BENCHMARK(BM_InitBasicFromMemory)->Unit(benchmark::kMicrosecond);

void BM_InitBasicFromDisk(benchmark::State& state) {
    const std::filesystem::path root = Assets();
    RefTextSource::Set(
        [root](std::string_view path) { return RefTextSource::LoadFromFolder(root, path); });
    for (auto _ : state) {
        RefDataMgr::ClearAll();
        RefDataMgr::Instance().InitBasic();
        benchmark::DoNotOptimize(RefLevelConfig::cacheMap.Count());
    }
    RefTextSource::Reset();
    // The disk version has no map to check beforehand, so it looks at what the last pass left in
    // the cache.
    if (RefLevelConfig::cacheMap.Empty()) state.SkipWithError("shipped tables not found");
}
BENCHMARK(BM_InitBasicFromDisk)->Unit(benchmark::kMicrosecond);

void BM_ParseTable(benchmark::State& state, const char* table) {
    const auto& texts = ShippedTexts();
    const auto it = texts.find(std::string("refdata/") + table);
    if (it == texts.end()) {
        state.SkipWithError("table not found");
        return;
    }
    for (auto _ : state) {
        // The parsed table is destroyed at the end of each pass, so freeing it is included.
        const ParsedTable parsed = D2TableMgr::LoadTableByText(table, it->second, 2, 3);
        benchmark::DoNotOptimize(parsed.Count());
    }
    // Bytes per second let tables of different sizes be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * it->second.size()));
}
BENCHMARK_CAPTURE(BM_ParseTable, levelconfig, "levelconfig")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseTable, heronameconfig, "heronameconfig")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetStderrEnabled(false);  // the loader's start and end lines would drown the report
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops the rows while main is still running instead of leaving them to static destruction.
    RefDataMgr::ClearAll();
    return 0;
}
