// The reference the game's start-up and frames are measured against: a bare SDL2 + OpenGL 3.3 core
// program that opens a 540 x 960 window, then clears and presents --frames N frames (default 1),
// with --finish waiting for each frame to be drawn (glFinish), and exits; --mark prints
// "frame 1 shown" on stdout once the first frame is drawn (where the start-up benchmark ends a
// start). Nothing else: no assets, no shaders, no scene. Runs on the display SDL finds
// (SDL_VIDEODRIVER=offscreen for none). Exit code 1 when no window or context can be made.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

int main(int argc, char** argv) {
    int frames = 1;
    bool finish = false;
    bool mark = false;
    int width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--finish") == 0) finish = true;
        else if (std::strcmp(argv[i], "--mark") == 0) mark = true;
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {}
        else {
            std::fprintf(stderr, "usage: tamblerox-bare [--frames N] [--finish] [--mark] [--size WxH]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tamblerox-bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "tamblerox-bare: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (finish || (mark && f == 0)) glFinish();
        if (mark && f == 0) {
            std::puts("frame 1 shown");
            std::fflush(stdout);
        }
    }
    glFinish();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
