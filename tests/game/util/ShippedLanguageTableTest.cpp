// The language table the game ships: it loads without a message, every row has a text in every
// language the settings may offer, and every text a player can see has a row: the words of the
// window templates (each with the LangProxy that follows language changes), the texts the code
// shows by key and the prop descriptions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/tables/RefTextSource.h"
#include "game/util/LanguageMgr.h"
#include "game/util/RefLanguage.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() {
    if (const char* source = std::getenv("TBX_SOURCE"); source != nullptr && *source != '\0')
        return source;
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Texts a template shows as they are, whatever the language: the game's name and the stand-in
// of a name the code fills in.
const std::set<std::string> kShownAsTheyAre = {"Tamblerox", "Name"};

struct TemplateText {
    std::string file;
    std::string text;
    bool proxied;
};

// Every text with a letter of a template node or of a nested template's override.
void CollectTexts(const nlohmann::json& node, const std::string& file,
                  std::vector<TemplateText>& out) {
    if (!node.is_object()) return;
    const auto wanted = [](const std::string& text) {
        return std::regex_search(text, std::regex("[A-Za-z]")) && !kShownAsTheyAre.count(text);
    };
    if (const auto components = node.find("components");
        components != node.end() && components->is_array()) {
        bool proxied = false;
        std::string text;
        bool hasText = false;
        for (const auto& c : *components) {
            if (c.value("type", "") == "LangProxy") proxied = true;
            if (c.value("type", "") == "Text") {
                hasText = true;
                text = c.value("text", "");
            }
        }
        if (hasText && wanted(text)) out.push_back({file, text, proxied});
    }
    // A nested template's own Text node carries the proxy; its override changes only the words.
    if (const auto overrides = node.find("overrides");
        overrides != node.end() && overrides->is_object()) {
        for (const auto& [path, o] : overrides->items()) {
            const std::string text = o.value("/components/Text/text"_json_pointer, "");
            if (wanted(text)) out.push_back({file, text, true});
        }
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children) CollectTexts(child, file, out);
}

class ShippedLanguageTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path assets = SourceRoot() / "assets";
        RefTextSource::Set([assets](std::string_view path) {
            return RefTextSource::LoadFromFolder(assets, path);
        });
        eng::LogCapture log;
        LanguageMgr::LoadTable();
        RefTextSource::Reset();
        for (const auto& record : log.Records())
            if (record.level != eng::LogLevel::Info) problems_ += record.message + "\n";
    }
    static void TearDownTestSuite() { RefLanguage::cacheMap.Clear(); }

    static bool HasRow(const std::string& key) { return RefLanguage::cacheMap.Contains(key); }

    static inline std::string problems_;
};

TEST_F(ShippedLanguageTable, LoadsWithoutAMessageAndEveryRowHasEveryLanguageButThai) {
    EXPECT_EQ(problems_, "");
    ASSERT_GT(RefLanguage::cacheMap.Count(), 50u);
    for (const auto& [key, row] : RefLanguage::cacheMap)
        for (const RefLanguage::Column& column : RefLanguage::Columns()) {
            const bool filled = !((*row).*column.cell).empty();
            // No face the game ships draws Thai: its column stays empty and it is not offered.
            EXPECT_EQ(filled, column.name != "TH")
                << "line " << row->line << " (" << key << ") column " << column.name;
        }
}

TEST_F(ShippedLanguageTable, EveryTemplateTextFollowsTheLanguageAndHasARow) {
    std::vector<TemplateText> texts;
    const fs::path ui = SourceRoot() / "assets" / "ui";
    for (const auto& entry : fs::recursive_directory_iterator(ui)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name.find(".animator.") != std::string::npos)
            continue;
        CollectTexts(nlohmann::json::parse(Read(entry.path())), name, texts);
    }
    ASSERT_GT(texts.size(), 40u);
    // Kit defaults that every window overrides, and texts the code replaces with a keyed one
    // ("Level 2" becomes "Level {0}"), need no row of their own.
    const std::set<std::string> replaced = {"Title",   "Heading",          "Body text",
                                            "lv.1",    "Level 2",          "COLLECT ×5",
                                            "Version", "Prop description", "English"};
    for (const TemplateText& t : texts) {
        EXPECT_TRUE(t.proxied) << t.file << ": \"" << t.text << "\" has no LangProxy";
        if (!replaced.count(t.text)) {
            EXPECT_TRUE(HasRow(RefLanguage::AsCell(t.text)))
                << t.file << ": \"" << t.text << "\" has no row in language.txt";
        }
    }
}

TEST_F(ShippedLanguageTable, TheTextsTheCodeShowsByKeyHaveRows) {
    const std::vector<std::string> keys = {"Please wait, AD not ready",
                                           "lv.{0}",
                                           "Level {0}",
                                           "Version {0}",
                                           "On",
                                           "Off",
                                           "Combo \u00d7{0}",
                                           "COLLECT \u00d7{0}",
                                           "You",
                                           "Great!",
                                           "Nice!",
                                           "Cool!",
                                           "Super!"};
    for (const std::string& key : keys) EXPECT_TRUE(HasRow(key)) << key;
    // The buy-prop window shows the prop table's descriptions by key.
    const std::string props = Read(SourceRoot() / "assets" / "refdata" / "propconfig.txt");
    std::istringstream lines(props);
    std::string line;
    int descriptions = 0;
    for (int n = 1; std::getline(lines, line); ++n) {
        if (n < 3 || line.empty()) continue;
        const std::string desc = line.substr(line.rfind('\t') + 1);
        EXPECT_TRUE(HasRow(desc)) << "propconfig line " << n << ": " << desc;
        ++descriptions;
    }
    EXPECT_EQ(descriptions, 4);
}

}  // namespace
