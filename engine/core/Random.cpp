// PCG32 (O'Neill's pcg32_random_r with pcg32_srandom_r seeding), unbiased bounded integers by
// rejection, and floats mapped through a 24-bit fraction so both ends are reachable.
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace eng {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// The sequence constant of the reference implementation's demo; any odd increment works.
constexpr std::uint64_t kStream = 54;

struct Generator {
    Random::State s;
    bool seeded = false;
    std::uint64_t draws = 0;
};

Generator& Gen() {
    static Generator gen;
    return gen;
}

std::uint32_t Step(Random::State& s) {
    const std::uint64_t old = s.state;
    s.state = old * kMultiplier + s.increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

void SeedState(Random::State& s, std::uint64_t seed) {
    s.state = 0;
    s.increment = (kStream << 1u) | 1u;
    Step(s);
    s.state += seed;
    Step(s);
}

Random::State& Ready() {
    Generator& g = Gen();
    if (!g.seeded) {
        const auto now = std::chrono::system_clock::now().time_since_epoch().count() ^
                         std::chrono::steady_clock::now().time_since_epoch().count();
        SeedState(g.s, static_cast<std::uint64_t>(now));
        g.seeded = true;
    }
    return g.s;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    SeedState(Gen().s, seed);
    Gen().seeded = true;
}

std::uint32_t Random::NextUInt() { return Step(Ready()); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    ++Gen().draws;
    const auto bound = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Values below threshold would make some results more likely than others.
    const std::uint32_t threshold = (0u - bound) % bound;
    State& s = Ready();
    for (;;) {
        const std::uint32_t r = Step(s);
        if (r >= threshold)
            return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % bound));
    }
}

float Random::MapToRange(std::uint32_t raw, float minInclusive, float maxInclusive) {
    // 24 bits: every fraction k / (2^24 - 1) is distinct in float, and k = 2^24 - 1 gives exactly 1.
    const double u = static_cast<double>(raw >> 8u) / 16777215.0;
    const auto x = static_cast<float>(std::lerp(static_cast<double>(minInclusive),
                                                static_cast<double>(maxInclusive), u));
    return std::clamp(x, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Range(float minInclusive, float maxInclusive) {
    ++Gen().draws;
    return MapToRange(Step(Ready()), minInclusive, maxInclusive);
}

float Random::Value() { return Range(0.0f, 1.0f); }

Random::State Random::GetState() { return Ready(); }

void Random::SetState(const State& state) {
    Gen().s = state;
    Gen().seeded = true;
}

std::uint64_t Random::DrawCount() { return Gen().draws; }

}  // namespace eng
