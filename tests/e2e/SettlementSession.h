// The game booted for the windows after a win: wins the current level through the touch road with
// the autoplayer's gestures, waits for the settlement window, and taps window controls where a
// finger would. Design events go to an analytics.jsonl of the test's own. Over GameSession, or
// over a session that also draws (the screenshot tests).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/ui/Button.h"
#include "game/ads/JsonlAnalyticsService.h"
#include "game/ads/SDKBundle.h"
#include "game/scene/AutoPlayer.h"
#include "game/ui/AccountWindow.h"
#include "game/ui/TreasureWindow.h"

template <class Session>
class SettlementSessionOf : public Session {
protected:
    using Session::Frame;
    using Session::Level;
    using Session::Playable;
    using Session::Progress;
    using Session::RunUntil;
    using Session::Tap;

    void SetUp() override {
        Session::SetUp();
        analyticsFile_ = std::filesystem::temp_directory_path() /
                         ("tbx_settlement_" + std::to_string(::getpid()) + ".jsonl");
        std::filesystem::remove(analyticsFile_);
        VeskGames::SDKBundle::SetAnalyticsService(
            std::make_shared<VeskGames::JsonlAnalyticsService>(analyticsFile_));
    }
    void TearDown() override {
        Session::TearDown();
        VeskGames::SDKBundle::SetAnalyticsService(nullptr);
        std::filesystem::remove(analyticsFile_);
    }

    // Plays the current level to its win with the autoplayer's moves; the player stops there.
    bool WinLevel() {
        if (!RunUntil([&] { return Playable(); }, 15.0f)) return false;
        AutoPlayer player;
        return RunUntil(
            [&] {
                player.Tick();
                return Level().State.Value() == LevelState::End;
            },
            90.0f);
    }
    // Waits for the settlement window after a win; nullptr when it never opens.
    AccountWindow* AwaitSettlement() {
        const bool open =
            RunUntil([] { return WindowMgr::Instance().IsOpen("AccountWindow"); }, 15.0f);
        return open ? AccountWindow::Instance() : nullptr;
    }
    // Taps the middle of a control through the scripted pointer; false when it has no screen point.
    bool TapControl(const eng::Component* control) {
        if (!control) return false;
        const auto point = AutoPlayer::ControlScreenPoint(*control);
        if (!point) return false;
        Tap(*point);
        return true;
    }
    // The design events written so far, one text per line.
    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream in(analyticsFile_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    int CountEvents(const std::string& event) const {
        int n = 0;
        for (const std::string& line : AnalyticsLines())
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) ++n;
        return n;
    }

private:
    std::filesystem::path analyticsFile_;
};

using SettlementSession = SettlementSessionOf<GameSession>;
