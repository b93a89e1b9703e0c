// The real game, headless, for end-to-end tests: an in-memory store, the boot the app uses, fixed
// frames, and taps and drags at screen points through the scripted pointer. Tears everything
// process-wide down again so the next test boots afresh.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
#include "game/scene/AutoPlayer.h"
#include "game/scene/GameBoot.h"
#include "game/scene/LevelCtrlView.h"
#include "game/scene/LoadMgr.h"
#include "game/ui/AdvertisementWindow.h"
#include "game/ui/BeginWindow.h"
#include "game/ui/GameStateMgr.h"
#include "game/ui/WindowMgr.h"

class GameSession : public ::testing::Test {
protected:
    static constexpr float kStep = 0.01f;

    // Boots the game with `level` as the saved current level and runs the start-up frames. No
    // advertisement is ever ready unless `ads` names another provider. With `storeFile` the
    // player's data lives in that file (Restart reopens it), else in memory.
    void Boot(int level = 1, VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::None,
              const std::filesystem::path& storeFile = {}) {
        storeFile_ = storeFile;
        ads_ = ads;
        auto store = storeFile.empty() ? eng::Store::OpenMemory() : eng::Store::OpenFile(storeFile);
        previousStore_ = eng::Store::SetMain(std::move(store));
        if (level > 1)
            eng::Store::Main().SetInt(std::string(App::SaveKey) + "_CurrentLevel", level);
        BootLoop();
    }

    // Boots the game on `store` (the player's saved data, in memory) and runs the start-up frame.
    void BootWith(std::unique_ptr<eng::Store> store,
                  VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::None) {
        storeFile_.clear();
        ads_ = ads;
        previousStore_ = eng::Store::SetMain(std::move(store));
        BootLoop();
    }

    // Quits the game as a player does and starts it again on the same saved data: the store
    // file reopened, or the same store in memory (the quit flushes it as on a phone).
    void Restart() {
        boot_->Shutdown();
        boot_.reset();
        loop_.reset();
        if (!storeFile_.empty()) {
            eng::Store::SetMain(nullptr);  // closes the file, committing what is pending
            eng::Store::SetMain(eng::Store::OpenFile(storeFile_));
        }
        BootLoop();
    }

private:
    void BootLoop() {
        eng::Camera::SetScreenSize(screenSize_);
        eng::Random::Seed(11);
        eng::AppLoopDesc desc;
        desc.maxDeltaTime = 0.1f;
        loop_ = std::make_unique<eng::AppLoop>(desc);
        boot_ = std::make_unique<GameBoot>(*loop_, GameBootDesc::Embedded(ads_));
        Frames(GameBoot::kStartUpFrames);
    }

protected:
    // The screen the game lays itself out for (pixels).
    glm::ivec2 screenSize_{540, 960};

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
    // Whether the level can be played. A begin window waiting for the player (opened, level
    // paused) is started through its start button, as a player does before every level from 2 on.
    bool Playable() {
        if (WindowMgr::Instance().IsOpen("BeginWindow") && Level().State.Value() == LevelState::Pause)
            if (BeginWindow* begin = BeginWindow::Instance(); begin && begin->btnStart)
                if (const auto at = ControlPoint(begin->btnStart.Get())) {
                    eng::Input::InjectPointerDown(*at);
                    eng::Input::InjectPointerUp(*at);
                }
        return Level().State.Value() == LevelState::Play && Level().MagicState == LevelState::Play;
    }
    // The screen point of a UI control's centre (the autoplayer's), nothing for a missing one.
    static std::optional<glm::vec2> ControlPoint(const eng::Component* control) {
        return control ? AutoPlayer::ControlScreenPoint(*control) : std::nullopt;
    }
    // Watches the local provider's advertisement that a tap asked for: waits for its card, sits
    // out the countdown, closes it, and lets the reward arrive. False when no card came.
    bool WatchAdvertisement() {
        AdvertisementWindow* ad = AdvertisementWindow::Instance();
        if (!ad || !RunUntil([&] { return ad->IsShowing(); }, 1.0f)) return false;
        if (!RunUntil([&] { return ad->LeftSeconds() <= 0.0f; }, AdvertisementWindow::CountdownSeconds + 1.0f))
            return false;
        Seconds(0.1f);
        if (!Click(ad->btnClose.Get())) return false;
        Seconds(0.3f);  // the reward comes 0.1 s after the close
        return !ad->IsShowing();
    }
    // A tap on a UI control's centre through the scripted pointer; false without the control.
    bool Click(const eng::Component* control) {
        const auto at = ControlPoint(control);
        if (!at) return false;
        Tap(*at);
        return true;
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
    // Drags the held item toward slot `to` in the autoplayer's steps, one pointer sample a frame;
    // `pointer` ends where the finger is.
    void DragHeldToward(glm::vec2& pointer, const ItemPosInfo& to) {
        for (int step = 0; step < AutoPlayer::kMaxDragSteps; ++step) {
            const auto next = AutoPlayer::NextDragPoint(to, pointer, step);
            if (!next) break;
            pointer = *next;
            eng::Input::InjectPointerMove(pointer);
            Frame();
        }
    }
    // Replaces the board: every slot empty, then `items` (position, item), and item views rebuilt.
    void SetBoard(const std::vector<std::pair<ItemPosInfo, int>>& items) {
        LevelInfoData& data = Level();
        for (int& id : data.ItemIDList) id = 0;
        for (int& id : data.OneBoxIDList) id = 0;
        for (const auto& [pos, id] : items) data.ChangeItemID(pos, id);
        View().ShowSortEffect();
    }

    // Plays one move through the touch road with AutoPlayer's gesture; true when the rules took it.
    bool PlayMove(const MoveItemArg& move) {
        AutoPlayer player;
        if (!player.BeginMove(move)) return false;
        const int before = player.Stats().moves;
        for (int i = 0; i < 40 && player.IsBusy(); ++i) {
            Frame();
            player.Tick();
        }
        return player.Stats().moves > before;
    }

    // On level 3 (four drawers): a board where moving drawer 3's only front item into drawer 0
    // fills every front row, then that move through the touch road; the dead-end tip follows.
    bool PlayIntoDeadEnd() {
        SetBoard({{{0, 0, 0, -1}, 1},
                  {{0, 1, 0, -1}, 2},
                  {{1, 0, 0, -1}, 2},
                  {{1, 1, 0, -1}, 3},
                  {{1, 2, 0, -1}, 1},
                  {{2, 0, 0, -1}, 3},
                  {{2, 1, 0, -1}, 1},
                  {{2, 2, 0, -1}, 2},
                  {{3, 0, 0, -1}, 3},
                  {{3, 0, 1, -1}, 2},
                  {{3, 1, 1, -1}, 3},
                  {{3, 2, 1, -1}, 1}});
        return PlayMove({3, {3, 0, 0, -1}, {0, 2, 0, -1}});
    }

    void Tap(glm::vec2 at) {
        eng::Input::InjectPointerDown(at);
        eng::Input::InjectPointerUp(at);
        Frame();
    }

private:
    std::filesystem::path storeFile_;
    VeskGames::AdProviderKind ads_ = VeskGames::AdProviderKind::None;
    std::unique_ptr<eng::Store> previousStore_;
    std::unique_ptr<eng::AppLoop> loop_;
    std::unique_ptr<GameBoot> boot_;
};
