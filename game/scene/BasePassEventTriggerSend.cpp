// The passed event gets its own copy of the pointer data, so the panel's press and click
// bookkeeping in the event system stays as it was.
#include "game/scene/BasePassEventTriggerSend.h"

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
    Raise(TouchState::UIUp, data);
    PassEvent(data, eng::EventTriggerType::PointerUp);
    if (eng::Time::UnscaledTimeSinceStart() - timer <= clickOffset) {
        PassEvent(data, eng::EventTriggerType::PointerClick);
    }
}

void BasePassEventTriggerSend::PassEvent(const eng::PointerEventData& data,
                                         eng::EventTriggerType kind) {
    const eng::EventSystem* events = eng::EventSystem::Current();
    if (!events) return;
    std::vector<eng::RaycastResult> hits;
    events->RaycastAll(data, hits);
    const eng::GameObject* panel = data.pointerCurrentRaycast.gameObject.Get();
    for (const eng::RaycastResult& hit : hits) {
        eng::GameObject* target = hit.gameObject.Get();
        if (!target || target == panel) continue;
        eng::PointerEventData passed = data;
        passed.pointerCurrentRaycast = hit;
        passed.pointerPressRaycast = hit;
        eng::ExecuteEvents::Execute(target, passed, kind);
        return;
    }
}
