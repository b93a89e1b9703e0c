// The jar with real physics bodies (stars piling in its static mesh, pieces falling out below
// -2.2 leaving it), the floor's theme and placement per number of floors, the particle wrapper
// and the combo text pop-up.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/RigidBody.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/AddTimeEffectComponent.h"
#include "game/scene/BaseJarCtrlView.h"
#include "game/scene/FloorCtrlView.h"
#include "game/scene/JarItem.h"
#include "game/scene/ParticleSystemProxy.h"
#include "game/scene/ShowEffectComponent.h"
#include "tests/game/scene/SceneViewFixture.h"

namespace {

// Drives the jar with pieces dropped from the pool, then the floor, the particle wrapper and two
// pop-up effects, and checks counts, positions and active state after stepped time. MakeJar has to
// come before Drop, since a piece is given its jar and is entered in that jar's counts. From then
// on physics moves the pieces, and the jar's counters must follow when one falls out or is
// removed. Floor, camera and materials are compared right after the call, with no frame between.
class JarAndFloorTest : public SceneViewFixture {
protected:
    std::shared_ptr<BaseJarCtrlView> MakeJar() {
        eng::GameObject* o = ObjectPool::Instance().Get("General", "Jar", false);
        EXPECT_NE(o, nullptr);
        auto jar = std::make_shared<BaseJarCtrlView>(*o);
        jar->Init();
        return jar;
    }
    // Puts a piece at the given place and hands it to the jar. The type is set on the JarItem and
    // passed to AddItem as well, and the two must agree for the right counter to go up and later
    // down.
    eng::GameObject& Drop(const std::shared_ptr<BaseJarCtrlView>& jar, glm::vec3 at,
                          const char* kind = "PhyStar") {
        eng::GameObject* piece = ObjectPool::Instance().Get("Fx", kind, false);
        EXPECT_NE(piece, nullptr);
        piece->transform().SetPosition(at);
        auto* item = piece->GetComponent<JarItem>();
        EXPECT_NE(item, nullptr);
        item->baseJarCtrlView = jar;
        // Any kind other than "PhyStar" counts as gold, so "PhyCoin" raises countCoin.
        const CurrencyType type =
            std::string_view(kind) == "PhyStar" ? CurrencyType::Star : CurrencyType::Gold;
        item->currencyType = type;
        auto* body = piece->GetComponent<eng::RigidBody>();
        // A kinematic body ignores gravity and contacts, so it is made dynamic before it gets its
        // downward speed.
        body->SetKinematic(false);
        body->SetVelocity({0, -1, 0});
        jar->AddItem(*piece, type);
        return *piece;
    }
};

TEST_F(JarAndFloorTest, StarsPileUpInTheJarAndAreCounted) {
    auto jar = MakeJar();
    EXPECT_EQ(jar->gameObject()->transform().Position(), BaseJarCtrlView::startPos);
    EXPECT_EQ(jar->UpPos, BaseJarCtrlView::startPos + glm::vec3(0, 1.5f, 0));
    std::vector<eng::GameObject*> pieces;
    // Indexes 3, 7 and 11 give i % 4 == 3 and become coins, which leaves nine stars. The pieces
    // start 0.12 apart in height with small sideways shifts, so they neither begin in one spot nor
    // fall in one straight column.
    for (int i = 0; i < 12; ++i)
        pieces.push_back(&Drop(jar,
                               jar->UpPos + glm::vec3(0.02f * (i % 3), 0.12f * i, 0.02f * (i % 2)),
                               i % 4 == 3 ? "PhyCoin" : "PhyStar"));
    EXPECT_EQ(jar->countStar, 9);
    EXPECT_EQ(jar->countCoin, 3);
    Seconds(4.0);
    const glm::vec3 base = BaseJarCtrlView::startPos;
    for (eng::GameObject* p : pieces) {
        const glm::vec3 at = p->transform().Position();
        EXPECT_GT(at.y, base.y - 0.01f) << "rests on the jar's bottom, not below it";
        EXPECT_LT(at.y, base.y + 0.8f);
        // Only x and z enter this distance, so it measures how far a piece lies from the jar's
        // axis whatever its height.
        EXPECT_LT(glm::length(glm::vec2(at.x - base.x, at.z - base.z)), 0.45f)
            << "inside the jar's wall";
    }
    EXPECT_EQ(jar->countStar, 9);
    EXPECT_EQ(jar->ItemCount(), 12u);
}

TEST_F(JarAndFloorTest, APieceBelowTheEdgeLeavesTheJarAndGoesBackToThePool) {
    auto jar = MakeJar();
    struct Case {
        float y;
        bool stays;
    };
    // The limit itself still belongs to the jar: -2.2 stays and -2.3 leaves.
    for (const Case c : {Case{-2.2f, true}, Case{-2.3f, false}}) {
        eng::GameObject& piece = Drop(jar, {5.0f, c.y, 0.0f});
        // Drop made the body dynamic. Turning it kinematic again holds the piece at the tested
        // height, otherwise the fall during the one frame would carry the -2.2 case over the edge.
        piece.GetComponent<eng::RigidBody>()->SetKinematic(true);
        const int before = jar->countStar;
        Frames(1);
        EXPECT_EQ(jar->countStar, c.stays ? before : before - 1) << c.y;
        EXPECT_EQ(piece.IsActiveSelf(), c.stays) << c.y;
    }
    // One dropped beside the jar falls past the edge by itself.
    eng::GameObject& lost = Drop(jar, {3.0f, 3.0f, -3.84f});
    Seconds(2.0);
    EXPECT_FALSE(lost.IsActiveSelf());
    // The star left is the one held at -2.2 in the loop. The one at -2.3 and the one dropped
    // beside the jar have both been taken off the count.
    EXPECT_EQ(jar->countStar, 1);
    jar->ClearItem();
    EXPECT_EQ(jar->countStar, 0);
    EXPECT_EQ(jar->countCoin, 0);
    EXPECT_EQ(jar->ItemCount(), 0u);
    // Removing a piece twice counts it down once.
    eng::GameObject& twice = Drop(jar, jar->UpPos);
    // The first call takes the count from 1 to 0. The second finds the piece gone and must not
    // bring it to -1.
    jar->RemoveItem(twice, CurrencyType::Star);
    jar->RemoveItem(twice, CurrencyType::Star);
    EXPECT_EQ(jar->countStar, 0);
}

TEST_F(JarAndFloorTest, FloorAndCameraFollowTheNumberOfFloors) {
    eng::GameObject* o = ObjectPool::Instance().Get("General", "floor", false);
    ASSERT_NE(o, nullptr);
    FloorCtrlView floor(*o);
    struct Case {
        int floors;
        glm::vec3 floorPos, cameraPos;
    };
    const Case cases[] = {{2, {0.4271f, 1.84f, -7.25f}, {0, 11.23f, -8.9f}},
                          {4, {0.4271f, 0.4f, -7.25f}, {0, 10.1f, -11.3f}},
                          {5, {0.4271f, -0.5f, -7.25f}, {0, 11.1f, -13.3f}},
                          {6, {0.4271f, -0.62f, -7.25f}, {0, 9.5f, -11.24f}}};
    // Read before the first refresh, so the comparison at the end covers all the floor changes in
    // this test.
    const glm::quat rotation = camera->transform().Rotation();
    for (const Case& c : cases) {
        floor.RefreshFloorView(c.floors);
        EXPECT_NEAR(glm::length(o->transform().Position() - c.floorPos), 0.0f, 1e-5) << c.floors;
        EXPECT_NEAR(glm::length(camera->Position() - c.cameraPos), 0.0f, 1e-5) << c.floors;
    }
    // Three floors must end on the same floor and camera positions as six.
    floor.RefreshFloorView(3);
    EXPECT_NEAR(glm::length(o->transform().Position() - cases[3].floorPos), 0.0f, 1e-5);
    EXPECT_NEAR(glm::length(camera->Position() - cases[3].cameraPos), 0.0f, 1e-5);
    EXPECT_EQ(camera->transform().Rotation(), rotation) << "only positions change";
}

TEST_F(JarAndFloorTest, ThemeChangeRematerialsFloorAndWallAtOnce) {
    eng::GameObject* o = ObjectPool::Instance().Get("General", "floor", false);
    ASSERT_NE(o, nullptr);
    FloorCtrlView floor(*o);
    auto& assets = LocalAssetMgr::Instance();
    // Both indexes used below, 0 and 1, need an entry in the list.
    ASSERT_GE(assets.matFloor.size(), 2u);
    auto& design = App::Instance().GetModel<LevelDesignData>();
    // Going to 1 and then back to 0 makes the second step a real change of value. No frame is
    // stepped, so the new materials must be set while SetValue runs.
    for (int theme : {1, 0}) {
        design.ThemeID.SetValue(theme);
        EXPECT_EQ(o->GetComponent<eng::MeshRenderer>()->SharedMaterial(),
                  assets.matFloor[static_cast<std::size_t>(theme)]);
        EXPECT_EQ(o->Find("Wall")->GetComponent<eng::MeshRenderer>()->SharedMaterial(),
                  assets.matWall[static_cast<std::size_t>(theme)]);
    }
}

TEST_F(JarAndFloorTest, ParticleWrapperRestoresRingBufferOnPlayAndLetsParticlesExpireOnStop) {
    eng::GameObject& fx = scene.CreateObject("fx");
    eng::ParticleSystemDesc ring;
    ring.ringBuffer = true;
    // With playOnAwake off on both systems, a playing state seen later comes from the wrapper.
    ring.playOnAwake = false;
    fx.AddComponent<eng::ParticleSystem>(ring);
    eng::GameObject& child = scene.CreateObject("child", &fx);
    eng::ParticleSystemDesc plain;
    plain.playOnAwake = false;
    child.AddComponent<eng::ParticleSystem>(plain);
    ParticleSystemProxy proxy(&fx);
    // The wrapper is given the parent alone, so a count of 2 shows that it also gathers the
    // child's system.
    ASSERT_EQ(proxy.SystemCount(), 2u);
    proxy.Stop();
    // Ring buffer mode keeps old particles alive, so it is switched off on stop to let them run
    // out. Play must bring it back for the parent only, because the child never had it.
    EXPECT_FALSE(fx.GetComponent<eng::ParticleSystem>()->RingBufferMode());
    EXPECT_FALSE(fx.GetComponent<eng::ParticleSystem>()->IsPlaying());
    proxy.Play();
    EXPECT_TRUE(fx.GetComponent<eng::ParticleSystem>()->RingBufferMode());
    EXPECT_FALSE(child.GetComponent<eng::ParticleSystem>()->RingBufferMode());
    EXPECT_TRUE(child.GetComponent<eng::ParticleSystem>()->IsPlaying());
}

TEST_F(JarAndFloorTest, ComboTextRisesFadesAndReturnsToThePool) {
    eng::GameObject* o = ObjectPool::Instance().Get("UI", "GoldEffect", false);
    ASSERT_NE(o, nullptr);
    auto* effect = o->GetComponent<ShowEffectComponent>();
    ASSERT_NE(effect, nullptr);
    int shown = 0;
    // Adds 1 for an active child and 0 for a hidden one, so the sum is the number of children on
    // show.
    for (std::size_t i = 0; i < o->ChildCount(); ++i) shown += o->GetChild(i).IsActiveSelf();
    EXPECT_EQ(shown, 1) << "one child at a time";
    auto* rect = dynamic_cast<eng::RectTransform*>(&o->transform());
    ASSERT_NE(rect, nullptr);
    // Starting from y = 20, the text must be at 120 after half a second, a rise of 100.
    rect->SetAnchoredPosition({10, 20});
    effect->ShowEffectMoveing();
    Seconds(0.5);
    EXPECT_NEAR(rect->AnchoredPosition().y, 120.0f, 1e-3);
    EXPECT_NEAR(o->transform().LocalScale().x, 1.0f, 1e-4);
    EXPECT_TRUE(o->IsActiveSelf());
    Seconds(0.25);
    EXPECT_FALSE(o->IsActiveSelf());
    // The pool files the idle object under its clone name, not under the name it was asked for.
    EXPECT_EQ(ObjectPool::Instance().IdleCount("GoldEffect(Clone)"), 1u);
    EXPECT_NEAR(o->GetComponent<eng::CanvasGroup>()->Alpha(), 0.0f, 1e-4);

    eng::GameObject& single = scene.CreateObject("single");
    // The only child starts hidden, so the first ReuseNode has to switch it on, and the repeats
    // must not leave it off.
    scene.CreateObject("only", &single).SetActive(false);
    auto& c = single.AddComponent<ShowEffectComponent>();
    for (int i = 0; i < 5; ++i) {
        c.ReuseNode();
        EXPECT_TRUE(single.GetChild(0).IsActiveSelf());
    }
}

}  // namespace

namespace {

TEST_F(JarAndFloorTest, AddedTimeGrowsPlaysAndOnItsAnimationEventFliesToTheClock) {
    eng::GameObject& root = scene.CreateObject("AddTime");
    eng::GameObject& child = scene.CreateObject("anim", &root);
    eng::ParticleSystemDesc fx;
    fx.playOnAwake = false;
    // A looping system does not end by itself, so when it is found stopped further down, the event
    // has stopped it.
    fx.looping = true;
    child.AddComponent<eng::ParticleSystem>(fx);
    auto& relay = child.AddComponent<ModelAnimationRelay>();
    // The relay is already on the child when the effect is added, and adding the effect is what
    // fills in the relay's target.
    auto& effect = root.AddComponent<AddTimeEffectComponent>();
    EXPECT_EQ(relay.target.Get(), &effect) << "the relay points at the effect once it wakes";
    int called = 0;
    const glm::vec3 clock{1.0f, 2.0f, 3.0f};
    effect.ShowEffect(clock, [&] { ++called; });
    Seconds(0.2 + 1.0 / 60);
    EXPECT_NEAR(root.transform().LocalScale().x, 1.2f, 1e-4);
    EXPECT_TRUE(child.GetComponent<eng::ParticleSystem>()->IsPlaying());
    // The event is raised by hand in place of an animation clip. It stops the particles and starts
    // the second half: a shrink to 0.8 in 0.2 s, then a flight of 0.5 s to the clock.
    relay.OnAnimationEvent("OnEvent", "");
    EXPECT_FALSE(child.GetComponent<eng::ParticleSystem>()->IsPlaying());
    Seconds(0.2);
    EXPECT_NEAR(root.transform().LocalScale().x, 0.8f, 1e-4);
    // The callback belongs to the arrival, so it must not have run at the end of the shrink.
    EXPECT_EQ(called, 0);
    Seconds(0.5 + 1.0 / 60);
    EXPECT_NEAR(glm::length(root.transform().Position() - clock), 0.0f, 1e-4);
    EXPECT_EQ(called, 1);
}

}  // namespace
