// The start-up component: the order of the game's start-up lives here and only here.
// Relies on the managers it initialises (tables, util, ui, scene) and on the current app loop.
#include "game/scene/Launch.h"

#include <clocale>
#include <locale>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/BattleMgr.h"
#include "game/core/CoDelegator.h"
#include "game/guide/TutorialMgr.h"
#include "game/level/LevelRowCheck.h"
#include "game/progress/LocalSave.h"
#include "game/scene/LoadMgr.h"
#include "game/tables/RefDataMgr.h"
#include "game/ui/GameStateMgr.h"
#include "game/ui/SettingsWindow.h"
#include "game/util/LanguageMgr.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/ObjectPool.h"
#include "game/util/SettingsMgr.h"
#include "game/util/SoundMgr.h"

void Launch::OnSingletonAwake() {
    eng::Log::Info(" Launch Awake Begin......");
    eng::Log::Info(" VeskFrameWork Version:0.2.8");
    // Numbers read and written the en-US way whatever the device says: a point before the
    // fraction and no digit grouping, which is what the classic locale gives.
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale::classic());
    // The screen stays awake and frames follow vsync through the platform's window settings
    // (SDL keeps the screensaver off while a window is open).
    eng::GameObject& self = gameObject();
    if (!self.GetComponent<CoDelegator>()) self.AddComponent<CoDelegator>();
    if (!self.GetComponent<SoundMgr>()) self.AddComponent<SoundMgr>();
    // There is one scene for the whole run, so this object survives by staying in it.
    loop_ = eng::AppLoop::Current();
    if (loop_) {
        focusHook_ = loop_->OnFocusChanged([this](bool focused) { OnApplicationFocus(focused); });
        quitHook_ = loop_->OnQuit([this] { OnApplicationQuit(); });
    }
}

void Launch::Start() {
    InitClient();
}

void Launch::InitClient() {
    if (started_) return;
    started_ = true;
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // The rest waits for the next frame: the loading window is drawn and presented first, before
    // the tables load and level 1 is built and drawn (which on a software rasterizer compiles
    // every shader variant the level needs).
    startFrame_ = eng::Time::FrameCount();
}

void Launch::FinishStartUp() {
    RefDataMgr::Instance().InitBasic();
    // The checks `tamblerox-sim check` runs over the level rows: a refused row is named once here
    // and never played.
    LevelRowCheck::LogRefusedRows();
    InitLogic();
    ready_ = true;
}

void Launch::InitLogic() {
    LanguageMgr::Instance().Init();
    ObjectPool::Instance().Init();
    LocalAssetMgr::Instance().Init();
    GameStateMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    const glm::ivec2 screen = eng::Camera::ScreenSize();
    BattleMgr::Instance().Init(screen.x, screen.y, [](float fieldOfView) {
        if (eng::Camera* camera = eng::Camera::Main()) camera->SetFieldOfView(fieldOfView);
    });
    LoadMgr::Instance().Init();
    // The reward tutorial starts over every launch; the first level's move guide is the rules
    // system's (made with the container) and the guide window's, opened by the main state below.
    TutorialMgr::Instance().Init();
    // The music plays for the whole run (unless the player switched it off).
    SoundMgr::Instance().PlayMusic(kMusic);
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

void Launch::Update(float /*dt*/) {
    if (!started_) return;
    if (!ready_) {
        if (eng::Time::FrameCount() <= startFrame_) return;
        FinishStartUp();
    }
    if (eng::Input::GetBackDown()) SettingsWindow::OnBack();
    BattleMgr::Instance().OnUpdate();
}

void Launch::OnApplicationFocus(bool focused) {
    if (focused) return;  // the pause screen stays until the player closes it
    LocalSave::SaveAll();
    // A game left in the background must not run out its clock.
    if (started_) SettingsWindow::OpenAsPause();
}

void Launch::OnApplicationQuit() {
    LocalSave::SaveAll();
}

void Launch::OnDestroy() {
    if (loop_ && eng::AppLoop::Current() == loop_) {
        loop_->Unhook(focusHook_);
        loop_->Unhook(quitHook_);
    }
    loop_ = nullptr;
}
