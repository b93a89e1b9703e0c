// Floor view: theme and per-template placement of floor and camera.
#include "game/scene/FloorCtrlView.h"

#include <string>

#include "engine/render/Camera.h"
#include "game/core/LogTool.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefSkinConfig.h"
#include "game/util/LocalAssetMgr.h"

FloorCtrlView::FloorCtrlView(eng::GameObject& floor) : floor_(floor) {
    meshFloor_ = floor.GetComponent<eng::MeshRenderer>();
    if (eng::GameObject* wall = floor.Find("Wall"))
        meshWall_ = wall->GetComponent<eng::MeshRenderer>();
    else
        LogTool::WarnLog(*this, "floor " + floor.Name() + " has no part Wall");
    registerEventList.Add(
        GetModel<LevelDesignData>().ThemeID.Register([this](const int&) { RefreshView(); }));
    RefreshView();
}

void FloorCtrlView::RefreshView() {
    const int t = GetModel<LevelDesignData>().ThemeID.Value();
    if (!RefSkinConfig::GetRef(t + 1))
        LogTool::ErrLog(*this, "RefSkinConfig has no row " + std::to_string(t + 1) + " for theme " +
                                   std::to_string(t));
    const auto& assets = LocalAssetMgr::Instance();
    auto apply = [t](const eng::WeakRef<eng::MeshRenderer>& r,
                     const std::vector<LocalAssetMgr::MaterialPtr>& list) {
        eng::MeshRenderer* m = r.Get();
        if (!m || t < 0 || static_cast<std::size_t>(t) >= list.size() ||
            !list[static_cast<std::size_t>(t)])
            return;
        m->SetSharedMaterial(list[static_cast<std::size_t>(t)]);
    };
    apply(meshFloor_, assets.matFloor);
    apply(meshWall_, assets.matWall);
}

void FloorCtrlView::RefreshFloorView(int FloorNum) {
    glm::vec3 floorPos, cameraPos;
    switch (FloorNum) {
        case 2:
            floorPos = {0.4271f, 1.84f, -7.25f}, cameraPos = {0.0f, 11.23f, -8.9f};
            break;
        // Four and five floors: further back than their height alone asks, so the cabinets come
        // out near full size and their top rows' slots and items stay large enough for a finger
        // (docs/levels.md, "Cabinets and scene templates").
        case 4:
            floorPos = {0.4271f, 0.4f, -7.25f}, cameraPos = {0.0f, 10.1f, -11.3f};
            break;
        case 5:
            floorPos = {0.4271f, -0.5f, -7.25f}, cameraPos = {0.0f, 11.1f, -13.3f};
            break;
        case 6:
            floorPos = {0.4271f, -0.62f, -7.25f}, cameraPos = {0.0f, 9.5f, -11.24f};
            break;
        default:
            return;
    }
    if (eng::GameObject* floor = floor_.Get()) floor->transform().SetPosition(floorPos);
    if (eng::Camera* camera = eng::Camera::Main()) camera->transform().SetPosition(cameraPos);
}
