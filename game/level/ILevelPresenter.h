// What the rules ask of the scene and the windows: open the treasure window, empty the jar. The
// scene and window code implement it and install it on LevelSystem; without one, the request is
// logged as a warning and the rules go on.
#pragma once

class ILevelPresenter {
public:
    virtual ~ILevelPresenter() = default;
    // The treasure chest is due (LevelSystem::LoadTreasureInfo).
    virtual void OpenTreasureWindow() = 0;
    // The level's opening show starts: the jar loses its stars and coins (Command_ShowLevel).
    virtual void EmptyJar() = 0;
};
