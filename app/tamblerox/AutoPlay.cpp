// The --autoplay driver and its report.
#include "AutoPlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "AppOptions.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/Launch.h"

namespace {

constexpr float kFrameStep = 1.0f / 60.0f;
// A level lasts at most its countdown plus the shows around it; this bounds a run that stalls.
constexpr long long kFramesPerLevelBudget = 60LL * 60 * 12;
constexpr int kExitBudget = 4;

}  // namespace

int RunAutoPlay(eng::AppLoop& loop, const AppOptions& options) {
    using Clock = std::chrono::steady_clock;
    // The first frame runs the start-up (Launch), before the player exists.
    loop.RunFrame(kFrameStep);
    AutoPlayer player;
    long long frames = 1;
    double totalMs = 0.0, maxMs = 0.0;
    const long long budget = kFramesPerLevelBudget * options.autoplay;
    while (player.Stats().levels < options.autoplay && frames < budget && !loop.IsQuitRequested()) {
        const auto start = Clock::now();
        loop.RunFrame(kFrameStep);
        player.Tick();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        totalMs += ms;
        maxMs = std::max(maxMs, ms);
        ++frames;
    }
    const AutoPlayStats& s = player.Stats();
    const double meanMs = frames > 1 ? totalMs / static_cast<double>(frames - 1) : 0.0;
    if (options.json) {
        nlohmann::json report = {
            {"levels", s.levels}, {"wins", s.wins},          {"timeouts", s.timeouts},
            {"moves", s.moves},   {"refused", s.refused},    {"dead_ends", s.deadEnds},
            {"frames", frames},   {"frame_ms_mean", meanMs}, {"frame_ms_max", maxMs}};
        std::printf("%s\n", report.dump().c_str());
    } else {
        std::printf(
            "levels %d  wins %d  time-outs %d  moves %d  refused %d  dead ends %d  frames %lld  "
            "frame ms mean %.3f  max %.3f\n",
            s.levels, s.wins, s.timeouts, s.moves, s.refused, s.deadEnds, frames, meanMs, maxMs);
    }
    return s.levels >= options.autoplay || loop.IsQuitRequested() ? 0 : kExitBudget;
}
