// The start-up component: the order of the game's start-up lives here and only here.
// Relies on the managers it initialises (tables, util, ui, scene) and on the current app loop.
#include "game/scene/Launch.h"

#include <clocale>
#include <locale>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/core/BattleMgr.h"
#include "game/core/CoDelegator.h"
#include "game/level/LevelRowCheck.h"
#include "game/progress/LocalSave.h"
#include "game/scene/LoadMgr.h"
#include "game/tables/RefDataMgr.h"
#include "game/ui/GameStateMgr.h"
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
    RefDataMgr::Instance().InitBasic();
    // The checks `tamblerox-sim check` runs over the level rows: a refused row is named once here
    // and never played.
    LevelRowCheck::LogRefusedRows();
    InitLogic();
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
    // The tutorial manager has nothing to prepare: the first level's guide is driven by the rules
    // system's guide and the guide window, both reached through the main state below.
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

void Launch::Update(float /*dt*/) {
    if (started_) BattleMgr::Instance().OnUpdate();
}

void Launch::OnApplicationFocus(bool focused) {
    if (!focused) LocalSave::SaveAll();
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
