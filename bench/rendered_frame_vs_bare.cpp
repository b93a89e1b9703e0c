// The game's rendered frame at 540 x 960 against the bare SDL2 + GL 3.3 frame (clear and swap),
// both waited for with glFinish, in one process and in pairs: a game frame, then a bare frame in
// a window of its own, over and over; each pair gives a ratio and the medians are reported
// (target: game / bare <= 10). The game frame is the whole frame of level 1 standing still with
// its clock running: logic, scene, the renderer's plan and draw, the present. Offscreen unless
// SDL_VIDEODRIVER says otherwise; the quality tier is the one the driver calls for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/AppLoop.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "game/scene/GameBoot.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The bare program's frame, as bench/bare does it, in its own window and context.
struct BareGl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    BareGl() {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) SDL_GL_SetSwapInterval(0);
    }
    ~BareGl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
    void Frame() const {
        SDL_GL_MakeCurrent(window, context);
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
};

void BM_RenderedFrameVsBare(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto previousStore = eng::Store::SetMain(eng::Store::OpenMemory());
    eng::Random::Seed(3);
    eng::AppLoop loop;
    eng::PlatformDesc desc;
    desc.window.size = {540, 960};
    desc.window.vsync = false;
    std::string error;
    auto platform = eng::Platform::Create(desc, &error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        eng::Store::SetMain(std::move(previousStore));
        return;
    }
    SDL_Window* gameWindow = platform->GetWindow()->Handle();
    SDL_GLContext gameContext = SDL_GL_GetCurrentContext();
    auto boot = std::make_unique<GameBoot>(loop, GameBootDesc::Embedded());
    platform->Attach(loop);
    BareGl bare;
    if (!bare.context) state.SkipWithError(SDL_GetError());
    constexpr float kStep = 1.0f / 60.0f;
    SDL_GL_MakeCurrent(gameWindow, gameContext);
    // Start-up, then the level's opening show, until frames are steady.
    for (int i = 0; i < 180; ++i) loop.RunFrame(kStep);
    glFinish();
    std::vector<double> game, plain, ratios;
    for (auto _ : state) {
        SDL_GL_MakeCurrent(gameWindow, gameContext);
        auto start = Clock::now();
        loop.RunFrame(kStep);
        glFinish();
        const double g = Ms(start);
        start = Clock::now();
        bare.Frame();
        const double b = Ms(start);
        game.push_back(g);
        plain.push_back(b);
        ratios.push_back(g / std::max(b, 1e-3));
    }
    state.counters["game_ms"] = Median(game);
    state.counters["bare_ms"] = Median(plain);
    state.counters["ratio"] = Median(ratios);
    std::sort(game.begin(), game.end());
    if (!game.empty()) state.counters["game_ms_p95"] = game[game.size() * 95 / 100];
    state.counters["drawCalls"] = platform->GetRenderer().LastStats().drawCalls;
    SDL_GL_MakeCurrent(gameWindow, gameContext);
    boot->Shutdown();
    boot.reset();
    platform.reset();
    eng::Store::SetMain(std::move(previousStore));
}
BENCHMARK(BM_RenderedFrameVsBare)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
