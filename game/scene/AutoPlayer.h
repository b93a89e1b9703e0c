// A headless player that plays the real game through the touch road: it presses on an item's
// screen point, drags the lifted item until the drawer under it is the target, and releases, one
// pointer sample per frame, choosing its moves with the rules bot. It also answers the dead-end
// tip through the tip's buttons. The caller runs the frames and calls Tick() after each one.
// Relies on LoadMgr's level view, the main camera and eng::Input's scripted pointer.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "game/core/MoveItemArg.h"
#include "game/core/UnregisterHandle.h"
#include "game/level/LevelTypes.h"
#include "game/level/sim/LevelBot.h"

namespace eng {
class Component;
}
class LevelInfoData;
class LevelCtrlView;

struct AutoPlayStats {
    int levels = 0;  // level outcomes seen: wins plus time-outs
    int wins = 0;
    int timeouts = 0;
    int moves = 0;     // releases that the rules took as a move
    int refused = 0;   // releases that snapped back
    int deadEnds = 0;  // dead-end tips answered
};

class AutoPlayer {
public:
    AutoPlayer();
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // After every frame: follows the level's state and advances the gesture under way, or starts
    // the next one when the level is playable and nothing animates.
    void Tick();

    // Starts the gesture of one move now: press on the item at move.fromItemPosInfo. False when
    // the item or its screen point is not there.
    bool BeginMove(const MoveItemArg& move);
    // Whether a gesture is under way.
    bool IsBusy() const { return phase_ != Phase::Idle; }

    // Screen point (pixels, origin bottom-left) of an item view standing at pos, aimed where a
    // ray from the camera hits that item; nothing when no such view is hit.
    static std::optional<glm::vec2> ItemScreenPoint(const ItemPosInfo& pos);
    // Screen point of a UI control's centre, through the UI camera.
    static std::optional<glm::vec2> ControlScreenPoint(const eng::Component& control);
    // Screen point of a drawer slot's anchor.
    static std::optional<glm::vec2> SlotScreenPoint(int boxIndex, int lieIndex);

    const AutoPlayStats& Stats() const { return stats_; }
    // Frames a playable level may sit without a move before the player stops waiting for one.
    static constexpr int kIdleFramesBeforeRetry = 30;

private:
    enum class Phase { Idle, Pressed, Dragging, Released };
    void OnState(LevelState state);
    void StartNextMove();
    void AnswerDeadEnd();

    Phase phase_ = Phase::Idle;
    MoveItemArg move_;
    glm::vec2 pointer_{0.0f};
    int dragSteps_ = 0;
    int waitFrames_ = 0;
    int movesBefore_ = 0;
    LevelBot::Memory memory_;
    AutoPlayStats stats_;
    UnregisterList handles_;
};
