// The --autoplay driver: runs the real game frame by frame with a fixed step while AutoPlayer plays
// N levels through the touch road, then prints what happened (a line, or one JSON object). A run
// is stepped frame by frame, so a browser, whose frames come from its own callback, can drive it.
#pragma once

#include <memory>

#include "engine/core/AppLoop.h"
#include "game/scene/AutoPlayer.h"

struct AppOptions;

class AutoPlayRun {
public:
    // Runs the first frame (the start-up, before the player exists).
    AutoPlayRun(eng::AppLoop& loop, const AppOptions& options);
    ~AutoPlayRun();
    AutoPlayRun(const AutoPlayRun&) = delete;
    AutoPlayRun& operator=(const AutoPlayRun&) = delete;

    // One frame and the player's turn after it; false, without a frame, once the run is over.
    bool Step();
    // Prints the report; the process exit code: 0 when N levels ended or a quit was asked for
    // (a screenshot, a closed window), 4 when the frame budget ran out first, 5 on a stall.
    int Finish();

    AutoPlayer& Player() { return *player_; }
    // Whether the player may take its turn this frame; the turn is skipped while it is false
    // (a browser test holds the player until its last touch has reached the game).
    void SetTurnGate(std::function<bool()> gate) { gate_ = std::move(gate); }

private:
    eng::AppLoop& loop_;
    const AppOptions& options_;
    std::unique_ptr<AutoPlayer> player_;
    AutoPlayFrameTimes times_;
    long long frames_ = 1;
    long long budget_ = 0;
    std::function<bool()> gate_;
};

// Runs a whole AutoPlayRun on the desktop; returns Finish()'s exit code.
int RunAutoPlay(eng::AppLoop& loop, const AppOptions& options);

// The --monkey driver: the real game with a fixed step while Monkey makes N random touches, the bot
// playing between bursts. Prints one line; returns 0 when every touch was made with no invariant
// broken, 6 with the break (seed and touch named) otherwise.
int RunMonkey(eng::AppLoop& loop, const AppOptions& options);
