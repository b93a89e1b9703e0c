// Path resolution, cache and loader dispatch of the asset database; files are read with the
// standard library, relative to the asset root.
#include "engine/assets/AssetDatabase.h"

#include <cassert>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const fs::path& file, std::string* error) {
    // A folder opens as a stream but fails (or throws) on the first read.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        if (error) *error = "cannot read asset file " + file.string() + ": not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read asset file " + file.string();
        return std::nullopt;
    }
    // Read at its size in one go: a stream copied into a growing buffer moves and faults in every
    // byte several times over, which for the music alone was a millisecond of the first frames.
    std::string bytes;
    const auto size = fs::file_size(file, ec);
    if (!ec) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever the size said (a file still growing, or none given), the rest to the end.
    if (in && in.peek() != std::ifstream::traits_type::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        bytes += std::move(rest).str();
    }
    if (in.bad()) {
        if (error) *error = "cannot read asset file " + file.string() + ": read error";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> AssetSource::ReadText() const {
    std::string error;
    auto bytes = ReadFileBytes(file, &error);
    if (!bytes) Log::Error(error);
    return bytes;
}

AssetDatabase::AssetDatabase(fs::path root) : root_(std::move(root)) {}

AssetDatabase& AssetDatabase::Default() {
    // Never deleted: cached assets may hold GPU or audio resources whose release must not run
    // during static destruction, after their device is gone.
    static AssetDatabase* const database = new AssetDatabase;
    return *database;
}

fs::path AssetDatabase::Root() const {
    return root_.empty() ? Paths::AssetRoot() : root_;
}

void AssetDatabase::SetRoot(fs::path root) {
    root_ = std::move(root);
    UnloadAll();
}

bool AssetDatabase::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view step = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

fs::path AssetDatabase::ResolveWith(const Loader& loader, std::string_view path) const {
    if (!IsSafePath(path)) return {};
    const fs::path root = Root();
    std::error_code error;
    // A path that already names its extension ("Sound/click.wav") is taken as it is.
    for (const std::string& extension : loader.extensions) {
        if (path.size() > extension.size() && path.ends_with(extension)) {
            fs::path file = root / fs::path(std::string(path));
            if (fs::is_regular_file(file, error)) return file;
        }
    }
    // An extension may lead to a file beside the asset ("/../atlas.json": a sprite found through
    // its atlas's listing); only the loader's own extensions climb, never the asked path.
    for (const std::string& extension : loader.extensions) {
        fs::path file = (root / fs::path(std::string(path) + extension)).lexically_normal();
        if (fs::is_regular_file(file, error)) return file;
    }
    return {};
}

bool AssetDatabase::IsCached(std::type_index type, std::string_view path) const {
    auto byType = cache_.find(type);
    return byType != cache_.end() && byType->second.contains(std::string(path));
}

std::shared_ptr<const void> AssetDatabase::LoadErased(std::type_index type, const Loader* loader,
                                                      std::string_view path) {
    auto& byPath = cache_[type];
    if (auto it = byPath.find(std::string(path)); it != byPath.end()) return it->second;
    if (!loader) {
        assert(false &&
               "no loader for this asset type; the owning module registers it at start-up");
        Log::Error("no loader registered for the asset type of " + std::string(path));
        return nullptr;
    }
    if (!IsSafePath(path)) {
        Log::Warning("asset path refused (absolute, \"..\" or \"\\\"): " + std::string(path));
        return nullptr;
    }
    const fs::path file = ResolveWith(*loader, path);
    if (file.empty()) return nullptr;

    const std::string key = std::string(type.name()) + "|" + std::string(path);
    if (!loading_.insert(key).second) {
        Log::Error("asset " + file.string() + " refers to itself (directly or through others)");
        return nullptr;
    }
    // The loader may load other assets through this database; keep no iterator across the call.
    std::shared_ptr<const void> asset = loader->load(AssetSource{std::string(path), file, *this});
    loading_.erase(key);
    if (asset) cache_[type][std::string(path)] = asset;
    return asset;
}

void AssetDatabase::Unload(std::string_view path) {
    for (auto& [type, byPath] : cache_) byPath.erase(std::string(path));
}

void AssetDatabase::UnloadAll() {
    cache_.clear();
}

std::size_t AssetDatabase::CachedCount() const {
    std::size_t count = 0;
    for (const auto& [type, byPath] : cache_) count += byPath.size();
    return count;
}

}  // namespace eng
