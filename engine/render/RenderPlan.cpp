// Batching and sorting of a frame's draws.
#include "engine/render/RenderPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// Draws that agree in all five fields can go out as one instanced batch. The mirrored flag is part
// of the key because a batch carries a single value of it for all its instances.
struct BatchKey {
    std::uint64_t mesh;
    std::uint64_t material;
    std::uint32_t subMesh;
    bool mirrored;
    bool castShadows;
    bool operator==(const BatchKey&) const = default;
};

// Collisions cost only time, since the map still compares whole keys.
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        std::size_t h = std::hash<std::uint64_t>{}(k.mesh);
        h ^= std::hash<std::uint64_t>{}(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= (std::size_t(k.subMesh) << 2) ^ (k.mirrored ? 1 : 0) ^ (k.castShadows ? 2 : 0);
        return h;
    }
};

BatchKey KeyOf(const MeshDraw& d, bool mirrored) {
    return {d.mesh->Id(), d.material->BatchKey(), d.subMesh, mirrored, d.castShadows};
}

// A negative determinant means the matrix turns triangle winding around. Scale (-1, 1, 1) gives -1
// and is mirrored; (-1, -1, 1) gives 1 and is not.
bool Mirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }

}  // namespace

// The order matters: the shadow frustum and the shadow key are computed from the opaque batches,
// and the totals from every list. The lists keep their capacity between frames, while the shadow
// key is carried over on purpose for comparison. Batches hold raw pointers to the meshes,
// materials and textures of the frame, so those must stay alive while the plan is in use.
void RenderPlan::Build(const RenderFrame& frame) {
    opaque.clear();
    transparent.clear();
    billboardVertices.clear();
    billboardDraws.clear();
    uiVertices.clear();
    uiBatches.clear();
    stats = {};
    BuildMeshes(frame);
    BuildShadowFrustum(frame);
    BuildBillboards(frame);
    BuildUI(frame);
    for (const auto* list : {&opaque, &transparent})
        for (const auto& b : *list) {
            stats.triangles += (long long)(b.range.indexCount / 3) * (long long)b.instances.size();
            stats.meshInstances += static_cast<int>(b.instances.size());
        }
    stats.meshBatches = static_cast<int>(opaque.size() + transparent.size());
    shadowsChanged = false;
    // With shadows off the remembered key is dropped, so the first frame after they return always
    // counts as changed.
    if (shadows) {
        const std::uint64_t key = ShadowKey();
        shadowsChanged = !hasShadowKey_ || key != shadowKey_;
        shadowKey_ = key;
        hasShadowKey_ = true;
    } else {
        hasShadowKey_ = false;
    }
    // Shadow draws count only in a frame whose key changed; a still scene reports 0 of them.
    stats.shadowDrawCalls = 0;
    if (shadowsChanged)
        for (const auto& b : opaque) stats.shadowDrawCalls += b.castShadows ? 1 : 0;
    stats.billboards = static_cast<int>(billboardVertices.size() / 4);
    stats.uiQuads = static_cast<int>(uiVertices.size() / 4);
    stats.uiBatches = static_cast<int>(uiBatches.size());
    stats.drawCalls = stats.shadowDrawCalls + stats.meshBatches + static_cast<int>(billboardDraws.size()) + stats.uiBatches;
    stats.triangles += (long long)(stats.billboards + stats.uiQuads) * 2;
}

// Opaque draws are grouped through a hash map wherever they occur in the frame. Transparent ones
// are set aside, since their order decides how they blend.
void RenderPlan::BuildMeshes(const RenderFrame& frame) {
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> index;
    struct Sorted {
        const MeshDraw* draw;
        float depth;
        bool mirrored;
    };
    std::vector<Sorted> blended;
    for (const MeshDraw& d : frame.meshes) {
        if (!d.mesh || !d.material || d.mesh->indices.empty()) continue;
        const bool mirrored = Mirrored(d.world);
        if (d.material->IsTransparent()) {
            // Depth is the straight distance from the camera to the centre of the whole mesh's
            // bounds, even when only one submesh is drawn.
            const glm::vec3 centre = glm::vec3(d.world * glm::vec4(d.mesh->ComputeBounds().Center(), 1.0f));
            blended.push_back({&d, glm::length(centre - frame.camera.position), mirrored});
            continue;
        }
        const BatchKey key = KeyOf(d, mirrored);
        // The map stores positions in `opaque`, valid only until the sort below rearranges it.
        auto [it, added] = index.try_emplace(key, opaque.size());
        if (added) {
            MeshBatch b;
            b.mesh = d.mesh.get();
            b.material = d.material.get();
            b.range = d.mesh->GetSubMesh(d.subMesh);
            b.mirrored = mirrored;
            b.castShadows = d.castShadows;
            opaque.push_back(std::move(b));
        }
        // Colour travels with the instance, while the batch keeps the material of its first draw
        // to stand for all with an equal BatchKey.
        opaque[it->second].instances.push_back({d.world, d.material->Color()});
    }
    // Fewer state changes: shader, then material, then mesh.
    std::stable_sort(opaque.begin(), opaque.end(), [](const MeshBatch& a, const MeshBatch& b) {
        if (a.material->shader != b.material->shader) return a.material->shader < b.material->shader;
        if (a.material->BatchKey() != b.material->BatchKey()) return a.material->BatchKey() < b.material->BatchKey();
        return a.mesh->Id() < b.mesh->Id();
    });
    // Farthest first, so nearer surfaces blend over those behind; equal depths keep frame order.
    std::stable_sort(blended.begin(), blended.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    for (const Sorted& s : blended) {
        const MeshDraw& d = *s.draw;
        // Joins only the batch just before, which leaves the depth order intact. Sorted draws A,
        // A, B, A become three batches, with two instances in the first.
        if (!transparent.empty()) {
            MeshBatch& last = transparent.back();
            if (last.mesh == d.mesh.get() && last.material->BatchKey() == d.material->BatchKey() &&
                last.mirrored == s.mirrored && last.range.firstIndex == d.mesh->GetSubMesh(d.subMesh).firstIndex) {
                last.instances.push_back({d.world, d.material->Color()});
                continue;
            }
        }
        MeshBatch b;
        b.mesh = d.mesh.get();
        b.material = d.material.get();
        b.range = d.mesh->GetSubMesh(d.subMesh);
        b.mirrored = s.mirrored;
        b.castShadows = false;
        b.instances.push_back({d.world, d.material->Color()});
        transparent.push_back(std::move(b));
    }
}

// Fits the light's box around every opaque instance, including those that cast no shadow.
// `shadows` turns true only at the end, so with the light's shadows off or nothing opaque to draw
// it stays false, and the matrix keeps its previous value.
void RenderPlan::BuildShadowFrustum(const RenderFrame& frame) {
    shadows = false;
    if (!frame.light.shadows) return;
    // Starts inside out, so the first corner sets both ends.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool any = false;
    for (const auto& b : opaque) {
        const Bounds bounds = b.mesh->ComputeBounds();
        for (const auto& inst : b.instances)
            for (int c = 0; c < 8; ++c) {
                // The bits of c choose the corner: 5 takes max x, min y, max z. All eight are
                // transformed because a rotated box can reach its extremes at any of them.
                const glm::vec3 corner((c & 1) ? bounds.max.x : bounds.min.x, (c & 2) ? bounds.max.y : bounds.min.y,
                                       (c & 4) ? bounds.max.z : bounds.min.z);
                const glm::vec3 p = glm::vec3(inst.world * glm::vec4(corner, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                any = true;
            }
    }
    if (!any) return;
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal encloses the box from every light direction: extents 6, 0, 8 give radius
    // 5. The minimum keeps the projection from collapsing when all corners coincide.
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
    const glm::vec3 dir = glm::normalize(frame.light.direction);
    // lookAt needs an up vector that isn't parallel to the view direction, so a nearly vertical
    // light uses z.
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    // The eye is two radii back, so the sphere lies between 1 and 3 radii away; the planes at 0.5
    // and 3.5 leave half a radius to spare at both ends.
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    lightViewProjection = proj * view;
    shadows = true;
}

// A hash of what the shadow pass draws, a 32-bit word at a time: the light's matrix, then each
// casting batch's mesh (id, version, index range) and its instances' world matrices, in plan order.
std::uint64_t RenderPlan::ShadowKey() const {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Trailing bytes short of a word would be ignored; the matrices and the id array are whole
        // multiples of four. memcpy reads a word without alignment or aliasing trouble.
        for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
            std::uint32_t word;
            std::memcpy(&word, p + i, 4);
            h = (h ^ word) * 1099511628211ull;
        }
    };
    // The matrix depends on all opaque bounds, so a moving object that casts nothing still changes
    // the key if it alters the fitted box.
    mix(&lightViewProjection, sizeof(lightViewProjection));
    for (const auto& b : opaque) {
        if (!b.castShadows) continue;
        const std::uint64_t mesh[4] = {b.mesh->Id(), b.mesh->Version(), b.range.firstIndex, b.range.indexCount};
        mix(mesh, sizeof(mesh));
        for (const auto& inst : b.instances) mix(&inst.world, sizeof(inst.world));
    }
    return h;
}

void RenderPlan::BuildBillboards(const RenderFrame& frame) {
    const glm::mat4& v = frame.camera.view;
    // The rows of the view matrix's rotation are the camera's right and up axes in world space;
    // glm indexes column first.
    const glm::vec3 right(v[0][0], v[1][0], v[2][0]);
    const glm::vec3 up(v[0][1], v[1][1], v[2][1]);
    struct Entry {
        const BillboardBatch* batch;
        float depth;
    };
    std::vector<Entry> entries;
    for (const auto& b : frame.billboards) {
        if (b.billboards.empty()) continue;
        // A batch is sorted as a whole by the average position of its quads, so quads of different
        // batches are never interleaved.
        glm::vec3 centre(0.0f);
        for (const auto& q : b.billboards) centre += q.position;
        centre /= float(b.billboards.size());
        entries.push_back({&b, glm::length(centre - frame.camera.position)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    std::vector<const Billboard*> order;
    for (const Entry& e : entries) {
        order.clear();
        for (const auto& q : e.batch->billboards) order.push_back(&q);
        // Only alpha blending gets its quads sorted far to near; other modes keep the order given.
        if (e.batch->blend == BillboardBlend::Alpha)
            std::stable_sort(order.begin(), order.end(), [&](const Billboard* a, const Billboard* b) {
                return glm::length(a->position - frame.camera.position) > glm::length(b->position - frame.camera.position);
            });
        const Texture* tex = e.batch->texture.get();
        // Neighbouring batches with the same texture and blend extend one draw. firstQuad counts
        // quads, hence the division by four vertices.
        if (billboardDraws.empty() || billboardDraws.back().texture != tex || billboardDraws.back().blend != e.batch->blend)
            billboardDraws.push_back({tex, e.batch->blend, static_cast<std::uint32_t>(billboardVertices.size() / 4), 0});
        for (const Billboard* q : order) {
            const float c = std::cos(q->rotation), s = std::sin(q->rotation);
            // Half-extents turned within the camera plane. At a quarter turn c is 0 and s is 1, so
            // the width runs along up and the height along -right.
            const glm::vec3 rx = (right * c + up * s) * (q->size.x * 0.5f);
            const glm::vec3 ry = (up * c - right * s) * (q->size.y * 0.5f);
            // Corners go bottom left, bottom right, top right, top left. The bottom takes uv.w and
            // the top uv.y.
            billboardVertices.push_back({q->position - rx - ry, {q->uv.x, q->uv.w}, q->color});
            billboardVertices.push_back({q->position + rx - ry, {q->uv.z, q->uv.w}, q->color});
            billboardVertices.push_back({q->position + rx + ry, {q->uv.z, q->uv.y}, q->color});
            billboardVertices.push_back({q->position - rx + ry, {q->uv.x, q->uv.y}, q->color});
            ++billboardDraws.back().quadCount;
        }
    }
}

namespace {

// A screen quad of plain colour this large (a window's dimming mask) is drawn in a batch of its
// own: a software rasterizer samples every texture of a batch at every pixel of every quad in it,
// and alone the quad samples only the white texture, the cheapest there is. A share of the screen.
constexpr float kLoneUntexturedShare = 0.125f;

// Absolute values make the result independent of winding.
float QuadArea(const UIQuad& q) {
    // Two triangles, bl-br-tr and bl-tr-tl; a quad that repeats a corner loses nothing.
    const auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    const glm::vec2 a = q.v[0].position, b = q.v[1].position, c = q.v[2].position, d = q.v[3].position;
    return 0.5f * (std::abs(cross(b - a, c - a)) + std::abs(cross(c - a, d - a)));
}

}  // namespace

// Walks canvases and quads in drawing order without rearranging them, opening a new batch only
// when the current one can't take the next quad. On a screen canvas, plain quads small, large,
// large, small give three batches, the two large ones sharing the middle one.
void RenderPlan::BuildUI(const RenderFrame& frame) {
    const Texture* white = Texture::White().get();
    // At 540 x 960 the threshold is 64800 square pixels.
    const float loneArea = kLoneUntexturedShare * float(frame.size.x) * float(frame.size.y);
    bool afterLone = false;
    auto startBatch = [&](bool world) {
        UIBatch batch;
        batch.firstQuad = static_cast<std::uint32_t>(uiVertices.size() / 4);
        batch.world = world;
        uiBatches.push_back(batch);
    };
    for (const auto* canvas : frame.ui.SortedCanvases())
        for (const UIQuad& q : canvas->quads) {
            // An empty clip rectangle shows nothing. Skipping here also leaves afterLone alone, so
            // a hidden quad doesn't separate two large ones.
            if (q.clip.x >= q.clip.z || q.clip.y >= q.clip.w) continue;
            const Texture* tex = q.texture ? q.texture.get() : white;
            // The test on loneArea matters for a frame of zero size, where otherwise every
            // untextured screen quad would qualify.
            const bool lone = !q.texture && !canvas->world && loneArea > 0.0f && QuadArea(q) >= loneArea;
            // World and screen quads never share a batch: they draw in different passes. A large
            // plain quad starts a batch unless it follows another (they share it), and the quad
            // after such a batch starts a new one.
            if (uiBatches.empty() || uiBatches.back().world != canvas->world ||
                (lone && uiBatches.back().quadCount > 0 && !afterLone) || (afterLone && !lone))
                startBatch(canvas->world);
            // Updated only after the test above, which needs the previous quad's value.
            afterLone = lone;
            UIBatch* batch = &uiBatches.back();
            int slot = -1;
            for (int i = 0; i < batch->textureCount; ++i)
                if (batch->textures[i] == tex) slot = i;
            if (slot < 0 && batch->textureCount == kUITextureSlots) {
                startBatch(canvas->world);
                // startBatch may reallocate the vector, so the pointer is fetched again.
                batch = &uiBatches.back();
            }
            if (slot < 0) {
                slot = batch->textureCount++;
                batch->textures[slot] = tex;
            }
            // Clip and texture slot are repeated in each vertex, which lets quads with different
            // clips and textures share a batch.
            for (const UIVertex& v : q.v)
                uiVertices.push_back({v.position, v.uv, v.color, q.clip, float(slot), {v.depth, v.w}});
            ++batch->quadCount;
        }
}

}  // namespace eng
