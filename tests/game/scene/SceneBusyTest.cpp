// The busy flag under overlapping shows: it stays ShowMagic until the last hold ends, in any order,
// and holds of a level since cleared leave the next level's flag alone.
#include <gtest/gtest.h>

#include <utility>

#include "game/level/LevelInfoData.h"
#include "game/scene/SceneBusy.h"

TEST(SceneBusy, TheFlagDropsWhenTheLastOverlappingHoldEnds) {
    LevelInfoData data;
    SceneBusy busy;
    busy.Attach(data);
    SceneBusy::Hold reward = busy.Take();  // a reward drawer's 2 s show
    {
        SceneBusy::Hold move = busy.Take();  // a move's catch-up, over before it
        EXPECT_EQ(data.MagicState, LevelState::ShowMagic);
    }
    EXPECT_EQ(data.MagicState, LevelState::ShowMagic) << "the first show to end dropped the flag";
    EXPECT_TRUE(busy.Held());
    SceneBusy::Hold moved = std::move(reward);
    reward.Release();  // a moved-from hold holds nothing
    EXPECT_EQ(data.MagicState, LevelState::ShowMagic);
    moved.Release();
    moved.Release();
    EXPECT_EQ(data.MagicState, LevelState::Play);
    EXPECT_FALSE(busy.Held());
}

TEST(SceneBusy, HoldsOfAClearedLevelLeaveTheNextOneAlone) {
    LevelInfoData data;
    SceneBusy busy;
    busy.Attach(data);
    SceneBusy::Hold old = busy.Take();
    busy.Detach();
    busy.Attach(data);  // the next level, generated with the flag at Play
    data.MagicState = LevelState::Play;
    SceneBusy::Hold current = busy.Take();
    old.Release();
    EXPECT_EQ(data.MagicState, LevelState::ShowMagic) << "an old show ended the new level's";
    current.Release();
    EXPECT_EQ(data.MagicState, LevelState::Play);
}
