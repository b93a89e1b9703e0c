// The reference for start-up time: a bare SDL2 + OpenGL program that opens a window, makes a 3.3
// core context, clears and swaps once, and closes. bench_render_frame's start-to-first-frame is
// measured against this (target: within 2x). Runs offscreen unless SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace {

void BM_BareWindowAndSwap(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
        SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!gl) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
}
BENCHMARK(BM_BareWindowAndSwap)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
