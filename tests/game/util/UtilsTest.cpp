// RandomValue on lists and maps, Filter, Map and ToListSting.
#include "game/util/Utils.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/ItemPosInfo.h"
#include "game/core/MagicType.h"

namespace {

// Insertion-ordered like the table caches: iteration yields (key, value) pairs in insertion order.
struct InsertionOrdered {
    // The values are shared pointers, as a result an empty container's default value is nullptr.
    std::vector<std::pair<std::string, std::shared_ptr<int>>> entries;
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
};

TEST(UtilsTest, RandomValueOnAListReachesEveryElement) {
    eng::Random::Seed(12);
    const std::vector<int> list = {4, 8, 15};
    std::set<int> seen;
    // With 300 draws over three values, missing one by chance is practically impossible, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 300; ++i) seen.insert(Utils::RandomValue(list));
    EXPECT_EQ(seen, (std::set<int>{4, 8, 15}));
}

TEST(UtilsTest, RandomValueOnEmptyGivesTheDefaultWithoutADraw) {
    // An empty list must leave the random sequence where it was; a wasted draw would shift each
    // later value of a seeded run.
    const auto draws = eng::Random::DrawCount();
    EXPECT_EQ(Utils::RandomValue(std::vector<int>{}), 0);
    EXPECT_EQ(Utils::RandomValue(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(Utils::RandomValue(std::map<int, std::string>{}), "");
    EXPECT_EQ(Utils::RandomValue(InsertionOrdered{}), nullptr);
    EXPECT_EQ(eng::Random::DrawCount(), draws);
}

TEST(UtilsTest, RandomValueOnAMapUsesItsEnumerationOrder) {
    InsertionOrdered names;
    // The insertion order 30, 10, 20 differs from key order, so the two enumerations can be told
    // apart: index 1 is 10 here but would be 20 if sorted by key.
    for (int i : {30, 10, 20}) names.entries.emplace_back("k" + std::to_string(i), std::make_shared<int>(i));
    std::map<std::string, int> sorted = {{"b", 2}, {"a", 1}, {"c", 3}};
    for (int index = 0; index < 3; ++index) {
        // Find a seed state whose first draw over 3 is `index`, then check which value comes out.
        eng::Random::Seed(static_cast<std::uint64_t>(index) * 1000);
        eng::Random::State state;
        for (;;) {
            // Saved before the draw, so restoring it makes RandomValue's own draw repeat the one
            // just seen. A miss simply moves on to the next state of the sequence.
            state = eng::Random::GetState();
            if (eng::Random::Range(0, 3) == index) break;
        }
        eng::Random::SetState(state);
        EXPECT_EQ(*Utils::RandomValue(names), std::vector<int>({30, 10, 20})[index]);
        // The call above used up the draw, so the state goes back once more for the second
        // container.
        eng::Random::SetState(state);
        EXPECT_EQ(Utils::RandomValue(sorted), index + 1) << "std::map enumerates by key";
    }
}

TEST(UtilsTest, FilterAndMapKeepOrder) {
    const std::vector<int> items = {5, 0, 7, 0, 100, 3};
    EXPECT_EQ(Utils::Filter(items, [](int v) { return v != 0; }), (std::vector<int>{5, 7, 100, 3}));
    EXPECT_TRUE(Utils::Filter(items, [](int) { return false; }).empty());
    EXPECT_EQ(Utils::Map(items, [](int v) { return std::to_string(v); }),
              (std::vector<std::string>{"5", "0", "7", "0", "100", "3"}));
    // The element type follows the function's result, here double, even when there is nothing to
    // map.
    EXPECT_TRUE(Utils::Map(std::vector<int>{}, [](int v) { return v * 2.0; }).empty());
}

TEST(UtilsTest, ToListStingRows) {
    struct Case {
        std::vector<int> list;
        int rowLength;
        std::string expected;
    };
    // A line break comes before each row, the first included, and none follows the last. With
    // length 3, four items break before the 1 and the 4. Length 0 keeps everything in one row, -1
    // gives each item its own, and an empty list yields no break at all.
    const Case cases[] = {
        {{1, 2, 3, 4}, 3, "\n1,2,3\n4"},
        {{1, 2, 3, 4}, 0, "\n1,2,3,4"},
        {{1, 2, 3}, -1, "\n1\n2\n3"},
        {{1, 2, 3, 4, 5, 6}, 2, "\n1,2\n3,4\n5,6"},
        {{-7}, 3, "\n-7"},
        {{}, 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ToListSting(c.list, c.rowLength), c.expected) << c.rowLength;
}

TEST(UtilsTest, ToListStingElementTexts) {
    EXPECT_EQ(Utils::ToListSting(std::vector<float>{0.5f, 1.25f, -3.0f}, 0), "\n0.5,1.25,-3");
    EXPECT_EQ(Utils::ToListSting(std::vector<std::string>{"a", "b"}, 1), "\na\nb");
    // The two arguments land in oneBoxIndex and layerIndex; the other two indices stay at -1.
    EXPECT_EQ(Utils::ToListSting(std::vector<ItemPosInfo>{ItemPosInfo(1, 2)}, 1),
              "\nboxIndex:-1 lieIndex:-1 layerIndex:2 oneBoxIndex:1");
    EXPECT_EQ(Utils::ToListSting(std::vector<MagicType>{MagicType::AddTime}, 1), "\nAddTime");
    // std::vector<bool> hands out proxy objects rather than bool references, yet the elements must
    // still print as bools.
    EXPECT_EQ(Utils::ToListSting(std::vector<bool>{true, false}, 0), "\nTrue,False");
}

}  // namespace
