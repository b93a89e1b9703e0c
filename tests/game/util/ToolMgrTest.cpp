// RangeWithMax: the inclusive integer range, also at the top of the int range.
#include "game/util/ToolMgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"

namespace {

TEST(ToolMgrTest, RangeWithMaxIncludesMax) {
    struct Case {
        int min, max;
        std::set<int> values;
    };
    const Case cases[] = {
        {1, 3, {1, 2, 3}},
        {0, 0, {0}},
        {-1, 1, {-1, 0, 1}},
        {INT_MAX - 1, INT_MAX, {INT_MAX - 1, INT_MAX}},
        {5, 4, {5}},
    };
    eng::Random::Seed(17);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(ToolMgr::RangeWithMax(c.min, c.max));
        EXPECT_EQ(seen, c.values) << c.min << ".." << c.max;
    }
}

TEST(ToolMgrTest, WholeDegreeAngleCoversZeroTo360) {
    eng::Random::Seed(23);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) seen.insert(ToolMgr::RangeWithMax(0, 360));
    EXPECT_EQ(seen.size(), 361u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 360);
}

}  // namespace
