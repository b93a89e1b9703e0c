// A short monkey run on the real game under the sanitizers: random touches of every kind with the
// bot playing between bursts, the invariants checked after every touch. A long run is
// `tamblerox --headless --monkey 100000 --seed S` (docs/console.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "GameSession.h"
#include "game/scene/Monkey.h"

namespace {

class MonkeyTest : public GameSession {};

TEST_F(MonkeyTest, ThousandsOfRandomTouchesBreakNoInvariant) {
    Boot(1);
    MonkeyOptions options;
    // TBX_MONKEY_SEED picks another run, TBX_MONKEY_TOUCHES a longer one (docs/console.md, Monkey).
    const char* touches = std::getenv("TBX_MONKEY_TOUCHES");
    options.touches = touches ? std::atoi(touches) : 4000;
    const char* seed = std::getenv("TBX_MONKEY_SEED");
    options.seed = seed ? std::strtoull(seed, nullptr, 10) : 20261226;
    Monkey monkey(Loop(), options);
    // Bounded: a touch takes a few frames, a bot turn at most 3000; 3 h of game time a 4,000.
    const bool done = RunUntil(
        [&] {
            monkey.Tick();
            return monkey.Done();
        },
        3.0f * 3600.0f * static_cast<float>(std::max(1, options.touches / 4000)));
    EXPECT_TRUE(done);
    EXPECT_EQ(monkey.Break(), "");
    EXPECT_EQ(monkey.Touches(), options.touches);
    EXPECT_GT(monkey.BotMoves(), 0);
    EXPECT_GE(monkey.LevelsSeen(), 2);
}

// The checks themselves catch what they are for.
TEST_F(MonkeyTest, TheInvariantsCatchABrokenModel) {
    Boot(3);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    EXPECT_EQ(Monkey::CheckInvariants(), "");
    LevelInfoData& data = Level();
    auto it = std::find_if(data.ItemIDList.begin(), data.ItemIDList.end(), [](int id) { return id > 0; });
    ASSERT_NE(it, data.ItemIDList.end());
    const int kept = *it;
    *it = 0;
    EXPECT_NE(Monkey::CheckInvariants().find("not in threes"), std::string::npos);
    *it = kept;
    auto& views = View().itemComponentList;
    ASSERT_GE(views.size(), 2u);
    const ItemPosInfo pos = views[1]->itemPosInfo;
    views[1]->itemPosInfo = views[0]->itemPosInfo;
    EXPECT_NE(Monkey::CheckInvariants().find("two item views"), std::string::npos);
    views[1]->itemPosInfo = pos;
    data.State.SetValueWithoutEvent(LevelState::End);
    EXPECT_NE(Monkey::CheckInvariants().find("ended with items"), std::string::npos);
    data.State.SetValueWithoutEvent(LevelState::Play);
    EXPECT_EQ(Monkey::CheckInvariants(), "");
}

}  // namespace
