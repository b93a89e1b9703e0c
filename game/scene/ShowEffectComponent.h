// The combo text pop-up of the main window ("UI"/"GoldEffect"): one of its children, picked at
// random, rises 100 units while growing, then fades out and goes back to the object pool.
// Relies on the UI's RectTransform and CanvasGroup on the same object; runs on CoDelegator.
#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

class ShowEffectComponent : public eng::Component {
public:
    // Shows one child chosen uniformly at random, alone, fully opaque. The draw uses its own
    // generator, so an effect never changes a seeded board.
    void ReuseNode();
    // Starts the rise-and-fade routine; the object returns to the pool at its end.
    void ShowEffectMoveing();

    static constexpr float riseTime = 0.5f;
    static constexpr float fadeTime = 0.2f;
    static constexpr float riseHeight = 100.0f;

protected:
    void Awake() override;

private:
    static eng::Routine CoShowEffectMoveing(eng::WeakRef<ShowEffectComponent> self);

    eng::WeakRef<eng::RectTransform> moveNode;
    eng::WeakRef<eng::CanvasGroup> canvasGroup;
};
