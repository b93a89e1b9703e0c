// Small enums shared by the level scene's views: what kind of drawer a view drives and whether
// an item view is in use. Plain values; no dependencies.
#pragma once

#include <cstdint>

// Decorative drawers keep None; playable drawers are Normal, single-item collectors One.
enum class BoxState : std::int32_t { None = 0, Normal = 1, One = 2 };

// None: hidden and idle; InUse: shown and standing for a model item (or a shown level view).
enum class ItemState : std::int32_t { None = 0, InUse = 1 };
