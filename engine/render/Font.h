// Text rendering through FreeType: a primary face with fallback faces (the CJK face for Chinese
// texts), glyphs rasterised on first use into one glyph atlas texture, kerning, and line layout
// with wrapping. The atlas grows (taller) when full; layouts made before hold stale UVs, so code
// that caches quads compares AtlasGeneration().
#pragma once

#include "engine/assets/AssetDatabase.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int size = 32;            // pixel size of the em
    float maxWidth = 0.0f;    // wrap lines longer than this (pixels); 0 = no wrapping
    float lineSpacing = 1.0f; // multiple of the font's line height
    TextAlign align = TextAlign::Left;
};

// One glyph quad of a laid-out text. Coordinates are pixels relative to the top-left corner of
// the text block, x right and y up (so lines go toward negative y); uv has v = 0 at the top.
struct PositionedGlyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec4 uv{0.0f};
    std::uint32_t codepoint = 0;
};

struct TextLayout {
    std::vector<PositionedGlyph> glyphs;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines
    int lineCount = 0;
    std::shared_ptr<const Texture> texture;  // the glyph atlas the UVs refer to
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens a TrueType/OpenType file (first face of a collection). Nothing, with the reason, when
    // FreeType cannot read it.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file, std::string* error);
    // Faces tried, in order, for characters the primary face lacks.
    bool AddFallback(const std::filesystem::path& file, std::string* error);

    const std::string& Name() const { return name_; }
    float LineHeight(int size) const;
    float Ascender(int size) const;
    // Kerning adjustment in pixels between two characters (0 when the face has no kerning table).
    float Kerning(std::uint32_t left, std::uint32_t right, int size) const;
    float Advance(std::uint32_t codepoint, int size) const;
    bool HasGlyph(std::uint32_t codepoint) const;

    // Lays out UTF-8 text (invalid bytes become U+FFFD; "\n" breaks lines).
    // The glyph cache behind it is mutable state: fonts are shared as const assets.
    TextLayout Layout(std::string_view utf8, const TextStyle& style) const;
    // Width and height the text would take, without touching the atlas more than Layout would.
    glm::vec2 Measure(std::string_view utf8, const TextStyle& style) const { return Layout(utf8, style).size; }

    std::shared_ptr<const Texture> AtlasTexture() const { return atlas_; }
    std::uint32_t AtlasGeneration() const { return generation_; }

    // Decodes UTF-8 into code points, replacing malformed sequences with U+FFFD.
    static std::u32string DecodeUtf8(std::string_view utf8);

private:
    struct Face;
    struct Glyph {
        glm::ivec4 rect{0};     // in the atlas: x, y (top-left), width, height
        glm::vec2 bearing{0};   // left and top of the bitmap relative to the pen on the baseline
        float advance = 0.0f;
    };
    Font();
    const Glyph& GetGlyph(std::uint32_t codepoint, int size) const;
    bool Place(int w, int h, glm::ivec2& at) const;
    int FaceFor(std::uint32_t codepoint) const;

    std::string name_;
    std::vector<std::unique_ptr<Face>> faces_;
    mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
    mutable std::uint32_t generation_ = 0;
    mutable int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

// "Font/<name>": .ttf, .otf or .ttc; the faces in "Font/Fallback/" are attached as fallbacks
// (the CJK face for the Chinese texts).
template <>
struct AssetTraits<Font> {
    static std::vector<std::string> Extensions() { return {".ttf", ".otf", ".ttc"}; }
    static std::shared_ptr<const Font> Load(const AssetSource& source);
};

}  // namespace eng
