// One change on the board: a player move, a removal (to = EmptyPosInfo) or a one-layer shift.
// The common element of every list of changes that the rules produce and the scene plays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/ItemPosInfo.h"

struct MoveItemArg {
    ItemPosInfo fromItemPosInfo;  // slot the item leaves
    ItemPosInfo toItemPosInfo;    // slot it arrives at, or EmptyPosInfo when removed
    std::int32_t itemID = 0;      // the item's type

    MoveItemArg() = default;
    MoveItemArg(std::int32_t id, ItemPosInfo from, ItemPosInfo to)
        : fromItemPosInfo(from), toItemPosInfo(to), itemID(id) {}

    // The item leaves the board (all four target fields -1).
    bool IsRemoval() const { return toItemPosInfo.IsEmpty(); }

    friend bool operator==(const MoveItemArg&, const MoveItemArg&) = default;
};

// A list of changes as records carry it: shared by the sender and every listener, not copied.
using MoveItemList = std::shared_ptr<std::vector<MoveItemArg>>;

inline MoveItemList MakeMoveItemList(std::vector<MoveItemArg> entries = {}) {
    return std::make_shared<std::vector<MoveItemArg>>(std::move(entries));
}
