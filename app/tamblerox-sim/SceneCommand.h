// console --scene: the console's request loop over SceneConsole (the real game, headless).
// Relies on the tables being loaded (SimWorld::LoadTables) before it runs.
#pragma once

#include "game/scene/sim/SceneConsole.h"

// JSON lines on stdin and stdout until stdin ends; the exit code.
int RunSceneConsole(const SceneConsole::Options& options);
