// The example of docs/engine/ui.md, run as written: a canvas, a backdrop, a button and a tap.
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Builds a small interface by hand, without the fixture of the other UI tests, taps its button and
// counts the quads drawn. Input and screen size are static state, so both are set before the scene
// is made and again after it is gone.
TEST(UIDocExample, ACanvasAnImageAButtonAndATap) {
    eng::Input::Reset();
    eng::Camera::SetScreenSize({750, 1334});
    {
        eng::Scene scene;
        auto& events = scene.CreateObject("EventSystem").AddComponent<eng::EventSystem>();

        eng::GameObject& ui = scene.CreateObject("Canvas");
        ui.AddComponent<eng::RectTransform>();
        ui.AddComponent<eng::Canvas>();
        ui.AddComponent<eng::CanvasScaler>();
        ui.AddComponent<eng::GraphicRaycaster>();

        eng::RectTransformDesc full;
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        eng::GameObject& backdrop = scene.CreateObject("Backdrop", &ui);
        backdrop.AddComponent<eng::RectTransform>(full);
        eng::ImageDesc dim;
        dim.color = {0, 0, 0, 0.5f};
        backdrop.AddComponent<eng::Image>(dim);

        eng::RectTransformDesc okRect;
        okRect.anchoredPosition = {0, -100};
        okRect.sizeDelta = {200, 80};
        // Created after the backdrop, so it lies above that full-screen image and gets the tap.
        eng::GameObject& ok = scene.CreateObject("btnOk", &ui);
        ok.AddComponent<eng::RectTransform>(okRect);
        ok.AddComponent<eng::Image>();
        auto& button = ok.AddComponent<eng::Button>();
        int taps = 0;
        button.onClick.AddListener([&] { ++taps; });

        // The button's centre: 100 below the middle of the screen, 667 - 100 = 567. It reaches
        // from y 527 to 607.
        eng::Input::InjectPointerDown({375, 567});
        events.Process();
        eng::Input::InjectPointerUp({375, 567});
        events.Process();
        EXPECT_EQ(taps, 1);

        eng::UIDrawList list;
        eng::Canvas::BuildAll(list, {750, 1334});
        // One quad each for the backdrop and the button's image; the canvas adds none.
        EXPECT_EQ(list.QuadCount(), 2u);
    }
    // Runs outside the block, when the scene and its event system are already destroyed.
    eng::Input::Reset();
    eng::Camera::SetScreenSize({540, 960});
}

}  // namespace
