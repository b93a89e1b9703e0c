// UI root start-up: the single-instance rule, the layer canvases and the UI camera by child name.
#include "game/ui/UIRootTwoD.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/LogTool.h"
#include "game/util/EMath.h"
#include "game/util/LocalAssetMgr.h"

// Keeps one UI root alive and sorts windows onto its layers. Ensure returns the existing root or
// instantiates the template, and Awake registers the new root and binds its canvases and camera.
// SortWindow then picks a canvas through CanvasFor. The shared state is the weak instance_, which
// Awake alone sets.
UIRootTwoD* UIRootTwoD::Instance() {
    UIRootTwoD* root = instance_.Get();
    // A root already marked for destruction counts as absent, so a new one can take its place.
    return root && !root->IsDestroying() ? root : nullptr;
}

UIRootTwoD* UIRootTwoD::Ensure() {
    if (UIRootTwoD* root = Instance()) return root;
    const auto source = LocalAssetMgr::Instance().Database().Load<eng::Template>("ui/UIRootTwoD");
    if (!source) {
        eng::Log::Error("[UIRootTwoD]:no UI root: the template ui/UIRootTwoD is missing");
        return nullptr;
    }
    eng::GameObject& made = source->Instantiate(nullptr);
    // The new root registers itself in Awake, so success is read back through Instance().
    if (UIRootTwoD* root = Instance()) return root;
    eng::Log::Error("[UIRootTwoD]:ui/UIRootTwoD carries no UIRootTwoD component");
    // Without the component the object is useless as a root, and it would otherwise stay in the
    // scene.
    eng::Destroy(&made);
    return nullptr;
}

void UIRootTwoD::Awake() {
    // A second root leaves before instance_ and the system canvas are set, so those of the first
    // stay in force.
    if (Instance() && Instance() != this) {
        eng::Destroy(&gameObject());
        eng::Log::Warning(" UIRoot2D Already Awaked !!! ");
        return;
    }
    instance_ = this;
    // A missing panel and a panel without a Canvas end the same way: a logged error and a null
    // canvas, while the other layers are still bound.
    const auto canvasOf = [this](const char* child) -> eng::Canvas* {
        eng::GameObject* panel = gameObject().Find(child);
        eng::Canvas* canvas = panel ? panel->GetComponent<eng::Canvas>() : nullptr;
        if (!canvas)
            LogTool::ErrLog(
                *this, std::string("no Canvas at \"") + child + "\" under " + gameObject().Name());
        return canvas;
    };
    normalCanvas = canvasOf("NormalPanel");
    modalCanvas = canvasOf("ModalPanel");
    tipCanvas = canvasOf("TipsPanel");
    systemCanvas = canvasOf("SystemPanel");
    // World points shown on the interface (the finger guide) land on the system canvas.
    EMath::SetSystemCanvas(systemCanvas ? &systemCanvas->transform() : nullptr);
    eng::GameObject* camera = gameObject().Find("UICamera");
    UICamera = camera ? camera->GetComponent<eng::Camera>() : nullptr;
    if (!UICamera) LogTool::ErrLog(*this, "no Camera at \"UICamera\" under " + gameObject().Name());
}

eng::Canvas* UIRootTwoD::CanvasFor(WindowType winType) const {
    switch (winType) {
        case WindowType::Normal:
            return normalCanvas.Get();
        case WindowType::Modal:
            return modalCanvas.Get();
        case WindowType::Tips:
            return tipCanvas.Get();
        case WindowType::System:
            return systemCanvas.Get();
    }
    // Reached when the value matches no enumerator, which a cast from an integer can produce.
    return nullptr;
}

void UIRootTwoD::SortWindow(eng::Transform& winTransform, WindowType winType) const {
    // With no canvas for the type, the window keeps its current parent.
    if (eng::Canvas* canvas = CanvasFor(winType))
        winTransform.gameObject().SetParent(&canvas->gameObject(), false);
}
