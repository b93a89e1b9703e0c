// A scene of its own and a clean main tween manager per test; tweens are ticked by hand.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace tween_test {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene::SetActive(&scene);
        eng::TweenManager::Main().KillAll();
        eng::TweenManager::Main().Update(0.0f, 0.0f);
    }
    void TearDown() override {
        eng::TweenManager::Main().KillAll();
        eng::TweenManager::Main().Update(0.0f, 0.0f);
        eng::Scene::SetActive(nullptr);
    }
    // `frames` updates of `dt` scaled and `unscaledDt` (default: the same) unscaled seconds.
    void Tick(int frames, float dt, float unscaledDt = -1.0f) {
        for (int i = 0; i < frames; ++i)
            eng::TweenManager::Main().Update(dt, unscaledDt < 0 ? dt : unscaledDt);
    }
    eng::Transform& MakeObject(const char* name) { return scene.CreateObject(name).transform(); }

    eng::Scene scene;
};

}  // namespace tween_test
