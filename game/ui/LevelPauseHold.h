// A window's own pause of the level: taken when the window opens over a level in play, given back
// when it closes. Giving it back resumes the level only from that pause: a level another window or
// tip paused first stays theirs to resume, and one that ended or restarted meanwhile is left alone.
// Main thread only.
#pragma once

#include "game/core/ObservableValue.h"
#include "game/level/LevelTypes.h"

class LevelPauseHold {
public:
    // Pauses a level in Play; any other state is left as it is (and not held).
    void Take(ObservableValue<LevelState>& state) {
        held_ = state.Value() == LevelState::Play;
        if (held_) state.SetValue(LevelState::Pause);
    }
    // Resumes the level if this hold paused it and it is still paused.
    void Release(ObservableValue<LevelState>& state) {
        if (held_ && state.Value() == LevelState::Pause) state.SetValue(LevelState::Play);
        held_ = false;
    }
    bool Held() const { return held_; }

private:
    bool held_ = false;
};
