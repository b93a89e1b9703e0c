// Everything the game needs around Launch before its first frame: component registrations, the
// frame hooks of the engine modules, the store, the crash catcher, the container's architecture,
// the seams between the windows and the level scene, and the start scene (camera, light, event
// system, Launch), and the one shutdown. The app, the console, the benchmarks and the end-to-end
// tests boot and end the same way. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppLoop.h"
#include "game/ads/IAdProvider.h"

namespace eng {
class Scene;
class Camera;
}  // namespace eng
class CrashCallBack;
class Launch;

// What a shutdown does with the container (App): the game, the tests and the benchmarks let it go
// with the scene; the console keeps the one its rules session owns and ends itself.
enum class ContainerAtShutdown { Release, Keep };

struct GameBootDesc {
    // The native crash catcher answers fatal signals; tests leave it out.
    bool installCrashCatcher = true;
    // Player analytics to analytics.jsonl in the data folder; tests install their own service.
    bool localAnalytics = true;
    // Who shows rewarded advertisements: the local sponsor card, none ever ready, or one that
    // fails to show (`--ads local|none|fail`).
    VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::Local;

    // The game booted inside another program (tests, the console's scene, benchmarks): that
    // program answers crashes and installs its own analytics service, if any; no advertisement is
    // ever ready unless it asks for a provider.
    static GameBootDesc Embedded(VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::None) {
        return {.installCrashCatcher = false, .localAnalytics = false, .ads = ads};
    }
};

class GameBoot {
public:
    // Frames the start-up takes: the loading window alone, presented; then the tables, the logic
    // and level 1's scene.
    static constexpr int kStartUpFrames = 2;

    // Registers every component type the game's templates name (engine modules, windows, scene
    // views). Safe to call more than once.
    static void RegisterComponents();

    // Why the game cannot start from the asset folder `root` (it or its level table is missing, or
    // it is empty): one line naming the folder searched and how to point at the right one
    // (--assets, TBX_ASSETS); "" when the folder holds the game's assets.
    static std::string MissingAssetsMessage(const std::filesystem::path& root);

    // Hooks the scene, physics, event system, tweens, audio and store into `loop`, installs the
    // services and the seams, and builds the start scene in Scene::Active(). The loop must
    // outlive this object; the Launch component runs the start-up on the loop's first frame.
    GameBoot(eng::AppLoop& loop, const GameBootDesc& desc = {});
    // Shuts down (releasing the container) unless Shutdown ran already.
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // The one way the game ends, in the order that leaves nothing running or leaking: the loop's
    // quit hooks and routines, this boot's hooks and crash catcher, the loader's level views, every
    // scene object, the window registry, the container (unless kept), the game state and the
    // pointer. Afterwards only destruction is left: of this object, then of the loop. Runs once.
    void Shutdown(ContainerAtShutdown container = ContainerAtShutdown::Release);
    bool IsShutDown() const { return shutDown_; }

    Launch& GetLaunch() const;
    eng::Camera& MainCamera() const;

private:
    void BuildStartScene();
    static void InstallSeams();
    static void StartAds(VeskGames::AdProviderKind kind);

    eng::AppLoop& loop_;
    std::vector<eng::AppLoop::HookId> hooks_;
    std::unique_ptr<CrashCallBack> crashCallBack_;
    bool shutDown_ = false;
};
