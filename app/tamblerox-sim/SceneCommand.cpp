// The console's line discipline: blank lines skipped, every answer flushed at once so a script
// can wait for it.
#include "app/tamblerox-sim/SceneCommand.h"

#include <iostream>

int ServeRequestLines(const std::function<std::string(const std::string& line)>& answer) {
    std::ios::sync_with_stdio(false);
    for (std::string line; std::getline(std::cin, line);) {
        std::cout << answer(line) << '\n' << std::flush;
    }
    return 0;
}

int RunSceneConsole(const SceneConsole::Options& options) {
    SceneConsole console(options);
    return ServeRequestLines([&console](const std::string& line) { return console.Handle(line); });
}
