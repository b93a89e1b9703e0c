// The level's panel relay: also passes press, release and a short tap to the first object under
// the finger that is not the panel (engine ray casts; a release the object under the finger as it
// was lifted); the stopwatch runs on unscaled time.
#pragma once

#include <optional>

#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "game/scene/BaseEventTriggerSend.h"

class BasePassEventTriggerSend : public BaseEventTriggerSend {
public:
    using BaseEventTriggerSend::BaseEventTriggerSend;

    bool oncePointDown = false;  // from a press on the panel until the next release
    double timer = 0.0;          // unscaled time of the last press on the panel
    static constexpr double clickOffset = 0.5;

    // Raises UIDown, passes the press on and restarts the stopwatch.
    void OnPointDown(eng::PointerEventData& data) override;
    // Only after a press on the panel: raises UIUp, passes the release on, and within clickOffset
    // of the press also passes a click, both to what was under the finger before UIUp was handled.
    void OnPointUp(eng::PointerEventData& data) override;

    // Delivers `kind` to the first hit under the pointer (nearest first, as the event system
    // orders them) that is not the panel's own hit, with that hit as the current and the press
    // ray-cast result. Nothing without such a hit.
    static void PassEvent(const eng::PointerEventData& data, eng::EventTriggerType kind);

private:
    // PassEvent in two steps, so a release can find its target before its own record is handled.
    static std::optional<eng::RaycastResult> PassTarget(const eng::PointerEventData& data);
    static void Deliver(const eng::RaycastResult& hit, const eng::PointerEventData& data,
                        eng::EventTriggerType kind);
};
