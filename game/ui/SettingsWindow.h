// The settings and pause window: music, sound effects and vibration switches, the language, a
// "How to play" card and the game's version. Opened by the main window's gear, the back key
// (Escape, Android back) and focus loss during play; while it is open the level is paused and
// closing it resumes the level it paused. Template "ui/Win_SettingsWindow" built from the UI kit.
// Reads and writes SettingsMgr and LanguageMgr; main thread only.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BroadcastCallBack.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/LevelPauseHold.h"

class SettingsWindow : public BaseWindowWrapper<SettingsWindow> {
public:
    WindowCtrl<eng::Button> btnClose, btnMusic, btnSound, btnVibration, btnLanguage, btnHowTo,
        btnHowToOk;
    WindowCtrl<eng::Text> lbMusic, lbSound, lbVibration, lbLanguage, lbVersion;
    WindowCtrl<eng::GameObject> howTo;

    // Opens it as the pause screen when the level is being played (focus loss); otherwise
    // nothing. True when it is open afterwards.
    static bool OpenAsPause();
    // The back key: closes the "How to play" card, else the window if open, else opens it.
    static void OnBack();

    // Switch texts and colours, the language's name.
    void Refresh();
    // Whether this opening paused the level (and closing will resume it).
    bool PausedLevel() const { return pause_.Held(); }

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    // The language's own name follows a change of language made anywhere.
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnLangChange(const SendArgs& args);
    void NextLanguage();
    void ShowHowTo(bool shown);

    LevelPauseHold pause_;
};
