// What the main window needs from the level scene, which the build order puts above the windows:
// the touch panel's relay and the effect components of its template. The scene layer installs
// these at start-up; without them the touch panel raises nothing and the effects are skipped.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "game/core/Singleton.h"

namespace eng {
class GameObject;
}

// The relay of a touch panel: raises TouchEvent records while started.
class ITouchPanelRelay {
public:
    virtual ~ITouchPanelRelay() = default;
    virtual void InitMsg() = 0;
    virtual void ClearMsg() = 0;
};

class MainWindowSceneHooks : public Singleton<MainWindowSceneHooks> {
public:
    // Makes the pass-on relay on the panel object ("imgCtrl").
    std::function<std::unique_ptr<ITouchPanelRelay>(eng::GameObject& panel)> makeTouchRelay;
    // The add-time effect on its object ("miaobiao") flies to endPos, then calls done.
    std::function<void(eng::GameObject& effect, glm::vec3 endPos, std::function<void()> done)>
        showAddTimeEffect;
    // Gives a "GoldEffect" object its floating behaviour (one random child floats away).
    std::function<void(eng::GameObject& effect)> startFloatingEffect;
};
