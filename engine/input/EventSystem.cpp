// Pointer event processing; see EventSystem.h. Relies on BaseRaycaster's registry, Input's queue
// and ExecuteEvents for delivery; times come from Time's unscaled clock.
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/BaseRaycaster.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {

// Never destroyed: systems of a process-wide scene unregister while statics are torn down.
std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*>& list = *new std::vector<EventSystem*>;
    return list;
}
void Remove(EventSystem* system) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

// True when a sorts before b. Between different ray casters the priority decides first, then
// camera depth if both have a camera; after that come sorting layer and order. Hit depth counts
// only within one ray caster, so hits of two casters that tie so far go by the nearer distance,
// and last by the lower index.
bool Better(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* ma = a.module.Get();
    BaseRaycaster* mb = b.module.Get();
    if (ma != mb) {
        const int pa = ma ? ma->SortOrderPriority() : 0;
        const int pb = mb ? mb->SortOrderPriority() : 0;
        if (pa != pb) return pa > pb;
        const Camera* ca = ma ? ma->EventCamera() : nullptr;
        const Camera* cb = mb ? mb->EventCamera() : nullptr;
        if (ca && cb && ca->Depth() != cb->Depth()) return ca->Depth() > cb->Depth();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (ma == mb && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

}  // namespace

EventSystem::~EventSystem() { Remove(this); }

// The system that was enabled first among those still enabled; when it is disabled the next one
// takes over.
EventSystem* EventSystem::Current() {
    auto& list = Registry();
    return list.empty() ? nullptr : list.front();
}

void EventSystem::OnEnable() { Registry().push_back(this); }

void EventSystem::OnDisable() {
    Remove(this);
    // Leave no hover or press half-done for handlers that outlive this system.
    if (pressed_) {
        // Lowered before Release, so a handler that disables this system again does not release
        // the same press twice.
        pressed_ = false;
        Release();
    }
    UpdateHover(nullptr);
}

void EventSystem::RaycastAll(const PointerEventData& data,
                             std::vector<RaycastResult>& results) const {
    results.clear();
    // Copy: a ray caster may enable or disable others while it casts.
    const std::vector<BaseRaycaster*> casters = BaseRaycaster::All();
    for (BaseRaycaster* caster : casters) {
        // The copied list may still name casters that an earlier one has just disabled.
        if (caster->IsActiveAndEnabled()) caster->Raycast(data, results);
    }
    std::stable_sort(results.begin(), results.end(), Better);
}

// Sorts all hits, then takes the first valid one; with none it returns an empty result, which the
// callers treat as no object. The member buffer keeps its memory between samples.
RaycastResult EventSystem::FirstHit(const PointerEventData& data) {
    RaycastAll(data, scratch_);
    for (const RaycastResult& r : scratch_)
        if (r.IsValid()) return r;
    return {};
}

void EventSystem::Process() {
    for (const PointerSample& sample : Input::TakeSamples()) {
        if (!IsActiveAndEnabled()) return;  // a handler switched the system off
        ProcessSample(sample);
    }
}

void EventSystem::ProcessSample(const PointerSample& sample) {
    PointerEventData& p = pointer_;
    p.used = false;
    // Must be computed before p.position is overwritten. A press starts at 0 because a finger may
    // land far from the last position: after (100, 100), a touch at (400, 300) is not a movement
    // of (300, 200).
    p.delta = sample.phase == PointerPhase::Down ? glm::vec2(0.0f) : sample.position - p.position;
    p.position = sample.position;
    p.pointerCurrentRaycast = FirstHit(p);

    switch (sample.phase) {
        case PointerPhase::Down:
            if (pressed_) Release();  // a lost release: finish the old press first
            // Hover is brought up to date before the press, so an object gets its enter event
            // ahead of its down event.
            UpdateHover(p.pointerCurrentRaycast.gameObject.Get());
            pressed_ = true;
            Press();
            break;
        case PointerPhase::Move:
            UpdateHover(p.pointerCurrentRaycast.gameObject.Get());
            if (pressed_) MoveWhilePressed();
            break;
        case PointerPhase::Up:
            // The press may already have been ended by OnDisable, in which case this release
            // belongs to nothing.
            if (!pressed_) break;
            pressed_ = false;
            Release();
            // A lifted finger hovers nothing; a mouse keeps hovering.
            if (sample.source != PointerSource::Mouse) UpdateHover(nullptr);
            break;
    }
}

void EventSystem::Press() {
    PointerEventData& p = pointer_;
    GameObject* current = p.pointerCurrentRaycast.gameObject.Get();
    p.eligibleForClick = true;
    p.dragging = false;
    // Set before any handler runs, so a PointerDown or InitializePotentialDrag handler can turn
    // the threshold off for this press.
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(current, p, EventTriggerType::PointerDown);
    // Without a down handler the click handler still counts as pressed, so a click can come.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler(current, EventTriggerType::PointerClick);
    const double now = Time::UnscaledTimeSinceStart();
    // Compares with the previous press, not the first of the series: every press on the same
    // object within kMultiClickTime of the one before raises the count, and a press elsewhere or
    // too late starts again at 1.
    if (pressed && pressed == p.lastPress.Get() && now - p.clickTime < kMultiClickTime)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed;
    p.rawPointerPress = current;
    p.lastPress = pressed;

    // Looked up apart from the pressed object, so a button can take the press while a parent that
    // scrolls takes the drag.
    GameObject* drag = ExecuteEvents::GetEventHandler(current, EventTriggerType::Drag);
    p.pointerDrag = drag;
    if (drag) ExecuteEvents::Execute(drag, p, EventTriggerType::InitializePotentialDrag);
}

void EventSystem::MoveWhilePressed() {
    PointerEventData& p = pointer_;
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        // Measured in a straight line from the press position, so many tiny moves still add up.
        // With a threshold of 10, moving from (0, 0) to (6, 7) is about 9.2 and does nothing,
        // while (6, 8) is exactly 10 and starts the drag.
        const float moved = glm::length(p.position - p.pressPosition);
        if (p.useDragThreshold && moved < dragThreshold_) return;
        ExecuteEvents::Execute(drag, p, EventTriggerType::BeginDrag);
        p.dragging = true;
    }
    // A drag taken by another object than the pressed one ends that press without a click.
    GameObject* pressed = p.pointerPress.Get();
    if (pressed && pressed != drag) {
        ExecuteEvents::Execute(pressed, p, EventTriggerType::PointerUp);
        p.eligibleForClick = false;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
    }
    // Read again because the handlers above may have destroyed the dragged object or cleared the
    // reference.
    if (GameObject* still = p.pointerDrag.Get()) ExecuteEvents::Execute(still, p, EventTriggerType::Drag);
}

// Ends a press in a fixed order: PointerUp, then either a click or a drop, then EndDrag.
// pointerDrag stays set until the end, so a drop handler can still see what was dragged onto it.
void EventSystem::Release() {
    PointerEventData& p = pointer_;
    GameObject* current = p.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressed = p.pointerPress.Get();
    if (pressed) ExecuteEvents::Execute(pressed, p, EventTriggerType::PointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler(current, EventTriggerType::PointerClick);
    // Compares handlers, not hit objects: pressing a button's label and releasing over its icon
    // still clicks if both lead up to the same button.
    if (pressed && pressed == clickHandler && p.eligibleForClick) {
        ExecuteEvents::Execute(pressed, p, EventTriggerType::PointerClick);
    } else if (p.pointerDrag && p.dragging) {
        ExecuteEvents::ExecuteHierarchy(current, p, EventTriggerType::Drop);
    }
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
    if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
        ExecuteEvents::Execute(drag, p, EventTriggerType::EndDrag);
    p.dragging = false;
    p.pointerDrag.Reset();
}

// Keeps p.hovered as the chain from the object under the pointer up to its outermost parent, and
// sends events only for the difference. With A and B both under Panel under Root, going from A to
// B finds Panel as the common ancestor: A exits, B enters, and the list changes from A, Panel,
// Root to B, Panel, Root.
void EventSystem::UpdateHover(GameObject* target) {
    PointerEventData& p = pointer_;
    // Drop hovered objects that died.
    std::erase_if(p.hovered, [](const WeakRef<GameObject>& h) { return !h; });
    if (!target) {
        // Exit innermost first.
        std::vector<WeakRef<GameObject>> leaving;
        // Emptied before the handlers run, so an exit handler that leads back here does not send
        // the same exits again.
        leaving.swap(p.hovered);
        for (const auto& h : leaving)
            if (GameObject* g = h.Get()) ExecuteEvents::Execute(g, p, EventTriggerType::PointerExit);
        p.pointerEnter.Reset();
        return;
    }
    if (p.pointerEnter.Get() == target && !p.hovered.empty()) return;

    auto isHovered = [&](const GameObject* g) {
        return std::any_of(p.hovered.begin(), p.hovered.end(),
                           [g](const WeakRef<GameObject>& h) { return h.Get() == g; });
    };
    // The first ancestor of the target (itself included) that is already hovered.
    GameObject* common = nullptr;
    // If nothing matches, common stays null: the whole old chain exits and the whole new one
    // enters.
    for (GameObject* g = target; g; g = g->Parent()) {
        if (isHovered(g)) {
            common = g;
            break;
        }
    }
    // Exit what lies below the common ancestor, innermost first.
    std::vector<WeakRef<GameObject>> kept;
    // Weak references, since an exit handler may destroy objects later in the list; those are then
    // skipped.
    std::vector<WeakRef<GameObject>> leaving;
    for (const auto& h : p.hovered) {
        GameObject* g = h.Get();
        const bool stays = common && (g == common || common->IsChildOf(*g));
        (stays ? kept : leaving).push_back(h);
    }
    p.hovered = std::move(kept);
    for (const auto& h : leaving)
        if (GameObject* g = h.Get()) ExecuteEvents::Execute(g, p, EventTriggerType::PointerExit);
    p.pointerEnter = target;
    // Enter from the outermost new object inwards.
    std::vector<GameObject*> entering;
    // Stops below the common ancestor, so parents that stay hovered get no second enter event.
    for (GameObject* g = target; g && g != common; g = g->Parent()) entering.push_back(g);
    std::vector<WeakRef<GameObject>> inner;
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        ExecuteEvents::Execute(*it, p, EventTriggerType::PointerEnter);
        inner.emplace_back(*it);
    }
    // hovered keeps innermost first.
    std::reverse(inner.begin(), inner.end());
    // The kept ancestors go behind the new objects, which restores the innermost-first order that
    // the exit loops rely on.
    inner.insert(inner.end(), p.hovered.begin(), p.hovered.end());
    p.hovered = std::move(inner);
}

// The hooks capture no system: Current() is asked every frame, so they keep working when systems
// are switched or destroyed, and do nothing in the Events phase while none is enabled. The
// returned ids are the only record of the two hooks kept here.
std::vector<AppLoop::HookId> EventSystem::Attach(AppLoop& loop) {
    return {loop.Hook(FramePhase::Events, "event system",
                      [] {
                          if (EventSystem* system = Current()) system->Process();
                      }),
            loop.Hook(FramePhase::EndOfFrame, "input frame", [] { Input::EndFrame(); })};
}

}  // namespace eng
