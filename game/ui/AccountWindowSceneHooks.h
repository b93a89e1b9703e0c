// What the settlement window needs from the level scene, which the build order puts above the
// windows: stopping the level-end star rain. The scene layer installs it at start-up; without it
// the rain runs on to its end.
#pragma once

#include <functional>

#include "game/core/Singleton.h"

class AccountWindowSceneHooks : public Singleton<AccountWindowSceneHooks> {
public:
    // Stops the star rain (and its coin counterpart) and shows "00:00" on the main window's clock.
    std::function<void()> stopStarEffect;
};
