// Gathers a scene's frame for the renderer: every enabled MeshRenderer (with its MeshFilter) on an
// active object in the camera's layers, in the order added, the first enabled Light added, the
// registered billboard sources and UI sources. Relies on the components' own enabled lists, so
// its cost follows what is drawn, not the scene's size. Call after late update, once per frame.
#pragma once

#include <cstdint>

#include "engine/render/RenderFrame.h"

namespace eng {

class Scene;

class SceneRenderer {
public:
    // Fills `frame` (cleared first) for `camera`; `size` is the framebuffer in pixels.
    static void Collect(const Scene& scene, const CameraView& camera, glm::ivec2 size, RenderFrame& frame,
                        std::uint32_t cullingMask = 0xffffffffu);
    // The same, seen through the scene's main camera (Camera::Main()); without a camera, a view
    // from (0, 1, -10) looking along +z.
    static void CollectMain(const Scene& scene, glm::ivec2 size, RenderFrame& frame);
};

}  // namespace eng
