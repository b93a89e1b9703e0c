// Names of the game states, for messages.
#include "game/ui/GameState.h"

// Turns a game state into its enumerator name; a value outside the enumeration matches no case and
// becomes its number, so 7 gives "7".
std::string ToString(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Loading:
            return "Loading";
        case GameState::Main:
            return "Main";
        case GameState::Battle:
            return "Battle";
        case GameState::GameOver:
            return "GameOver";
    }
    return std::to_string(static_cast<std::int32_t>(state));
}
