// The start-up component of the start scene: prepares the process on creation, runs the game's
// start-up on its first frame, drives the per-frame update list and saves on focus loss and quit.
// Relies on the app loop current at creation (focus and quit hooks) and on everything InitClient
// calls.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/AppLoop.h"
#include "game/core/SingletonComponent.h"

class Launch : public SingletonComponent<Launch> {
public:
    // The music that plays for the whole run.
    static constexpr std::string_view kMusic = "bgm";

    Launch() = default;

    // The start-up of the game, in its fixed order: the loading state on the first frame, then on
    // the next (once the loading window has been presented) the tables, InitLogic and the main
    // state. Runs once; a second call does nothing.
    void InitClient();
    // Language, pool, assets, game states (which creates the container), settings, battle
    // manager, level scene, tutorial.
    void InitLogic();

    bool HasStarted() const { return started_; }
    // The start-up has finished: tables, logic and the main state (the frame after the first).
    bool IsReady() const { return ready_; }

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    // The tables, InitLogic and the main state: the start-up's second frame.
    void FinishStartUp();
    // Flushes the key-value store; on focus loss (not on regaining focus) and on quit. Focus
    // lost during play also pauses the level behind the settings window.
    void OnApplicationFocus(bool focused);
    void OnApplicationQuit();

    eng::AppLoop* loop_ = nullptr;
    eng::AppLoop::HookId focusHook_ = 0;
    eng::AppLoop::HookId quitHook_ = 0;
    bool started_ = false;
    bool ready_ = false;
    std::int64_t startFrame_ = 0;
};
