/*
 * Steps particle systems by hand and checks emission, expiry, capacity, simulation space, motion
 * and the hand-over to the renderer. Most tests begin with a plain one-second description, change
 * the few fields they are about, attach the system to a scene object and call Simulate in small
 * fixed steps. Particle counts are then compared with rate, burst and lifetime arithmetic. The
 * last test covers reading the description from JSON and the place named for each bad field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using eng::ParticleSystem;
using eng::ParticleSystemDesc;

// Emits for one second without looping. Minimum and maximum lifetime are equal and the seed is
// fixed, so the counts can be worked out beforehand.
ParticleSystemDesc Steady(float rate) {
    ParticleSystemDesc d;
    d.duration = 1.0f;
    d.looping = false;
    d.rateOverTime = rate;
    d.startLifetime = {0.5f, 0.5f};
    d.seed = 7;
    return d;
}

// Runs whole steps only: 0.4 s at 0.02 is 20 of them. The small slack stops accumulated rounding
// in t from adding one more at the end.
void Simulate(ParticleSystem& ps, float seconds, float step = 0.02f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) ps.Simulate(step);
}

// After 0.4 s, 50 per second gives 20 particles, none yet past its 0.5 s life. The total is 1.2 s
// at the second check, past the duration. Particles born just before 1 s are gone by about 1.5 s,
// so at 1.8 s nothing is left.
TEST(ParticleSystem, RateEmitsOverDurationAndParticlesExpire) {
    eng::Scene scene;
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(Steady(50.0f));
    Simulate(ps, 0.4f);
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 20.0, 1.0);
    Simulate(ps, 0.8f);  // emission ended at 1 s
    EXPECT_FALSE(ps.IsPlaying());
    Simulate(ps, 0.6f);  // the last particles outlive the duration by their lifetime only
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, BurstsFireOncePerCycleAndRepeatWhenLooping) {
    eng::Scene scene;
    auto desc = Steady(0.0f);
    desc.bursts = {{0.1f, 5, 2, 0.2f}};  // at 0.1 s and 0.3 s
    // Far longer than the test, so no particle expires and the count is the sum of all bursts so
    // far.
    desc.startLifetime = {10.0f, 10.0f};
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(desc);
    Simulate(ps, 0.2f);
    EXPECT_EQ(ps.ParticleCount(), 5u);
    Simulate(ps, 0.2f);
    EXPECT_EQ(ps.ParticleCount(), 10u);
    Simulate(ps, 1.0f);
    EXPECT_EQ(ps.ParticleCount(), 10u) << "a one-shot system bursts in its first duration only";

    desc.looping = true;
    auto& looping = scene.CreateObject("fx2").AddComponent<ParticleSystem>(desc);
    Simulate(looping, 2.0f);
    // Two passes of the one-second duration, each with two bursts of 5.
    EXPECT_EQ(looping.ParticleCount(), 20u);
}

// With the ring buffer on, particles past their life are kept and replaced only when a new one
// needs the room. Their age still may not exceed the lifetime, so anything computed from age /
// lifetime stays within 0 to 1.
TEST(ParticleSystem, RingBufferHoldsParticlesUntilSwitchedOff) {
    eng::Scene scene;
    auto desc = Steady(100.0f);
    desc.looping = true;
    desc.maxParticles = 30;
    desc.ringBuffer = true;
    desc.startLifetime = {0.1f, 0.1f};  // shorter than the 0.3 s it takes to refill the buffer
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(desc);
    Simulate(ps, 2.0f);
    EXPECT_EQ(ps.ParticleCount(), 30u) << "full, the oldest replaced, none dying of age";
    for (const auto& p : ps.Particles()) EXPECT_LE(p.age, p.lifetime);
    ps.SetRingBufferMode(false);
    ps.Stop();
    Simulate(ps, 0.02f);
    // Only particles born in the last 0.1 s can still be alive: 100 per second makes that 10, plus
    // one for step rounding.
    EXPECT_LE(ps.ParticleCount(), 11u) << "held particles were past their life and expire at once";
    Simulate(ps, 0.12f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

// Emitting 10 into room for 4 keeps 4. The request is cut to the capacity and living particles are
// not replaced.
TEST(ParticleSystem, WithoutRingBufferAFullSystemDropsNewParticles) {
    eng::Scene scene;
    auto desc = Steady(0.0f);
    desc.maxParticles = 4;
    desc.startLifetime = {5.0f, 5.0f};
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(desc);
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 4u);
}

// Both systems share one description apart from the space. Zero speed and a point shape put each
// particle exactly at its object's origin, so after the move the local one reads x = 3 and the
// world one keeps 0.
TEST(ParticleSystem, LocalSpaceFollowsTheObjectWorldSpaceStaysBehind) {
    eng::Scene scene;
    auto desc = Steady(0.0f);
    desc.startSpeed = {0.0f, 0.0f};
    desc.shape = eng::EmitterShape::Point;
    desc.startLifetime = {5.0f, 5.0f};
    auto& localObj = scene.CreateObject("local");
    auto& local = localObj.AddComponent<ParticleSystem>(desc);
    desc.space = eng::SimulationSpace::World;
    auto& worldObj = scene.CreateObject("world");
    auto& world = worldObj.AddComponent<ParticleSystem>(desc);
    local.Emit(1);
    world.Emit(1);
    localObj.transform().SetPosition({3, 0, 0});
    worldObj.transform().SetPosition({3, 0, 0});
    EXPECT_FLOAT_EQ(local.WorldPosition(local.Particles()[0]).x, 3.0f);
    EXPECT_FLOAT_EQ(world.WorldPosition(world.Particles()[0]).x, 0.0f);
}

// gravity is a multiple of 9.81. After 0.5 s the fall is 0.5 * 9.81 * 0.25, about 1.23; the
// tolerance covers the error of stepping at 0.01 s. Half the life has passed, so the curve from 1
// to 0 halves the start size.
TEST(ParticleSystem, GravityPullsDownAndSizeFollowsItsCurve) {
    eng::Scene scene;
    auto desc = Steady(0.0f);
    desc.startSpeed = {0.0f, 0.0f};
    desc.gravity = 1.0f;
    desc.startLifetime = {1.0f, 1.0f};
    desc.sizeOverLifetime.keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(0.0f)}};
    auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>(desc);
    ps.Emit(1);
    Simulate(ps, 0.5f, 0.01f);
    const auto& p = ps.Particles()[0];
    EXPECT_NEAR(p.position.y, -0.5 * 9.81 * 0.25, 0.06);
    EXPECT_NEAR(p.size, p.startSize * 0.5f, 0.02f);
}

TEST(ParticleSystem, HandsLiveParticlesToTheRendererOnlyWhileActive) {
    eng::Scene scene;
    auto desc = Steady(0.0f);
    desc.blend = eng::ParticleBlend::Additive;
    desc.startLifetime = {5.0f, 5.0f};
    auto& obj = scene.CreateObject("fx");
    obj.transform().SetPosition({1, 2, 3});
    auto& ps = obj.AddComponent<ParticleSystem>(desc);
    ps.Emit(3);
    // Collect takes no scene, so the batch counts below hold only while no other active system
    // with particles exists in the process.
    auto collect = [] {
        std::vector<eng::BillboardBatch> batches;
        eng::BillboardSources::Collect(batches);
        return batches;
    };
    auto batches = collect();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].blend, eng::BillboardBlend::Additive);
    ASSERT_EQ(batches[0].billboards.size(), 3u);
    EXPECT_NEAR(batches[0].billboards[0].position.y, 2.0f, 0.11f);  // emitted within the cone radius
    // Deactivating the object hides its billboards without discarding the particles: they are
    // handed over again once it is active.
    obj.SetActive(false);
    EXPECT_TRUE(collect().empty());
    obj.SetActive(true);
    EXPECT_EQ(collect().size(), 1u);
}

TEST(ParticleSystemDesc, ReadsJsonAndNamesTheBadField) {
    std::string error;
    auto good = ParticleSystemDesc::FromJson(nlohmann::json::parse(R"({
        "duration": 2, "looping": true, "startSize": [0.1, 0.3], "shape": "sphere",
        "startColor": [1, 0.8, 0.2, 1], "blend": "additive", "bursts": [{"count": 12}],
        "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]})"), "fx.json", error);
    ASSERT_TRUE(good) << error;
    EXPECT_TRUE(good->looping);
    EXPECT_FLOAT_EQ(good->startSize.max, 0.3f);
    EXPECT_EQ(good->shape, eng::EmitterShape::Sphere);
    EXPECT_EQ(good->blend, eng::ParticleBlend::Additive);
    ASSERT_EQ(good->bursts.size(), 1u);
    // Each colour key is a time followed by four channels. Alpha goes from 1 at time 0 to 0 at
    // time 1, so it is 0.5 in the middle.
    EXPECT_FLOAT_EQ(good->colorOverLifetime.Evaluate(0.5f).a, 0.5f);

    struct Bad {
        const char* json;
        const char* mentions;
    };
    // Among the refusals are a burst without a count, a colour key with too few channels, a
    // capacity of zero and a fractional cycle count.
    for (const Bad& bad : {Bad{R"({"shape": "donut"})", "/shape"}, Bad{R"({"startSize": "big"})", "/startSize"},
                           Bad{R"({"bursts": [{"time": 1}]})", "/bursts/0"},
                           Bad{R"({"colorOverLifetime": [[0, 1]]})", "/colorOverLifetime/0"},
                           Bad{R"({"maxParticles": 0})", "/maxParticles"},
                           // A field of the wrong JSON type is refused with its place, never thrown.
                           Bad{R"({"bursts": [{"count": 3, "time": "soon"}]})", "/bursts/0/time"},
                           Bad{R"({"bursts": [{"count": 3, "cycles": 1.5}]})", "/bursts/0/cycles"},
                           Bad{R"({"bursts": [{"count": 3, "interval": [1]}]})", "/bursts/0/interval"}}) {
        // The string is reused between rows; without clearing it, an earlier message could satisfy
        // the checks for a row that reported nothing.
        error.clear();
        EXPECT_FALSE(ParticleSystemDesc::FromJson(nlohmann::json::parse(bad.json), "fx.json", error));
        EXPECT_NE(error.find("fx.json"), std::string::npos) << error;
        EXPECT_NE(error.find(bad.mentions), std::string::npos) << error;
    }
}

}  // namespace
