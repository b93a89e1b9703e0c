// The simulation steps every particle explicitly (Euler with drag); effects here are short and
// small, so stability beats accuracy.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

// Turns JSON into an emitter description and runs that emitter, from seeding its random generator
// to handing out billboards. Awake seeds the generator and loads the sprite before it may call
// Play, and Update passes its time step to Simulate. Simulate ages and moves the live particles,
// drops expired ones, then spawns for the part of the step that lies inside the emission window.
// The continuous rate, the bursts and direct Emit calls all end in Spawn, which enforces the
// particle limit. CollectBillboards only reads the particle list, so drawing leaves the simulation
// unchanged.
constexpr float kGravity = 9.81f;

// Returns the counter's value from before the addition, so systems without their own seed start
// from different states. The counter is atomic, so two threads cannot draw the same value, and
// unsigned overflow simply wraps.
std::uint64_t NextSeed() {
    static std::atomic<std::uint64_t> counter{0x9E3779B97F4A7C15ull};
    return counter.fetch_add(0x9E3779B97F4A7C15ull);
}

// ---- JSON reading ---------------------------------------------------------------------------

struct Reader {
    const nlohmann::json& json;
    std::string_view where;
    std::string& error;
    // Goes false at the first failure and stays false, so FromJson can read field after field and
    // check once at the end.
    bool ok = true;

    // Keeps the first message and ignores later ones. The key may be a path: a bad time in the
    // third burst is reported as "/bursts/2/time".
    bool Fail(const std::string& key, std::string_view what) {
        if (ok) error = std::string(where) + ": /" + key + ": " + std::string(what);
        ok = false;
        return false;
    }
    // A missing key leaves the default in `out`. The contains() check must come first, because
    // operator[] on a const JSON object requires the key to exist.
    void Number(const char* key, float& out) {
        if (!json.contains(key)) return;
        if (!json[key].is_number()) Fail(key, "expected a number");
        else out = json[key].get<float>();
    }
    void Bool(const char* key, bool& out) {
        if (!json.contains(key)) return;
        if (!json[key].is_boolean()) Fail(key, "expected true or false");
        else out = json[key].get<bool>();
    }
    // A single number becomes a range of equal ends, so 2 reads as {2, 2}. The pair is not sorted;
    // the later interpolation between the ends works in either direction.
    void Range(const char* key, FloatRange& out) {
        if (!json.contains(key)) return;
        const auto& v = json[key];
        if (v.is_number()) out = {v.get<float>(), v.get<float>()};
        else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            out = {v[0].get<float>(), v[1].get<float>()};
        else Fail(key, "expected a number or [min, max]");
    }
    // Writes elements as it checks them, so `out` can be half filled when this returns false.
    // Callers must then report a failure or overwrite the value.
    static bool Vec(const nlohmann::json& v, int n, float* out) {
        if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }
    void Color(const char* key, ColorRange& out) {
        if (!json.contains(key)) return;
        const auto& v = json[key];
        glm::vec4 a, b;
        // The two forms cannot be confused: a single colour has four elements and a pair has two,
        // so the first test rejects a pair on its size before writing anything.
        if (Vec(v, 4, &a.x)) out = {a, a};
        else if (v.is_array() && v.size() == 2 && Vec(v[0], 4, &a.x) && Vec(v[1], 4, &b.x)) out = {a, b};
        else Fail(key, "expected [r, g, b, a] or [[r, g, b, a], [r, g, b, a]]");
    }
    // `width` is the number of values after t: 1 for size, 4 for colour. A single value is copied
    // into all four components, so both curves share one key type and the size can be read from x.
    void Curve(const char* key, LifetimeCurve& out, int width) {
        if (!json.contains(key)) return;
        const auto& v = json[key];
        if (!v.is_array()) return void(Fail(key, "expected [[t, value...], ...]"));
        for (std::size_t i = 0; i < v.size(); ++i) {
            const auto& k = v[i];
            LifetimeCurve::Key curveKey{};
            float values[5] = {0, 1, 1, 1, 1};
            if (!Vec(k, width + 1, values))
                return void(Fail(std::string(key) + "/" + std::to_string(i),
                                 width == 1 ? "a key is [t, value]" : "a key is [t, r, g, b, a]"));
            curveKey.t = values[0];
            curveKey.value = width == 1 ? glm::vec4(values[1])
                                        : glm::vec4(values[1], values[2], values[3], values[4]);
            out.keys.push_back(curveKey);
        }
        // Evaluate walks the keys in order and relies on ascending t, while the file may list them
        // in any order.
        std::sort(out.keys.begin(), out.keys.end(), [](auto& a, auto& b) { return a.t < b.t; });
    }
};

}  // namespace

// Clamps to the first and last key outside their range and interpolates between neighbours inside
// it. With values 1, 2 and 0 at t = 0, 0.5 and 1, t = 0.75 lies halfway between the last two keys
// and gives 1. Keys filled in by code must already be sorted by t.
glm::vec4 LifetimeCurve::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().t) return keys.front().value;
    if (t >= keys.back().t) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const float span = keys[i].t - keys[i - 1].t;
            const float f = span > 0.0f ? (t - keys[i - 1].t) / span : 1.0f;
            return glm::mix(keys[i - 1].value, keys[i].value, f);
        }
    }
    return keys.back().value;
}

// Starts from the struct's defaults, so absent fields keep them, and unknown keys are ignored. A
// wrong field does not stop the reading of most later ones, but the description is returned only
// if every check passed; otherwise `error` holds the first problem.
std::optional<ParticleSystemDesc> ParticleSystemDesc::FromJson(const nlohmann::json& json,
                                                               std::string_view where,
                                                               std::string& error) {
    if (!json.is_object()) {
        error = std::string(where) + ": a particle system is a JSON object";
        return std::nullopt;
    }
    ParticleSystemDesc d;
    Reader r{json, where, error};
    r.Number("duration", d.duration);
    r.Bool("looping", d.looping);
    r.Bool("playOnAwake", d.playOnAwake);
    r.Number("startDelay", d.startDelay);
    r.Range("startLifetime", d.startLifetime);
    r.Range("startSpeed", d.startSpeed);
    r.Range("startSize", d.startSize);
    r.Range("startRotation", d.startRotation);
    r.Color("startColor", d.startColor);
    r.Number("gravity", d.gravity);
    r.Number("drag", d.drag);
    r.Number("rateOverTime", d.rateOverTime);
    r.Number("radius", d.radius);
    r.Number("angle", d.angle);
    r.Bool("ringBuffer", d.ringBuffer);
    if (json.contains("maxParticles")) {
        if (!json["maxParticles"].is_number_integer() || json["maxParticles"].get<int>() < 1)
            r.Fail("maxParticles", "expected a whole number, 1 or more");
        else d.maxParticles = json["maxParticles"].get<int>();
    }
    if (json.contains("boxSize") && !Reader::Vec(json["boxSize"], 3, &d.boxSize.x))
        r.Fail("boxSize", "expected [x, y, z]");
    if (json.contains("space")) {
        const auto s = json["space"].is_string() ? json["space"].get<std::string>() : "";
        if (s == "local") d.space = SimulationSpace::Local;
        else if (s == "world") d.space = SimulationSpace::World;
        else r.Fail("space", "expected \"local\" or \"world\"");
    }
    if (json.contains("shape")) {
        const auto s = json["shape"].is_string() ? json["shape"].get<std::string>() : "";
        if (s == "point") d.shape = EmitterShape::Point;
        else if (s == "sphere") d.shape = EmitterShape::Sphere;
        else if (s == "cone") d.shape = EmitterShape::Cone;
        else if (s == "box") d.shape = EmitterShape::Box;
        else r.Fail("shape", "expected \"point\", \"sphere\", \"cone\" or \"box\"");
    }
    if (json.contains("blend")) {
        const auto s = json["blend"].is_string() ? json["blend"].get<std::string>() : "";
        if (s == "alpha") d.blend = ParticleBlend::Alpha;
        else if (s == "additive") d.blend = ParticleBlend::Additive;
        else r.Fail("blend", "expected \"alpha\" or \"additive\"");
    }
    if (json.contains("texture")) {
        if (!json["texture"].is_string()) r.Fail("texture", "expected a sprite path");
        else d.texture = json["texture"].get<std::string>();
    }
    if (json.contains("seed")) {
        if (!json["seed"].is_number_unsigned()) r.Fail("seed", "expected a whole number");
        else d.seed = json["seed"].get<std::uint32_t>();
    }
    if (json.contains("bursts")) {
        const auto& bursts = json["bursts"];
        if (!bursts.is_array()) r.Fail("bursts", "expected an array");
        // Testing r.ok here skips the loop when "bursts" is not an array, and also when an earlier
        // field has already failed.
        for (std::size_t i = 0; r.ok && i < bursts.size(); ++i) {
            const auto& b = bursts[i];
            const std::string at = "bursts/" + std::to_string(i);
            if (!b.is_object() || !b.contains("count") || !b["count"].is_number_integer()) {
                r.Fail(at, "a burst needs a whole \"count\"");
                break;
            }
            ParticleBurst burst;
            burst.count = b["count"].get<int>();
            // Generic over the target, so one helper fills both float and int fields. `whole` has
            // to match the target's type, or a fraction would be cut off silently for an int.
            const auto number = [&](const char* key, auto& out, bool whole) {
                const auto it = b.find(key);
                if (it == b.end()) return;
                if (whole ? !it->is_number_integer() : !it->is_number())
                    r.Fail(at + "/" + key, whole ? "expected a whole number" : "expected a number");
                else
                    out = it->template get<std::remove_reference_t<decltype(out)>>();
            };
            number("time", burst.time, false);
            number("cycles", burst.cycles, true);
            number("interval", burst.interval, false);
            if (!r.ok) break;
            d.bursts.push_back(burst);
        }
    }
    r.Curve("sizeOverLifetime", d.sizeOverLifetime, 1);
    r.Curve("colorOverLifetime", d.colorOverLifetime, 4);
    if (!r.ok) return std::nullopt;
    return d;
}

void ParticleSystem::Awake() {
    // The same non-zero seed gives the same sequence of draws. This has to come before Play, since
    // spawning draws from rng_.
    rng_ = desc_.seed ? desc_.seed * 0x9E3779B97F4A7C15ull : NextSeed();
    if (!desc_.texture.empty()) {
        sprite_ = AssetDatabase::Default().Load<Sprite>(desc_.texture);
        if (!sprite_)
            Log::Warning("ParticleSystem on " + gameObject().Path() + ": sprite \"" + desc_.texture +
                         "\" not found; drawing soft dots");
    }
    if (desc_.playOnAwake) Play();
}

void ParticleSystem::OnEnable() { drawRegistration_ = BillboardSources::Register(*this); }

// Replacing the held registration with an empty one ends the entry made in OnEnable. The particles
// themselves are kept.
void ParticleSystem::OnDisable() { drawRegistration_ = {}; }

// Adds at most one batch, and none when no particle is alive. Without a sprite the texture stays
// unset and the UVs cover the full 0 to 1 square.
void ParticleSystem::CollectBillboards(std::vector<BillboardBatch>& out) const {
    if (particles_.empty()) return;
    BillboardBatch batch;
    batch.blend = desc_.blend == ParticleBlend::Additive ? BillboardBlend::Additive : BillboardBlend::Alpha;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (sprite_) {
        batch.texture = sprite_->texture;
        uv = sprite_->uv;
    }
    // Sizes in local space are in the object's units and need its scale; world-space sizes are
    // used as they are. The x scale stands for all axes, because a billboard has one size.
    const float scale = desc_.space == SimulationSpace::Local ? transform().LossyScale().x : 1.0f;
    batch.billboards.reserve(particles_.size());
    for (const auto& p : particles_) {
        Billboard b;
        b.position = WorldPosition(p);
        b.size = glm::vec2(p.size * scale);
        b.rotation = glm::radians(p.rotation);
        b.color = p.color;
        b.uv = uv;
        batch.billboards.push_back(b);
    }
    out.push_back(std::move(batch));
}

void ParticleSystem::Update(float dt) { Simulate(dt); }

// Resets the clock, the fractional emission and the burst counters, but keeps live particles and
// the state of rng_. A second Play therefore draws new random values instead of repeating the
// first run.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    emitCarry_ = 0.0f;
    burstsDone_.assign(desc_.bursts.size(), 0);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Random01() {
    // splitmix64: small, fast and good enough for visual noise.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
    // round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

// Creates one particle, or none when the system is full and not in ring-buffer mode. The order of
// the random draws below is part of what a seed means: adding or moving one changes every later
// particle of a seeded effect.
void ParticleSystem::Spawn() {
    if (desc_.maxParticles <= 0) return;
    if (static_cast<int>(particles_.size()) >= desc_.maxParticles) {
        if (!desc_.ringBuffer) return;
        // The oldest particle makes room for the new one.
        auto oldest = std::max_element(particles_.begin(), particles_.end(),
                                       [](const Particle& a, const Particle& b) { return a.age < b.age; });
        // On equal ages max_element picks the first, which is the earliest spawned, because new
        // particles go to the back and erase keeps the order.
        particles_.erase(oldest);
    }
    Particle p;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    glm::vec3 offset{0.0f};
    switch (desc_.shape) {
        case EmitterShape::Point: break;
        case EmitterShape::Sphere: {
            // A uniform height plus a uniform angle gives directions spread evenly over the
            // sphere; two uniform angles would crowd the poles.
            const float z = Random01() * 2.0f - 1.0f;
            const float a = Random01() * glm::two_pi<float>();
            const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {s * std::cos(a), z, s * std::sin(a)};
            // The cube root spreads the starting points evenly through the volume. A plain random
            // radius would bunch them at the centre.
            offset = direction * (desc_.radius * std::cbrt(Random01()));
            break;
        }
        case EmitterShape::Cone: {
            // Directions spread uniformly over the cap of the cone around +Y.
            const float half = glm::radians(std::clamp(desc_.angle, 0.0f, 90.0f));
            // Draws the cosine evenly between cos(half) and 1. At 25 degrees that is about 0.906
            // to 1, and at 0 degrees every particle goes straight along +Y.
            const float cosT = 1.0f - Random01() * (1.0f - std::cos(half));
            const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
            const float a = Random01() * glm::two_pi<float>();
            direction = {sinT * std::cos(a), cosT, sinT * std::sin(a)};
            // The square root spreads points evenly over the base disc. The angle is the one used
            // for the direction, so particles lean away from the axis on the side where they
            // start.
            const float r = desc_.radius * std::sqrt(Random01());
            offset = {r * std::cos(a), 0.0f, r * std::sin(a)};
            break;
        }
        case EmitterShape::Box:
            offset = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * desc_.boxSize;
            break;
    }
    p.velocity = direction * Range(desc_.startSpeed);
    // The floor keeps the division of age by lifetime in Simulate defined, even for a lifetime of
    // zero.
    p.lifetime = std::max(0.001f, Range(desc_.startLifetime));
    p.startSize = p.size = Range(desc_.startSize);
    p.rotation = Range(desc_.startRotation);
    // One draw drives all four channels, so the colour lies on the line between the two ends
    // instead of mixing each channel separately.
    p.startColor = p.color = glm::mix(desc_.startColor.min, desc_.startColor.max, Random01());
    // In world space the object's transform is applied once, at birth, so particles stay behind
    // when the object moves. In local space they follow it.
    if (desc_.space == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(offset);
        p.velocity = t.TransformDirection(p.velocity);
    } else {
        p.position = offset;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move the live particles first, so a particle born this step starts at its origin.
    const glm::vec3 gravity{0.0f, -kGravity * desc_.gravity, 0.0f};
    // Local velocities are in the object's axes, so world down is turned into those axes to keep
    // particles falling downward when the object is rotated.
    const glm::vec3 localGravity = desc_.space == SimulationSpace::Local
                                       ? transform().InverseTransformDirection(gravity)
                                       : gravity;
    // A drag of 2 with a step of 0.1 keeps 0.8 of the velocity. The floor at 0 stops a long step
    // from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - desc_.drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        if (desc_.ringBuffer && p.age > p.lifetime) p.age = p.lifetime;  // held at its last look
        p.velocity = (p.velocity + localGravity * dt) * keep;
        p.position += p.velocity * dt;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Curves multiply the values from birth. Multiplying the current size or colour would
        // compound the factor on each step.
        p.size = p.startSize * desc_.sizeOverLifetime.Evaluate(t).x;
        p.color = p.startColor * desc_.colorOverLifetime.Evaluate(t);
    }
    if (!desc_.ringBuffer) {
        // Ring-buffer mode holds old particles at exactly their lifetime, so with >= they go in
        // the first step after the mode is switched off.
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    if (!playing_) return;

    const float before = playTime_;
    playTime_ += dt;
    const float start = desc_.startDelay;
    const float end = start + desc_.duration;
    // Clips this step to the emission window. With a delay of 0.5, a step from 0.4 to 0.6 counts
    // only the last 0.1; a looping system has no upper end.
    const float from = std::max(before, start);
    const float to = desc_.looping ? playTime_ : std::min(playTime_, end);
    if (to > from && desc_.rateOverTime > 0.0f) {
        // Carries the fraction over, so the rate holds at any frame rate. At 10 per second and
        // steps of 0.016, each adds 0.16, and the seventh reaches 1.12: one particle is emitted
        // and 0.12 remains.
        emitCarry_ += (to - from) * desc_.rateOverTime;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    for (std::size_t i = 0; i < desc_.bursts.size(); ++i) {
        const auto& b = desc_.bursts[i];
        // Bursts repeat every duration while looping, and `cycles` times per duration.
        const float cycleLength = std::max(desc_.duration, 1e-3f);
        // Fires every occurrence that is due, so a long step catches up on several. The minimum
        // cycle length makes the due time grow even with a zero duration, which lets the loop end.
        for (;;) {
            const int done = burstsDone_[i];
            const int cycles = std::max(1, b.cycles);
            const int loop = done / cycles;
            if (!desc_.looping && loop > 0) break;
            // With a duration of 1, time 0.1, 3 cycles, interval 0.2 and no delay, done = 4 means
            // loop 1, second cycle: 1 + 0.1 + 0.2 = 1.3.
            const float at = start + static_cast<float>(loop) * cycleLength + b.time +
                             static_cast<float>(done % cycles) * b.interval;
            if (at > playTime_) break;
            Emit(b.count);
            ++burstsDone_[i];
        }
    }
    // Checked after the bursts, so one due exactly at the end still fires. Live particles keep
    // ageing in later steps.
    if (!desc_.looping && playTime_ >= end) playing_ = false;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return desc_.space == SimulationSpace::Local ? transform().TransformPoint(particle.position)
                                                 : particle.position;
}

}  // namespace eng
