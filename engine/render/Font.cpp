// FreeType faces, the glyph atlas (shelf packed, white RGB with coverage in alpha so text and
// sprites share one shader) and greedy line wrapping (at spaces; anywhere between CJK characters).
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace eng {
namespace {

// The initialiser runs once, on first use, and a failure is remembered as nullptr, which Load()
// turns into an error. Nothing here releases the library, so a face closed late still has it.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

constexpr int kAtlasWidth = 1024;
// Ten levels of play fill 190 rows of the bold face's atlas and one shelf of the medium one's; a
// language with many glyphs grows it (doubling) on the way.
constexpr int kAtlasStartHeight = 256;
// Height doubles from 256 through 512, 1024 and 2048 up to this; past it Place() refuses.
constexpr int kAtlasMaxHeight = 4096;

// Characters of these ranges let Layout() start a new line right before them, without a space.
bool IsWide(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    int currentSize = 0;
    // The pointer is still null when FT_New_Face failed in Load() or AddFallback().
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    // Size is state of the FreeType face, shared by GetGlyph() and Kerning(), so each sets it
    // before asking. Starting at 0 makes the first call take effect.
    void SetSize(int size) {
        if (size != currentSize) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            currentSize = size;
        }
    }
};

Font::Font() = default;
// Defined here because destroying faces_ needs the complete Face, which the header only declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* error) {
    if (!Library()) {
        if (error) *error = "FreeType could not be initialised";
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    if (FT_New_Face(Library(), file.string().c_str(), 0, &face->face) != 0) {
        if (error) *error = file.string() + ": FreeType cannot read this font file";
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<Font> font(new Font());
    font->name_ = file.stem().string();
    font->faces_.push_back(std::move(face));
    font->atlas_ = std::make_shared<Texture>(Texture::Coverage(kAtlasWidth, kAtlasStartHeight));
    font->atlas_->name = "glyphs:" + font->name_;
    font->atlas_->mipmaps = false;
    return font;
}

// No library check is needed: a Font comes only from Load(), which has already made one. Add
// fallbacks before the first layout, since glyphs already cached keep the face they were made
// from.
bool Font::AddFallback(const std::filesystem::path& file, std::string* error) {
    auto face = std::make_unique<Face>();
    if (FT_New_Face(Library(), file.string().c_str(), 0, &face->face) != 0) {
        if (error) *error = file.string() + ": FreeType cannot read this font file";
        return false;
    }
    faces_.push_back(std::move(face));
    return true;
}

int Font::FaceFor(std::uint32_t codepoint) const {
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (FT_Get_Char_Index(faces_[i]->face, codepoint) != 0) return static_cast<int>(i);
    // With no face holding the character, the primary one supplies the replacement glyph in
    // GetGlyph().
    return 0;
}

bool Font::HasGlyph(std::uint32_t codepoint) const {
    for (const auto& f : faces_)
        if (FT_Get_Char_Index(f->face, codepoint) != 0) return true;
    return false;
}

// Scales the primary face's design units: a height of 1200 on a 1000-unit em gives 38.4 pixels at
// size 32. Fallback faces do not affect line spacing.
float Font::LineHeight(int size) const {
    const FT_Face f = faces_[0]->face;
    return float(f->height) * size / float(f->units_per_EM);
}

float Font::Ascender(int size) const {
    const FT_Face f = faces_[0]->face;
    return float(f->ascender) * size / float(f->units_per_EM);
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, int size) const {
    const int fl = FaceFor(left), fr = FaceFor(right);
    // Glyph indices mean something only within their own face, so a pair split over two faces has
    // no kerning.
    if (fl != fr) return 0.0f;
    Face& face = *faces_[fl];
    if (!FT_HAS_KERNING(face.face)) return 0.0f;
    face.SetSize(size);
    FT_Vector delta{};
    FT_Get_Kerning(face.face, FT_Get_Char_Index(face.face, left), FT_Get_Char_Index(face.face, right),
                   FT_KERNING_DEFAULT, &delta);
    // FreeType reports 26.6 fixed point: -128 is -2 pixels.
    return float(delta.x) / 64.0f;
}

float Font::Advance(std::uint32_t codepoint, int size) const { return GetGlyph(codepoint, size).advance; }

// Fills shelves left to right, top to bottom, keeping one texel between glyphs. Returns false when
// the atlas may not grow further, leaving `at` unset.
bool Font::Place(int w, int h, glm::ivec2& at) const {
    if (shelfX_ + w + 1 > atlas_->Width()) {
        // With shelfX_ at 1000, a glyph 30 wide needs 1031 of 1024 texels, so it opens a new shelf
        // below the tallest glyph of the current one.
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > atlas_->Height()) {
        if (atlas_->Height() * 2 > kAtlasMaxHeight) return false;
        // Grow downward keeping every glyph where it is; only the v coordinates change.
        Texture grown = Texture::Coverage(atlas_->Width(), atlas_->Height() * 2);
        grown.Blit(atlas_->Pixels().data(), atlas_->Width(), atlas_->Height(), 0, 0);
        grown.name = atlas_->name;
        grown.mipmaps = false;
        *atlas_ = grown;
        // The texture was replaced in place, so holders of the pointer see the taller one while
        // their v values are out of date: row 128 was 0.5 at height 256 and is 0.25 at 512.
        ++generation_;
    }
    at = {shelfX_, shelfY_};
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Font::Glyph& Font::GetGlyph(std::uint32_t codepoint, int size) const {
    size = std::clamp(size, 1, 512);
    // The clamped size fits the low 16 bits, so keys cannot collide: 'A' (65) at size 32 gives 65
    // * 65536 + 32 = 4259872.
    const std::uint64_t key = (std::uint64_t(codepoint) << 16) | std::uint64_t(size);
    const auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph glyph;
    Face& face = *faces_[FaceFor(codepoint)];
    face.SetSize(size);
    FT_UInt index = FT_Get_Char_Index(face.face, codepoint);
    // If the face lacks U+FFFD too, index 0 remains, which is the font's own missing-glyph shape.
    if (index == 0) index = FT_Get_Char_Index(face.face, 0xFFFD);
    if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face.face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        glyph.advance = float(slot->advance.x) / 64.0f;
        glyph.bearing = {float(slot->bitmap_left), float(slot->bitmap_top)};
        glm::ivec2 at;
        // Blank glyphs such as the space, and those that found no room, keep an empty rect:
        // Layout() advances past them without a quad.
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
            Place(int(bm.width), int(bm.rows), at)) {
            // Rows are packed tightly for Blit(), as FreeType's pitch may differ from the width.
            std::vector<std::uint8_t> coverage(std::size_t(bm.width) * bm.rows);
            for (unsigned y = 0; y < bm.rows; ++y)
                std::memcpy(&coverage[std::size_t(y) * bm.width], bm.buffer + std::ptrdiff_t(y) * bm.pitch, bm.width);
            atlas_->Blit(coverage.data(), int(bm.width), int(bm.rows), at.x, at.y);
            glyph.rect = {at.x, at.y, int(bm.width), int(bm.rows)};
        }
    }
    // Failed loads are cached as well, so they are not retried. The reference survives later
    // insertions, because unordered_map does not move its elements.
    return glyphs_.emplace(key, glyph).first->second;
}

std::u32string Font::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects values written longer than necessary: C0 AF would decode to 0x2F, which fits one
        // byte.
        const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips one byte only, so decoding resumes at the next possible lead. The surrogate ED
            // A0 80 thus yields three U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Works in three passes: break into lines, position the quads, then fill in the UVs once the atlas
// height is settled.
TextLayout Font::Layout(std::string_view utf8, const TextStyle& style) const {
    const int size = std::clamp(style.size, 1, 512);
    const std::u32string text = DecodeUtf8(utf8);
    TextLayout layout;
    layout.texture = atlas_;

    // Lines as ranges of the text, broken greedily.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    std::size_t lineBegin = 0, lastBreak = std::u32string::npos;
    float pen = 0.0f, widthAtBreak = 0.0f;
    // Runs one step past the end so the last line closes like any other. Empty text therefore
    // gives one line of width 0, and a trailing newline adds an empty line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            lines.push_back({lineBegin, i, pen});
            lineBegin = i + 1;
            pen = 0.0f;
            lastBreak = std::u32string::npos;
            continue;
        }
        const std::uint32_t c = text[i];
        if (c == U'\r') continue;
        float advance = GetGlyph(c, size).advance;
        if (i > lineBegin) advance += Kerning(text[i - 1], c, size);
        if (style.maxWidth > 0.0f && pen + advance > style.maxWidth && i > lineBegin) {
            // A space that does not fit is dropped and ends the line.
            if (c == U' ') {
                lines.push_back({lineBegin, i, pen});
                lineBegin = i + 1;
                pen = 0.0f;
                lastBreak = std::u32string::npos;
                continue;
            }
            // The latest recorded break wins; without one, a wide character may itself open the
            // next line. Otherwise the word runs on past maxWidth.
            const std::size_t cut = lastBreak != std::u32string::npos ? lastBreak : (IsWide(c) ? i : std::u32string::npos);
            if (cut != std::u32string::npos) {
                const bool atSpace = text[cut] == U' ';
                lines.push_back({lineBegin, cut, cut == i ? pen : widthAtBreak});
                lineBegin = atSpace ? cut + 1 : cut;
                lastBreak = std::u32string::npos;
                // Measure again what moved to the new line.
                pen = 0.0f;
                // Includes the current character, since the `continue` skips the usual advance.
                // With 10-pixel advances, no kerning and maxWidth 45, "ab cd" overflows at 'd':
                // the first line is 20 wide and the pen restarts at 20 for "cd".
                for (std::size_t k = lineBegin; k <= i; ++k) {
                    pen += GetGlyph(text[k], size).advance;
                    if (k > lineBegin) pen += Kerning(text[k - 1], text[k], size);
                }
                continue;
            }
        }
        if (c == U' ') {
            // The width is taken before the space is added, so a line cut here does not count it
            // when aligned.
            lastBreak = i;
            widthAtBreak = pen;
        } else if (IsWide(c) && i > lineBegin) {
            lastBreak = i;
            widthAtBreak = pen;
        }
        pen += advance;
    }

    const float lineHeight = LineHeight(size) * style.lineSpacing;
    const float ascender = Ascender(size);
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    // When wrapping, lines align within the whole maxWidth: a 120-pixel line in 200 starts at 40
    // centred and at 80 right-aligned.
    const float blockWidth = style.maxWidth > 0.0f ? std::max(widest, style.maxWidth) : widest;
    // Safe to read before the glyph loop, because growth changes only the height.
    const float atlasW = float(atlas_->Width());
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float x = style.align == TextAlign::Left ? 0.0f
                  : style.align == TextAlign::Center ? std::round((blockWidth - l.width) * 0.5f)
                                                     : blockWidth - l.width;
        // The block's top is y = 0: with ascender 30 and line height 40, the second baseline is at
        // -70.
        const float baseline = -(ascender + float(li) * lineHeight);
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const std::uint32_t c = text[i];
            if (c == U'\r') continue;
            if (i > l.begin) x += Kerning(text[i - 1], c, size);
            const Glyph& g = GetGlyph(c, size);
            if (g.rect.z > 0) {
                PositionedGlyph pg;
                pg.codepoint = c;
                pg.min = {x + g.bearing.x, baseline + g.bearing.y - float(g.rect.w)};
                pg.max = {pg.min.x + float(g.rect.z), baseline + g.bearing.y};
                layout.glyphs.push_back(pg);
            }
            x += g.advance;
        }
    }
    // UVs last: rasterising glyphs above may have grown the atlas.
    const float atlasH = float(atlas_->Height());
    // Counts quads in step with the loop above, so both must skip the same characters. Each glyph
    // is cached by now, so these lookups cannot grow the atlas again.
    std::size_t gi = 0;
    for (std::size_t li = 0; li < lines.size(); ++li)
        for (std::size_t i = lines[li].begin; i < lines[li].end; ++i) {
            if (text[i] == U'\r') continue;
            const Glyph& g = GetGlyph(text[i], size);
            if (g.rect.z <= 0) continue;
            layout.glyphs[gi++].uv = {g.rect.x / atlasW, g.rect.y / atlasH, (g.rect.x + g.rect.z) / atlasW,
                                      (g.rect.y + g.rect.w) / atlasH};
        }
    layout.lineCount = static_cast<int>(lines.size());
    // Reports the widest line rather than maxWidth, even when alignment used the wider box.
    layout.size = {widest, lines.empty() ? 0.0f : lineHeight * float(lines.size())};
    return layout;
}

}  // namespace eng
