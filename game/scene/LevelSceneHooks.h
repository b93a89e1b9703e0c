// The calls the level scene's views make into parts built above them (the level loader's star
// flights, the main window's combo text, the reward tutorial). Those parts install the hooks when
// they start; an empty hook does nothing, so views work headless and in tests. Main thread only.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "game/core/Singleton.h"

class LevelSceneHooks : public Singleton<LevelSceneHooks> {
public:
    // Stars fly from a world position into the jar (the level loader's ShowStartEffect).
    std::function<void(glm::vec3 startPos, int needCount)> showStartEffect;
    // The combo text pops up at a screen point (the main window's ShowEffect).
    std::function<void(glm::vec3 screenPos)> showEffect;
    // A drawer closed over a reward that is now shown: the tutorial steps Wait_1, Wait_2, Wait_3.
    std::function<void()> specialShown;
    // A drawer's reward was hidden: the tutorial steps Click_1, Click_2, Click_3.
    std::function<void()> specialHidden;

    void ShowStartEffect(glm::vec3 startPos, int needCount) const {
        if (showStartEffect) showStartEffect(startPos, needCount);
    }
    void ShowEffect(glm::vec3 screenPos) const {
        if (showEffect) showEffect(screenPos);
    }
    void SpecialShown() const {
        if (specialShown) specialShown();
    }
    void SpecialHidden() const {
        if (specialHidden) specialHidden();
    }
    // Tests: forget every hook.
    void Clear() {
        showStartEffect = nullptr;
        showEffect = nullptr;
        specialShown = nullptr;
        specialHidden = nullptr;
    }
};
