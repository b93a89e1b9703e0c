// The passed event gets its own copy of the pointer data, so the panel's press and click
// bookkeeping in the event system stays as it was.
#include "game/scene/BasePassEventTriggerSend.h"

#include <optional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"

void BasePassEventTriggerSend::OnPointDown(eng::PointerEventData& data) {
    oncePointDown = true;
    Raise(TouchState::UIDown, data);
    PassEvent(data, eng::EventTriggerType::PointerDown);
    timer = eng::Time::UnscaledTimeSinceStart();
}

void BasePassEventTriggerSend::OnPointUp(eng::PointerEventData& data) {
    if (!oncePointDown) return;
    oncePointDown = false;
    // The release and the click go to what was under the finger when it was lifted: a window the
    // release itself opens there (the tip over a locked drawer) would otherwise take the click.
    const std::optional<eng::RaycastResult> target = PassTarget(data);
    Raise(TouchState::UIUp, data);
    if (!target) return;
    Deliver(*target, data, eng::EventTriggerType::PointerUp);
    if (eng::Time::UnscaledTimeSinceStart() - timer <= clickOffset)
        Deliver(*target, data, eng::EventTriggerType::PointerClick);
}

void BasePassEventTriggerSend::PassEvent(const eng::PointerEventData& data,
                                         eng::EventTriggerType kind) {
    if (const std::optional<eng::RaycastResult> target = PassTarget(data)) Deliver(*target, data, kind);
}

std::optional<eng::RaycastResult> BasePassEventTriggerSend::PassTarget(const eng::PointerEventData& data) {
    const eng::EventSystem* events = eng::EventSystem::Current();
    if (!events) return std::nullopt;
    std::vector<eng::RaycastResult> hits;
    events->RaycastAll(data, hits);
    const eng::GameObject* panel = data.pointerCurrentRaycast.gameObject.Get();
    for (const eng::RaycastResult& hit : hits) {
        const eng::GameObject* target = hit.gameObject.Get();
        if (target && target != panel) return hit;
    }
    return std::nullopt;
}

void BasePassEventTriggerSend::Deliver(const eng::RaycastResult& hit, const eng::PointerEventData& data,
                                       eng::EventTriggerType kind) {
    eng::GameObject* target = hit.gameObject.Get();
    if (!target || !target->IsActiveInHierarchy()) return;
    eng::PointerEventData passed = data;
    passed.pointerCurrentRaycast = hit;
    passed.pointerPressRaycast = hit;
    eng::ExecuteEvents::Execute(target, passed, kind);
}
