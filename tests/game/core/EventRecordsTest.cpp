// Slot addresses, the removal/shift reading of a change, and records sharing their lists.
#include "game/core/EventRecords.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "game/core/App.h"
#include "game/core/CommandArgs.h"
#include "game/core/MagicType.h"
#include "game/core/TouchEvent.h"

namespace {

// The three-index form leaves oneBoxIndex at -1. The two-index form takes oneBoxIndex first and
// layerIndex second, the reverse of their order in the four-index form: (3, 4) becomes (-1, -1, 4,
// 3).
TEST(ItemPosInfoTest, ConstructorsFillTheRightFields) {
    struct Case {
        ItemPosInfo pos;
        ItemPosInfo expected;
    };
    const Case cases[] = {
        {ItemPosInfo(2, 1, 0), ItemPosInfo(2, 1, 0, -1)},
        {ItemPosInfo(3, 4), ItemPosInfo(-1, -1, 4, 3)},
        {ItemPosInfo(), ItemPosInfo::EmptyPosInfo},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pos, c.expected) << c.pos.ToString();
    EXPECT_EQ(ItemPosInfo(2, 1, 0).ToString(), "boxIndex:2 lieIndex:1 layerIndex:0 oneBoxIndex:-1");
    // Zero is a real index here, so an address made only of zeros still has to tell the two kinds
    // of slot apart.
    EXPECT_TRUE(ItemPosInfo(0, 0).IsOneBoxSlot());
    EXPECT_FALSE(ItemPosInfo(0, 0, 0).IsOneBoxSlot());
}

// Puts 4 * 3 * 3 = 36 box slots and 4 * 3 = 12 one-box slots into one set and expects all 48 to
// stay. The set separates entries by equality, and the hash only chooses where to look.
TEST(ItemPosInfoTest, HashSeparatesNeighbouringSlots) {
    std::unordered_set<ItemPosInfo> seen;
    for (int box = 0; box < 4; ++box)
        for (int lie = 0; lie < 3; ++lie)
            for (int layer = 0; layer < 3; ++layer) seen.insert(ItemPosInfo(box, lie, layer));
    for (int one = 0; one < 4; ++one)
        for (int layer = 0; layer < 3; ++layer) seen.insert(ItemPosInfo(one, layer));
    EXPECT_EQ(seen.size(), 4u * 3 * 3 + 4 * 3);
}

// A single field other than -1 turns the change into a shift. Collector 2 has box and lie at -1
// but layer 0, so testing only the first fields would take it for a removal.
TEST(MoveItemArgTest, RemovalOnlyWhenAllFourTargetFieldsAreMinusOne) {
    struct Case {
        ItemPosInfo to;
        bool removal;
    };
    const Case cases[] = {
        {ItemPosInfo(-1, -1, -1, -1), true},
        {ItemPosInfo(-1, -1, 0, 2), false},  // the front of collector 2
        {ItemPosInfo(0, 1, 0), false},
        {ItemPosInfo(-1, -1, -1, 0), false},
    };
    for (const Case& c : cases) {
        const MoveItemArg arg(7, ItemPosInfo(0, 1, 1), c.to);
        EXPECT_EQ(arg.IsRemoval(), c.removal) << c.to.ToString();
        EXPECT_EQ(arg.itemID, 7);
        EXPECT_EQ(arg.fromItemPosInfo, ItemPosInfo(0, 1, 1));
    }
}

TEST(EventRecordsTest, DeliveredCopiesShareTheSendersList) {
    // The architecture is cleared before the reset, so the App used below is set up without one.
    App::SetArchitecture(nullptr);
    App::ResetForTests();
    App& app = App::Instance();
    std::vector<MoveItemArg>* seenList = nullptr;
    // Starts at 99 so that the 0 expected later can only come from the listener.
    std::size_t seenSize = 99;
    UnregisterList handles;
    handles.Add(app.RegisterEvent<RemoveItemInfo>([&](const RemoveItemInfo& r) {
        seenList = r.MoveItemInfoList.get();
        seenSize = r.MoveItemInfoList->size();
    }));
    RemoveItemInfo empty;  // as the level-pass command sends it
    app.SendEvent(empty);
    EXPECT_EQ(seenSize, 0u) << "an empty list still reaches its listener";
    // Comparing raw pointers proves that the record shares the list; equal contents would not.
    EXPECT_EQ(seenList, empty.MoveItemInfoList.get());

    ItemPosChangeArg move{MoveItemArg(3, ItemPosInfo(0, 0, 0), ItemPosInfo(1, 0, 0)),
                          MakeMoveItemList({MoveItemArg(3, ItemPosInfo(1, 0, 0), ItemPosInfo::EmptyPosInfo)})};
    handles.Add(app.RegisterEvent<ItemPosChangeArg>([&](const ItemPosChangeArg& r) {
        // The record arrives as const, yet its list can still change, because the constness covers
        // the pointer and not what it points to. The sender therefore sees 1 + 1 = 2 entries.
        r.moveItemList->push_back(MoveItemArg(4, ItemPosInfo(1, 0, 1), ItemPosInfo(1, 0, 0)));
    }));
    app.SendEvent(move);
    EXPECT_EQ(move.moveItemList->size(), 2u) << "the listener worked on the sender's list";
    // The listeners capture locals of this test, so they are taken off before the App is reset.
    handles.UnregisterAll();
    App::ResetForTests();
}

// Default records own an empty list instead of a null pointer, so a reader may follow it without a
// check. The pointers to outside objects do start as null and need one.
TEST(RecordDefaultsTest, AreEmptyAndSafeToRead) {
    EXPECT_TRUE(ChangeItemInfo{}.changeItemPosInfoList->empty());
    EXPECT_TRUE(RefreshItemArg{}.moveItemList->empty());
    EXPECT_TRUE(RefreshSpecialArg{}.moveItemList->empty());
    EXPECT_EQ(TouchEvent{}.baseEventData, nullptr);
    EXPECT_EQ(UnlockBoxInfo{}.boxInfo, nullptr);
    const ShowMagicResult none;
    EXPECT_FALSE(none.IsRemoveGroup || none.IsAddTime || none.IsDouleStar);
}

// A value that matches no enumerator is written as its number, including a negative one.
TEST(MagicTypeTest, NamesAndNumbers) {
    EXPECT_EQ(ToString(MagicType::RemoveGroupItem), "RemoveGroupItem");
    EXPECT_EQ(ToString(MagicType::DouleStar), "DouleStar");
    EXPECT_EQ(ToString(MagicType::None), "None");
    EXPECT_EQ(ToString(static_cast<MagicType>(9)), "9");
    EXPECT_EQ(ToString(static_cast<MagicType>(-1)), "-1");
}

}  // namespace
