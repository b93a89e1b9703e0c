// tamblerox-sim: the level checker (check), the bot on many levels and seeds (play), and the JSON
// console over the models, commands, store and time (console). See docs/console.md and docs/levels.md.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/tamblerox-sim/SimCommands.h"

namespace {

void Usage() {
    std::fputs(
        "usage: tamblerox-sim check [--assets DIR]\n"
        "       tamblerox-sim play --levels A-B --seeds N [--move-time S] [--props] [--json] [--assets DIR]\n"
        "       tamblerox-sim console [--scene] [--assets DIR] [--data-dir DIR] [--seed N]\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage();
        return 2;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "check") return RunCheck(args);
    if (command == "play") return RunPlay(args);
    if (command == "console") return RunConsole(args);
    std::fprintf(stderr, "tamblerox-sim: unknown command \"%s\"\n", command.c_str());
    Usage();
    return 2;
}
