// The move guide's window: a full-screen rect over the level, opened with the main state, that
// carries the finger view of the game's guide (GameGuideData, the rules system's GameGuideSystem)
// and the reward tutorial's hint cards (TutorialProxy). Template "ui/Win_GuideWindow"; it takes no
// touches. Main thread only.
#pragma once

#include <memory>

#include "game/guide/GuideTypes.h"
#include "game/guide/GuideView.h"
#include "game/ui/BaseWindowWrapper.h"

class GuideWindow : public BaseWindowWrapper<GuideWindow> {
public:
    // The finger view; null until the first opening.
    GuideView<GameGuideType>* View() { return view_.get(); }

protected:
    // Makes the view on the first opening (finger hidden); a later opening shows what the
    // current step asks for.
    void OnOpen() override;
    void OnDestroy() override;

private:
    std::unique_ptr<GuideView<GameGuideType>> view_;
};
