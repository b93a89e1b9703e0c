// The process's one random generator (PCG32, XSH-RR output on a 64-bit LCG state). Seeded from the
// clock on first use unless Seed is called first; every random draw of the game comes from it, so
// the order of draws decides the outcome. Main thread only.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    // The generator's full state; restoring it replays the same sequence.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    // Restarts the sequence from seed (the same seed gives the same sequence on every platform).
    static void Seed(std::uint64_t seed);

    // Uniform integer with minInclusive <= n < maxExclusive, without modulo bias. When
    // maxExclusive <= minInclusive the range is empty: returns minInclusive and draws nothing.
    static int Range(int minInclusive, int maxExclusive);

    // Uniform float with min <= x <= max, both ends reachable. Reversed bounds give a value
    // between them as well.
    static float Range(float minInclusive, float maxInclusive);

    // Uniform float in [0, 1], both ends included.
    static float Value();

    // Next raw 32 bits of the sequence.
    static std::uint32_t NextUInt();

    // The float Range's mapping of 32 raw bits onto [min, max]: 0 gives min, 0xFFFFFFFF gives max.
    static float MapToRange(std::uint32_t raw, float minInclusive, float maxInclusive);

    static State GetState();
    static void SetState(const State& state);

    // Number of Range and Value calls that drew from the sequence since start (for tests that
    // check how many numbers an algorithm consumes).
    static std::uint64_t DrawCount();
};

}  // namespace eng
