// The game's boot: what surrounds Launch. The order matters where noted.
#include "game/scene/GameBoot.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputComponents.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIComponents.h"
#include "game/ads/ADMgr.h"
#include "game/ads/AdManager.h"
#include "game/ads/FailingAdProvider.h"
#include "game/ads/NeverReadyAdProvider.h"
#include "game/core/App.h"
#include "game/guide/GuideComponents.h"
#include "game/guide/TutorialMgr.h"
#include "game/level/TambleroxArchitecture.h"
#include "game/progress/CrashCallBack.h"
#include "game/progress/EngineCrashCatcher.h"
#include "game/scene/AddTimeEffectComponent.h"
#include "game/scene/BasePassEventTriggerSend.h"
#include "game/scene/FloorCtrlView.h"
#include "game/scene/Launch.h"
#include "game/util/LangProxy.h"
#include "game/util/LocalAssetMgr.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/LevelCtrlView.h"
#include "game/scene/LevelSceneHooks.h"
#include "game/scene/LoadMgr.h"
#include "game/scene/PraisePlacement.h"
#include "game/scene/SceneComponents.h"
#include "game/scene/ShowEffectComponent.h"
#include "game/ui/AccountWindow.h"
#include "game/ui/AccountWindowSceneHooks.h"
#include "game/ui/AdvertisementWindow.h"
#include "game/ui/BeginWindow.h"
#include "game/ui/BuyPropWindow.h"
#include "game/ui/FailWindow.h"
#include "game/ui/GameStateMgr.h"
#include "game/ui/LocalAdProvider.h"
#include "game/ui/MainWindow.h"
#include "game/ui/MainWindowSceneHooks.h"
#include "game/ui/RankListView.h"
#include "game/ui/RateStarWindow.h"
#include "game/ui/RateWindow.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/SkinWindow.h"
#include "game/ui/TimeOutWindow.h"
#include "game/ui/TopWindow.h"
#include "game/ui/TreasureWindow.h"
#include "game/ui/VeskMsgTipWindow.h"
#include "game/ui/WindowComponents.h"
#include "game/ui/WindowMgr.h"
#include "game/util/ToolMgr.h"

namespace {

// The main window's touch panel relay, made by the scene layer that owns the relay classes.
class PassRelay final : public ITouchPanelRelay {
public:
    // The relay is held by value, so destroying this wrapper also runs the relay's destructor,
    // which takes its listeners off the panel.
    explicit PassRelay(eng::EventTrigger* panel) : relay_(panel) {}
    void InitMsg() override { relay_.InitMsg(); }
    void ClearMsg() override { relay_.ClearMsg(); }

private:
    BasePassEventTriggerSend relay_;
};

}  // namespace

// An empty result means the level table was found. The std::filesystem calls take an error code,
// so an unreadable folder gives a message instead of an exception. A folder that holds other files
// but not the table keeps the first wording, "has no refdata/levelconfig.txt".
std::string GameBoot::MissingAssetsMessage(const std::filesystem::path& root) {
    std::error_code error;
    const std::filesystem::path table = root / "refdata" / "levelconfig.txt";
    if (std::filesystem::is_regular_file(table, error)) return {};
    std::string what = "has no refdata/levelconfig.txt";
    if (!std::filesystem::is_directory(root, error))
        what = "does not exist";
    else if (std::filesystem::is_empty(root, error))
        what = "is empty";
    return "no game assets: the folder " + root.string() + " " + what +
           "; point at the assets folder with --assets DIR or the TBX_ASSETS environment variable";
}

// The constructor calls this well before BuildStartScene, so the component types are registered
// before the first scene objects are made. A new window class needs its own RegisterWindow line
// here.
void GameBoot::RegisterComponents() {
    eng::RegisterPhysicsComponents();
    eng::RegisterInputComponents();
    eng::RegisterCameraComponent();
    eng::RegisterRenderComponents();
    eng::RegisterUIComponents();
    RegisterUtilComponents();
    RegisterWindowComponents();
    RegisterWindow<MainWindow>();
    RegisterWindow<TopWindow>();
    RegisterWindow<BeginWindow>();
    RegisterWindow<RewardWindow>();
    RegisterWindow<BuyPropWindow>();
    RegisterWindow<SkinWindow>();
    RegisterWindow<RateWindow>();
    RegisterWindow<RateStarWindow>();
    RegisterWindow<VeskMsgTipWindow>();
    RegisterWindow<AdvertisementWindow>();
    RegisterWindow<TimeOutWindow>();
    RegisterWindow<FailWindow>();
    RegisterWindow<SettingsWindow>();
    RegisterGuideComponents();
    RegisterRankingComponents();
    RegisterWindow<AccountWindow>();
    RegisterWindow<TreasureWindow>();
    RegisterSceneComponents();
}

// Fills the function slots through which the windows, the ads, the tutorial and the level views
// reach each other. The lambdas capture nothing and look their targets up when called, so they can
// be installed before any window or level exists.
void GameBoot::InstallSeams() {
    MainWindowSceneHooks& window = MainWindowSceneHooks::Instance();
    window.makeTouchRelay = [](eng::GameObject& panel) -> std::unique_ptr<ITouchPanelRelay> {
        return std::make_unique<PassRelay>(panel.GetComponent<eng::EventTrigger>());
    };
    window.showAddTimeEffect = [](eng::GameObject& effect, glm::vec3 endPos,
                                  std::function<void()> done) {
        // An effect object used again keeps its component, so a repeated effect does not stack a
        // second one on it.
        auto* component = effect.GetComponent<AddTimeEffectComponent>();
        if (!component) component = &effect.AddComponent<AddTimeEffectComponent>();
        component->ShowEffect(endPos, std::move(done));
    };
    window.startFloatingEffect = [](eng::GameObject& effect) {
        auto* component = effect.GetComponent<ShowEffectComponent>();
        if (!component) component = &effect.AddComponent<ShowEffectComponent>();
        component->ShowEffectMoveing();
    };
    // The desktop has no native rating prompt: the game's own five-star card answers instead.
    ToolMgr::SetRatePrompt(RateStarWindow::Prompt());
    ADMgr::Instance().SetTipPresenter([](std::string_view key) {
        // Without a tip window the key is dropped and the ads carry on.
        if (VeskMsgTipWindow* tip = VeskMsgTipWindow::Instance()) tip->ShowTip(key);
    });
    AccountWindowSceneHooks::Instance().stopStarEffect = [] {
        LoadMgr::Instance().StopStarEffect();
    };
    LevelSceneHooks& scene = LevelSceneHooks::Instance();
    scene.showStartEffect = [](glm::vec3 startPos, int needCount) {
        LoadMgr::Instance().ShowStartEffect(startPos, needCount);
    };
    scene.showEffect = [](glm::vec3 screenPos) {
        // Praise can be asked for while the main window is absent; then nothing is shown. On a
        // screen 2668 pixels high the scale below comes to 2 pixels per unit.
        MainWindow* hud = MainWindow::Instance();
        if (!hud) return;
        const glm::vec2 screen(eng::Camera::ScreenSize());
        // The interface scaler fits the 1334-unit reference height to the screen.
        const float pixelsPerUnit = screen.y / 1334.0f;
        hud->ShowEffect(PraisePlacement::Place(
            screenPos, PraisePlacement::Counters(LoadMgr::Instance().levelComponent()), screen,
            pixelsPerUnit));
    };
    // Each caller offers every step of its kind; only the current one advances.
    scene.specialShown = [] {
        for (TutorialType step : {TutorialType::Wait_1, TutorialType::Wait_2, TutorialType::Wait_3})
            TutorialMgr::Instance().NextTutorial(step, true);
    };
    // Reached from BoxCtrlView::HideSpecial, which calls it on each hide, whether or not a reward
    // was visible.
    scene.specialHidden = [] {
        for (TutorialType step : {TutorialType::Click_1, TutorialType::Click_2, TutorialType::Click_3})
            TutorialMgr::Instance().NextTutorial(step, true);
    };
    // Gives the tutorial the world position of a drawer's tip glint. No value comes back without a
    // level, for an index outside the list or when the glint is gone: with 3 drawers, 0 to 2 are
    // accepted and 3 is not.
    TutorialMgr::Instance().rewardPointOf = [](int boxIndex) -> std::optional<glm::vec3> {
        LevelCtrlView* level = LoadMgr::Instance().levelComponent();
        if (!level || boxIndex < 0 || static_cast<std::size_t>(boxIndex) >= level->boxComponents.size())
            return std::nullopt;
        eng::GameObject* glint =
            level->boxComponents[static_cast<std::size_t>(boxIndex)]->TipEffect().gameObject();
        if (!glint) return std::nullopt;
        return glint->transform().Position();
    };
}

// Sets the game up in dependency order: prefetching, component types, frame hooks, container,
// seams, ads and last the start scene. The loop is kept by reference and used again in Shutdown,
// so it must outlive this object.
GameBoot::GameBoot(eng::AppLoop& loop, const GameBootDesc& desc) : loop_(loop) {
    // The interface page and the music are the slowest things the first frames read, and the
    // loading window the first frame shows does without them (its sprites have a page of their
    // own): workers decode them meanwhile, for the main window and the music of the second frame.
    eng::AssetDatabase& assets = eng::AssetDatabase::Default();
    eng::AssetTraits<eng::SpriteAtlas>::PrefetchPage(assets, "Atlas/UI");
    eng::AssetTraits<eng::AudioClip>::Prefetch(assets, LocalAssetMgr::MusicPath(Launch::kMusic));
    RegisterComponents();
    eng::Scene& scene = eng::Scene::Active();
    // The hooks hold the scene that is active now by reference; Shutdown unhooks them before it
    // clears the scene.
    hooks_.push_back(loop.Hook(eng::FramePhase::Update, "scene update",
                               [&scene] { scene.Update(eng::Time::DeltaTime()); }));
    hooks_.push_back(loop.Hook(eng::FramePhase::LateUpdate, "scene late update",
                               [&scene] { scene.LateUpdate(eng::Time::DeltaTime()); }));
    // Destroyed objects are flushed at the end of the frame, after the update and late update
    // hooks are through with them.
    hooks_.push_back(
        loop.Hook(eng::FramePhase::EndOfFrame, "destroy", [&scene] { scene.FlushDestroyed(); }));
    hooks_.push_back(eng::Physics::Attach(loop));
    // The event system hooks into more than one place in the loop, so each id is kept for
    // Shutdown.
    for (auto id : eng::EventSystem::Attach(loop)) hooks_.push_back(id);
    hooks_.push_back(eng::TweenManager::Attach(loop));
    hooks_.push_back(eng::AudioSystem::Attach(loop));
    eng::Store::AttachToLoop(loop);
    // The catcher first, so the crash call-back object made next initialises it.
    if (desc.installCrashCatcher) {
        CrashCallBack::SetCatcher(std::make_shared<EngineCrashCatcher>());
        crashCallBack_ = std::make_unique<CrashCallBack>();
        crashCallBack_->Awake();
    }
    // Before the container's first access, which Launch's first frame makes.
    InstallTambleroxArchitecture();
    if (desc.localAnalytics) InstallLocalAnalytics();
    InstallSeams();
    StartAds(desc.ads);
    hooks_.push_back(VeskGames::AdManager::Attach(loop));
    // Last, because it adds Launch, which should find the container, the seams and the ads in
    // place.
    BuildStartScene();
}

// Turns the requested kind into a provider, whose ownership passes to the ad manager. A new kind
// needs its own case here; without one Start would be handed a null provider.
void GameBoot::StartAds(VeskGames::AdProviderKind kind) {
    std::unique_ptr<VeskGames::IAdProvider> provider;
    switch (kind) {
        case VeskGames::AdProviderKind::Local:
            provider = std::make_unique<LocalAdProvider>();
            break;
        case VeskGames::AdProviderKind::None:
            provider = std::make_unique<VeskGames::NeverReadyAdProvider>();
            break;
        case VeskGames::AdProviderKind::Fail:
            provider = std::make_unique<VeskGames::FailingAdProvider>();
            break;
    }
    VeskGames::AdManager::Instance().Start(std::move(provider));
}

GameBoot::~GameBoot() {
    // Uses Shutdown's default for the container. A caller that wants the other choice must call
    // Shutdown itself before destruction.
    if (!shutDown_) Shutdown();
}

void GameBoot::Shutdown(ContainerAtShutdown container) {
    if (shutDown_) return;
    // Set before any work, so a second call, even one made from a quit hook, returns at once.
    shutDown_ = true;
    // Quit hooks first, while everything they may touch still exists; routines stop with it.
    loop_.Shutdown();
    // Once the ids are removed, the loop can no longer call into the scene that is emptied below.
    for (auto id : hooks_) loop_.Unhook(id);
    hooks_.clear();
    crashCallBack_.reset();
    VeskGames::AdManager::Instance().Stop();
    // The presenter is taken out before the windows go, so no later ad message looks for a tip
    // window.
    ADMgr::Instance().SetTipPresenter(nullptr);
    // The level views hold scene objects and listeners on the container: they go before both.
    LoadMgr::Instance().ResetForTests();
    eng::Scene::Active().Clear();
    // Windows were scene objects; the registry keeps only names and handles to them now.
    WindowMgr::Instance().Clear();
    // Any other choice leaves the container and what it holds in place after the shutdown.
    if (container == ContainerAtShutdown::Release) App::ResetForTests();
    // The state manager and the input are process-wide and outlive this object; resetting them
    // lets another boot in the same process begin from None with no leftover input.
    GameStateMgr::Instance().curState = GameState::None;
    GameStateMgr::Instance().preState = GameState::None;
    eng::Input::Reset();
}

// Creates the few objects the game starts from: camera, light, event system and Launch.
void GameBoot::BuildStartScene() {
    eng::Scene& scene = eng::Scene::Active();
    eng::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // The rotation is set once here; FloorCtrlView::RefreshFloorView later moves the camera but
    // does not turn it.
    cameraObject.transform().SetLocalEulerAngles(FloorCtrlView::CameraEulerAngles);
    eng::CameraDesc camera;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 200.0f;
    cameraObject.AddComponent<eng::Camera>(camera);
    // Touches reach everything but the "Ignore Raycast" layer (slot anchors, jar pieces' helpers).
    eng::PhysicsRaycasterDesc raycaster;
    // A negative index means the layer is unknown; the mask then stays as it is, since shifting by
    // a negative number is undefined. Index 2, for example, would clear the bit of value 4.
    if (const int ignore = eng::Layers::NameToLayer("Ignore Raycast"); ignore >= 0)
        raycaster.eventMask &= ~(1u << ignore);
    cameraObject.AddComponent<eng::PhysicsRaycaster>(raycaster);

    eng::GameObject& sun = scene.CreateObject("Directional Light");
    sun.transform().SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
    sun.AddComponent<eng::Light>();

    // The touch panel relay finds its targets through the current event system and passes nothing
    // on without one.
    scene.CreateObject("EventSystem").AddComponent<eng::EventSystem>();
    scene.CreateObject("Launch").AddComponent<Launch>();
}

// The reference is good only while the start scene stands; Shutdown clears the scene and Launch
// with it.
Launch& GameBoot::GetLaunch() const {
    return Launch::Instance();
}

// Requires an existing main camera, as the pointer is dereferenced unchecked: call it after
// construction and before Shutdown.
eng::Camera& GameBoot::MainCamera() const {
    return *eng::Camera::Main();
}
