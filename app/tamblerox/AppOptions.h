// The command line of the game: display, demo, headless autoplay, screenshots, statistics,
// folders, seed and the advertisement provider.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/ads/IAdProvider.h"

struct AppOptions {
    bool demo = false;
    bool headless = false;
    bool fullscreen = false;
    bool mute = false;             // the null audio device (headless runs always have it)
    glm::ivec2 size{540, 960};
    std::string screenshot;        // write this PNG, then quit
    int atFrame = -1;              // the frame to capture (default: the 3rd)
    float atTime = -1.0f;          // or the first frame at or after this many seconds of game time
    int frames = -1;               // quit after this many frames (-1: run until closed)
    bool stats = false;
    int traceStart = 0;            // print where the start's time goes, for this many frames
    int autoplay = 0;              // play this many levels through the touch road, then quit
    bool json = false;             // the autoplay report as one JSON object
    bool touchCoach = false;       // web: the page makes the autoplayer's touches (browser test)
    int monkey = 0;                // make this many random touches, checking the invariants, then quit
    std::string assets;
    std::string dataDir;
    std::string cacheDir;
    std::optional<unsigned long long> seed;
    VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::Local;  // --ads local|none|fail
    bool help = false;

    // Parses argv; false with a message naming the bad argument.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string* error);
    static const char* Usage();
};
