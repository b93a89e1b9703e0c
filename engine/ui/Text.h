// UTF-8 text in its rectangle: font, size in interface units, colour, one of nine alignments,
// wrapping or running over horizontally, truncating (keeping at least the first line) or running
// over vertically. Glyphs are rasterised at the on-screen pixel size (so text stays sharp on any
// scale) by the render module's Font; the layout is cached until text, size, width or atlas change.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextDesc {
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1.0f};
    bool raycastTarget = true;
    std::string text;
    std::shared_ptr<const Font> font;  // none: Text::DefaultFont()
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // A ring of the outline colour around every glyph, this many interface units wide (0: none),
    // and a copy in the shadow colour shifted by shadowOffset (none while its alpha is 0); both
    // drawn under the text and faded with it. For text over a busy or light background.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowOffset{0.0f, 0.0f};
};

class Text final : public Graphic {
public:
    explicit Text(const TextDesc& desc = {});

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::shared_ptr<const Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }
    const glm::vec4& OutlineColor() const { return outlineColor_; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutline(const glm::vec4& color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width > 0.0f ? width : 0.0f;
    }
    const glm::vec4& ShadowColor() const { return shadowColor_; }
    const glm::vec2& ShadowOffset() const { return shadowOffset_; }
    void SetShadow(const glm::vec4& color, const glm::vec2& offset) {
        shadowColor_ = color;
        shadowOffset_ = offset;
    }

    // The font texts without one of their own use (the app sets it at start-up).
    static void SetDefaultFont(std::shared_ptr<const Font> font);
    static const std::shared_ptr<const Font>& DefaultFont();

    // The size the text takes, in interface units, laid out at `pixelsPerUnit` (wrapping at the
    // rectangle's width when it wraps). Zero without a font.
    glm::vec2 PreferredSize(float pixelsPerUnit = 1.0f) const;
    // Lines of the last layout (0 before the first draw or without a font).
    int LineCount() const { return layout_.lineCount; }

    void BuildGeometry(UIDrawList& list, const Rect& rect, const glm::vec4& color,
                       float pixelsPerUnit) const override;

private:
    const Font* UsedFont() const;
    // Lays out for `width` units (0: no wrapping) at `pixelsPerUnit`; cached.
    const TextLayout& LayoutFor(float width, float pixelsPerUnit) const;

    std::string text_;
    std::shared_ptr<const Font> font_;
    int fontSize_;
    float lineSpacing_;
    TextAnchor alignment_;
    HorizontalWrapMode horizontalOverflow_;
    VerticalWrapMode verticalOverflow_;
    glm::vec4 outlineColor_;
    float outlineWidth_;
    glm::vec4 shadowColor_;
    glm::vec2 shadowOffset_;

    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        int pixelSize = 0;
        float maxWidth = 0.0f;
        float lineSpacing = 0.0f;
        TextAlign align = TextAlign::Left;
        std::uint32_t generation = 0;
    };
    mutable CacheKey key_;
    mutable TextLayout layout_;
    mutable bool warnedNoFont_ = false;
};

}  // namespace eng
