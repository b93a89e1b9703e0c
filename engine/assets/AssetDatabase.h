// Assets by path relative to the asset root, without extension ("refdata/levelconfig",
// "Prefab/Fx/PhyStar"). Loaders are registered per asset type by the module owning the kind; the
// loader knows its file extensions. Results are cached and shared until unloaded. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {

class AssetDatabase;

// What a loader gets: the logical path, the file found for it, and the database (for assets that
// refer to other assets).
struct AssetSource {
    std::string path;
    std::filesystem::path file;
    AssetDatabase& database;

    // The whole file; nullopt, after logging an error naming the file, when it cannot be read.
    std::optional<std::string> ReadText() const;
};

// The whole of `file`, read in one piece; nullopt when it cannot be read, with `error` naming the
// file and the fault. Logs nothing, so it may run on any thread.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, std::string* error);

// A type may carry its loader with it by specialising this (the database then needs no
// registration for it):
//   template <> struct AssetTraits<Foo> {
//       static std::vector<std::string> Extensions();   // {".foo"}, tried in order
//       static std::shared_ptr<const Foo> Load(const AssetSource& source);
//   };
template <class T>
struct AssetTraits;

template <class T>
concept HasAssetTraits = requires(const AssetSource& source) {
    { AssetTraits<T>::Extensions() } -> std::convertible_to<std::vector<std::string>>;
    { AssetTraits<T>::Load(source) } -> std::convertible_to<std::shared_ptr<const T>>;
};

class AssetDatabase {
public:
    template <class T>
    using LoaderFn = std::function<std::shared_ptr<const T>(const AssetSource&)>;

    // An empty root means eng::Paths::AssetRoot(), looked up on each load.
    explicit AssetDatabase(std::filesystem::path root = {});
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The database the game and the engine modules share.
    static AssetDatabase& Default();

    std::filesystem::path Root() const;
    // Changes the root and drops the cache.
    void SetRoot(std::filesystem::path root);

    // Registers (or replaces) the loader of type T. Extensions include the dot: {".png"}.
    // A loader returns nullptr after logging its own error naming the file and the place.
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions, LoaderFn<T> load);
    template <class T>
    bool HasLoader() const;

    // The asset at `path`, loaded on first request and shared afterwards; nullptr when no file
    // exists for it, the path is not a plain relative path, or the loader refused the file.
    // Missing assets are not logged here: the caller knows what the asset was for.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path);
    // The file Load<T> would read, or an empty path.
    template <class T>
    std::filesystem::path Resolve(std::string_view path) const;
    template <class T>
    bool Exists(std::string_view path) const {
        return IsLoaded<T>(path) || !Resolve<T>(path).empty();
    }
    // Whether `path` is in the cache (loaded, or added in code).
    template <class T>
    bool IsLoaded(std::string_view path) const {
        return IsCached(typeid(T), path);
    }
    // Puts an asset made in code into the cache under `path`, as if it had been loaded.
    template <class T>
    void Add(std::string path, std::shared_ptr<const T> asset);

    // Drops cached assets (holders of a shared pointer keep theirs alive).
    void Unload(std::string_view path);
    void UnloadAll();
    std::size_t CachedCount() const;

    // True when `path` is a relative path of plain names: no "..", no leading "/", no "\".
    static bool IsSafePath(std::string_view path);

private:
    struct Loader {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<const void>(const AssetSource&)> load;
    };
    template <class T>
    const Loader* FindLoader() const;
    std::filesystem::path ResolveWith(const Loader& loader, std::string_view path) const;
    std::shared_ptr<const void> LoadErased(std::type_index type, const Loader* loader,
                                           std::string_view path);
    bool IsCached(std::type_index type, std::string_view path) const;

    std::filesystem::path root_;
    std::unordered_map<std::type_index, Loader> loaders_;
    // Loaders that came from AssetTraits, made on first use.
    mutable std::unordered_map<std::type_index, Loader> traitLoaders_;
    std::unordered_map<std::type_index,
                       std::unordered_map<std::string, std::shared_ptr<const void>>>
        cache_;
    // Keys being loaded right now, to refuse an asset that (indirectly) contains itself.
    std::unordered_set<std::string> loading_;
};

// ---- templates ------------------------------------------------------------------------------

template <class T>
void AssetDatabase::RegisterLoader(std::vector<std::string> extensions, LoaderFn<T> load) {
    loaders_[typeid(T)] =
        Loader{std::move(extensions), [load = std::move(load)](const AssetSource& source) {
                   return std::shared_ptr<const void>(load(source));
               }};
}

template <class T>
bool AssetDatabase::HasLoader() const {
    return FindLoader<T>() != nullptr;
}

template <class T>
const AssetDatabase::Loader* AssetDatabase::FindLoader() const {
    if (auto it = loaders_.find(typeid(T)); it != loaders_.end()) return &it->second;
    if constexpr (HasAssetTraits<T>) {
        auto [it, inserted] = traitLoaders_.try_emplace(typeid(T));
        if (inserted) {
            it->second =
                Loader{AssetTraits<T>::Extensions(), [](const AssetSource& source) {
                           return std::shared_ptr<const void>(AssetTraits<T>::Load(source));
                       }};
        }
        return &it->second;
    }
    return nullptr;
}

template <class T>
std::shared_ptr<const T> AssetDatabase::Load(std::string_view path) {
    return std::static_pointer_cast<const T>(LoadErased(typeid(T), FindLoader<T>(), path));
}

template <class T>
std::filesystem::path AssetDatabase::Resolve(std::string_view path) const {
    const Loader* loader = FindLoader<T>();
    return loader ? ResolveWith(*loader, path) : std::filesystem::path{};
}

template <class T>
void AssetDatabase::Add(std::string path, std::shared_ptr<const T> asset) {
    cache_[typeid(T)][std::move(path)] = std::move(asset);
}

}  // namespace eng
