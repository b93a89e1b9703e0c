// Layer name table; plain array, main thread only.
#include "engine/scene/Layers.h"

#include <array>

namespace eng {

namespace {
// Keeps the layer names in one function-local array, filled on the first call and shared by all
// lookups and renames. Names are found by linear search and indices by direct access, with range
// checks on the index.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // "Water" and "UI" give 16 | 32 = 48; the unsigned 1 keeps the shift valid for layer 31.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace eng
