// A slot address on the board: a drawer slot (box, column, layer) or a collector slot
// (collector, layer). A value record compared field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct ItemPosInfo {
    std::int32_t boxIndex = -1;    // drawer index; -1 for a collector slot
    std::int32_t lieIndex = -1;    // column 0..2; -1 for a collector slot
    std::int32_t layerIndex = -1;  // 0 = front
    std::int32_t oneBoxIndex = -1; // collector index; -1 for a drawer slot

    // The default is "no slot" (EmptyPosInfo), never a real address.
    constexpr ItemPosInfo() = default;
    // A drawer slot.
    constexpr ItemPosInfo(std::int32_t box, std::int32_t lie, std::int32_t layer)
        : boxIndex(box), lieIndex(lie), layerIndex(layer), oneBoxIndex(-1) {}
    // A collector slot.
    constexpr ItemPosInfo(std::int32_t oneBox, std::int32_t layer)
        : boxIndex(-1), lieIndex(-1), layerIndex(layer), oneBoxIndex(oneBox) {}
    constexpr ItemPosInfo(std::int32_t box, std::int32_t lie, std::int32_t layer, std::int32_t oneBox)
        : boxIndex(box), lieIndex(lie), layerIndex(layer), oneBoxIndex(oneBox) {}

    // All four fields -1: no slot at all, the target of a removal.
    static const ItemPosInfo EmptyPosInfo;

    constexpr bool IsEmpty() const;
    constexpr bool IsOneBoxSlot() const { return oneBoxIndex != -1; }

    friend constexpr bool operator==(const ItemPosInfo&, const ItemPosInfo&) = default;

    // "boxIndex:{0} lieIndex:{1} layerIndex:{2} oneBoxIndex:{3}"
    std::string ToString() const {
        return "boxIndex:" + std::to_string(boxIndex) + " lieIndex:" + std::to_string(lieIndex) +
               " layerIndex:" + std::to_string(layerIndex) + " oneBoxIndex:" + std::to_string(oneBoxIndex);
    }
};

inline constexpr ItemPosInfo ItemPosInfo::EmptyPosInfo{-1, -1, -1, -1};

constexpr bool ItemPosInfo::IsEmpty() const { return *this == EmptyPosInfo; }

template <>
struct std::hash<ItemPosInfo> {
    std::size_t operator()(const ItemPosInfo& p) const noexcept {
        std::size_t h = 0;
        for (const std::int32_t v : {p.boxIndex, p.lieIndex, p.layerIndex, p.oneBoxIndex})
            h = h * 1000003u ^ std::hash<std::int32_t>{}(v);
        return h;
    }
};
