// Where the game finds its assets, keeps the player's data and its caches. Set once at start-up
// from the command line (--assets, --data-dir, --cache-dir) or the environment; read everywhere after.
#pragma once

#include <filesystem>

namespace eng {

class Paths {
public:
    // The assets folder: the one set explicitly, else $TBX_ASSETS, else "assets" next to the
    // executable or one folder above it (build tree and install prefix layouts).
    static std::filesystem::path AssetRoot();
    static void SetAssetRoot(std::filesystem::path root);

    // The player's data folder: the one set explicitly, else $XDG_DATA_HOME/tamblerox, else
    // ~/.local/share/tamblerox. Not created here; the store and the log create it when they write.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);

    // What the game keeps only to start faster (compiled shaders): the one set explicitly, else
    // $XDG_CACHE_HOME/tamblerox, else ~/.cache/tamblerox; empty without a home. Losing it costs
    // time, never data.
    static std::filesystem::path CacheDir();
    static void SetCacheDir(std::filesystem::path dir);
};

}  // namespace eng
