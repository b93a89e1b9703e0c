// The --autoplay driver: runs the real game frame by frame with a fixed step while AutoPlayer plays
// N levels through the touch road, then prints what happened (a line, or one JSON object).
#pragma once

#include "engine/core/AppLoop.h"

struct AppOptions;

// Returns the process exit code: 0 when N levels ended or a quit was asked for (a screenshot, a
// closed window), 4 when the frame budget ran out first.
int RunAutoPlay(eng::AppLoop& loop, const AppOptions& options);
