// The settings and pause window on the real game, headless, with taps at its controls' screen
// points: the gear opens it and pauses the countdown, closing resumes it, every switch and the
// language persist across a restart, the back key opens and closes it, and losing the focus during
// play pauses the level behind it until the player closes it.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "engine/audio/AudioSystem.h"
#include "game/scene/AutoPlayer.h"
#include "game/ui/MainWindow.h"
#include "game/ui/SettingsWindow.h"
#include "game/util/LanguageMgr.h"
#include "game/util/RefLanguage.h"
#include "game/util/SettingsMgr.h"
#include "game/util/SoundMgr.h"

class SettingsTest : public GameSession {
protected:
    void StartPlaying() {
        Boot(1);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    }
    static bool IsOpen() { return WindowMgr::Instance().IsOpen("SettingsWindow"); }
    // Taps a control and lets the window's animation run out.
    void TapControl(const WindowCtrl<eng::Button>& control) {
        ASSERT_TRUE(control.Get());
        const auto at = AutoPlayer::ControlScreenPoint(*control.Get());
        ASSERT_TRUE(at);
        Tap(*at);
        Seconds(0.4f);
    }
    SettingsWindow& Window() { return *SettingsWindow::Instance(); }
    // Whether the countdown moves over a few seconds.
    bool ClockRuns() {
        const int before = Level().LeftSecTime.Value();
        Seconds(2.5f);
        return Level().LeftSecTime.Value() != before;
    }
};

TEST_F(SettingsTest, GearOpensItOverThePausedLevelAndClosingResumes) {
    StartPlaying();
    MainWindow* hud = MainWindow::Instance();
    ASSERT_TRUE(hud);
    TapControl(hud->btnSettings);
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);
    EXPECT_FALSE(ClockRuns());
    // Dragging an item meanwhile moves nothing: the window and the pause take the touch.
    const std::vector<int> board = Level().ItemIDList;
    if (const auto press = AutoPlayer::ItemScreenPoint({1, 0, 0, -1}))
        Drag(*press, *AutoPlayer::DropPointerPoint(0, 2));
    EXPECT_EQ(Level().ItemIDList, board);
    TapControl(Window().btnClose);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Level().State.Value(), LevelState::Play);
    EXPECT_TRUE(ClockRuns());
}

TEST_F(SettingsTest, EveryChoicePersistsAcrossARestart) {
    StartPlaying();
    SettingsWindow::OnBack();
    Seconds(0.4f);
    ASSERT_TRUE(IsOpen());
    const std::int32_t before = LanguageMgr::Instance().CurLang();
    for (auto* control : {&Window().btnMusic, &Window().btnSound, &Window().btnVibration,
                          &Window().btnLanguage})
        TapControl(*control);
    // The language moved on too, so the switch reads "Off" in the new one.
    EXPECT_EQ(Window().lbMusic.Get()->GetText(), RefLanguage::GetValue("Off"));
    EXPECT_EQ(eng::AudioSystem::Main().Mixer().VoiceCount(SoundMgr::Instance().MusicPlayer()->Group()), 0u)
        << "the music is still mixed";
    const std::int32_t chosen = LanguageMgr::Instance().CurLang();
    EXPECT_NE(chosen, before);
    EXPECT_EQ(Window().lbLanguage.Get()->GetText(), LanguageMgr::Instance().DisplayName(chosen));

    Restart();
    const SettingsMgr& settings = SettingsMgr::Instance();
    EXPECT_FALSE(settings.OpenMusic());
    EXPECT_FALSE(settings.OpenSound());
    EXPECT_FALSE(settings.OpenVirate());
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), chosen);
    EXPECT_EQ(eng::Store::Main().GetInt("OpenMusic", 1), 0);
    EXPECT_EQ(eng::Store::Main().GetInt("Tamblerox_OpenSound", 1), 0);
    EXPECT_EQ(eng::Store::Main().GetInt("OpenVirate", 1), 0);
    EXPECT_EQ(eng::Store::Main().GetInt("CurLanguage", 0), chosen);
    EXPECT_FALSE(SoundMgr::Instance().MusicPlayer()->IsPlaying());
}

// The language button steps through the languages the table has; every text on screen follows
// at once (the window's own words, a switch set by code, the level number behind it), and the
// choice is still shown after a restart.
TEST_F(SettingsTest, TheLanguageChangesTheShownTextsAndPersistsAcrossARestart) {
    StartPlaying();
    SettingsWindow::OnBack();
    Seconds(0.4f);
    ASSERT_TRUE(IsOpen());
    const auto title = [] {
        return SettingsWindow::Instance()->gameObject().Find("Root/BG/Title/Text")->GetComponent<eng::Text>();
    };
    const auto level = [] { return MainWindow::Instance()->lb_level.Get(); };
    ASSERT_TRUE(title() && level());
    ASSERT_EQ(LanguageMgr::Instance().CurLang(), LanguageMgr::kEnglish);
    EXPECT_EQ(title()->GetText(), "Settings");
    EXPECT_EQ(level()->GetText(), "lv.1");
    // One round through every language comes back to English; Thai (no texts, no font) is not
    // among them.
    std::vector<std::int32_t> seen;
    do {
        TapControl(Window().btnLanguage);
        seen.push_back(LanguageMgr::Instance().CurLang());
    } while (seen.back() != LanguageMgr::kEnglish && seen.size() < 20);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{40, 41, 15, 34, 14, 20, 21, 22, 23, 28, 30, 37, 39, 10}));
    while (LanguageMgr::Instance().CurLang() != 30 && seen.size() < 40) {
        TapControl(Window().btnLanguage);
        seen.push_back(LanguageMgr::Instance().CurLang());
    }
    ASSERT_EQ(LanguageMgr::Instance().CurLang(), 30);
    EXPECT_EQ(title()->GetText(), "Настройки");
    EXPECT_EQ(Window().lbMusic.Get()->GetText(), "Вкл");
    EXPECT_EQ(Window().lbLanguage.Get()->GetText(), "русский");
    EXPECT_EQ(level()->GetText(), "Ур.1");

    Restart();
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    EXPECT_EQ(level()->GetText(), "Ур.1");
    SettingsWindow::OnBack();
    Seconds(0.4f);
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(title()->GetText(), "Настройки");
    EXPECT_EQ(Window().lbLanguage.Get()->GetText(), "русский");
}

TEST_F(SettingsTest, BackKeyOpensAndClosesItAndFirstClosesTheHowToPlayCard) {
    StartPlaying();
    eng::Input::InjectBack();
    Seconds(0.4f);
    ASSERT_TRUE(IsOpen());
    TapControl(Window().btnHowTo);
    ASSERT_TRUE(Window().howTo.Get()->IsActiveSelf());
    eng::Input::InjectBack();
    Seconds(0.4f);
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(Window().howTo.Get()->IsActiveSelf());
    eng::Input::InjectBack();
    Seconds(0.4f);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Level().State.Value(), LevelState::Play);
}

TEST_F(SettingsTest, FocusLossDuringPlayPausesBehindTheWindowUntilThePlayerCloses) {
    StartPlaying();
    Loop().NotifyFocus(false);
    Frame();
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);
    Loop().NotifyFocus(true);
    EXPECT_FALSE(ClockRuns());
    EXPECT_TRUE(IsOpen()) << "regaining the focus closed the pause screen";
    TapControl(Window().btnClose);
    EXPECT_TRUE(ClockRuns());
}

TEST_F(SettingsTest, FocusLossOutsidePlayOpensNothing) {
    Boot(1);  // the opening show is still running
    ASSERT_NE(Level().State.Value(), LevelState::Play);
    Loop().NotifyFocus(false);
    Frame();
    EXPECT_FALSE(IsOpen());
}
