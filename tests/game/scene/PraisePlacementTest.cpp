// Where the praise word goes: at its triple when that covers no counter, else just above or just
// below the counter (the shorter move that stays on the screen), and never cut at a side.
#include "game/scene/PraisePlacement.h"

#include <gtest/gtest.h>

namespace {

constexpr glm::vec2 kScreen{540.0f, 960.0f};
constexpr float kPpu = 960.0f / 1334.0f;

TEST(PraisePlacement, MovesClearOfCountersByTheShorterWayThatFits) {
    const PraiseRect counter{{200.0f, 400.0f}, {340.0f, 460.0f}};
    const PraiseRect top{{0.0f, 880.0f}, {540.0f, 960.0f}};
    struct Case {
        const char* what;
        glm::vec2 at;
        std::vector<PraiseRect> counters;
        glm::vec2 expected;  // where it starts; NaN.y: only checked to be clear
    } const cases[] = {
        {"nothing covered: stays", {270.0f, 200.0f}, {counter}, {270.0f, 200.0f}},
        {"just over the counter: up", {270.0f, 450.0f}, {counter}, {270.0f, 460.0f + 45.0f * kPpu + 1.0f}},
        {"just under it: down", {270.0f, 330.0f}, {counter}, {270.0f, 400.0f - 145.0f * kPpu - 1.0f}},
        {"near the top: down, not off the screen", {270.0f, 840.0f}, {top}, {270.0f, 880.0f - 145.0f * kPpu - 1.0f}},
        {"at the left edge: pulled in", {10.0f, 200.0f}, {}, {150.0f * kPpu, 200.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 placed = PraisePlacement::Place(glm::vec3(c.at, 0.0f), c.counters, kScreen, kPpu);
        EXPECT_NEAR(placed.x, c.expected.x, 0.01f);
        EXPECT_NEAR(placed.y, c.expected.y, 0.01f);
        const PraiseRect word = PraisePlacement::Footprint(glm::vec2(placed), kPpu);
        for (const PraiseRect& r : c.counters) EXPECT_FALSE(word.Overlaps(r));
        EXPECT_GE(word.min.x, 0.0f);
        EXPECT_LE(word.max.x, kScreen.x);
    }
}

TEST(PraisePlacement, ClearsEveryCounterOfAStack) {
    // Two collectors' panels one above the other, the word landing on the lower one.
    const std::vector<PraiseRect> counters{{{180.0f, 300.0f}, {360.0f, 360.0f}},
                                           {{180.0f, 380.0f}, {360.0f, 440.0f}}};
    const glm::vec3 placed = PraisePlacement::Place({270.0f, 320.0f, 0.0f}, counters, kScreen, kPpu);
    const PraiseRect word = PraisePlacement::Footprint(glm::vec2(placed), kPpu);
    for (const PraiseRect& r : counters) EXPECT_FALSE(word.Overlaps(r));
}

}  // namespace
