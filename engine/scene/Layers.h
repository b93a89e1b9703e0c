// The 32 object layers and their names (physics ray casts and cameras filter by layer masks).
// A process-wide table: the game names its layers once at start-up.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class Layers {
public:
    static constexpr int kCount = 32;

    // Index of the named layer, or -1 when no layer has that name. Built in: 0 "Default",
    // 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
    static int NameToLayer(std::string_view name);
    // Name of a layer, "" when unnamed or out of range.
    static std::string LayerToName(int layer);
    // Names a layer (0..31); an empty name frees it. Returns false when out of range.
    static bool SetName(int layer, std::string name);
    // Bit mask of the named layers; unknown names add nothing.
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t kEverything = 0xffffffffu;
};

}  // namespace eng
