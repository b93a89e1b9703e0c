// Scene to frame. Objects without a mesh, or whose mesh is empty, are skipped quietly: templates
// build their renderers before their meshes arrive.
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UIDrawSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace eng {

void SceneRenderer::Collect(const Scene& scene, const CameraView& camera, glm::ivec2 size, RenderFrame& frame,
                            std::uint32_t cullingMask) {
    frame.Clear();
    frame.size = size;
    frame.camera = camera;
    frame.light = LightSetup{};
    // The components list themselves while active and enabled, so nothing here walks the scene;
    // the lists hold every scene's, in the order added, as a scan of this scene would find them.
    for (const Light* light : Light::AllEnabled()) {
        if (&light->gameObject().scene() != &scene) continue;
        frame.light = light->Setup();
        break;
    }
    for (const MeshRenderer* renderer : MeshRenderer::AllEnabled()) {
        const GameObject& object = renderer->gameObject();
        if (&object.scene() != &scene) continue;
        if (((cullingMask >> (object.Layer() & 31)) & 1u) == 0) continue;
        const MeshFilter* filter = object.GetComponent<MeshFilter>();
        if (!filter || !filter->GetMesh()) continue;
        const auto& mesh = filter->GetMesh();
        const glm::mat4& world = object.transform().LocalToWorldMatrix();
        for (std::size_t i = 0; i < mesh->SubMeshCount(); ++i)
            frame.meshes.push_back({mesh, renderer->MaterialFor(i), world, static_cast<std::uint32_t>(i),
                                    renderer->castShadows});
    }
    BillboardSources::Collect(frame.billboards);
    UIDrawSources::Build(frame.ui, size);
}

void SceneRenderer::CollectMain(const Scene& scene, glm::ivec2 size, RenderFrame& frame) {
    if (const Camera* camera = Camera::Main()) {
        Collect(scene, camera->MakeView(), size, frame, camera->CullingMask());
        return;
    }
    CameraView view;
    view.position = {0, 1, -10};
    // Looking along +z with +x to the right, as an unrotated Camera does.
    view.view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::translate(glm::mat4(1), -view.position);
    view.projection = glm::perspective(glm::radians(60.0f), float(size.x) / float(std::max(size.y, 1)), 0.3f, 1000.0f);
    Collect(scene, view, size, frame);
}

}  // namespace eng
