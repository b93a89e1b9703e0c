// The top-level game state; stored as a 32-bit integer. The game enters Loading and then Main
// once each at start-up; levels, wins and failures are states of the level model instead.
#pragma once

#include <cstdint>
#include <string>

enum class GameState : std::int32_t {
    None = 0,
    Loading = 1,
    Main = 2,
    Battle = 3,
    GameOver = 4,
};

// "Main", or the number for a value outside the members.
std::string ToString(GameState state);
