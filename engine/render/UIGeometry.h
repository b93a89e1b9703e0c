// Quads for the usual image kinds (simple, nine-sliced, filled) and for laid-out text, appended to
// a UIDrawList. Rectangles are pixels, min = bottom-left, max = top-right.
#pragma once

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/UIDrawList.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where filling starts. Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: the edge the
// sweep starts at (Bottom, Right, Top, Left).
enum class FillOrigin { Left, Right, Bottom, Top };

class UIGeometry {
public:
    // The whole sprite stretched over the rectangle (plain colour when there is no sprite).
    static void Simple(UIDrawList& list, const Sprite* sprite, glm::vec2 min, glm::vec2 max, const glm::vec4& color);
    // Nine-slice: corners keep their size (times `borderScale`, shrunk when the rectangle is too
    // small), edges stretch along one axis, the centre both ways (left out without `fillCenter`).
    static void Sliced(UIDrawList& list, const Sprite& sprite, glm::vec2 min, glm::vec2 max, const glm::vec4& color,
                       float borderScale = 1.0f, bool fillCenter = true);
    // The part `amount` (0..1) of the sprite, cut straight from `origin` or swept around the centre.
    static void Filled(UIDrawList& list, const Sprite* sprite, glm::vec2 min, glm::vec2 max, const glm::vec4& color,
                       FillMethod method, FillOrigin origin, float amount, bool clockwise = true);
    // Glyph quads of `layout` with the block's top-left corner at `topLeft`.
    static void Text(UIDrawList& list, const TextLayout& layout, glm::vec2 topLeft, const glm::vec4& color);
};

}  // namespace eng
