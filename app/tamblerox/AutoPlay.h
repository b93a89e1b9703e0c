// The --autoplay driver: runs the real game frame by frame with a fixed step while AutoPlayer plays
// N levels through the touch road, then prints what happened (a line, or one JSON object).
#pragma once

#include "engine/core/AppLoop.h"

struct AppOptions;

// Returns the process exit code: 0 when N levels ended or a quit was asked for (a screenshot, a
// closed window), 4 when the frame budget ran out first.
int RunAutoPlay(eng::AppLoop& loop, const AppOptions& options);

// The --monkey driver: the real game with a fixed step while Monkey makes N random touches, the bot
// playing between bursts. Prints one line; returns 0 when every touch was made with no invariant
// broken, 6 with the break (seed and touch named) otherwise.
int RunMonkey(eng::AppLoop& loop, const AppOptions& options);
