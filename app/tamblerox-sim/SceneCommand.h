// The console's request loop, for the rules console and for console --scene (SceneConsole, the
// real game headless). Relies on the tables being loaded (SimWorld::LoadTables) before it runs.
#pragma once

#include <functional>
#include <string>

#include "game/scene/sim/SceneConsole.h"

// One answer line on stdout per non-blank request line on stdin, until stdin ends; exit code 0.
int ServeRequestLines(const std::function<std::string(const std::string& line)>& answer);
// console --scene: the loop over a SceneConsole.
int RunSceneConsole(const SceneConsole::Options& options);
