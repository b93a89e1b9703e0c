// The game program itself, offscreen: `tamblerox --demo --screenshot` writes a portrait PNG that
// shows the room, the cabinet and colourful items (not a cleared screen or a crash).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/Paths.h"
#include "engine/render/Texture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DemoScreenshot, WritesAPortraitPictureOfTheScene) {
    const fs::path exe = eng::Paths::AssetRoot().parent_path() / "bin" / "tamblerox";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    const fs::path out = fs::temp_directory_path() / "tbx_demo_shot.png";
    fs::remove(out);
    // The child runs with the same leak checks as this program (the sanitizer build): what the
    // GL driver keeps until exit is suppressed by scripts/lsan.supp, anything of ours fails.
    const char* source = std::getenv("TBX_SOURCE");
    const std::string suppressions =
        source ? "suppressions=" + (fs::path(source) / "scripts" / "lsan.supp").string() : std::string();
    const fs::path log = fs::temp_directory_path() / "tbx_demo_shot.log";
    const std::string command = "LSAN_OPTIONS=\"${LSAN_OPTIONS:-" + suppressions +
                                "}\" SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} '" + exe.string() +
                                "' --demo --size 270x480 --screenshot '" + out.string() + "' --data-dir '" +
                                (fs::temp_directory_path() / "tbx_demo_data").string() + "' > '" + log.string() +
                                "' 2>&1";
    const int rc = std::system(command.c_str());
    ASSERT_EQ(rc, 0) << command << "\n" << ReadAll(log);
    std::string error;
    const auto image = eng::Texture::Load(out, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width(), 270);
    EXPECT_EQ(image->Height(), 480);
    std::set<int> hues;
    int saturated = 0;
    for (int y = 0; y < image->Height(); y += 3)
        for (int x = 0; x < image->Width(); x += 3) {
            const glm::ivec4 p(image->Pixel(x, y));
            const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
            if (hi - lo > 90) {
                ++saturated;
                hues.insert(p.r == hi ? 0 : p.g == hi ? 1 : 2);
            }
        }
    EXPECT_GT(saturated, 200);   // items and icons, not only beige
    EXPECT_EQ(hues.size(), 3u);  // red, green and blue things among them
}

TEST(DemoScreenshot, BadOptionsExitWithTheUsageCode) {
    const fs::path exe = eng::Paths::AssetRoot().parent_path() / "bin" / "tamblerox";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    const int rc = std::system(("'" + exe.string() + "' --size 12 > /dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);
}

}  // namespace
