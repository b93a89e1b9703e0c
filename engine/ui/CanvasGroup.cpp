// Canvas group effects, folded from the root down so "ignore parent groups" cuts the chain.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIComponentKind.h"

namespace eng {

CanvasGroup::CanvasGroup(const CanvasGroupDesc& desc)
    : alpha_(std::clamp(desc.alpha, 0.0f, 1.0f)),
      interactable_(desc.interactable),
      blocksRaycasts_(desc.blocksRaycasts),
      ignoreParentGroups_(desc.ignoreParentGroups) {}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

// `parent` is a copy used as the running result, so several groups on one object combine in
// component order and disabled ones change nothing.
CanvasGroup::Effect CanvasGroup::Apply(const GameObject& object, Effect parent) {
    for (const auto& component : object.Components()) {
        if (KindOf(*component) != UIComponentKind::CanvasGroup) continue;
        auto* group = static_cast<const CanvasGroup*>(component.get());
        if (!group->IsEnabled()) continue;
        // Only what came from above is discarded; the group's own values still apply. Under 0.5, a
        // group of 0.8 gives 0.8 instead of 0.4.
        if (group->ignoreParentGroups_) parent = Effect{};
        parent.alpha *= group->alpha_;
        parent.interactable = parent.interactable && group->interactable_;
        parent.blocksRaycasts = parent.blocksRaycasts && group->blocksRaycasts_;
    }
    return parent;
}

// Ancestors are collected upwards but folded from the root down, because a group that ignores its
// parents must reset only what lies above it.
CanvasGroup::Effect CanvasGroup::Of(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* node = &object; node; node = node->Parent()) chain.push_back(node);
    Effect effect;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) effect = Apply(**it, effect);
    return effect;
}

}  // namespace eng
