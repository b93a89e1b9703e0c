// The one random generator: the PCG32 reference sequence, reproducible seeding, integer ranges
// with max excluded, float ranges with both ends included.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace {

// Seed takes only the state, so a match shows that the stream number 54 is fixed inside the
// generator.
TEST(RandomTest, MatchesThePcg32ReferenceSequence) {
    // pcg32-demo output for initstate 42, initseq 54.
    eng::Random::Seed(42);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (const std::uint32_t e : expected) EXPECT_EQ(eng::Random::NextUInt(), e);
}

TEST(RandomTest, SameSeedSameDrawsAndStateRestores) {
    const auto draw = [] {
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(eng::Random::Range(0, 1000));
        return out;
    };
    eng::Random::Seed(7);
    const auto first = draw();
    eng::Random::Seed(7);
    EXPECT_EQ(draw(), first);
    eng::Random::Seed(8);
    EXPECT_NE(draw(), first);
    // Saved after fifty draws, not right after seeding, so the restore has to bring back a
    // position in the middle of the sequence.
    const auto saved = eng::Random::GetState();
    const auto a = draw();
    eng::Random::SetState(saved);
    EXPECT_EQ(draw(), a);
}

TEST(RandomTest, IntegerRangeExcludesMaxAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    // The widest case has 10 values, so missing one in 2000 draws is practically impossible, and
    // the fixed seed makes the outcome repeat. {0, 1} can only give 0, and {-5, 5} crosses zero.
    const Case cases[] = {{0, 1}, {0, 3}, {1, 4}, {-5, 5}, {359, 361}, {0, 7}};
    eng::Random::Seed(1);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int n = eng::Random::Range(c.min, c.max);
            ASSERT_GE(n, c.min);
            ASSERT_LT(n, c.max);
            seen.insert(n);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, WideIntegerRangeDoesNotOverflow) {
    eng::Random::Seed(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width is 2^32 - 1, which does not fit a signed 32-bit integer.
        const int n = eng::Random::Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(n, INT32_MAX);
        negative |= n < 0;
        positive |= n > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, EmptyIntegerRangeGivesMinAndDrawsNothing) {
    eng::Random::Seed(5);
    const auto before = eng::Random::GetState();
    const auto draws = eng::Random::DrawCount();
    EXPECT_EQ(eng::Random::Range(4, 4), 4);
    // A max below min counts as empty too. Neither call may advance the generator, or later draws
    // from the same seed would shift.
    EXPECT_EQ(eng::Random::Range(4, 2), 4);
    EXPECT_EQ(eng::Random::GetState(), before);
    EXPECT_EQ(eng::Random::DrawCount(), draws);
}

TEST(RandomTest, IntegerRangeIsRoughlyUniform) {
    eng::Random::Seed(11);
    std::map<int, int> counts;
    const int n = 60000;
    for (int i = 0; i < n; ++i) counts[eng::Random::Range(0, 6)]++;
    // Each value is expected 10000 times, give or take 1000. The standard deviation is about 91,
    // so only a real bias leaves that band.
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, n / 6, n / 60) << value;
}

TEST(RandomTest, FloatMappingIncludesBothEnds) {
    struct Case {
        std::uint32_t raw;
        float min, max, expected;
    };
    // The upper 24 bits are divided by 2^24 - 1, so the highest raw value gives exactly 1.
    // 0x80000000 becomes 8388608 / 16777215, just over a half, hence a result just over 1 in 0..2.
    // The comparison is exact because an end such as 0.3 must not be missed by a rounding step.
    const Case cases[] = {
        {0u, 0.0f, 1.0f, 0.0f},           {0xFFFFFFFFu, 0.0f, 1.0f, 1.0f},
        {0u, 0.1f, 0.3f, 0.1f},           {0xFFFFFFFFu, 0.1f, 0.3f, 0.3f},
        {0xFFFFFFFFu, -2.5f, 7.25f, 7.25f}, {0u, -2.5f, 7.25f, -2.5f},
        {0xFFu, 0.0f, 1.0f, 0.0f},  // the low 8 bits are not used
        {0x80000000u, 0.0f, 2.0f, 1.0000000596046483f},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::Random::MapToRange(c.raw, c.min, c.max), c.expected) << c.raw;
}

TEST(RandomTest, FloatRangeStaysInside) {
    eng::Random::Seed(9);
    // Both start outside the range, so the first draw replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float x = eng::Random::Range(0.25f, 0.75f);
        ASSERT_GE(x, 0.25f);
        ASSERT_LE(x, 0.75f);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        const float v = eng::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_LT(lo, 0.26f);
    EXPECT_GT(hi, 0.74f);
    // Reversed float bounds still span the interval between them, unlike integer bounds, which
    // then give min.
    const float reversed = eng::Random::Range(3.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 3.0f);
}

}  // namespace
