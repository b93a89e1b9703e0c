// The start-up's check of the asset folder: a folder that would leave a blank screen is named in
// one line with the ways to point at the right one.
#include "game/scene/GameBoot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Paths.h"

namespace {

// Expects an empty message for the real asset root, then takes one temporary folder through three
// bad states, each built on what the one before left on disk.
TEST(GameBootAssets, AMissingOrEmptyAssetFolderIsNamedWithTheWaysToPointAtTheRightOne) {
    EXPECT_EQ(GameBoot::MissingAssetsMessage(eng::Paths::AssetRoot()), "");
    // The process id keeps two runs at the same time out of each other's folder, and the removal
    // on the next line clears leftovers, which the "does not exist" case depends on.
    const auto root = std::filesystem::temp_directory_path() / ("tbx_assets_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
    };
    for (const Case& c : {Case{"does not exist", [](const std::filesystem::path&) {}},
                          Case{"is empty", [](const std::filesystem::path& r) { std::filesystem::create_directories(r); }},
                          Case{"has no refdata/levelconfig.txt",
                               [](const std::filesystem::path& r) {
                                   // A directory takes the file's name here, so the path exists
                                   // and the message must still say the file is missing. A check
                                   // for mere existence would fail this case.
                                   std::filesystem::create_directories(r / "refdata" / "levelconfig.txt");
                               }}}) {
        SCOPED_TRACE(c.what);
        c.make(root);
        const std::string message = GameBoot::MissingAssetsMessage(root);
        EXPECT_NE(message.find(root.string() + " " + c.what), std::string::npos) << message;
        EXPECT_NE(message.find("--assets"), std::string::npos);
        EXPECT_NE(message.find("TBX_ASSETS"), std::string::npos);
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
