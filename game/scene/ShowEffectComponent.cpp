// Combo text pop-up.
#include "game/scene/ShowEffectComponent.h"

#include <algorithm>
#include <random>

#include "engine/core/Time.h"
#include "game/core/CoDelegator.h"
#include "game/util/BuiltInCurve.h"
#include "game/util/ObjectPool.h"

namespace {

// Seeded once, on the first call; later pop-ups continue the same sequence instead of restarting
// it.
std::minstd_rand& EffectRandom() {
    static std::minstd_rand generator{std::random_device{}()};
    return generator;
}

}  // namespace

void ShowEffectComponent::Awake() {
    // The cast gives null on a plain transform; the routine then still scales and fades, but does
    // not move.
    moveNode = dynamic_cast<eng::RectTransform*>(&transform());
    canvasGroup = gameObject().GetComponent<eng::CanvasGroup>();
    ReuseNode();
}

void ShowEffectComponent::ReuseNode() {
    eng::GameObject& o = gameObject();
    const std::size_t count = o.ChildCount();
    // Without children, count - 1 would wrap round to a huge unsigned range.
    if (count > 0) {
        std::uniform_int_distribution<std::size_t> pick(0, count - 1);
        const std::size_t chosen = pick(EffectRandom());
        for (std::size_t i = 0; i < count; ++i) o.GetChild(i).SetActive(i == chosen);
    }
    if (eng::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(1.0f);
}

void ShowEffectComponent::ShowEffectMoveing() {
    CoDelegator::Start(CoShowEffectMoveing(eng::WeakRef<ShowEffectComponent>(this)),
                       "ShowEffectMoveing", LivenessToken());
}

eng::Routine ShowEffectComponent::CoShowEffectMoveing(eng::WeakRef<ShowEffectComponent> self) {
    ShowEffectComponent* c = self.Get();
    if (!c) co_return;
    eng::RectTransform* node = c->moveNode.Get();
    // The rise is relative to this point: a start y of 40 ends at 140.
    const glm::vec2 start = node ? node->AnchoredPosition() : glm::vec2(0.0f);
    c->ReuseNode();
    float elapsed = 0.0f;
    while (true) {
        elapsed += eng::Time::DeltaTime();
        // Clamping input and result keeps the scale between 0.3 and 1. At t = 0.5 the node is 50
        // units up at scale 0.65.
        const float t = std::clamp(
            BuiltInCurve::Evaluate(EaseCurve::OutCubic, std::min(elapsed / riseTime, 1.0f)), 0.0f,
            1.0f);
        if (node) node->SetAnchoredPosition({start.x, start.y + riseHeight * t});
        c->transform().SetLocalScale(glm::vec3(0.3f + 0.7f * t));
        // Tested after the node is placed, so the end of the curve is applied before the loop
        // stops.
        if (elapsed >= riseTime) break;
        co_await eng::NextFrame{};
    }
    elapsed = 0.0f;
    while (true) {
        // Waiting first keeps the last rise frame's time from being counted again in the fade.
        co_await eng::NextFrame{};
        elapsed += eng::Time::DeltaTime();
        const float a = 1.0f - std::min(elapsed / fadeTime, 1.0f);
        if (eng::CanvasGroup* g = c->canvasGroup.Get()) g->SetAlpha(a);
        if (elapsed >= fadeTime) break;
    }
    ObjectPool::Instance().Recycle(&c->gameObject(), false);
}
