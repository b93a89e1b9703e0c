// Shared set-up of the window tests: a 750 x 1334 screen, an event system, the component types
// registered, the real UI root and interface parts from the asset root, and the small test
// windows of fixtures/ui added to the same database. Test windows record their hooks in order.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowComponents.h"
#include "game/ui/WindowMgr.h"
#include "game/util/LangProxy.h"
#include "game/util/LocalAssetMgr.h"

namespace window_test {

// Every hook call of every recording window, as "<window>:<hook>".
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

template <class Self>
class RecordingWindow : public BaseWindowWrapper<Self> {
protected:
    void InitCtrl() override { Record("InitCtrl"); }
    void OnPreOpen() override { Record("OnPreOpen"); }
    void InitMsg() override { Record("InitMsg"); }
    void OnOpen() override { Record("OnOpen"); }
    void ClearMsg() override {
        Record("ClearMsg");
        BaseWindow::ClearMsg();
    }
    void OnPreClose() override { Record("OnPreClose"); }
    void OnClose() override {
        Record("OnClose");
        BaseWindow::OnClose();
    }

private:
    void Record(const char* hook) { HookLog().push_back(this->WindowName() + ":" + hook); }
};

}  // namespace window_test

// Test windows at global scope, so their class names are their plain names.
class PlainWindow final : public window_test::RecordingWindow<PlainWindow> {};
class FadeWindow final : public window_test::RecordingWindow<FadeWindow> {};
class MaskedWindow final : public window_test::RecordingWindow<MaskedWindow> {};
class OtherMaskedWindow final : public window_test::RecordingWindow<OtherMaskedWindow> {};
class GroupWindowA final : public window_test::RecordingWindow<GroupWindowA> {};
class GroupWindowB final : public window_test::RecordingWindow<GroupWindowB> {};
class GroupFiveWindow final : public window_test::RecordingWindow<GroupFiveWindow> {};
class CustomWindow final : public window_test::RecordingWindow<CustomWindow> {};
class AnimWindow final : public window_test::RecordingWindow<AnimWindow> {};
class SlideWindow final : public window_test::RecordingWindow<SlideWindow> {};
class TipsWindow final : public window_test::RecordingWindow<TipsWindow> {};
class SystemWindow final : public window_test::RecordingWindow<SystemWindow> {};
// Built from the shared UI kit (assets/ui/Prefab/Kit), as the game's windows are.
class KitWindow final : public window_test::RecordingWindow<KitWindow> {};

// Binds a control whose path is not in its template, and one that is.
class BrokenPathWindow final : public BaseWindowWrapper<BrokenPathWindow> {
public:
    WindowCtrl<eng::Button> btnMissing;
    WindowCtrl<eng::Text> txtMissing;
    WindowCtrl<eng::Image> imgPanel;

protected:
    void InitCtrl() override {
        btnMissing = GetControl<eng::Button>("Root/BG/btnAds");
        txtMissing = GetControl<eng::Text>("Root/Title");
        imgPanel = GetControl<eng::Image>("Root");
    }
};

namespace window_test {

inline void RegisterTestWindows() {
    RegisterWindow<PlainWindow>();
    RegisterWindow<FadeWindow>();
    RegisterWindow<MaskedWindow>();
    RegisterWindow<OtherMaskedWindow>();
    RegisterWindow<GroupWindowA>();
    RegisterWindow<GroupWindowB>();
    RegisterWindow<GroupFiveWindow>();
    RegisterWindow<CustomWindow>();
    RegisterWindow<AnimWindow>();
    RegisterWindow<SlideWindow>();
    RegisterWindow<TipsWindow>();
    RegisterWindow<SystemWindow>();
    RegisterWindow<KitWindow>();
    RegisterWindow<BrokenPathWindow>();
}

inline std::filesystem::path FixtureFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "ui";
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::Reset();
        eng::Input::Reset();
        eng::Camera::SetScreenSize(screen);
        eng::RegisterRenderComponents();
        eng::RegisterCameraComponent();
        eng::RegisterInputComponents();
        eng::RegisterUIComponents();
        RegisterWindowComponents();
        RegisterUtilComponents();  // the UI kit's texts carry LangProxy
        RegisterTestWindows();
        eng::Scene::SetActive(&scene);
        LocalAssetMgr::Instance().UseDatabase(assets);
        AddFixtures();
        WindowMgr::Instance().Clear();
        HookLog().clear();
        events = &scene.CreateObject("EventSystem").AddComponent<eng::EventSystem>();
        root = UIRootTwoD::Ensure();
        ASSERT_NE(root, nullptr) << "the UI root template did not load from " << assets.Root();
    }

    void TearDown() override {
        eng::TweenManager::Main().KillAll();
        WindowMgr::Instance().Clear();
        scene.Clear();
        eng::Scene::SetActive(nullptr);
        LocalAssetMgr::Instance().UseDatabase(eng::AssetDatabase::Default());
        eng::Input::Reset();
        eng::Camera::SetScreenSize({540, 960});
        eng::Time::Reset();
    }

    // Every fixture file "fixtures/ui/Win_X.json" as the template "ui/Win_X".
    void AddFixtures() {
        for (const auto& entry : std::filesystem::directory_iterator(FixtureFolder())) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string path = "ui/" + entry.path().stem().string();
            std::vector<std::string> errors;
            auto made = eng::Template::FromText(text.str(), path + ".json", errors, assets);
            ASSERT_TRUE(made) << path << ": " << (errors.empty() ? "" : errors.front());
            assets.Add<eng::Template>(path, made);
        }
    }

    // Advances tweens by `seconds` of unscaled time in frames of `step`, with the game paused
    // (windows must animate on unscaled time).
    void Tick(float seconds, float step = 0.02f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += step)
            eng::TweenManager::Main().Update(0.0f, step);
    }

    std::vector<std::string> Hooks(const std::string& window) const {
        std::vector<std::string> out;
        const std::string prefix = window + ":";
        for (const auto& line : HookLog())
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }

    // A finger press and release at `at` (pixels, origin bottom-left), through Input and the
    // event system with every enabled ray caster.
    void Tap(glm::vec2 at) {
        eng::Input::InjectPointerDown(at);
        events->Process();
        eng::Input::InjectPointerUp(at);
        events->Process();
    }

    glm::ivec2 screen{750, 1334};
    eng::AssetDatabase assets{eng::Paths::AssetRoot()};
    eng::Scene scene;
    eng::EventSystem* events = nullptr;
    UIRootTwoD* root = nullptr;
};

}  // namespace window_test
