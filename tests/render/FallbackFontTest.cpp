// The CJK fallback ships subset to the characters the game can show: every character of every
// table, template and listing under the assets has a glyph in the UI face or its fallback, and so
// has every character of the game's own string literals that the whole collection has; a
// character none of them uses is left out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Paths.h"
#include "engine/render/Font.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// "file: U+XXXX" for each character of `text` (from `file`) that no face of `font` draws, of
// those `whole` draws when given.
void Missing(const eng::Font& font, const std::string& where, const std::string& text, std::vector<std::string>& out,
             const eng::Font* whole = nullptr) {
    for (char32_t c : eng::Font::DecodeUtf8(text))
        if (c >= 0x20 && !font.HasGlyph(c) && (!whole || whole->HasGlyph(c))) out.push_back(where + ": " + Hex(c));
}

// The collection the build subsets, as the system's font package installs it.
constexpr const char* kWholeFallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class FallbackFont : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = assets_.Load<eng::Font>("Font/Quicksand-Bold");
        if (!font_) GTEST_SKIP() << "no UI font under " << assets_.Root();
    }
    eng::AssetDatabase assets_{eng::Paths::AssetRoot()};
    std::shared_ptr<const eng::Font> font_;
};

TEST_F(FallbackFont, EveryTextOfTheTablesAndTemplatesHasItsGlyphs) {
    const fs::path root = assets_.Root();
    std::vector<std::string> missing;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        const bool table = ext == ".txt" && entry.path().parent_path().filename() == "refdata";
        if (!entry.is_regular_file() || !(table || ext == ".json")) continue;
        ++files;
        Missing(*font_, fs::relative(entry.path(), root).string(), Read(entry.path()), missing);
    }
    EXPECT_GT(files, 8);  // the eight tables at least
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph, first " << missing.front();
}

TEST_F(FallbackFont, TheGamesOwnStringsHaveTheirGlyphsAndTheRestIsLeftOut) {
    const char* source = std::getenv("TBX_SOURCE");
    if (!source) GTEST_SKIP() << "TBX_SOURCE is not set (run through ctest)";
    std::string error;
    const auto whole = eng::Font::Load(kWholeFallback, &error);
    if (!whole) GTEST_SKIP() << "fonts-wqy-microhei missing: " << error;
    const std::regex literal(R"("(?:[^"\\\n]|\\.)*")");
    std::vector<std::string> missing;
    int cjk = 0;
    for (const char* folder : {"game", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = Read(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
                const std::string s = it->str();
                for (char32_t c : eng::Font::DecodeUtf8(s)) cjk += c >= 0x4E00 && c <= 0x9FFF;
                Missing(*font_, entry.path().filename().string(), s, missing, whole.get());
            }
        }
    EXPECT_GT(cjk, 0);  // the Chinese log texts: the fallback is exercised
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph, first " << missing.front();
    // Characters nothing uses are not shipped.
    for (char32_t rare : {U'\u9F98', U'\u9E1E', U'\u4E42'}) {
        EXPECT_TRUE(whole->HasGlyph(rare)) << Hex(rare);
        EXPECT_FALSE(font_->HasGlyph(rare)) << Hex(rare);
    }
}

}  // namespace
