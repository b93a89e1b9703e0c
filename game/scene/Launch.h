// The start-up component of the start scene: prepares the process on creation, runs the game's
// start-up on its first frame, drives the per-frame update list and saves on focus loss and quit.
// Relies on the app loop current at creation (focus and quit hooks) and on everything InitClient
// calls.
#pragma once

#include "engine/core/AppLoop.h"
#include "game/core/SingletonComponent.h"

class Launch : public SingletonComponent<Launch> {
public:
    Launch() = default;

    // The start-up of the game, in its fixed order: the loading state, the tables, then InitLogic,
    // then the main state. Runs once, on the first frame; a second call does nothing.
    void InitClient();
    // Language, pool, assets, game states (which creates the container), settings, battle
    // manager, level scene, tutorial.
    void InitLogic();

    bool HasStarted() const { return started_; }

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    // Flushes the key-value store; on focus loss (not on regaining focus) and on quit. Focus
    // lost during play also pauses the level behind the settings window.
    void OnApplicationFocus(bool focused);
    void OnApplicationQuit();

    eng::AppLoop* loop_ = nullptr;
    eng::AppLoop::HookId focusHook_ = 0;
    eng::AppLoop::HookId quitHook_ = 0;
    bool started_ = false;
};
