// Template text that is not JSON is refused with a message naming the file, whatever the JSON
// library throws for it (inputs found by the fuzz_eng_scene target).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Template.h"

namespace {

TEST(TemplateText, UnreadableTextIsRefusedNamingTheFile) {
    eng::AssetDatabase assets(std::filesystem::temp_directory_path() / "tbx_no_assets");
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"22e322", "Prefab/Bad.json: not valid JSON"},                          // a number beyond double
        {R"({"name": "A", "layer": 1e400})", "Prefab/Bad.json: not valid JSON"},  // the same inside an object
        {"{\"name\": ", "Prefab/Bad.json: byte 10: not valid JSON"},            // cut short
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(eng::Template::FromText(c.text, "Prefab/Bad.json", errors, assets), nullptr) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
}

}  // namespace
