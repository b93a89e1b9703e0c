// The three sub-commands of tamblerox-sim, each taking its own arguments (after the command name)
// and returning the process exit code.
#pragma once

#include <string>
#include <vector>

// check [--assets DIR]: lists every table problem; exit 1 when there is any.
int RunCheck(const std::vector<std::string>& args);
// play --levels A-B --seeds N [--move-time S] [--props] [--json] [--assets DIR]
int RunPlay(const std::vector<std::string>& args);
// console [--scene] [--assets DIR] [--data-dir DIR] [--seed N]: JSON lines on stdin and stdout;
// --scene adds the real game, headless (docs/console.md, "Scene mode").
int RunConsole(const std::vector<std::string>& args);
