// The scene console's request loop: the same line discipline as the rules console.
#include "app/tamblerox-sim/SceneCommand.h"

#include <iostream>
#include <string>

int RunSceneConsole(const SceneConsole::Options& options) {
    SceneConsole console(options);
    std::ios::sync_with_stdio(false);
    for (std::string line; std::getline(std::cin, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << console.Handle(line) << '\n' << std::flush;
    }
    return 0;
}
