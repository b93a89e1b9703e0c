// Particle simulation: an emitter with a shape, continuous rate and bursts, and particles with
// lifetime, speed, size, colour and rotation, changed over their life. The renderer draws the
// live particles as camera-facing billboards (alpha or additive). Runs in the scene's Update
// phase. Its random draws come from its own generator, never the game's, so effects cannot
// change a seeded board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Billboard.h"
#include "engine/scene/Component.h"

namespace eng {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct ColorRange {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};
};

// Piecewise-linear curve over a particle's normalised age (0 = born, 1 = end of life).
struct LifetimeCurve {
    struct Key {
        float t = 0.0f;
        glm::vec4 value{1.0f};
    };
    std::vector<Key> keys;  // empty: the constant 1
    glm::vec4 Evaluate(float t) const;
};

enum class EmitterShape { Point, Sphere, Cone, Box };
enum class SimulationSpace { Local, World };
enum class ParticleBlend { Alpha, Additive };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.0f;
};

// Everything that describes a particle system; templates read the same fields (docs/assets.md).
struct ParticleSystemDesc {
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{2.0f, 2.0f};
    FloatRange startSize{0.2f, 0.2f};
    FloatRange startRotation{0.0f, 0.0f};  // degrees, about the view axis
    ColorRange startColor;
    float gravity = 0.0f;  // multiples of 9.81 down
    float drag = 0.0f;     // fraction of velocity lost per second
    SimulationSpace space = SimulationSpace::Local;
    int maxParticles = 200;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    float radius = 0.1f;
    float angle = 25.0f;                  // cone half-angle in degrees
    glm::vec3 boxSize{1.0f};
    LifetimeCurve sizeOverLifetime;       // x scales the size
    LifetimeCurve colorOverLifetime;      // multiplies the colour
    // Ring-buffer mode: particles do not die of age; when the system is full the oldest is
    // replaced by the newest. Switching it off lets the live particles expire.
    bool ringBuffer = false;
    ParticleBlend blend = ParticleBlend::Alpha;
    std::string texture;                  // sprite path, empty for a soft round dot
    std::uint32_t seed = 0;               // 0: a different sequence per system

    static std::optional<ParticleSystemDesc> FromJson(const nlohmann::json& json, std::string_view where,
                                                      std::string& error);
};

struct Particle {
    glm::vec3 position{0.0f};  // in the system's simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 color{1.0f};
};

struct Sprite;

// While active and enabled, the system hands its live particles to the renderer as billboards.
class ParticleSystem : public Component, public BillboardSource {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSystemDesc desc) : desc_(std::move(desc)) {}

    const ParticleSystemDesc& Desc() const { return desc_; }
    void SetDesc(ParticleSystemDesc desc) { desc_ = std::move(desc); }

    // Starts (or restarts after Stop) emission from the beginning of the duration.
    void Play();
    // Stops emitting; live particles play out their life (unless ring-buffer mode holds them).
    void Stop();
    // Removes every live particle.
    void Clear();
    bool IsPlaying() const { return playing_; }
    // Playing, or still has live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    bool RingBufferMode() const { return desc_.ringBuffer; }
    void SetRingBufferMode(bool on) { desc_.ringBuffer = on; }

    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the simulation by `dt` seconds; Update calls it.
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return particles_; }
    std::size_t ParticleCount() const { return particles_.size(); }
    // A particle's position in world space, whichever space it is simulated in.
    glm::vec3 WorldPosition(const Particle& particle) const;

    void CollectBillboards(std::vector<BillboardBatch>& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

private:
    float Random01();
    float Range(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }
    void Spawn();

    ParticleSystemDesc desc_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::vector<int> burstsDone_;
    std::uint64_t rng_ = 0;
    std::shared_ptr<const Sprite> sprite_;
    BillboardSources::Registration drawRegistration_;
};

}  // namespace eng
