// Text layout at the on-screen pixel size, alignment in the rectangle, vertical truncation.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/UIGeometry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
std::shared_ptr<const Font>& DefaultFontSlot() {
    static std::shared_ptr<const Font> font;
    return font;
}
TextAlign AlignOf(TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
        case 0:
            return TextAlign::Left;
        case 1:
            return TextAlign::Center;
        default:
            return TextAlign::Right;
    }
}
}  // namespace

Text::Text(const TextDesc& desc)
    : Graphic({desc.color, desc.raycastTarget}),
      text_(desc.text),
      font_(desc.font),
      fontSize_(desc.fontSize > 0 ? desc.fontSize : 1),
      lineSpacing_(desc.lineSpacing),
      alignment_(desc.alignment),
      horizontalOverflow_(desc.horizontalOverflow),
      verticalOverflow_(desc.verticalOverflow),
      outlineColor_(desc.outlineColor),
      outlineWidth_(desc.outlineWidth > 0.0f ? desc.outlineWidth : 0.0f),
      shadowColor_(desc.shadowColor),
      shadowOffset_(desc.shadowOffset) {}

void Text::SetDefaultFont(std::shared_ptr<const Font> font) {
    DefaultFontSlot() = std::move(font);
}
const std::shared_ptr<const Font>& Text::DefaultFont() {
    return DefaultFontSlot();
}

const Font* Text::UsedFont() const {
    const Font* font = font_ ? font_.get() : DefaultFontSlot().get();
    if (!font && !warnedNoFont_ && !text_.empty()) {
        warnedNoFont_ = true;
        Log::Warning("Text \"" + gameObject().Path() +
                     "\" has no font and there is no default font; it draws nothing");
    }
    return font;
}

const TextLayout& Text::LayoutFor(float width, float pixelsPerUnit) const {
    const Font* font = UsedFont();
    if (!font) {
        layout_ = {};
        key_ = {};
        return layout_;
    }
    CacheKey key;
    key.font = font;
    key.pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * pixelsPerUnit)));
    key.maxWidth = horizontalOverflow_ == HorizontalWrapMode::Wrap
                       ? std::max(width * pixelsPerUnit, 0.0f)
                       : 0.0f;
    key.lineSpacing = lineSpacing_;
    key.align = AlignOf(alignment_);
    key.generation = font->AtlasGeneration();
    // Compared field by field first so a steady label copies no string per frame.
    if (key.font == key_.font && key.pixelSize == key_.pixelSize && key.maxWidth == key_.maxWidth &&
        key.lineSpacing == key_.lineSpacing && key.align == key_.align &&
        key.generation == key_.generation && text_ == key_.text)
        return layout_;
    key.text = text_;
    TextStyle style;
    style.size = key.pixelSize;
    style.maxWidth = key.maxWidth;
    style.lineSpacing = lineSpacing_;
    style.align = key.align;
    layout_ = font->Layout(text_, style);
    // Laying out may have grown the atlas; the new UVs belong to the generation after it.
    key.generation = font->AtlasGeneration();
    key_ = std::move(key);
    return layout_;
}

glm::vec2 Text::PreferredSize(float pixelsPerUnit) const {
    if (pixelsPerUnit <= 0.0f) pixelsPerUnit = 1.0f;
    const RectTransform* rect = rectTransform();
    const float width = rect ? rect->Size().x : 0.0f;
    return LayoutFor(width, pixelsPerUnit).size / pixelsPerUnit;
}

void Text::BuildGeometry(UIDrawList& list, const Rect& rect, const glm::vec4& color,
                         float pixelsPerUnit) const {
    if (text_.empty() || pixelsPerUnit <= 0.0f) return;
    const TextLayout& layout = LayoutFor(rect.width, pixelsPerUnit);
    const Font* font = UsedFont();
    if (!font || layout.glyphs.empty()) return;
    const float s = 1.0f / pixelsPerUnit;

    const float lineHeight = font->LineHeight(key_.pixelSize) * lineSpacing_;
    int lines = layout.lineCount;
    // Truncation drops the lines that do not fit, but never the first: a label in a box a little
    // too short for its font is better shown than silently gone.
    if (verticalOverflow_ == VerticalWrapMode::Truncate && lineHeight > 0.0f)
        lines = std::min(
            lines, std::max(1, static_cast<int>(
                                   std::floor(rect.height * pixelsPerUnit / lineHeight + 1e-3f))));
    if (lines <= 0) return;

    TextLayout shown;
    shown.texture = layout.texture;
    shown.glyphs.reserve(layout.glyphs.size());
    for (const PositionedGlyph& g : layout.glyphs) {
        const int line = static_cast<int>(std::floor(-(g.min.y + g.max.y) * 0.5f / lineHeight));
        if (line >= lines) continue;
        PositionedGlyph scaled = g;
        scaled.min *= s;
        scaled.max *= s;
        shown.glyphs.push_back(scaled);
    }
    const float blockWidth =
        (key_.maxWidth > 0.0f ? std::max(layout.size.x, key_.maxWidth) : layout.size.x) * s;
    const float blockHeight = static_cast<float>(lines) * lineHeight * s;
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    const float left = column == 0   ? rect.x
                       : column == 1 ? rect.x + (rect.width - blockWidth) * 0.5f
                                     : rect.x + rect.width - blockWidth;
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                                 : rect.y + blockHeight;
    // Shadow and outline take the text's own fade (its alpha, canvas groups included).
    const float fade = color.a;
    if (shadowColor_.a > 0.0f) {
        glm::vec4 shadow = shadowColor_;
        shadow.a *= fade;
        UIGeometry::Text(list, shown, glm::vec2(left, top) + shadowOffset_, shadow);
    }
    if (outlineWidth_ > 0.0f && outlineColor_.a > 0.0f) {
        glm::vec4 outline = outlineColor_;
        outline.a *= fade;
        // Eight copies around the glyph read as a ring at the widths text outlines use (a few
        // pixels); the diagonals at the same distance keep corners round.
        const float w = outlineWidth_, d = outlineWidth_ * 0.7071f;
        const glm::vec2 ring[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const glm::vec2& offset : ring)
            UIGeometry::Text(list, shown, glm::vec2(left, top) + offset, outline);
    }
    UIGeometry::Text(list, shown, {left, top}, color);
}

}  // namespace eng
