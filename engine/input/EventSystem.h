// The event system: takes the pointer samples from Input once per frame (the app loop's events
// phase), ray-casts each against every enabled ray caster, and sends pointer down, up, click,
// drag and enter/exit events to the objects hit (or their nearest handling parents).
// Sequence per pointer: down -> [begin drag -> drag ...] -> up -> click (same object, no drag) or
// drop -> end drag. A drag starts once the pointer moves DragThreshold() pixels from the press.
#pragma once

#include <vector>

#include "engine/core/AppLoop.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/Component.h"

namespace eng {

struct EventSystemDesc {
    float dragThreshold = 10.0f;  // pixels from the press before a drag begins
};

class EventSystem final : public Component {
public:
    explicit EventSystem(const EventSystemDesc& desc = {}) : dragThreshold_(desc.dragThreshold) {}

    // Two presses on the same object closer than this count as a double click (clickCount 2).
    static constexpr double kMultiClickTime = 0.3;

    ~EventSystem() override;

    // The first enabled event system, or nullptr.
    static EventSystem* Current();

    // Every hit under data.position from every enabled ray caster, best first: ray casters of
    // higher SortOrderPriority first (every UI caster before every 3D one), then higher sorting
    // layer and order, then (same caster) greater depth, then nearer, then each caster's order.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;

    // Handles every queued pointer sample; the app loop's events phase calls it once per frame.
    void Process();
    // Handles one sample as if it came from Input (tests and tools).
    void ProcessSample(const PointerSample& sample);

    const PointerEventData& Pointer() const { return pointer_; }
    // Whether the pointer is over any object a ray caster reports.
    bool IsPointerOverGameObject() const { return pointer_.pointerEnter.Get() != nullptr; }

    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // Hooks Current()->Process() into the events phase and Input::EndFrame into the end of the
    // frame. Returns the ids to unhook.
    static std::vector<AppLoop::HookId> Attach(AppLoop& loop);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RaycastResult FirstHit(const PointerEventData& data);
    void Press();
    void Release();
    void MoveWhilePressed();
    // Exit to objects the pointer left, enter to those it is now over (shared ancestors get
    // neither), as Unity-style hover does.
    void UpdateHover(GameObject* target);

    PointerEventData pointer_;
    bool pressed_ = false;
    float dragThreshold_ = 10.0f;
    std::vector<RaycastResult> scratch_;
};

}  // namespace eng
