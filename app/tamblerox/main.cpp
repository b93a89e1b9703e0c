// The game's entry point: options, paths, the platform (window or headless), the game (or the demo
// scene with --demo), the frame loop or the --autoplay driver; screenshots and the --stats line.
#include <chrono>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "AutoPlay.h"
#include "DemoHud.h"
#include "DemoScene.h"
#include "StartTrace.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "WebSession.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebPage.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/UIDrawSource.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/scene/GameBoot.h"

namespace {

// Exit codes: 0 done, 1 could not start (no window/context/renderer), 2 bad command line,
// 3 the screenshot could not be written, 7 no game assets where they were looked for (the autoplay
// driver answers 4 and 5, the monkey 6: AutoPlay.h).
constexpr int kExitStartFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitScreenshot = 3;
constexpr int kExitNoAssets = 7;

}  // namespace

int main(int argc, char** argv) {
    const auto entered = std::chrono::steady_clock::now();
    // Before the first worker starts: the images and sounds decoded ahead on workers give their
    // pages back when freed.
    eng::MapLargeBlocksAlone();
    AppOptions options;
    std::string error;
    // A page's command line is its address's query.
    const std::vector<std::string> args =
        eng::kRunsInBrowser ? eng::WebPage::Arguments() : std::vector<std::string>(argv + 1, argv + argc);
    if (!AppOptions::Parse(args, options, &error)) {
        std::fprintf(stderr, "tamblerox: %s\n%s", error.c_str(), AppOptions::Usage());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    StartTrace trace(options.traceStart, entered);
    trace.Mark("options read");
    if (eng::kRunsInBrowser) {
        eng::Paths::SetAssetRoot(eng::WebPage::kAssetDir);
        eng::Paths::SetDataDir(eng::WebPage::kDataDir);
    }
    if (!options.assets.empty()) eng::Paths::SetAssetRoot(options.assets);
    if (!options.dataDir.empty()) eng::Paths::SetDataDir(options.dataDir);
    if (!options.cacheDir.empty()) eng::Paths::SetCacheDir(options.cacheDir);
    // A page's log is the browser console; a file would only grow in the player's storage.
    if (!eng::kRunsInBrowser) eng::Log::OpenFile(eng::Paths::DataDir() / "tamblerox.log");
    // Without its assets the game would show a blank screen for good.
    if (const std::string missing = GameBoot::MissingAssetsMessage(eng::Paths::AssetRoot());
        !options.demo && !missing.empty()) {
        eng::Log::Error(missing);  // one line, on stderr and in the log file
        return kExitNoAssets;
    }
    if (options.seed) eng::Random::Seed(*options.seed);
    if (!options.screenshot.empty() && options.headless) {
        std::fprintf(stderr, "tamblerox: --screenshot needs a renderer that draws; drop --headless "
                             "(SDL_VIDEODRIVER=offscreen renders without a display)\n");
        return kExitUsage;
    }

    // Before the platform, which unhooks itself from the loop when it goes.
    eng::AppLoop loop;
    eng::PlatformDesc desc;
    desc.headless = options.headless;
    desc.headlessSize = options.size;
    desc.window.size = options.size;
    desc.window.fullscreen = options.fullscreen;
    // A page cannot be handed compiled programs (WebGL); the browser keeps its own.
    if (!eng::kRunsInBrowser && !eng::Paths::CacheDir().empty())
        desc.programCache = eng::Paths::CacheDir() / "programs";
    // Screenshots are taken as fast as the frames come.
    desc.window.vsync = options.screenshot.empty();
    auto platform = eng::Platform::Create(desc, &error);
    if (!platform) {
        std::fprintf(stderr, "tamblerox: cannot start the display: %s\n", error.c_str());
        return kExitStartFailed;
    }

    trace.Mark("platform up");

    // Sound as soon as the device is open, which the first frames do not wait for; headless and
    // muted runs mix for nobody. Without a device the audio system logs one line and the game
    // carries on silent.
    if (!options.headless && !options.mute) eng::AudioSystem::Main().OpenInBackground();

    eng::Scene& scene = eng::Scene::Active();
    std::unique_ptr<GameBoot> game;
    std::optional<DemoHud> hud;
    std::optional<eng::UIDrawSources::Registration> hudRegistration;
    if (options.demo) {
        eng::RegisterRenderComponents();
        loop.Hook(eng::FramePhase::Update, "scene update", [&] { scene.Update(eng::Time::DeltaTime()); });
        loop.Hook(eng::FramePhase::LateUpdate, "scene late update", [&] { scene.LateUpdate(eng::Time::DeltaTime()); });
        loop.Hook(eng::FramePhase::EndOfFrame, "destroy", [&] { scene.FlushDestroyed(); });
        BuildDemoScene(scene, eng::AssetDatabase::Default());
        hud.emplace(eng::AssetDatabase::Default());
        hudRegistration.emplace(eng::UIDrawSources::Register(*hud));
    } else {
        GameBootDesc boot;
        boot.ads = options.ads;
        game = std::make_unique<GameBoot>(loop, boot);
    }
    trace.Mark("game built");
    platform->Attach(loop);
    trace.Attach(loop, *platform);

    int exitCode = 0;
    eng::FrameStats stats;
    auto last = std::chrono::steady_clock::now();
    auto lastPrint = last;
    int frame = 0;
    const int captureFrame = options.atFrame > 0 ? options.atFrame : 3;
    platform->SetAfterDraw([&](const eng::RenderStats& render) {
        ++frame;
        const auto now = std::chrono::steady_clock::now();
        stats.Add(std::chrono::duration<double>(now - last).count(), render);
        last = now;
        if (options.stats && now - lastPrint >= std::chrono::seconds(1)) {
            std::printf("%s\n", stats.Line().c_str());
            std::fflush(stdout);
            stats.Clear();
            lastPrint = now;
        }
        if (!options.screenshot.empty()) {
            const bool due = options.atTime >= 0 ? eng::Time::TimeSinceStart() >= options.atTime : frame >= captureFrame;
            if (due) {
                std::string why;
                auto image = platform->Screenshot();
                if (!image || !image->WritePng(options.screenshot, &why)) {
                    std::fprintf(stderr, "tamblerox: screenshot failed: %s\n", image ? why.c_str() : "nothing was drawn");
                    exitCode = kExitScreenshot;
                } else {
                    eng::Log::Info("screenshot written to " + options.screenshot);
                }
                loop.RequestQuit();
            }
        }
        if (options.frames > 0 && frame >= options.frames) loop.RequestQuit();
    });
    if (eng::kRunsInBrowser) {
        // Never returns: the browser runs the frames. An autoplay run (a benchmark, or the
        // browser test through --touch-coach) plays first; the game then goes on in real time.
        WebSession web(*platform);
        std::unique_ptr<AutoPlayRun> run;
        if (options.autoplay > 0) {
            run = std::make_unique<AutoPlayRun>(loop, options);
            if (options.touchCoach) {
                run->Player().SetPointerSink([&web](AutoPointer kind, glm::vec2 p) { web.QueueTouch(kind, p); });
                run->SetTurnGate([&web] { return web.TouchesDelivered(); });
            }
        }
        long long framesRun = 0;
        eng::RunMainLoop(loop, [&](float seconds) {
            if (run && !run->Step()) {
                run->Finish();
                run.reset();
            }
            if (!run) loop.RunFrame(seconds);
            web.PublishStatus(++framesRun);
        });
    }
    // Autoplay drives the frames itself; a screenshot taken meanwhile ends it like any run.
    if (options.autoplay > 0) {
        const int code = RunAutoPlay(loop, options);
        if (exitCode == 0) exitCode = code;
    } else if (options.monkey > 0) {
        const int code = RunMonkey(loop, options);
        if (exitCode == 0) exitCode = code;
    } else {
        eng::RunMainLoop(loop);
    }
    // The game's own shutdown saves the store and clears the scene while the renderer it draws
    // with still exists.
    if (game) {
        game->Shutdown();
        game.reset();
    } else {
        loop.Shutdown();
        scene.Clear();
    }
    trace.Mark("shut down");
    // A device still opening (a run of a few frames) is not waited for: the exit below ends it.
    if (!eng::AudioSystem::Main().IsOpening()) eng::AudioSystem::Main().Close();
    // Everything is saved: the process ends here. Tearing down the GL context, the window and the
    // driver's threads one by one (some 50 ms on llvmpipe) would keep nothing the exit does not.
    if (eng::Store::HasMain()) eng::Store::Main().Save();
    eng::Log::CloseFile();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
