// A ray caster finds the objects under a pointer for the EventSystem. Enabled ray casters are
// listed process-wide; the EventSystem asks all of them and sorts the results (UI first, then
// 3D: see EventSystem::RaycastAll). The ui module and the game derive their own.
#pragma once

#include <vector>

#include "engine/input/PointerEventData.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera;

class BaseRaycaster : public Component {
public:
    // Priorities of the built-in kinds: every UI ray caster sorts before every 3D one.
    static constexpr int kPhysicsPriority = 0;
    static constexpr int kUIPriority = 1000;

    ~BaseRaycaster() override;

    // Appends the hits under data.position to `results`, in this caster's own order.
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    // The camera the hits are seen through, or nullptr (screen-space overlay UI).
    virtual Camera* EventCamera() const = 0;
    // Higher sorts first among different ray casters.
    virtual int SortOrderPriority() const = 0;

    // Enabled ray casters in the order they were enabled.
    static const std::vector<BaseRaycaster*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
