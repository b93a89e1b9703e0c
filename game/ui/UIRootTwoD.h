// The UI root: one per run, holding the four layer canvases windows live under ("NormalPanel",
// "ModalPanel", "TipsPanel", "SystemPanel", drawn in that order) and the camera that renders the
// interface ("UICamera"). Made from the template "ui/UIRootTwoD"; a second root destroys itself.
#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Canvas.h"
#include "game/core/ILogInterface.h"
#include "game/ui/WindowType.h"

class UIRootTwoD final : public eng::Component, public ILogInterface {
public:
    // The root that woke first and is still alive, or nullptr.
    static UIRootTwoD* Instance();
    // Instance(), instantiating "ui/UIRootTwoD" into the active scene when there is none yet;
    // nullptr (logged) when that template is missing or carries no UIRootTwoD.
    static UIRootTwoD* Ensure();

    eng::WeakRef<eng::Canvas> normalCanvas;
    eng::WeakRef<eng::Canvas> modalCanvas;
    eng::WeakRef<eng::Canvas> tipCanvas;
    eng::WeakRef<eng::Canvas> systemCanvas;
    eng::WeakRef<eng::Camera> UICamera;

    // The canvas for a window type, or nullptr (a value outside 0..3, or a missing panel).
    eng::Canvas* CanvasFor(WindowType winType) const;
    // Re-parents the window under the canvas for `winType`, keeping its local placement. A value
    // outside 0..3 leaves it where it is.
    void SortWindow(eng::Transform& winTransform, WindowType winType) const;

protected:
    void Awake() override;

private:
    static inline eng::WeakRef<UIRootTwoD> instance_;
};
