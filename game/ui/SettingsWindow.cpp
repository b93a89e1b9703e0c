// The switches are stored at once (SettingsMgr commits with the frame), so a kill after a change
// keeps it. Pausing uses the level's own Pause state: every timer and touch of the level stops.
#include "game/ui/SettingsWindow.h"

#include <string>

#include "game/GameVersion.h"
#include "game/core/Send.h"
#include "game/level/LevelInfoData.h"
#include "game/util/LanguageMgr.h"
#include "game/util/SettingsMgr.h"
#include "game/util/Util.h"

namespace {

// Shows and changes the player's settings while holding the level paused. The switch handlers
// write to SettingsMgr and then call Refresh, which reads the values back, so the labels follow
// the manager and not a copy kept here. A language change takes a longer way: NextLanguage
// switches it in LanguageMgr, and the LangChange message leads back to Refresh. OpenAsPause and
// OnBack are static because they may be called before the window is open; they reach it by name
// through the window manager.
void ShowSwitch(WindowCtrl<eng::Button>& button, WindowCtrl<eng::Text>& label, bool on) {
    label.Do([on](eng::Text& t) { Util::SetText(&t, on ? "On" : "Off"); });
    button.Do([on](eng::Button& b) {
        if (auto* image = b.gameObject().GetComponent<eng::Image>())
            Util::SetSprite(image, on ? "btn_green" : "btn_grey");
    });
}

}  // namespace

void SettingsWindow::InitCtrl() {
    btnClose = GetControl<eng::Button>("Root/BG/btnClose");
    btnMusic = GetControl<eng::Button>("Root/BG/Music/btnSwitch");
    lbMusic = GetControl<eng::Text>("Root/BG/Music/btnSwitch/Text");
    btnSound = GetControl<eng::Button>("Root/BG/Sound/btnSwitch");
    lbSound = GetControl<eng::Text>("Root/BG/Sound/btnSwitch/Text");
    btnVibration = GetControl<eng::Button>("Root/BG/Vibration/btnSwitch");
    lbVibration = GetControl<eng::Text>("Root/BG/Vibration/btnSwitch/Text");
    btnLanguage = GetControl<eng::Button>("Root/BG/Language/btnLanguage");
    lbLanguage = GetControl<eng::Text>("Root/BG/Language/btnLanguage/Text");
    btnHowTo = GetControl<eng::Button>("Root/BG/btnHowTo");
    lbVersion = GetControl<eng::Text>("Root/BG/lbVersion");
    howTo = GetControl<eng::GameObject>("Root/BG/HowTo");
    btnHowToOk = GetControl<eng::Button>("Root/BG/HowTo/btnOk");

    // The listeners live as long as the window (it is never destroyed during a run).
    SettingsMgr& settings = SettingsMgr::Instance();
    // ClearMsg takes off none of these click listeners, so they are added here, where the controls
    // are bound, and not in InitMsg, where repeated openings would stack them up.
    btnClose.Do([this](eng::Button& b) { b.onClick.AddListener([this] { CloseWindow(); }); });
    btnMusic.Do([this, &settings](eng::Button& b) {
        // Capturing settings by reference outlasts this function because it refers to the
        // singleton itself, not to the local name.
        b.onClick.AddListener([this, &settings] {
            settings.SetOpenMusic(!settings.OpenMusic());
            Refresh();
        });
    });
    btnSound.Do([this, &settings](eng::Button& b) {
        b.onClick.AddListener([this, &settings] {
            settings.SetOpenSound(!settings.OpenSound());
            Refresh();
        });
    });
    btnVibration.Do([this, &settings](eng::Button& b) {
        b.onClick.AddListener([this, &settings] {
            settings.SetOpenVirate(!settings.OpenVirate());
            Refresh();
        });
    });
    btnLanguage.Do([this](eng::Button& b) { b.onClick.AddListener([this] { NextLanguage(); }); });
    btnHowTo.Do([this](eng::Button& b) { b.onClick.AddListener([this] { ShowHowTo(true); }); });
    btnHowToOk.Do([this](eng::Button& b) { b.onClick.AddListener([this] { ShowHowTo(false); }); });
    lbVersion.Do([](eng::Text& t) {
        Util::SetTextFormat(&t, "Version {0}", {std::string(kGameVersion)});
    });
}

void SettingsWindow::InitMsg() {
    Send::RegisterMsg(SendType::LangChange, {this, &SettingsWindow::OnLangChange});
}

void SettingsWindow::ClearMsg() {
    // Has to name the same object and method as the registration in InitMsg, or the listener would
    // stay behind.
    Send::UnregisterMsg(SendType::LangChange, {this, &SettingsWindow::OnLangChange});
    BaseWindow::ClearMsg();
}

void SettingsWindow::OnLangChange(const SendArgs&) {
    Refresh();
}

void SettingsWindow::OnPreOpen() {
    // Hides a card left showing when the window was last closed.
    ShowHowTo(false);
    Refresh();
    // The hold remembers whether this opening did the pausing. OnPreClose gives it back, so the
    // two calls must stay paired.
    pause_.Take(GetModel<LevelInfoData>().State);
}

void SettingsWindow::OnPreClose() {
    pause_.Release(GetModel<LevelInfoData>().State);
}

void SettingsWindow::Refresh() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    ShowSwitch(btnMusic, lbMusic, settings.OpenMusic());
    ShowSwitch(btnSound, lbSound, settings.OpenSound());
    ShowSwitch(btnVibration, lbVibration, settings.OpenVirate());
    const LanguageMgr& languages = LanguageMgr::Instance();
    // A stored language the game no longer offers reads the English texts: it shows as English.
    const std::int32_t shown =
        languages.IsOffered(languages.CurLang()) ? languages.CurLang() : LanguageMgr::kEnglish;
    const std::string name(languages.DisplayName(shown));
    // A language's own name is the same in every language: it has no row, so it shows as it is.
    lbLanguage.Do([&name](eng::Text& t) { Util::SetText(&t, name); });
}

void SettingsWindow::NextLanguage() {
    LanguageMgr& languages = LanguageMgr::Instance();
    const auto& list = languages.OfferedLanguages();
    // Also protects the remainder below from a division by zero and list[next] from reading an
    // empty list.
    if (list.empty()) return;
    std::int32_t current = languages.CurLang();
    // Matches what Refresh displays, so the step starts from the language the player sees.
    if (!languages.IsOffered(current)) current = LanguageMgr::kEnglish;
    // Stays 0 when the current language is not found, which picks the first one offered.
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].first == current) next = (i + 1) % list.size();
    languages.SwitchLanguage(list[next].first);  // Refresh follows on LangChange
}

void SettingsWindow::ShowHowTo(bool shown) {
    howTo.Do([shown](eng::GameObject& card) { card.SetActive(shown); });
}

bool SettingsWindow::OpenAsPause() {
    // Without an application object there is no level state to ask, so this test must come first.
    if (!App::IsCreated()) return false;
    // A level in any other state is left as it is, so a pause already held elsewhere does not
    // bring up this window.
    if (App::Instance().GetModel<LevelInfoData>().State.Value() != LevelState::Play) return false;
    WindowMgr::Instance().OpenWindow("SettingsWindow");
    // Read back from the manager, so an opening that did not take place gives false.
    return WindowMgr::Instance().IsOpen("SettingsWindow");
}

void SettingsWindow::OnBack() {
    WindowMgr& windows = WindowMgr::Instance();
    // Unlike OpenAsPause, no level state is checked here, so the back key asks for the window
    // outside play too.
    if (!windows.IsOpen("SettingsWindow")) {
        windows.OpenWindow("SettingsWindow");
        return;
    }
    if (SettingsWindow* window = Instance()) {
        // With the card showing, the first press hides only the card and the level stays paused;
        // the next press closes the window.
        if (eng::GameObject* card = window->howTo.Get(); card && card->IsActiveSelf()) {
            window->ShowHowTo(false);
            return;
        }
    }
    windows.CloseWindow("SettingsWindow");
}
