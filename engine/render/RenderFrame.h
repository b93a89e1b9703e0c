// Everything one rendered frame needs, gathered from the scene (or built by hand in tests and
// benchmarks): camera, light, mesh draws, particle billboards and the UI draw list.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Billboard.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/UIDrawList.h"

namespace eng {

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec4 clearColor{0.96f, 0.87f, 0.74f, 1.0f};
};

// One directional light plus a hemisphere ambient (sky colour from above, ground from below).
struct LightSetup {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));  // the way the light travels
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    glm::vec3 skyColor{0.62f, 0.60f, 0.62f};
    glm::vec3 groundColor{0.36f, 0.30f, 0.27f};
    bool shadows = true;
    float shadowStrength = 0.55f;  // 0 = no darkening, 1 = only ambient in shadow
};

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    glm::mat4 world{1.0f};
    std::uint32_t subMesh = 0;
    bool castShadows = true;
};

struct RenderFrame {
    glm::ivec2 size{540, 960};  // framebuffer pixels
    CameraView camera;
    LightSetup light;
    std::vector<MeshDraw> meshes;
    std::vector<BillboardBatch> billboards;
    UIDrawList ui;

    void Clear() {
        meshes.clear();
        billboards.clear();
        ui.Clear();
    }
};

}  // namespace eng
