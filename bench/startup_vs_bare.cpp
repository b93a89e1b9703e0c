// Cold start to the first frame of level 1 against the bare SDL2 + GL 3.3 program (bench/bare:
// window, context, one clear and swap, exit) in paired runs: game, bare, game, bare... each pair
// gives ratios, and the medians are reported (target: game / bare <= 2). Two ends of a start:
// the moment each program says its first frame is drawn on screen (`shown_ratio`: the game's
// "frame 2 shown" of --trace-start 2, the bare program's "frame 1 shown" of --mark, both after a
// glFinish), and the end of the whole process (`ratio`: saving, tearing down and the kernel's
// exit included, which the game pays more for with more memory mapped).
// The game runs `tamblerox --frames 2` (the loading frame, then level 1's first) with a fresh data
// folder each run; peak memory is each process's own (maximum resident set). Offscreen unless
// SDL_VIDEODRIVER says otherwise. The programs are looked up beside this one: ../bin/tamblerox and
// tamblerox-bare. Warm: the driver's shader cache and the game's compiled programs (a folder of
// the benchmark's, filled by a pair run first and not counted) as a player's second start finds
// them. Empty: neither (MESA_SHADER_CACHE_DISABLE for both programs, a fresh program folder).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double seconds = 0;       // spawn to exit
    double shownSeconds = 0;  // spawn to the "... shown" line: the first frame of level 1 drawn
    double peakMb = 0;
    int status = -1;
};

fs::path Here() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// Runs `args` to its end. Its standard output is read as it comes: the moment a line ending in
// "shown" arrives is the start's end; the process's exit comes later (saving, tearing down).
Run Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    close(out[1]);
    if (spawned) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
            if (run.shownSeconds == 0 && text.find(" shown\n") != std::string::npos)
                run.shownSeconds = since();
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.seconds = since();
        run.peakMb = double(usage.ru_maxrss) / 1024.0;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(out[0]);
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void StartUpVsBare(benchmark::State& state, bool emptyCaches) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // For the children (spawned with this environment), and for this call alone.
    struct DriverCacheOff {
        bool on;
        explicit DriverCacheOff(bool on) : on(on) {
            if (on) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        }
        ~DriverCacheOff() {
            if (on) unsetenv("MESA_SHADER_CACHE_DISABLE");
        }
    } driverCacheOff(emptyCaches);
    const fs::path game = Here().parent_path() / "bin" / "tamblerox";
    const fs::path bare = Here() / "tamblerox-bare";
    if (!fs::exists(game) || !fs::exists(bare)) {
        state.SkipWithError(("missing " + game.string() + " or " + bare.string()).c_str());
        return;
    }
    const fs::path data = fs::temp_directory_path() / "tbx_bench_startup";
    const fs::path programs = fs::temp_directory_path() / "tbx_bench_startup_programs";
    const std::vector<std::string> gameRun{game.string(),   "--frames",    "2",
                                           "--trace-start", "2",           "--data-dir",
                                           data.string(),   "--cache-dir", programs.string()};
    const std::vector<std::string> bareRun{bare.string(), "--frames", "1", "--mark"};
    fs::remove_all(programs);
    if (!emptyCaches) {
        Spawn(gameRun);
        Spawn(bareRun);
    }
    std::vector<double> gameS, bareS, ratios, gameShownS, bareShownS, shownRatios, gamePeak,
        barePeak;
    for (auto _ : state) {
        fs::remove_all(data);
        if (emptyCaches) fs::remove_all(programs);
        const Run g = Spawn(gameRun);
        const Run b = Spawn(bareRun);
        if (g.status != 0 || b.status != 0) {
            state.SkipWithError("a run failed (exit status other than 0)");
            return;
        }
        if (g.shownSeconds == 0 || b.shownSeconds == 0) {
            state.SkipWithError("a run never said its first frame was shown");
            return;
        }
        gameShownS.push_back(g.shownSeconds);
        bareShownS.push_back(b.shownSeconds);
        shownRatios.push_back(g.shownSeconds / b.shownSeconds);
        gameS.push_back(g.seconds);
        bareS.push_back(b.seconds);
        ratios.push_back(g.seconds / b.seconds);
        gamePeak.push_back(g.peakMb);
        barePeak.push_back(b.peakMb);
    }
    fs::remove_all(data);
    fs::remove_all(programs);
    state.counters["game_s"] = Median(gameS);
    state.counters["bare_s"] = Median(bareS);
    state.counters["ratio"] = Median(ratios);
    state.counters["game_shown_s"] = Median(gameShownS);
    state.counters["bare_shown_s"] = Median(bareShownS);
    state.counters["shown_ratio"] = Median(shownRatios);
    state.counters["game_peak_MB"] = Median(gamePeak);
    state.counters["bare_peak_MB"] = Median(barePeak);
}
void BM_StartUpVsBare(benchmark::State& state) {
    StartUpVsBare(state, false);
}
void BM_StartUpVsBareEmptyCaches(benchmark::State& state) {
    StartUpVsBare(state, true);
}
BENCHMARK(BM_StartUpVsBare)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpVsBareEmptyCaches)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
