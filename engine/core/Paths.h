// Where the game finds its assets and keeps the player's data. Set once at start-up from the
// command line (--assets, --data-dir) or the environment; read everywhere after.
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
};

}  // namespace eng
