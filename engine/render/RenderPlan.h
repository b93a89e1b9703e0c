// Turns a RenderFrame into the draws a backend issues: opaque meshes instanced per (mesh, material
// without "_Color", winding), transparent meshes back to front, billboards expanded to camera-facing
// quads, UI quads batched by up to kUITextureSlots textures (world canvases' apart from the screen's). Every backend draws from the same
// plan, so the null renderer's counts are the GL renderer's counts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderFrame.h"

namespace eng {

inline constexpr int kUITextureSlots = 4;

struct InstanceData {
    glm::mat4 world{1.0f};
    glm::vec4 color{1.0f};
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    SubMesh range;
    bool mirrored = false;  // world matrices with negative determinant: wound the other way
    bool castShadows = true;
    std::vector<InstanceData> instances;
};

struct UIBatchVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 clip;
    float textureSlot;
    glm::vec2 depthW;  // normalised device depth and clip w (0, 1 on screen canvases)
};

struct UIBatch {
    std::array<const Texture*, kUITextureSlots> textures{};
    int textureCount = 0;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool world = false;  // from world canvases: drawn after the opaque scene, depth-tested
};

struct BillboardVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct BillboardDraw {
    const Texture* texture = nullptr;  // null: the soft dot
    BillboardBlend blend = BillboardBlend::Alpha;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

struct RenderStats {
    int drawCalls = 0;  // every draw call, shadow pass included
    int shadowDrawCalls = 0;
    long long triangles = 0;
    int meshInstances = 0;
    int meshBatches = 0;
    int billboards = 0;
    int uiQuads = 0;
    int uiBatches = 0;
};

class RenderPlan {
public:
    // Rebuilds the plan; the frame must outlive its use (the plan keeps plain pointers into it).
    void Build(const RenderFrame& frame);

    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;  // back to front
    std::vector<BillboardVertex> billboardVertices;  // four per quad
    std::vector<BillboardDraw> billboardDraws;       // back to front
    std::vector<UIBatchVertex> uiVertices;           // four per quad: bl, br, tr, tl
    std::vector<UIBatch> uiBatches;                  // in paint order, world canvases' batches first
    bool shadows = false;
    glm::mat4 lightViewProjection{1.0f};  // world to the shadow map's clip space
    // Whether the shadow casters (their meshes and places) or the light moved since the previous
    // build with shadows: a backend keeps the shadow map it drew until then, and the stats count
    // the shadow pass only in the frames that redraw it.
    bool shadowsChanged = true;
    RenderStats stats;

private:
    void BuildMeshes(const RenderFrame& frame);
    void BuildShadowFrustum(const RenderFrame& frame);
    std::uint64_t ShadowKey() const;
    void BuildBillboards(const RenderFrame& frame);
    void BuildUI(const RenderFrame& frame);

    std::uint64_t shadowKey_ = 0;
    bool hasShadowKey_ = false;
};

}  // namespace eng
