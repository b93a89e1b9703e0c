// A headless player that plays the real game through the touch road: it presses on an item where
// the press reaches it, drags the lifted item until the drawer's own hit test has it over the
// target slot, and releases, one pointer sample per frame, choosing its moves with the rules bot.
// It answers the dead-end tip and the time-out and fail windows (kRescueRule), closes an
// advertisement once it may, notices when nothing happens for too long (a stall) and sorts each
// frame as steady, busy or a level change for frame timing. The caller runs the frames and calls
// Tick() after each one. Relies on LoadMgr's level view, the main camera, the event system's ray
// casts and eng::Input's scripted pointer.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "game/core/MagicType.h"
#include "game/core/MoveItemArg.h"
#include "game/core/UnregisterHandle.h"
#include "game/level/LevelTypes.h"
#include "game/level/sim/LevelBot.h"

namespace eng {
class Component;
class GameObject;
}
class LevelInfoData;
class LevelCtrlView;

struct AutoPlayStats {
    int levels = 0;  // level outcomes seen: wins plus restarts
    int wins = 0;
    int timeouts = 0;  // clocks that ran out (each then revived or restarted)
    int moves = 0;             // releases that the rules took as a move
    int refused = 0;           // releases that snapped back
    int offTarget = 0;         // moves the rules took into another slot than the one aimed at
    int deadEnds = 0;          // dead-end tips answered
    int rewards = 0;           // drawer rewards pressed and collected
    int settlements = 0;       // settlement windows collected
    int settlementAds = 0;     // of those, collected through the advertisement
    int treasures = 0;         // treasure windows collected (with or without the advertisement)
    int revives = 0;           // time-outs revived and dead ends rescued, both for gold
    int restarts = 0;          // levels given up from the time-out or fail window
    int boosters = 0;          // boosters asked for in the begin window (kBoosterEvery)
    int propsBought = 0;       // props bought for gold at a dead end
    int stalls = 0;            // 0 or 1: a stall ends the play
    double playSeconds = 0.0;  // game time the levels spent in Play

    // Game seconds in Play per move; the countdowns were tuned for 1.5. 0 before the first move.
    double SecondsPerMove() const { return moves > 0 ? playSeconds / moves : 0.0; }
};

// Why the play stopped: nothing moved for AutoPlayer::kStallSeconds of game time.
struct AutoPlayStall {
    int level = 0;  // the level row's number
    LevelState state = LevelState::Init;
    LevelState magicState = LevelState::Init;
    std::string waitingFor;  // what the player was waiting for, in words
    double seconds = 0.0;    // game time since the last move or level change

    // One line: level, states, what was awaited and for how long.
    std::string Describe() const;
};

// One pointer sample of the player's gestures, in screen pixels (origin bottom-left).
enum class AutoPointer { Down, Move, Up };
// Where the samples go: eng::Input's scripted pointer unless another sink is set (a browser test
// sends them back in as real touches).
using AutoPointerSink = std::function<void(AutoPointer, glm::vec2)>;

// What a frame was doing, for timing them apart.
enum class AutoPlayFrame {
    Steady,       // a playable level with nothing animating (a drag may be under way)
    Busy,         // animations: opening show, removals, slides, sort, level end, star rain
    LevelChange,  // the frame that built the next level's scene
};

// Frame times by kind: count, mean and worst.
class AutoPlayFrameTimes {
public:
    struct Bucket {
        long long frames = 0;
        double totalMs = 0.0;
        double maxMs = 0.0;
        double MeanMs() const { return frames > 0 ? totalMs / static_cast<double>(frames) : 0.0; }
    };

    void Add(AutoPlayFrame kind, double ms);
    const Bucket& Of(AutoPlayFrame kind) const { return buckets_[static_cast<std::size_t>(kind)]; }
    // Every frame together.
    Bucket All() const;

private:
    std::array<Bucket, 3> buckets_{};
};

class AutoPlayer {
public:
    AutoPlayer();
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // After every frame: follows the level's state, watches for a stall and advances the gesture
    // under way, or starts the next one when the level is playable and its scene at rest.
    void Tick();

    // Starts the gesture of one move now: press on the item at move.fromItemPosInfo. False when
    // the item is not there or no press point reaches it.
    bool BeginMove(const MoveItemArg& move);
    // Whether a gesture is under way.
    bool IsBusy() const { return phase_ != Phase::Idle; }

    // Screen point (pixels, origin bottom-left) where a press reaches the item view standing at
    // pos through the touch panel (the first hit behind the panel is that item); nothing when no
    // point of the item is reached, e.g. while a shut drawer's lock covers it.
    static std::optional<glm::vec2> ItemScreenPoint(const ItemPosInfo& pos);
    // Screen point where a press reaches the reward (coin, star or prop) a drawer shows now, as
    // a player collects it; nothing while no reward shows or none of it is reached.
    static std::optional<glm::vec2> RewardScreenPoint();
    // Screen point where a press reaches the scene object `target` (or one of its children), as
    // the touch road's ray cast sees it; nothing when no point of it is reached.
    static std::optional<glm::vec2> SceneObjectScreenPoint(const eng::GameObject& target);
    // Screen point of a UI control's centre, through the UI camera.
    static std::optional<glm::vec2> ControlScreenPoint(const eng::Component& control);
    // The pointer point that puts the held item over a slot's drop area as the drawers' hit test
    // sees it (where the drawer lights its outline and no drawer asked before it claims the item),
    // as near the area's middle as that allows; nothing without a held item, the slot or a point.
    static std::optional<glm::vec2> DropPointerPoint(int boxIndex, int lieIndex);

    // The pointer's next point, `step` moves into a drag of the held item onto the drawer slot
    // `to`; nothing when the item is over that slot already or cannot get there: release then.
    static std::optional<glm::vec2> NextDragPoint(const ItemPosInfo& to, glm::vec2 pointer,
                                                  int step);

    // Whether the scene shows what the model holds: every drawer the rules opened stands open.
    // The rules unlock a drawer a second before its view opens; until then its lock covers it.
    static bool SceneCaughtUp();

    // Sends every later pointer sample to `sink` instead of eng::Input (empty: eng::Input again).
    void SetPointerSink(AutoPointerSink sink) { sink_ = std::move(sink); }

    const AutoPlayStats& Stats() const { return stats_; }
    // The stall that stopped the play, if one did; Tick() does nothing after it.
    const std::optional<AutoPlayStall>& Stall() const { return stall_; }
    // The kind of the frame that ran before the last Tick().
    AutoPlayFrame LastFrame() const { return lastFrame_; }

    // How the player answers the time-out and fail windows.
    static constexpr const char* kRescueRule =
        "revive (time-out) or sort all (fail) for gold when it has the price, else restart";

    // Pointer moves a drag may take before the player lets go wherever the item is.
    static constexpr int kMaxDragSteps = 10;
    // Frames a playable level may sit without a move before the player stops waiting for one.
    static constexpr int kIdleFramesBeforeRetry = 30;
    // Every level whose row number is a multiple of this asks the begin window for one booster:
    // remove groups, add time and double stars in turn.
    static constexpr int kBoosterEvery = 3;
    // The booster the begin window is asked for on a level's row number; None on the others.
    static MagicType BoosterFor(int rowLevel);

    // Game seconds without a move, a level state change or a new level that make a stall. A level
    // needs far less between two moves: its shows last a few seconds, a retry half a second.
    static constexpr double kStallSeconds = 30.0;
    // Which collects of the windows after a win try the advertisement first: the settlement's
    // every third one and the treasure's every second one. When no advertisement pays within
    // kAdPatienceSeconds the player collects plainly.
    static constexpr int kSettlementAdEvery = 3;
    static constexpr int kTreasureAdEvery = 2;
    static constexpr double kAdPatienceSeconds = 10.0;
    // The rule in words, for the report.
    static const char* WindowRule();
    // Whether a won level's settlement window is still to be collected (it opens a few seconds
    // after the win).
    bool AfterWinPending() const { return stats_.wins > stats_.settlements; }

private:
    enum class Phase { Idle, Pressed, Dragging, Released };
    void OnState(LevelState state);
    void Progressed() { sinceProgress_ = 0.0; }
    void WatchForStall();
    void StartNextMove();
    void AnswerDeadEnd();
    // Answers the windows a player meets around a level (begin, reward, buy-prop, skin, rate,
    // settings, settlement, treasure); true while one of them holds the level.
    bool AnswerWindows();
    void TapControl(const eng::Component* control);
    // Taps the time-out or fail window's gold button or its restart; false when neither is open.
    bool AnswerRescueWindow();
    void CountRescueAnswer();
    // Counts how a window after a win that was answered and has closed since was paid.
    void CountAnsweredAfterWin();
    // Collects an open treasure or settlement window as a player would; false when neither is
    // open.
    bool AnswerAfterWin();
    // Taps `plain` or, by the rule, `ad` first; `answered` counts collects of this window.
    void AnswerWindow(const char* name, eng::Component* plain, eng::Component* ad, int answered,
                      int adEvery);
    void Release();
    void Send(AutoPointer kind, glm::vec2 point) const;
    void Tap(glm::vec2 point) const;

    Phase phase_ = Phase::Idle;
    MoveItemArg move_;
    glm::vec2 pointer_{0.0f};
    int dragSteps_ = 0;
    int waitFrames_ = 0;
    int movesBefore_ = 0;
    enum class RescueAnswer { None, Revive, Restart };
    RescueAnswer rescueAnswer_ = RescueAnswer::None;  // tapped; counted once its window closed
    int rescueSeenFrames_ = 0;                        // frames a rescue window has stood open
    LevelBot::Memory memory_;
    AutoPlayStats stats_;
    std::optional<AutoPlayStall> stall_;
    std::string waitingFor_;
    double sinceProgress_ = 0.0;
    const LevelCtrlView* lastLevel_ = nullptr;
    int levelSerial_ = 0;      // grows with every level view built
    int beginSeenFor_ = -1;    // the level whose begin window was looked at
    int boosterAskedFor_ = -1;  // the level whose booster was asked for
    AutoPlayFrame lastFrame_ = AutoPlayFrame::Busy;
    UnregisterList handles_;
    AutoPointerSink sink_;
    // The window being answered and whether its advertisement was asked for, and since when.
    std::string answering_;
    bool adAsked_ = false;
    double adAskedFor_ = 0.0;
};
