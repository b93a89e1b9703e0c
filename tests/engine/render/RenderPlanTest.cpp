/*
 * Tests how a RenderFrame is turned into a RenderPlan: which draws share a batch, in what order
 * they come and what the statistics count. Tests fill a frame with meshes, interface quads or
 * billboards, then either call Build on a plan or go through NullRenderer, which keeps the plan
 * and counts of its last frame. Most expected numbers follow from the batching rules and are small
 * enough to work out by hand. A plan also remembers the shadow casters of its previous build,
 * which the last test relies on by reusing one plan.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/NullRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPlan.h"

namespace {

using namespace eng;

// Makes a new mesh object at each call. Tests that expect instancing call it once and share the
// pointer between draws.
std::shared_ptr<const Mesh> MakeBox() { return std::make_shared<const Mesh>(Primitives::Box()); }

// Makes a new material at each call, even for equal colours, so draws that end up in one batch
// show that materials are matched by their settings and not by their address.
std::shared_ptr<Material> MakeMaterial(glm::vec4 color, BlendMode blend = BlendMode::Opaque) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", color);
    m->blend = blend;
    return m;
}

MeshDraw At(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material, glm::vec3 p) {
    return {std::move(mesh), std::move(material), glm::translate(glm::mat4(1), p)};
}

TEST(RenderPlan, InstancesShareABatchWhenOnlyTheTintDiffers) {
    RenderFrame frame;
    // Keeps the shadow pass out of the count, so draw calls equal batches.
    frame.light.shadows = false;
    const auto box = MakeBox(), ball = std::make_shared<const Mesh>(Primitives::Sphere());
    for (int i = 0; i < 50; ++i) frame.meshes.push_back(At(box, MakeMaterial({1, 1, 1, 1}), {float(i), 0, 0}));
    for (int i = 0; i < 30; ++i) frame.meshes.push_back(At(box, MakeMaterial({0.5f, 0.5f, 0.5f, 1}), {0, float(i), 0}));
    for (int i = 0; i < 10; ++i) frame.meshes.push_back(At(ball, MakeMaterial({1, 0, 0, 1}), {0, 0, float(i)}));
    auto glossy = MakeMaterial({1, 1, 1, 1});
    // Gloss is not a per-instance value as the tint is, so this one box needs a batch of its own.
    glossy->SetFloat("_Glossiness", 0.8f);
    frame.meshes.push_back(At(box, glossy, {}));

    NullRenderer renderer;
    ASSERT_TRUE(renderer.Render(frame));
    const RenderStats& s = renderer.LastStats();
    // The 50 white and 30 grey boxes share one batch, the 10 balls make the second and the glossy
    // box the third: 80 + 10 + 1 = 91 instances.
    EXPECT_EQ(s.meshBatches, 3);
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.meshInstances, 91);
    // A box has 12 triangles and 81 boxes are drawn, the glossy one included.
    EXPECT_EQ(s.triangles, 81 * 12 + 10 * (long long)Primitives::Sphere().TriangleCount());
    // Each instance keeps its own tint.
    const auto& plan = renderer.LastPlan();
    int grey = 0;
    for (const auto& b : plan.opaque)
        for (const auto& inst : b.instances) grey += inst.color == glm::vec4(0.5f, 0.5f, 0.5f, 1) ? 1 : 0;
    EXPECT_EQ(grey, 30);
}

TEST(NullRenderer, CountsTheLastRenderedFrameWhenAsked) {
    NullRenderer renderer;
    EXPECT_EQ(renderer.LastStats().drawCalls, 0);  // nothing rendered yet
    const auto box = MakeBox();
    RenderFrame one, two;
    one.light.shadows = two.light.shadows = false;
    one.meshes.push_back(At(box, MakeMaterial({1, 1, 1, 1}), {}));
    for (int i = 0; i < 4; ++i) two.meshes.push_back(At(box, MakeMaterial({1, 1, 1, 1}), {float(i), 0, 0}));
    two.meshes.push_back(At(box, MakeMaterial({1, 1, 1, 0.5f}, BlendMode::Transparent), {}));
    renderer.Render(one);
    renderer.Render(two);
    EXPECT_EQ(renderer.FramesRendered(), 2);
    EXPECT_EQ(renderer.LastStats().meshInstances, 5);
    // Four opaque boxes in one draw and the transparent one in another.
    EXPECT_EQ(renderer.LastStats().drawCalls, 2);
    // The counts are the frame's as rendered, whatever happens to it after.
    two.Clear();
    // The frame is empty by now, so a plan worked out only when asked for would count 0 here.
    EXPECT_EQ(renderer.LastPlan().stats.meshInstances, 5);
    renderer.Render(one);
    // One, not six: each render replaces the counts and doesn't add to them.
    EXPECT_EQ(renderer.LastPlan().stats.meshInstances, 1);
}

TEST(RenderPlan, TransparentDrawsGoBackToFrontAndShadowsAddOneDrawPerOpaqueBatch) {
    RenderFrame frame;
    // From z = -10 the red box at -5 is 5 away and the green one at 5 is 15 away. Red is pushed
    // first, so the order tested below can come only from sorting.
    frame.camera.position = {0, 0, -10};
    const auto box = MakeBox();
    frame.meshes.push_back(At(box, MakeMaterial({1, 0, 0, 0.5f}, BlendMode::Transparent), {0, 0, -5}));
    frame.meshes.push_back(At(box, MakeMaterial({0, 1, 0, 0.5f}, BlendMode::Transparent), {0, 0, 5}));
    frame.meshes.push_back(At(box, MakeMaterial({1, 1, 1, 1}), {0, 0, 0}));
    frame.meshes.push_back(At(box, MakeMaterial({1, 1, 1, 1}), {0, -2, 0}));
    RenderPlan plan;
    plan.Build(frame);
    ASSERT_EQ(plan.transparent.size(), 1u);  // same key, adjacent after sorting: one instanced draw
    ASSERT_EQ(plan.transparent[0].instances.size(), 2u);
    EXPECT_EQ(plan.transparent[0].instances[0].color.g, 1.0f);  // the far one first
    EXPECT_TRUE(plan.shadows);
    EXPECT_EQ(plan.stats.shadowDrawCalls, 1);
    // One transparent batch, one opaque batch holding both white boxes, and one shadow draw for
    // that opaque batch. The transparent boxes cast no shadow.
    EXPECT_EQ(plan.stats.drawCalls, 3);
    // Every opaque corner lands inside the shadow map.
    for (const auto& inst : plan.opaque[0].instances) {
        // Takes a corner of the unit box to world space and then to the light's clip space. After
        // the division by w, the range -1 to 1 lies inside the map.
        const glm::vec4 p = plan.lightViewProjection * inst.world * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        EXPECT_LE(std::abs(p.x / p.w), 1.0f);
        EXPECT_LE(std::abs(p.z / p.w), 1.0f);
    }
}

TEST(RenderPlan, MirroredInstancesGetTheirOwnBatch) {
    RenderFrame frame;
    frame.light.shadows = false;
    const auto box = MakeBox();
    const auto mat = MakeMaterial({1, 1, 1, 1});
    frame.meshes.push_back({box, mat, glm::mat4(1)});
    // A negative scale on one axis reverses the winding. Which winding counts as the front is set
    // per draw, so the two boxes can't share one although mesh and material are the same.
    frame.meshes.push_back({box, mat, glm::scale(glm::mat4(1), {-1, 1, 1})});
    RenderPlan plan;
    plan.Build(frame);
    ASSERT_EQ(plan.opaque.size(), 2u);
    EXPECT_NE(plan.opaque[0].mirrored, plan.opaque[1].mirrored);
}

TEST(RenderPlan, UIBatchesHoldUpToFourTexturesAndCanvasesSortStably) {
    RenderFrame frame;
    std::vector<std::shared_ptr<const Texture>> textures;
    for (int i = 0; i < 6; ++i) textures.push_back(std::make_shared<const Texture>(4, 4));
    // Begun first but drawn last, so canvases must be sorted by order, not by the sequence of
    // calls.
    frame.ui.BeginCanvas(10);
    frame.ui.AddRect({0, 0}, {1, 1}, glm::vec4(1), textures[5]);  // drawn last: higher order
    frame.ui.BeginCanvas(0);
    // Textures 0 to 3 fill the four slots of the first batch; the fifth texture has to open a
    // second one.
    for (int i = 0; i < 5; ++i) frame.ui.AddRect({0, 0}, {1, 1}, glm::vec4(1), textures[i]);
    frame.ui.AddRect({0, 0}, {1, 1}, glm::vec4(1), textures[0]);
    // The clip gives minimum and maximum corners: x would run from 5 to 4, which leaves no area.
    frame.ui.SetClip({5, 5, 4, 4});  // empty: clipped away
    frame.ui.AddRect({0, 0}, {1, 1}, glm::vec4(1));
    RenderPlan plan;
    plan.Build(frame);
    ASSERT_EQ(plan.uiBatches.size(), 2u);
    EXPECT_EQ(plan.uiBatches[0].textureCount, 4);
    EXPECT_EQ(plan.uiBatches[0].quadCount, 4u);
    // Slots follow first use: texture 4 opened the batch, texture 0 comes again because the
    // earlier batch is closed, and texture 5 joins from the other canvas.
    EXPECT_EQ(plan.uiBatches[1].textures[0], textures[4].get());
    EXPECT_EQ(plan.uiBatches[1].textures[1], textures[0].get());
    EXPECT_EQ(plan.uiBatches[1].textures[2], textures[5].get());
    // Five quads, the repeated one and the one of canvas 10; the clipped quad isn't counted.
    EXPECT_EQ(plan.stats.uiQuads, 7);
}

TEST(RenderPlan, ALargePlainQuadDrawsInABatchOfItsOwnAndASmallOneJoinsTheBatch) {
    // A window's dimming mask over the screen: alone, it samples only the white texture.
    RenderFrame frame;
    // The screen has 20000 units of area. The mask covers all of it and the second plain quad 100
    // * 100 = 10000, exactly half, which must still count as large.
    frame.size = {100, 200};
    const auto a = std::make_shared<const Texture>(4, 4);
    const auto b = std::make_shared<const Texture>(4, 4);
    frame.ui.BeginCanvas(0);
    frame.ui.AddRect({0, 0}, {10, 10}, glm::vec4(1), a);
    frame.ui.AddRect({0, 0}, {10, 10}, glm::vec4(1));       // small: joins
    frame.ui.AddRect({0, 0}, {100, 200}, glm::vec4(0.5f));  // the mask
    frame.ui.AddRect({0, 0}, {100, 100}, glm::vec4(0.5f));  // a second, as large as half the screen
    // Textured again, so it may not join the plain batch. Nor can it go back to the first batch,
    // which would draw it under the mask.
    frame.ui.AddRect({0, 0}, {10, 10}, glm::vec4(1), b);
    frame.ui.AddRect({0, 0}, {10, 10}, glm::vec4(1), a);
    RenderPlan plan;
    plan.Build(frame);
    ASSERT_EQ(plan.uiBatches.size(), 3u);
    EXPECT_EQ(plan.uiBatches[0].quadCount, 2u);
    EXPECT_EQ(plan.uiBatches[1].quadCount, 2u);
    // Both large quads go into this batch, and its only texture is the white one that stands in
    // for quads without a texture.
    EXPECT_EQ(plan.uiBatches[1].textureCount, 1);
    EXPECT_EQ(plan.uiBatches[1].textures[0], Texture::White().get());
    EXPECT_EQ(plan.uiBatches[2].quadCount, 2u);
    EXPECT_EQ(plan.uiBatches[2].textures[0], b.get());
    EXPECT_EQ(plan.uiBatches[2].textures[1], a.get());
    EXPECT_EQ(plan.stats.uiQuads, 6);
}

TEST(RenderPlan, WorldCanvasesBatchApartFarToNearBeforeTheScreensCanvases) {
    RenderFrame frame;
    auto texture = std::make_shared<const Texture>(4, 4);
    // Adds a quad whose corners share one depth. The w of 3 differs from the 1 that screen quads
    // get, so the two kinds can be told apart in the vertices.
    auto worldQuad = [&](float depth) {
        UIQuad q;
        for (UIVertex& v : q.v) {
            v.depth = depth;
            v.w = 3.0f;
        }
        q.texture = texture;
        frame.ui.AddQuad(q);
    };
    frame.ui.BeginCanvas(-5);  // a low screen order still paints over every world canvas
    frame.ui.AddRect({0, 0}, {1, 1}, glm::vec4(1), texture);
    // The argument is the canvas's distance. The near one is begun first, so far-to-near order
    // needs sorting.
    frame.ui.BeginWorldCanvas(2.0f);
    worldQuad(0.2f);
    frame.ui.BeginWorldCanvas(9.0f);
    worldQuad(0.9f);
    RenderPlan plan;
    plan.Build(frame);
    ASSERT_EQ(plan.uiBatches.size(), 2u);
    EXPECT_TRUE(plan.uiBatches[0].world);
    EXPECT_EQ(plan.uiBatches[0].quadCount, 2u);
    EXPECT_FALSE(plan.uiBatches[1].world);  // same texture, yet its own batch
    // Three quads of four vertices each, so indices 0, 4 and 8 are the first corners of the far
    // panel, the near panel and the screen quad.
    ASSERT_EQ(plan.uiVertices.size(), 12u);
    EXPECT_EQ(plan.uiVertices[0].depthW, glm::vec2(0.9f, 3.0f));  // the far panel first
    EXPECT_EQ(plan.uiVertices[4].depthW, glm::vec2(0.2f, 3.0f));
    // Screen quads carry depth 0 and w 1, so dividing by w leaves them unchanged.
    EXPECT_EQ(plan.uiVertices[8].depthW, glm::vec2(0.0f, 1.0f));
}

TEST(RenderPlan, BillboardsFaceTheCameraAndAlphaOnesSortBackToFront) {
    RenderFrame frame;
    frame.camera.position = {0, 0, 10};
    frame.camera.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    BillboardBatch batch;
    batch.billboards.push_back({{0, 0, 5}, {2, 2}, 0.0f, {1, 0, 0, 1}});
    batch.billboards.push_back({{0, 0, -5}, {2, 2}, 0.0f, {0, 1, 0, 1}});
    frame.billboards.push_back(batch);
    // The frame already holds a copy of the batch, so changing the blend affects only the second
    // push.
    batch.blend = BillboardBlend::Additive;
    frame.billboards.push_back(batch);
    RenderPlan plan;
    plan.Build(frame);
    ASSERT_EQ(plan.billboardDraws.size(), 2u);
    // Two billboards in each of two batches, four vertices apiece: 2 * 2 * 4 = 16.
    ASSERT_EQ(plan.billboardVertices.size(), 16u);
    // With the camera at z = 10, the green billboard at -5 is 15 away and the red one at 5 only 5,
    // although red was added first.
    EXPECT_EQ(plan.billboardVertices[0].color.g, 1.0f);  // the far one first
    // The quad spans x and y (facing the camera on z), size 2.
    EXPECT_NEAR(plan.billboardVertices[2].position.x - plan.billboardVertices[0].position.x, 2.0f, 1e-5f);
    // Vertices 0 and 2 are opposite corners, so they differ by the full size in both x and y.
    EXPECT_NEAR(plan.billboardVertices[2].position.y - plan.billboardVertices[0].position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(plan.billboardVertices[2].position.z, plan.billboardVertices[0].position.z, 1e-5f);
}

TEST(BillboardSources, RegistrationEndsWithItsToken) {
    struct Source : BillboardSource {
        void CollectBillboards(std::vector<BillboardBatch>& out) const override { out.emplace_back(); }
    } source;
    // The registry is global, so counts are compared with the state before the test and not with
    // zero.
    const auto before = BillboardSources::Count();
    {
        auto token = BillboardSources::Register(source);
        // After the move, two token objects are destroyed at the end of the block, yet the source
        // must stay registered until then and be removed just once. The source is declared outside
        // the block so that it outlives both.
        auto moved = std::move(token);
        EXPECT_EQ(BillboardSources::Count(), before + 1);
        std::vector<BillboardBatch> out;
        BillboardSources::Collect(out);
        EXPECT_EQ(out.size(), before + 1);
    }
    EXPECT_EQ(BillboardSources::Count(), before);
}

}  // namespace

namespace {

// The shadow pass is planned (and counted) only in the frames after a caster or the light moved.
TEST(RenderPlan, ShadowPassOnlyWhenACasterOrTheLightMoved) {
    RenderFrame frame;
    const auto box = MakeBox();
    frame.meshes.push_back(At(box, MakeMaterial({1, 1, 1, 1}), {0, 0, 0}));
    frame.meshes.push_back(At(box, MakeMaterial({1, 1, 1, 1}), {2, 0, 0}));
    frame.meshes.push_back(At(box, MakeMaterial({0, 1, 0, 0.5f}, BlendMode::Transparent), {0, 2, 0}));
    // One plan serves all steps, because whether something moved is judged against its previous
    // build. A new plan for each step would see a first frame every time.
    RenderPlan plan;
    // A change to the frame and whether the shadow pass must follow it. The label is printed when
    // the step fails.
    struct Step {
        const char* what;
        std::function<void(RenderFrame&)> change;
        bool redrawn;
    };
    // The steps build on each other, since the frame keeps each change; their order matters.
    // Turning shadows back on must redraw although no caster has moved since the last shadow pass.
    const Step steps[] = {
        {"first frame", [](RenderFrame&) {}, true},
        {"nothing moved", [](RenderFrame&) {}, false},
        {"a tint changed", [](RenderFrame& f) { f.meshes[0].material = MakeMaterial({1, 0, 0, 1}); }, false},
        {"a transparent mesh moved", [](RenderFrame& f) { f.meshes[2].world[3].x += 0.5f; }, false},
        {"a caster moved", [](RenderFrame& f) { f.meshes[1].world[3].y += 0.01f; }, true},
        {"still again", [](RenderFrame&) {}, false},
        {"the light turned", [](RenderFrame& f) { f.light.direction.x += 0.1f; }, true},
        {"a caster hidden", [](RenderFrame& f) { f.meshes.erase(f.meshes.begin() + 1); }, true},
        {"shadows off", [](RenderFrame& f) { f.light.shadows = false; }, false},
        {"shadows back on", [](RenderFrame& f) { f.light.shadows = true; }, true},
    };
    for (const Step& step : steps) {
        step.change(frame);
        plan.Build(frame);
        EXPECT_EQ(plan.shadowsChanged, step.redrawn) << step.what;
        // The flag and the counted draws must agree: a skipped pass adds no shadow draw calls.
        EXPECT_EQ(plan.stats.shadowDrawCalls > 0, step.redrawn) << step.what;
    }
}

}  // namespace
