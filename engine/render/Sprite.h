// Sprites: named rectangles of an atlas texture with their nine-slice border and pivot, and the
// atlas that packs a folder of images ("Atlas/<atlas>/<name>") into one texture.
#pragma once

#include "engine/assets/AssetDatabase.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Texture.h"

namespace eng {

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    // Pixel rectangle in the texture: x, y of the top-left corner, width, height.
    glm::ivec4 rect{0};
    // Texture coordinates with v = 0 at the top row: u0, v0 (top-left), u1, v1 (bottom-right).
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Nine-slice insets in pixels: left, bottom, right, top; all zero for a plain sprite.
    glm::vec4 border{0.0f};
    glm::vec2 pivot{0.5f, 0.5f};

    glm::vec2 Size() const { return {float(rect.z), float(rect.w)}; }
    bool HasBorder() const { return border != glm::vec4(0.0f); }
};

// Images packed into one texture. Sprites are returned as shared pointers that keep the atlas's
// texture alive.
class SpriteAtlas {
public:
    struct Source {
        std::string name;
        Texture image;
        glm::vec4 border{0.0f};
        glm::vec2 pivot{0.5f, 0.5f};
    };

    // Packs the sources by height onto shelves of a power-of-two texture no larger than
    // `maxSize`; sources that do not fit are reported in `error` and left out. A tight page
    // (packed once at build time) tries every power-of-two width and keeps the one of least
    // area, its height cut to the last shelf.
    static SpriteAtlas Pack(std::string name, std::vector<Source> sources, int maxSize = 4096, int padding = 2,
                            std::string* error = nullptr, bool tightPage = false);
    // An atlas already packed: its page and each sprite's rectangle, border and pivot in it.
    static SpriteAtlas FromPage(std::string name, std::shared_ptr<const Texture> page, std::vector<Sprite> sprites);

    const std::string& Name() const { return name_; }
    std::shared_ptr<const Texture> GetTexture() const { return texture_; }
    std::shared_ptr<const Sprite> Find(std::string_view sprite) const;
    std::vector<std::string> Names() const;
    std::size_t Count() const { return sprites_.size(); }
    // The listing of a packed page, as the page loader reads it back:
    // {"page": "<page file>", "size": [w, h], "sprites": {"<name>": {"rect": [x, y, w, h], "border": [l, b, r, t], "pivot": [x, y]}}}
    nlohmann::json PageListing(const std::string& pageFile) const;

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

// "Atlas/<atlas>": the page packed at build time when its "atlas.json" names one ("page", with
// each sprite's "rect"); otherwise every .png of the folder packed into one texture, the optional
// "atlas.json" giving borders and pivots: {"sprites": {"panel": {"border": [l, b, r, t], "pivot": [x, y]}}}.
template <>
struct AssetTraits<SpriteAtlas> {
    // The folder itself is the asset; its listing file may be absent, so the loader is asked
    // through the folder's "atlas.json" or, failing that, through any image in it.
    static std::vector<std::string> Extensions() { return {"/atlas.json"}; }
    static std::shared_ptr<const SpriteAtlas> Load(const AssetSource& source);
    // The page of `folder` (absolute) when its atlas.json names one; otherwise its images packed
    // with the borders of its atlas.json, if any (into a tight page when asked: the build's tool).
    static std::shared_ptr<const SpriteAtlas> LoadFolder(const std::string& name, const std::filesystem::path& folder,
                                                         bool tightPage = false);
    static std::shared_ptr<const SpriteAtlas> LoadPage(const std::string& name, const std::filesystem::path& listing,
                                                       const nlohmann::json& manifest);
    // Starts decoding the page of the atlas at `path` ("Atlas/UI") on a worker (Texture::Prefetch),
    // so the atlas's first use does not; false when it has no packed page to decode or is loaded.
    static bool PrefetchPage(const AssetDatabase& database, std::string_view path);
};

// "Atlas/<atlas>/<name>": that sprite of the atlas (loaded or packed on first use, shared
// afterwards), found through its own image or, on a packed page, through the atlas's listing.
template <>
struct AssetTraits<Sprite> {
    static std::vector<std::string> Extensions() { return {".png", "/../atlas.json"}; }
    static std::shared_ptr<const Sprite> Load(const AssetSource& source);
};

}  // namespace eng
