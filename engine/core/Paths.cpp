/*
 * Resolves the asset, data and cache folders on each call: an explicitly set path wins, then the
 * environment, then a default location. Only the explicit paths are stored, without a lock, so
 * they should be set before other threads read them. Setting an empty path brings the normal
 * lookup back.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <system_error>

namespace eng {
namespace {

std::filesystem::path& AssetOverride() {
    static std::filesystem::path p;
    return p;
}

std::filesystem::path& DataOverride() {
    static std::filesystem::path p;
    return p;
}

std::filesystem::path& CacheOverride() {
    static std::filesystem::path p;
    return p;
}

// Reads the link Linux keeps to the running program; where that fails, the working directory
// stands in.
std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

std::filesystem::path Paths::AssetRoot() {
    if (!AssetOverride().empty()) return AssetOverride();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TBX_ASSETS"); env && *env) return env;
    const auto exeDir = ExecutableDir();
    std::error_code ec;
    // For a program in /opt/game/bin this tries /opt/game/bin/assets, then /opt/game/assets, then
    // the folder under /opt/game/share.
    for (const auto& candidate : {exeDir / "assets", exeDir.parent_path() / "assets",
                                  exeDir.parent_path() / "share" / "tamblerox" / "assets"}) {
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    // Returned even though no such folder was found, so callers can get a path that does not
    // exist.
    return exeDir / "assets";
}

void Paths::SetAssetRoot(std::filesystem::path root) { AssetOverride() = std::move(root); }

std::filesystem::path Paths::DataDir() {
    if (!DataOverride().empty()) return DataOverride();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tamblerox";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tamblerox";
    return std::filesystem::current_path() / "tamblerox-data";
}

void Paths::SetDataDir(std::filesystem::path dir) { DataOverride() = std::move(dir); }

std::filesystem::path Paths::CacheDir() {
    if (!CacheOverride().empty()) return CacheOverride();
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tamblerox";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "tamblerox";
    // Unlike DataDir, there is no fallback to the working directory; callers must handle an empty
    // path.
    return {};
}

void Paths::SetCacheDir(std::filesystem::path dir) { CacheOverride() = std::move(dir); }

}  // namespace eng
