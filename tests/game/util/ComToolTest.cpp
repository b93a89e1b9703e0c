// ShuffleList: a permutation on a copy, count - 1 draws, reproducible under a seed.
#include "game/util/ComTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(ComToolTest, ShuffleDrawsCountMinusOneAndKeepsTheElements) {
    // Covers the empty list, a single element and repeated values besides the ordinary cases.
    const std::vector<std::vector<int>> lists = {{}, {5}, {1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {3, 3, 3, 1}};
    eng::Random::Seed(21);
    for (const auto& list : lists) {
        const auto original = list;
        const auto draws = eng::Random::DrawCount();
        auto shuffled = ComTool::ShuffleList(list);
        // The counter runs on across lists, so only the difference counts: 0 for {5}, 9 for ten
        // elements. The empty list needs its own case, because size() - 1 would wrap around.
        EXPECT_EQ(eng::Random::DrawCount() - draws, list.empty() ? 0u : list.size() - 1) << list.size();
        EXPECT_EQ(list, original) << "the argument is not changed";
        std::sort(shuffled.begin(), shuffled.end());
        auto sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(shuffled, sorted);
    }
}

TEST(ComToolTest, FollowsFisherYatesFromTheEnd) {
    // Replays the draws the algorithm makes and applies the same swaps by hand.
    const std::vector<std::string> list = {"a", "b", "c", "d", "e"};
    eng::Random::Seed(99);
    // Saved after seeding and restored below, so ShuffleList meets exactly the draws replayed
    // here.
    const auto state = eng::Random::GetState();
    std::vector<std::string> expected = list;
    for (std::size_t n = expected.size(); n > 1;) {
        // Drawn before n drops: with five elements k is 0 to 4 and may pick the last place itself.
        const auto k = static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(n)));
        --n;
        std::swap(expected[n], expected[k]);
    }
    eng::Random::SetState(state);
    EXPECT_EQ(ComTool::ShuffleList(list), expected);
}

TEST(ComToolTest, EveryOrderOfThreeAppears) {
    eng::Random::Seed(4);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) orders[ComTool::ShuffleList(std::vector<int>{1, 2, 3})]++;
    // An order that never came up has no entry in the map, so the size must be checked too.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, 1000, 150);
}

TEST(ComToolTest, ShufflesBoolLists) {
    // std::vector<bool> hands out proxy objects instead of bool references, which a swap inside
    // the shuffle has to cope with.
    eng::Random::Seed(2);
    const std::vector<bool> flags = {true, false, false, true, true};
    auto shuffled = ComTool::ShuffleList(flags);
    EXPECT_EQ(std::count(shuffled.begin(), shuffled.end(), true), 3);
}

}  // namespace
