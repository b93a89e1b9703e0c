// A monkey test of the real game: random touches (taps, long presses, drags, two fingers, mouse
// and touch mixed, focus loss) in bursts, with the rules bot playing a few moves between bursts so
// later levels are reached, and the model's invariants checked after every touch. The caller runs
// the frames and calls Tick() after each one. Relies on LoadMgr's level view, the HUD, the main
// camera and eng::Input's platform feed; draws from its own generator, never the game's.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class AppLoop;
}
class AutoPlayer;

struct MonkeyOptions {
    int touches = 1000;       // gestures to make
    std::uint64_t seed = 1;   // the generator of the touches; a break names it
    int burst = 25;           // touches in a row before the bot plays
    int botMoves = 2;         // moves the bot makes between bursts
    // Game seconds the level may stay unplayable (not Play, or busy) before that is a break.
    double stuckSeconds = 90.0;
};

class Monkey {
public:
    Monkey(eng::AppLoop& loop, MonkeyOptions options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // After every frame: the next step of the gesture under way, a new gesture, or the bot.
    void Tick();
    // Every touch made, or a break found.
    bool Done() const { return !breakage_.empty() || touches_ >= options_.touches; }
    int Touches() const { return touches_; }
    int BotMoves() const { return botMoves_; }
    int LevelsSeen() const { return levelsSeen_; }
    // The first invariant break, with the seed and the touch that preceded it; "" when none.
    const std::string& Break() const { return breakage_; }

    // Why the level model and its scene are not in a state the game can reach ("" when they
    // are): every item kind in threes across drawers and collectors, no slot holding two item
    // views, the level state consistent with the board.
    static std::string CheckInvariants();

private:
    struct Step {
        enum class Kind { MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp, Down, Move, Up, FocusLost, FocusBack };
        Kind kind;
        glm::vec2 at{0.0f};
        std::int64_t finger = 0;
        int waitFrames = 0;  // frames to run after this step before the next
    };

    void StartGesture();
    void Apply(const Step& step);
    void Check(const std::string& when);
    void WatchStuck();
    glm::vec2 RandomPoint();
    std::vector<Step> Tap(glm::vec2 at, int source);
    std::vector<Step> Press(glm::vec2 from, glm::vec2 to, int moves, int holdFrames, int source);
    std::vector<Step> TwoFingers();
    int Uniform(int lo, int hi);  // lo..hi inclusive

    eng::AppLoop& loop_;
    MonkeyOptions options_;
    std::mt19937_64 rng_;
    std::vector<Step> gesture_;
    std::size_t next_ = 0;
    int wait_ = 0;
    int touches_ = 0;
    int inBurst_ = 0;
    std::string gestureName_;
    std::unique_ptr<AutoPlayer> bot_;
    int botTarget_ = 0;
    int botFrames_ = 0;
    int botIdle_ = 0;  // frames of the bot's turn the level has not been in Play
    int botMoves_ = 0;
    int levelsSeen_ = 0;
    int lastLevel_ = 0;
    double stuck_ = 0.0;
    std::string breakage_;
};
