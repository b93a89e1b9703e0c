// The settlement window's numbers: the rank the star total gives, the climb by the level's stars,
// the list index of a rank, and the multiplier under the arrow.
#include <gtest/gtest.h>

#include "game/ui/AccountWindow.h"

namespace {

// Checks the pure number rules of AccountWindow: star totals to ranks, the climb from a rank, the
// list index of a rank, and the multiplier at an arrow position. The rank functions are static;
// the index and multiplier tests use a local window object, and the index test fills its list by
// hand.
TEST(AccountWindowRank, StarTotalGivesTheRankByBands) {
    struct Case {
        int stars, rank;
    };
    // The cases sit on the band edges, where the price of a rank goes from 1 star to 2, 4, 6 and
    // then 8. For 754 stars: 250 ranks for the first 250, 250 for the next 500 and 1 for the last
    // 4, so 2000 - 501 = 1499.
    const Case cases[] = {{0, 2000},    {1, 1999},   {249, 1751},   {250, 1750}, {251, 1750},
                          {252, 1749},  {749, 1501}, {750, 1500},   {754, 1499}, {2749, 1001},
                          {2750, 1000}, {2756, 999}, {5749, 501},   {5750, 500}, {5758, 499},
                          {8949, 101},  {8950, 100}, {100000, 100}, {-5, 2000}};
    for (const Case& c : cases)
        EXPECT_EQ(AccountWindow::GetCurrentRankID(c.stars), c.rank) << c.stars << " stars";
}

TEST(AccountWindowRank, LevelStarsMoveThePlayerUpNeverPastTheTop) {
    EXPECT_EQ(AccountWindow::GetAddNormaRankID(2000, 0), 2000);
    EXPECT_EQ(AccountWindow::GetAddNormaRankID(2000, 27), 1973);
    // 120 - 27 would be 93, so the result stops at 100.
    EXPECT_EQ(AccountWindow::GetAddNormaRankID(120, 27), 100);
    EXPECT_EQ(AccountWindow::GetAddNormaRankID(100, 5), 100);
}

TEST(AccountWindowRank, IndexIsTheRowJustBeforeTheRank) {
    AccountWindow window;
    EXPECT_EQ(window.GetRankIndex(1990), -1) << "no rows";
    for (int rank = 1970; rank <= 2004; ++rank) window.rankInfoList.emplace_back(rank, "n", 1);
    // Rank 2000 is itself at index 30 of a list starting at 1970; the result is the row before it.
    EXPECT_EQ(window.GetRankIndex(2000), 29);
    EXPECT_EQ(window.GetRankIndex(2000), 2000 - 1970 - 1);
    EXPECT_EQ(window.GetRankIndex(1971), 0);
    EXPECT_EQ(window.GetRankIndex(1970), -2) << "not below the first row";
    EXPECT_EQ(window.GetRankIndex(1500), -2);
}

TEST(AccountWindowArrow, SegmentUnderTheArrowGivesTheMultiplier) {
    AccountWindow window;
    struct Case {
        float x;
        int multiplier;
    };
    // An edge belongs to the segment on its left: -40 still gives 3, while 40 still gives 5.
    const Case cases[] = {{-200.0f, 2}, {-199.0f, 2}, {-120.0f, 2}, {-119.9f, 3},
                          {-40.0f, 3},  {-39.9f, 5},  {0.0f, 5},    {40.0f, 5},
                          {40.1f, 3},   {120.0f, 3},  {120.1f, 2},  {200.0f, 2}};
    for (const Case& c : cases) EXPECT_EQ(window.GetRewardValue(c.x), c.multiplier) << "x " << c.x;
}

}  // namespace
