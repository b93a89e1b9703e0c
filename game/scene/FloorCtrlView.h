// The floor and wall behind the cabinet: theme materials, and the floor and camera placement for
// the level template's number of floors. Plain object living for the process; the camera's
// rotation is the scene's (CameraEulerAngles), only positions change here.
#pragma once

#include <glm/vec3.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "game/core/App.h"
#include "game/core/ILogInterface.h"
#include "game/core/UnregisterHandle.h"

class FloorCtrlView : public ILogInterface, protected AppAccess {
public:
    // The fixed rotation of the level camera (degrees, applied z, x, y): looking down into the
    // open drawers from above and in front. The scene sets it once on its main camera.
    static constexpr glm::vec3 CameraEulerAngles{60.0f, 0.0f, 0.0f};

    // Wraps an instance of "General"/"floor": its mesh and the mesh of "Wall"; follows ThemeID.
    explicit FloorCtrlView(eng::GameObject& floor);

    // Floor and wall materials of the current theme.
    void RefreshView();
    // Floor and camera positions for FloorNum 2, 4, 5 or 6 (the shipped cabinets have at most 5:
    // taller ones cannot show slots large enough for a finger); any other value changes nothing.
    void RefreshFloorView(int FloorNum);

    eng::GameObject* gameObject() const { return floor_.Get(); }

private:
    eng::WeakRef<eng::GameObject> floor_;
    eng::WeakRef<eng::MeshRenderer> meshFloor_;
    eng::WeakRef<eng::MeshRenderer> meshWall_;
    UnregisterList registerEventList;
};
