// The real game, headless, for end-to-end tests: an in-memory store, the boot the app uses, fixed
// frames, and taps and drags at screen points through the scripted pointer. Tears everything
// process-wide down again so the next test boots afresh.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/AppLoop.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/core/App.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/GameBoot.h"
#include "game/scene/LevelCtrlView.h"
#include "game/scene/LoadMgr.h"
#include "game/ui/GameStateMgr.h"
#include "game/ui/WindowMgr.h"

class GameSession : public ::testing::Test {
protected:
    static constexpr float kStep = 0.01f;

    // Boots the game with `level` as the saved current level and runs the start-up frames.
    void Boot(int level = 1) {
        eng::Camera::SetScreenSize({540, 960});
        previousStore_ = eng::Store::SetMain(eng::Store::OpenMemory());
        if (level > 1)
            eng::Store::Main().SetInt(std::string(App::SaveKey) + "_CurrentLevel", level);
        eng::Random::Seed(11);
        eng::AppLoopDesc desc;
        desc.maxDeltaTime = 0.1f;
        loop_ = std::make_unique<eng::AppLoop>(desc);
        boot_ = std::make_unique<GameBoot>(*loop_, GameBootDesc::Embedded());
        Frames(GameBoot::kStartUpFrames);
    }

    void TearDown() override {
        if (!loop_) return;
        boot_->Shutdown();
        boot_.reset();
        loop_.reset();
        eng::Store::SetMain(std::move(previousStore_));
    }

    void Frame() { loop_->RunFrame(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
    // Runs frames until done() or maxSeconds of game time; whether done() came true.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        return loop_->RunUntil(done, kStep, static_cast<int>(maxSeconds / kStep));
    }

    eng::AppLoop& Loop() { return *loop_; }
    GameBoot& Game() { return *boot_; }
    LevelInfoData& Level() { return App::Instance().GetModel<LevelInfoData>(); }
    LevelDesignData& Progress() { return App::Instance().GetModel<LevelDesignData>(); }
    LevelCtrlView& View() { return *LoadMgr::Instance().levelComponent(); }
    bool Playable() {
        return Level().State.Value() == LevelState::Play && Level().MagicState == LevelState::Play;
    }

    // A press, a drag in `steps` frames and a release, one pointer sample per frame.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 6) {
        eng::Input::InjectPointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            eng::Input::InjectPointerMove(
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        eng::Input::InjectPointerUp(to);
        Frame();
    }
    void Tap(glm::vec2 at) {
        eng::Input::InjectPointerDown(at);
        eng::Input::InjectPointerUp(at);
        Frame();
    }

private:
    std::unique_ptr<eng::Store> previousStore_;
    std::unique_ptr<eng::AppLoop> loop_;
    std::unique_ptr<GameBoot> boot_;
};
