// Headless level-scene fixture for the view tests: a scene, a physics scene, the real container
// over an in-memory store with the shipped tables, the theme materials, the object pool, a main
// camera where the floor view puts it for two floors, and a frame loop with a fixed step of 1/60 s
// that runs scene updates, routines, tweens and physics in the engine's order.
#pragma once

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/AppLoop.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/scene/FloorCtrlView.h"
#include "game/scene/LevelSceneHooks.h"
#include "game/scene/GameBoot.h"
#include "game/scene/SceneComponents.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/ObjectPool.h"
#include "tests/scenarios/LevelScenario.h"

class SceneViewFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    static void RegisterOnce() { GameBoot::RegisterComponents(); }

    void SetUp() override {
        RegisterOnce();
        eng::Scene::SetActive(&scene);
        physics = std::make_shared<eng::PhysicsScene>();
        eng::PhysicsScene::SetActive(physics);
        world = std::make_unique<scenarios::LevelWorld>(7, level);
        LocalAssetMgr::Instance().Init();
        ObjectPool::Instance().Init();
        eng::GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 11.23f, -8.9f});
        cam.transform().SetLocalEulerAngles(FloorCtrlView::CameraEulerAngles);
        camera = &cam.AddComponent<eng::Camera>();
        eng::Camera::SetScreenSize({540, 960});
        loop = std::make_unique<eng::AppLoop>();
        eng::TweenManager::Attach(*loop);
        eng::Physics::Attach(*loop);
        loop->Hook(eng::FramePhase::Update, "scene",
                   [this] { scene.Update(eng::Time::DeltaTime()); });
        loop->Hook(eng::FramePhase::LateUpdate, "scene",
                   [this] { scene.LateUpdate(eng::Time::DeltaTime()); });
        loop->Hook(eng::FramePhase::EndOfFrame, "destroy", [this] { scene.FlushDestroyed(); });
    }

    void TearDown() override {
        LevelSceneHooks::Instance().Clear();
        eng::TweenManager::Main().KillAll();
        eng::RoutineRunner::Main().StopAll();
        loop.reset();
        scene.Clear();
        world.reset();
        eng::PhysicsScene::SetActive(nullptr);
        eng::Scene::SetActive(nullptr);
    }

    void Frames(int n) { loop->RunFrames(n, kDt); }
    // Runs whole frames until `seconds` of game time have passed since now.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }

    int level = 1;
    eng::Scene scene;
    std::shared_ptr<eng::PhysicsScene> physics;
    std::unique_ptr<scenarios::LevelWorld> world;
    std::unique_ptr<eng::AppLoop> loop;
    eng::Camera* camera = nullptr;
};
