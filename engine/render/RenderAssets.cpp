// Loaders of the render asset kinds (declared beside each type as AssetTraits). Bad content is
// logged with the file and the place; the caller receives nothing, except a missing material
// texture, which draws the placeholder so the mistake shows on screen.
#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/RenderJson.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace eng {
namespace fs = std::filesystem;

// FromFile hands back a value that tests false on failure, with the reason in `error`. On success
// the mesh is moved into a shared const object, so holders of the asset can read it but not change
// it.
std::shared_ptr<const Mesh> AssetTraits<Mesh>::Load(const AssetSource& source) {
    std::string error;
    auto mesh = MeshLoader::FromFile(source.file, &error);
    if (!mesh) {
        Log::Error("Mesh " + error);
        return nullptr;
    }
    return std::make_shared<const Mesh>(std::move(*mesh));
}

// Three failures end in null: text that can't be read, text that isn't JSON, and a description
// FromJson refuses. Only the last two are logged here.
std::shared_ptr<const Material> AssetTraits<Material>::Load(const AssetSource& source) {
    const auto text = source.ReadText();
    if (!text) return nullptr;
    // The false argument turns parse exceptions off. Bad text gives a discarded value instead,
    // which has to be tested before `j` is used.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Material " + source.file.string() + ": not valid JSON");
        return nullptr;
    }
    std::string error;
    // Lets FromJson turn a texture path into a texture through the database that is running this
    // load. The lambda captures by reference, so it must not be kept beyond this call.
    auto material = Material::FromJson(j, &error, [&](std::string_view path) -> std::shared_ptr<const Texture> {
        if (auto texture = source.database.Load<Texture>(path)) return texture;
        Log::Warning("Material " + source.file.string() + ": texture \"" + std::string(path) +
                     "\" is missing; drawn with the placeholder");
        return Texture::Placeholder();
    });
    if (!material) {
        Log::Error("Material " + source.file.string() + ": " + error);
        return nullptr;
    }
    // Done while the material can still be changed. A file wood.json that sets no name gives a
    // material named "wood".
    if (material->name.empty()) material->name = source.file.stem().string();
    return std::make_shared<const Material>(std::move(*material));
}

std::shared_ptr<const Texture> AssetTraits<Texture>::Load(const AssetSource& source) {
    std::string error;
    auto texture = Texture::Load(source.file, &error);
    if (!texture) {
        Log::Error("Texture " + error);
        return nullptr;
    }
    // Set before the texture becomes const. Atlas pages don't get this setting, because LoadPage
    // calls Texture::Load directly instead of coming through here.
    texture->wrap = TextureWrap::Repeat;
    return std::make_shared<const Texture>(std::move(*texture));
}

// A page packed at build time: one image and the rectangles of its listing, nothing packed here.
std::shared_ptr<const SpriteAtlas> AssetTraits<SpriteAtlas>::LoadPage(const std::string& name, const fs::path& listing,
                                                                       const nlohmann::json& manifest) {
    // The manifest must already be known to contain "page": operator[] on a const JSON object may
    // not be given an absent key. LoadFolder checks that before calling, and the contains test
    // below does the same for "sprites".
    const std::string where = "SpriteAtlas " + listing.string();
    if (!manifest["page"].is_string() || !manifest.contains("sprites") || !manifest["sprites"].is_object()) {
        Log::Error(where + ": \"page\" must name the page image and \"sprites\" list its sprites");
        return nullptr;
    }
    const std::string pageName = manifest["page"].get<std::string>();
    // The name comes from content and is joined to the listing's folder, so it is checked before
    // any file is opened.
    if (!AssetDatabase::IsSafePath(pageName)) {
        Log::Error(where + ": page \"" + pageName + "\" is not a plain name in the atlas folder");
        return nullptr;
    }
    std::string error;
    auto page = Texture::Load(listing.parent_path() / pageName, &error);
    if (!page) {
        Log::Error(where + ": page: " + error);
        return nullptr;
    }
    // The page takes the atlas's name, not that of its image file. This and the mipmap setting
    // have to precede the move into a const texture below.
    page->name = name;
    page->mipmaps = false;
    std::vector<Sprite> sprites;
    for (const auto& [spriteName, e] : manifest["sprites"].items()) {
        const std::string at = where + ": sprites." + spriteName;
        Sprite s;
        s.name = spriteName;
        glm::vec4 rect;
        std::string why;
        // `why` stays empty when the entry isn't an object or has no "rect", which is how the
        // message tells a missing rectangle from a malformed one. One bad sprite is skipped; the
        // rest of the page still loads.
        if (!e.is_object() || !e.contains("rect") || !RenderJson::ReadVec4(e["rect"], rect, &why)) {
            Log::Error(at + ".rect: " + (why.empty() ? "missing" : why) + "; sprite left out");
            continue;
        }
        // Fractions are cut off, so 10.9 becomes 10. The order is x, y, width, height: on a page
        // 256 wide, x 200 with width 56 just fits, while width 57 is refused.
        s.rect = glm::ivec4(rect);
        if (s.rect.x < 0 || s.rect.y < 0 || s.rect.z <= 0 || s.rect.w <= 0 || s.rect.x + s.rect.z > page->Width() ||
            s.rect.y + s.rect.w > page->Height()) {
            Log::Error(at + ".rect: outside the " + std::to_string(page->Width()) + " x " + std::to_string(page->Height()) +
                       " page; sprite left out");
            continue;
        }
        // Border and pivot are optional, and a bad one is only logged: unlike a bad rectangle, it
        // doesn't remove the sprite.
        if (e.contains("border") && !RenderJson::ReadVec4(e["border"], s.border, &why)) Log::Error(at + ".border: " + why);
        if (e.contains("pivot") && !RenderJson::ReadVec2(e["pivot"], s.pivot, &why)) Log::Error(at + ".pivot: " + why);
        sprites.push_back(std::move(s));
    }
    return std::make_shared<const SpriteAtlas>(
        SpriteAtlas::FromPage(name, std::make_shared<const Texture>(std::move(*page)), std::move(sprites)));
}

// Returns true only when a page image was handed to Texture::Prefetch. Every other outcome is a
// silent false.
bool AssetTraits<SpriteAtlas>::PrefetchPage(const AssetDatabase& database, std::string_view path) {
    // Loaded already (a second game in one process): nothing would take the decode.
    if (database.IsLoaded<SpriteAtlas>(path)) return false;
    const fs::path listing = database.Resolve<SpriteAtlas>(path);
    if (listing.empty()) return false;
    std::ifstream in(listing);
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    // A listing that is not as expected is reported by the atlas's load; this only reads ahead.
    if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("page") || !manifest["page"].is_string())
        return false;
    const std::string page = manifest["page"].get<std::string>();
    if (!AssetDatabase::IsSafePath(page)) return false;
    Texture::Prefetch(listing.parent_path() / page);
    return true;
}

// Builds an atlas in one of two ways: a listing with a "page" entry goes to LoadPage, otherwise
// the folder's PNG files are packed here, with the listing supplying just borders and pivots.
// Without a usable listing the images are still packed.
std::shared_ptr<const SpriteAtlas> AssetTraits<SpriteAtlas>::LoadFolder(const std::string& name, const fs::path& folder,
                                                                         bool tightPage) {
    nlohmann::json manifest = nlohmann::json::object();
    const fs::path manifestFile = folder / "atlas.json";
    std::error_code ec;
    if (fs::is_regular_file(manifestFile, ec)) {
        std::ifstream in(manifestFile);
        manifest = nlohmann::json::parse(in, nullptr, false);
        if (manifest.is_discarded() || !manifest.is_object()) {
            Log::Error("SpriteAtlas " + manifestFile.string() + ": not a JSON object; borders ignored");
            manifest = nlohmann::json::object();
        }
    }
    // Points into `manifest`, which therefore must not be reassigned from here on. Null means
    // there are no per-sprite settings.
    const nlohmann::json* entries = manifest.contains("sprites") && manifest["sprites"].is_object() ? &manifest["sprites"] : nullptr;
    if (manifest.contains("page")) return LoadPage(name, manifestFile, manifest);

    std::vector<fs::path> files;
    // With the error code, a folder that can't be opened gives an empty loop rather than an
    // exception. The extension test is case-sensitive.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory order is unspecified; sorting gives Pack the same input order on every machine.
    std::sort(files.begin(), files.end());
    std::vector<SpriteAtlas::Source> sources;
    for (const auto& file : files) {
        std::string error;
        auto image = Texture::Load(file, &error);
        if (!image) {
            Log::Error("SpriteAtlas " + error);
            continue;
        }
        // The file name without its extension becomes the sprite's name and is also the key looked
        // up in the listing, so star.png takes its border from sprites.star.
        SpriteAtlas::Source s{file.stem().string(), std::move(*image)};
        if (entries && entries->contains(s.name)) {
            const auto& e = (*entries)[s.name];
            std::string why;
            if (e.contains("border") && !RenderJson::ReadVec4(e["border"], s.border, &why))
                Log::Error("SpriteAtlas " + manifestFile.string() + ": sprites." + s.name + ".border: " + why);
            if (e.contains("pivot") && !RenderJson::ReadVec2(e["pivot"], s.pivot, &why))
                Log::Error("SpriteAtlas " + manifestFile.string() + ": sprites." + s.name + ".pivot: " + why);
        }
        sources.push_back(std::move(s));
    }
    std::string error;
    auto atlas = std::make_shared<const SpriteAtlas>(SpriteAtlas::Pack(name, std::move(sources), 4096, 2, &error, tightPage));
    // A packing error is logged, yet the atlas is still returned.
    if (!error.empty()) Log::Error("SpriteAtlas " + folder.string() + ": " + error);
    return atlas;
}

// source.file lies inside the atlas folder, so its parent is the folder to load. The atlas is
// named after the last part of the logical path: "ui/icons" gives "icons".
std::shared_ptr<const SpriteAtlas> AssetTraits<SpriteAtlas>::Load(const AssetSource& source) {
    return LoadFolder(fs::path(source.path).filename().string(), source.file.parent_path());
}

// A sprite is addressed as atlas path plus sprite name: "ui/icons/star" loads atlas "ui/icons" and
// looks for "star" in it.
std::shared_ptr<const Sprite> AssetTraits<Sprite>::Load(const AssetSource& source) {
    const fs::path logical(source.path);
    const std::string atlasPath = logical.parent_path().generic_string();
    auto atlas = source.database.Load<SpriteAtlas>(atlasPath);
    if (!atlas && source.file.filename() == "atlas.json") return nullptr;  // a bad listing, logged
    if (!atlas) {
        // No atlas.json: pack the folder anyway and share it like a loaded atlas.
        atlas = AssetTraits<SpriteAtlas>::LoadFolder(logical.parent_path().filename().string(), source.file.parent_path());
        source.database.Add<SpriteAtlas>(atlasPath, atlas);
    }
    auto sprite = atlas->Find(logical.filename().string());
    // Found through the listing, a name the atlas lacks is simply a missing asset.
    if (!sprite && source.file.filename() != "atlas.json")
        Log::Error("Sprite " + source.file.string() + ": not packed into atlas " + atlasPath);
    return sprite;
}

std::shared_ptr<const Font> AssetTraits<Font>::Load(const AssetSource& source) {
    std::string error;
    auto font = Font::Load(source.file, &error);
    if (!font) {
        Log::Error("Font " + error);
        return nullptr;
    }
    const fs::path fallbacks = source.file.parent_path() / "Fallback";
    std::error_code ec;
    // A face that itself lies in Fallback gets no fallbacks, otherwise it would be given itself
    // and its neighbours.
    if (source.file.parent_path().filename() != "Fallback" && fs::is_directory(fallbacks, ec)) {
        std::vector<fs::path> faces;
        for (const auto& entry : fs::directory_iterator(fallbacks, ec)) {
            const auto ext = entry.path().extension();
            if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") faces.push_back(entry.path());
        }
        // Fallbacks are added in path order, so file names decide the sequence. One that fails is
        // logged and the main font is kept.
        std::sort(faces.begin(), faces.end());
        for (const auto& face : faces)
            if (!font->AddFallback(face, &error)) Log::Error("Font " + error);
    }
    return font;
}

}  // namespace eng
