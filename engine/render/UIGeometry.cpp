// Image and text geometry. Texture coordinates come from the sprite's atlas rectangle, so a
// partial quad samples exactly the part of the sprite it covers.
#include "engine/render/UIGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Ties the full rectangle of an image to its texture rectangle, so that any point inside can be
// given its texture coordinate, whatever shape is being cut out.
struct Mapping {
    glm::vec2 min, max;
    glm::vec4 uv;  // u0, v0 (top-left), u1, v1 (bottom-right)
    glm::vec2 UvAt(glm::vec2 p) const {
        // The lower bound keeps a rectangle of zero width or height from dividing by zero. In a
        // rectangle from 0 to 100 with the whole texture, (25, 75) gives t = (0.25, 0.75) and so
        // uv (0.25, 0.25), v being counted from the top.
        const glm::vec2 t = (p - min) / glm::max(max - min, glm::vec2(1e-6f));
        return {uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y};
    }
};

Mapping MapOf(const Sprite* sprite, glm::vec2 min, glm::vec2 max) {
    return {min, max, sprite ? sprite->uv : glm::vec4(0, 0, 1, 1)};
}

// The map must span the whole image, not just these four points; otherwise a partly filled image
// would be squeezed into its part instead of cut.
void AddPolygonQuad(UIDrawList& list, const Mapping& map, const Sprite* sprite, const std::array<glm::vec2, 4>& p,
                    const glm::vec4& color) {
    UIQuad q;
    for (int i = 0; i < 4; ++i) q.v[i] = {p[i], map.UvAt(p[i]), color};
    if (sprite) q.texture = sprite->texture;
    list.AddQuad(std::move(q));
}

void AddSubRect(UIDrawList& list, const Mapping& map, const Sprite* sprite, glm::vec2 a, glm::vec2 b,
                const glm::vec4& color) {
    // Empty or inverted rectangles add nothing, which also covers images laid out with no size.
    if (b.x - a.x <= 0.0f || b.y - a.y <= 0.0f) return;
    AddPolygonQuad(list, map, sprite, {glm::vec2{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, color);
}

// Point where a ray from the centre at `angle` (radians, 0 = +x, counter-clockwise) leaves the rect.
glm::vec2 EdgePoint(glm::vec2 min, glm::vec2 max, float angle) {
    // The ray leaves through whichever side it meets first, hence the smaller of the two
    // distances. A direction parallel to an axis never meets that pair of sides and gets a huge
    // distance instead of a division by zero. In a 100 x 50 rectangle at 45 degrees, tx is about
    // 70.7 and ty about 35.4, so the point lies on the top edge, 25 right of and 25 above the
    // centre.
    const glm::vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    const float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f;
    const float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
}

}  // namespace

void UIGeometry::Simple(UIDrawList& list, const Sprite* sprite, glm::vec2 min, glm::vec2 max, const glm::vec4& color) {
    AddSubRect(list, MapOf(sprite, min, max), sprite, min, max, color);
}

void UIGeometry::Sliced(UIDrawList& list, const Sprite& sprite, glm::vec2 min, glm::vec2 max, const glm::vec4& color,
                        float borderScale, bool fillCenter) {
    if (!sprite.HasBorder()) {
        Simple(list, &sprite, min, max, color);
        return;
    }
    // Border in pixels on screen: left, bottom, right, top.
    glm::vec4 b = sprite.border * std::max(borderScale, 0.0f);
    const glm::vec2 size = max - min;
    // Each axis shrinks by itself when its two borders do not fit: borders of 20 and 20 in a width
    // of 30 are scaled by 0.75 to 15 and 15. The middle column is then empty and the corners meet
    // without overlapping.
    const float sx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
    // The insets use the sprite's own border, not the scaled one, so a corner shows the same part
    // of the texture however large it is drawn.
    const glm::vec2 s = sprite.Size();
    // Texture-space insets as fractions of the sprite.
    const glm::vec4 f = {sprite.border.x / s.x, sprite.border.y / s.y, sprite.border.z / s.x, sprite.border.w / s.y};
    const float xs[4] = {min.x, min.x + b.x, max.x - b.z, max.x};
    const float ys[4] = {min.y, min.y + b.y, max.y - b.w, max.y};
    const glm::vec4 uv = sprite.uv;
    const float us[4] = {uv.x, uv.x + (uv.z - uv.x) * f.x, uv.z - (uv.z - uv.x) * f.z, uv.z};
    // v runs top-down in the texture: bottom of the sprite is uv.w.
    const float vs[4] = {uv.w, uv.w - (uv.w - uv.y) * f.y, uv.y + (uv.w - uv.y) * f.w, uv.y};
    // Cells go from the bottom row up and from left to right; xs pairs with us and ys with vs,
    // index by index, so neighbouring cells share their edges exactly.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Skips columns and rows without extent, such as those of a side with no border.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            UIQuad q;
            q.v[0] = {{xs[i], ys[j]}, {us[i], vs[j]}, color};
            q.v[1] = {{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}, color};
            q.v[2] = {{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}, color};
            q.v[3] = {{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}, color};
            q.texture = sprite.texture;
            list.AddQuad(std::move(q));
        }
}

void UIGeometry::Filled(UIDrawList& list, const Sprite* sprite, glm::vec2 min, glm::vec2 max, const glm::vec4& color,
                        FillMethod method, FillOrigin origin, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const Mapping map = MapOf(sprite, min, max);
    // The mapping still covers the full rectangle, so the cut reveals the sprite rather than
    // stretching it. Origins other than Right fill from the left here, as those other than Top
    // fill from the bottom below.
    if (method == FillMethod::Horizontal) {
        const float w = (max.x - min.x) * amount;
        if (origin == FillOrigin::Right) AddSubRect(list, map, sprite, {max.x - w, min.y}, max, color);
        else AddSubRect(list, map, sprite, min, {min.x + w, max.y}, color);
        return;
    }
    if (method == FillMethod::Vertical) {
        const float h = (max.y - min.y) * amount;
        if (origin == FillOrigin::Top) AddSubRect(list, map, sprite, {min.x, max.y - h}, max, color);
        else AddSubRect(list, map, sprite, min, {max.x, min.y + h}, color);
        return;
    }
    // At a full turn the start and end rays coincide, so one plain quad replaces the fan.
    if (amount >= 1.0f) {
        AddSubRect(list, map, sprite, min, max, color);
        return;
    }
    // Radial: a fan from the centre over the rectangle's outline, from the start edge's middle.
    float start = origin == FillOrigin::Bottom ? -kPi / 2 : origin == FillOrigin::Right ? 0.0f
                  : origin == FillOrigin::Top  ? kPi / 2
                                               : kPi;
    // Angles grow counter-clockwise, so a clockwise sweep is negative.
    const float sweep = 2.0f * kPi * amount * (clockwise ? -1.0f : 1.0f);
    const glm::vec2 c = (min + max) * 0.5f;
    std::vector<glm::vec2> outline{EdgePoint(min, max, start)};
    // Corner angles of this rectangle, visited in sweep order.
    const glm::vec2 corners[4] = {{max.x, max.y}, {min.x, max.y}, {min.x, min.y}, {max.x, min.y}};
    std::vector<std::pair<float, glm::vec2>> inSweep;
    for (const auto& k : corners) {
        float a = std::atan2(k.y - c.y, k.x - c.x) - start;
        // Distance along the sweep direction, in [0, 2pi).
        float d = clockwise ? -a : a;
        // fmod keeps the sign of its argument, so a turn is added and the remainder taken again.
        // Clockwise from the bottom of a square, the top-left corner has a = 5pi/4 and d = -5pi/4,
        // which becomes 3pi/4.
        d = std::fmod(std::fmod(d, 2 * kPi) + 2 * kPi, 2 * kPi);
        // A corner exactly at the end of the sweep is left out, since the closing edge point
        // already lands on it.
        if (d < std::abs(sweep)) inSweep.push_back({d, k});
    }
    // The corners are listed in a fixed order, but the fan needs them by distance from the start.
    // Half a clockwise turn from the bottom of a square gives bottom middle, bottom-left,
    // top-left, top middle: three triangles.
    std::sort(inSweep.begin(), inSweep.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, k] : inSweep) outline.push_back(k);
    outline.push_back(EdgePoint(min, max, start + sweep));
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        glm::vec2 a = outline[i], b = outline[i + 1];
        // Keep the triangle counter-clockwise so no renderer state can cull it.
        if (clockwise) std::swap(a, b);
        // Repeating b folds the quad into a single triangle, the other half having no area.
        AddPolygonQuad(list, map, sprite, {c, a, b, b}, color);
    }
}

void UIGeometry::Text(UIDrawList& list, const TextLayout& layout, glm::vec2 topLeft, const glm::vec4& color) {
    for (const auto& g : layout.glyphs) {
        UIQuad q;
        // Glyph boxes are offsets from the block's corner, and their texture rectangles come ready
        // from the layout, so no Mapping is needed.
        const glm::vec2 a = topLeft + g.min, b = topLeft + g.max;
        q.v[0] = {{a.x, a.y}, {g.uv.x, g.uv.w}, color};
        q.v[1] = {{b.x, a.y}, {g.uv.z, g.uv.w}, color};
        q.v[2] = {{b.x, b.y}, {g.uv.z, g.uv.y}, color};
        q.v[3] = {{a.x, b.y}, {g.uv.x, g.uv.y}, color};
        q.texture = layout.texture;
        list.AddQuad(std::move(q));
    }
}

}  // namespace eng
