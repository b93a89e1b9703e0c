// Alpha, interactivity and ray-cast blocking for a whole subtree of UI: alphas multiply down
// nested groups, and any group that is not interactable or blocks no ray casts switches that off
// below it, until a group that ignores its parents. Read by Canvas, Graphic and Button.
#pragma once

#include "engine/scene/Component.h"

namespace eng {

class GameObject;

struct CanvasGroupDesc {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

class CanvasGroup final : public Component {
public:
    explicit CanvasGroup(const CanvasGroupDesc& desc = {});

    // Fadable (Tweens::Fade): alpha in 0..1.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // What the enabled groups on `object` and its ancestors add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Of(const GameObject& object);
    // Folds the enabled groups of `object` itself into `parent` (the effect above it).
    static Effect Apply(const GameObject& object, Effect parent);

private:
    float alpha_;
    bool interactable_;
    bool blocksRaycasts_;
    bool ignoreParentGroups_;
};

}  // namespace eng
