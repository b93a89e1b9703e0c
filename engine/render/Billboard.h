// The draw side of particles: camera-facing quads grouped by texture and blend, and the
// registry of sources (particle systems) that hand them to the renderer every frame.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/SourceRegistry.h"
#include "engine/render/Texture.h"

namespace eng {

enum class BillboardBlend { Alpha, Additive };

struct Billboard {
    glm::vec3 position{0.0f};  // world centre
    glm::vec2 size{1.0f};      // world width and height
    float rotation = 0.0f;     // radians, around the view direction
    glm::vec4 color{1.0f};
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top-left), u1, v1
};

struct BillboardBatch {
    std::shared_ptr<const Texture> texture;  // none: a soft round dot
    BillboardBlend blend = BillboardBlend::Alpha;
    std::vector<Billboard> billboards;
};

// Implemented by whatever simulates particles; called once per rendered frame, after late update.
class BillboardSource {
public:
    virtual ~BillboardSource() = default;
    // Appends this frame's quads (typically one batch per texture and blend).
    virtual void CollectBillboards(std::vector<BillboardBatch>& out) const = 0;
};

// Process-wide list of live sources. Register returns a token; the source is listed while the
// token lives, so a particle system keeps it as a member and cannot be left registered dangling.
class BillboardSources : public SourceRegistry<const BillboardSource> {
public:
    // Every source's quads for this frame, in the order the sources registered.
    static void Collect(std::vector<BillboardBatch>& out);
};

}  // namespace eng
