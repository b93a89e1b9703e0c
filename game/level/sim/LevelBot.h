// A player that drives a level through the commands alone, at a fixed pace: it waits moveTime
// seconds of game time (fixed frame steps through LevelSystem::Update) and then makes the best move
// it sees on the front rows. It stands in for the scene where the scene would act: one unlock call
// per removed item, the drawer refresh after an unlock, collecting special and prop rewards.
// Needs the container created (the level in the model); single-threaded.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/core/MoveItemArg.h"

class LevelInfoData;
class LevelSystem;

struct BotOptions {
    float moveTime = 1.5f;            // game seconds between two moves
    float frameStep = 1.0f / 32.0f;   // the fixed frame; a multiple of it makes up moveTime
    bool useProps = false;            // rescue dead ends with clear, then sort-all
    int maxMoves = 5000;              // a run that needs more is given up as failed
};

struct BotRun {
    int level = 0;
    bool won = false;
    int timeLeft = 0;   // seconds on the countdown at the end
    int moves = 0;      // moves made
    int deadEnds = 0;   // times no move was left (without props the run ends there)
    int propsUsed = 0;
};

class LevelBot {
public:
    explicit LevelBot(BotOptions options = {}) : options_(options) {}

    // Plays the level the model holds: opening show, then moves until End, Fail or a dead end
    // (without props). The level must be loaded (ChooseMagic or any later state but End).
    BotRun PlayLoadedLevel();

    // What the bot remembers of a level: the last moves and how often it saw each front layout,
    // so it does not shuffle the same items back and forth.
    struct Memory {
        std::vector<MoveItemArg> recent;
        std::unordered_map<std::size_t, int> seen;
    };

    // The move the bot would make now, or nothing when no item can go anywhere. It looks at the
    // front rows, the collectors' fronts and whether a drawer still has layers behind.
    static std::optional<MoveItemArg> ChooseMove(const LevelInfoData& data, const Memory& memory);

    // A hash of what the player sees: the open drawers' fronts and the collectors' fronts.
    static std::size_t FrontHash(const LevelInfoData& data);

    // After a list of changes: one unlock call per removed item, then the refresh an opened
    // drawer triggers, then collecting a showing special or prop reward, as the scene does.
    static void ActLikeTheScene(LevelSystem& system, const std::vector<MoveItemArg>& changes);

private:
    // Advances the game by seconds in fixed frames; false when the level left Play.
    bool Wait(LevelSystem& system, float seconds);
    bool Rescue(LevelSystem& system, BotRun& run);

    BotOptions options_;
};
