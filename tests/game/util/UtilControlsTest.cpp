// Util's control helpers: localised texts that follow language changes (set by code or by a
// template's LangProxy), sprites by atlas and name, child controls, missing components, pointer
// listeners, look rotations and activation without needless hooks.
#include "game/util/Util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "game/core/Send.h"
#include "game/util/LangProxy.h"
#include "game/util/LanguageMgr.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/RefLanguage.h"

namespace {

// Each test works on live objects in its own scene, with an in-memory store, an asset database
// holding only what the test adds, and a language table of two rows. Most text tests set a key
// through Util or a template, switch the language and read the control again: the switch reaches
// each LangProxy through the LangChange event. Language 15 shows the DE column and 40 the CN
// column. The managers and the table are shared by the whole process, so TearDown has to put them
// back for the tests that follow.
class UtilControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Swapped before anything else runs, so whatever the test stores stays in memory; the
        // former store is held here until TearDown returns it.
        previousStore_ = eng::Store::SetMain(eng::Store::OpenMemory());
        eng::Scene::SetActive(&scene);
        LocalAssetMgr::Instance().UseDatabase(database);
        AddRow("Play", "Spielen", "开始");
        AddRow("Gold {0}", "Gold: {0}", "金币 {0}");
        LanguageMgr::Instance().SwitchLanguage(15);
    }
    void TearDown() override {
        // The objects go first, so no text of this test is left to follow the switch to language
        // 10 below.
        scene.Clear();
        eng::Scene::SetActive(nullptr);
        LocalAssetMgr::Instance().UseDatabase(eng::AssetDatabase::Default());
        // The table is static: rows left here would still translate keys in later tests.
        RefLanguage::cacheMap.Clear();
        LanguageMgr::Instance().SwitchLanguage(10);
        eng::Store::SetMain(std::move(previousStore_));
    }
    static void AddRow(std::string key, std::string de, std::string cn) {
        auto row = std::make_shared<RefLanguage>();
        // The key is copied, not moved, because it is needed again for the map entry below.
        row->Key = key;
        row->DE = std::move(de);
        row->CN = std::move(cn);
        RefLanguage::cacheMap.Set(key, row);
    }
    // A window template read with the interface and language components, instantiated; nullptr
    // (and a failure naming the first error) when it does not read.
    eng::GameObject* Instantiate(std::string_view json) {
        eng::ComponentRegistry registry;
        eng::RegisterUIComponents(registry);
        RegisterUtilComponents(registry);
        std::vector<std::string> errors;
        const auto tmpl = eng::Template::FromText(json, "Test/Win", errors, database, registry);
        EXPECT_TRUE(tmpl) << (errors.empty() ? "" : errors.front());
        // EXPECT_TRUE records the failure but carries on, and ASSERT_TRUE cannot be used in a
        // function that returns a value, so the null case has to leave by hand.
        if (!tmpl) return nullptr;
        templates_.push_back(tmpl);  // kept while the test runs, as a loaded asset would be
        return &tmpl->Instantiate(scene);
    }
    std::vector<std::shared_ptr<const eng::Template>> templates_;
    // The scene owns the label, so the reference holds until the scene is cleared or the object
    // destroyed.
    eng::Text& MakeText(const std::string& shown) {
        eng::GameObject& go = scene.CreateObject("label");
        eng::Text& text = go.AddComponent<eng::Text>();
        text.SetText(shown);
        return text;
    }

    eng::Scene scene;
    eng::AssetDatabase database{std::filesystem::path("/nonexistent-assets")};

private:
    std::unique_ptr<eng::Store> previousStore_;
};

TEST_F(UtilControlsTest, SetTextFollowsLanguageChanges) {
    eng::Text& text = MakeText("");
    Util::SetText(&text, "Play");
    EXPECT_EQ(text.GetText(), "Spielen");
    // The text had no proxy; SetText attached one. It keeps the key, not the translated word,
    // which is what lets a later switch translate again.
    LangProxy* proxy = text.gameObject().GetComponent<LangProxy>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->isDynamic);
    EXPECT_EQ(proxy->langKey, "Play");
    LanguageMgr::Instance().SwitchLanguage(40);
    EXPECT_EQ(text.GetText(), "开始");
    Util::SetText(&text, "Unknown");  // same proxy, new key
    EXPECT_EQ(text.gameObject().GetComponents<LangProxy>().size(), 1u);
    // A key without a row is shown as it is.
    EXPECT_EQ(text.GetText(), "Unknown");
    Util::SetText(nullptr, "Play");  // no control: nothing happens
}

// A proxy refreshing shows its own key again: a key too long to live inside the string object was
// read after langKey had let go of it.
TEST_F(UtilControlsTest, LongKeysSurviveTheProxysOwnRefresh) {
    eng::Text& text = MakeText("");
    const std::string key = "Tap the glowing drawer to collect its reward!";
    Util::SetText(&text, key);
    LanguageMgr::Instance().SwitchLanguage(40);
    EXPECT_EQ(text.GetText(), key);
    Util::SetTextFormat(&text, key + " {0}", RefLanguage::Args(3));
    LanguageMgr::Instance().SwitchLanguage(15);
    // The format has no row either, so the key itself serves as the format and its {0} still
    // becomes 3.
    EXPECT_EQ(text.GetText(), key + " 3");
}

TEST_F(UtilControlsTest, SetTextFormatKeepsItsArgumentsUntilAPlainTextReplacesThem) {
    eng::Text& text = MakeText("");
    Util::SetTextFormat(&text, "Gold {0}", RefLanguage::Args(250));
    EXPECT_EQ(text.GetText(), "Gold: 250");
    LanguageMgr::Instance().SwitchLanguage(40);
    EXPECT_EQ(text.GetText(), "金币 250");
    // The same key without arguments must drop the stored 250. If it lingered, the switch below
    // would show "Gold: 250" instead of the bare "Gold: {0}".
    Util::SetText(&text, "Gold {0}");
    LanguageMgr::Instance().SwitchLanguage(15);
    EXPECT_EQ(text.GetText(), "Gold: {0}");
}

TEST_F(UtilControlsTest, TemplateProxyTakesItsKeyOrTheShownTextAndStopsListeningWhenGone) {
    // The first child's "?" gives way to its explicit key. The second has no key, so its shown
    // text "Play" becomes the key, and both end at the same row.
    eng::GameObject* made = Instantiate(R"({"name": "Win", "children": [
        {"name": "byKey", "components": [{"type": "Text", "text": "?"},
                                         {"type": "LangProxy", "key": "Play"}]},
        {"name": "byText", "components": [{"type": "Text", "text": "Play"},
                                          {"type": "LangProxy"}]}]})");
    ASSERT_TRUE(made);
    eng::GameObject& win = *made;
    eng::Text* byKey = Util::GetChildControl<eng::Text>(&win, "byKey");
    eng::Text* byText = Util::GetChildControl<eng::Text>(&win.transform(), "byText");
    ASSERT_TRUE(byKey && byText);
    EXPECT_EQ(byKey->GetText(), "Spielen");
    EXPECT_EQ(byText->GetText(), "Spielen");
    // Counted while both proxies listen and compared as a difference, since Send is shared and may
    // have other listeners.
    const std::size_t listeners = Send::Instance().ListenerCount(SendType::LangChange);
    eng::Destroy(&win);
    // The flush carries out the pending destruction now, so both proxies have unsubscribed before
    // the count is read.
    scene.FlushDestroyed();
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::LangChange), listeners - 2);
    LanguageMgr::Instance().SwitchLanguage(40);  // nobody left to call
}

// A table cell cannot hold a line break: a template text with one is looked up in its
// backslash + "n" form. A text code writes straight onto the control (a count, a name) is its
// own: a language change does not put the template's words back.
TEST_F(UtilControlsTest, TemplateProxyKeysLineBreaksAsTheTableDoesAndLeavesDirectTextsAlone) {
    // In this C++ string the doubled backslash leaves two characters, a backslash and an "n". The
    // template below holds a JSON escape instead, which is read as a real line break. The proxy
    // turns that break into the two characters to find the row, and the translation's two
    // characters back into a break for display.
    AddRow("Two\\nlines", "Zwei\\nZeilen", "两\\n行");
    eng::GameObject* made = Instantiate(R"({"name": "Win", "children": [
        {"name": "twoLines", "components": [{"type": "Text", "text": "Two\nlines"},
                                            {"type": "LangProxy"}]},
        {"name": "count", "components": [{"type": "Text", "text": "Play"},
                                         {"type": "LangProxy"}]}]})");
    ASSERT_TRUE(made);
    eng::GameObject& win = *made;
    eng::Text* twoLines = Util::GetChildControl<eng::Text>(&win, "twoLines");
    eng::Text* count = Util::GetChildControl<eng::Text>(&win, "count");
    ASSERT_TRUE(twoLines && count);
    EXPECT_EQ(twoLines->GetText(), "Zwei\nZeilen");
    count->SetText("250");
    LanguageMgr::Instance().SwitchLanguage(40);
    EXPECT_EQ(twoLines->GetText(), "两\n行");
    EXPECT_EQ(count->GetText(), "250");
    Util::SetText(count, "Play");  // keyed again: it follows the language once more
    LanguageMgr::Instance().SwitchLanguage(15);
    EXPECT_EQ(count->GetText(), "Spielen");
}

TEST_F(UtilControlsTest, SetSpritePutsTheAtlasSpriteOrLogsAndClears) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = "icon_hammer";
    sprite->rect = {0, 0, 64, 32};
    database.Add<eng::Sprite>("Atlas/UI/icon_hammer", sprite);
    eng::GameObject& go = scene.CreateObject("icon");
    go.AddComponent<eng::RectTransform>();
    eng::Image& image = go.AddComponent<eng::Image>();

    Util::SetSprite(&image, "icon_hammer", "UI", true);
    EXPECT_EQ(image.GetSprite(), sprite);
    // The last argument, true, sizes the control to the sprite, here 64 x 32.
    EXPECT_EQ(go.GetComponent<eng::RectTransform>()->SizeDelta(), glm::vec2(64, 32));

    eng::LogCapture log;
    Util::SetSprite(&image, "nope", "UI", false);
    // A failed load clears the image, so the hammer from the call before does not stay on show
    // under the wrong name. Two errors are logged: one by the loader with the full path, one by
    // SetSprite with atlas and name.
    EXPECT_EQ(image.GetSprite(), nullptr);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/nope, failed!"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Sprite is null UI/nope"));
    Util::SetSprite(nullptr, "icon_hammer", "UI", false);
}

TEST_F(UtilControlsTest, ChildControlsAndMissingComponents) {
    eng::GameObject& root = scene.CreateObject("root");
    eng::GameObject& a = scene.CreateObject("a", &root);
    eng::GameObject& b = scene.CreateObject("b", &a);
    eng::Text& text = b.AddComponent<eng::Text>();
    EXPECT_EQ(Util::GetChildControl<eng::Text>(&root, "a/b"), &text);
    // Null comes back both when the child exists without the component, as here, and when the path
    // leads nowhere, as with "a/c".
    EXPECT_EQ(Util::GetChildControl<eng::Text>(&root, "a"), nullptr);
    EXPECT_EQ(Util::GetChildControl<eng::Text>(&root, "a/c"), nullptr);
    // The cast picks the overload: a bare nullptr would fit the transform pointer as well as the
    // object pointer.
    EXPECT_EQ(Util::GetChildControl<eng::Text>(static_cast<eng::GameObject*>(nullptr), "a"),
              nullptr);
    // Comparing addresses shows that the component already there is returned and no second one is
    // added; the Image below is missing and so gets created.
    EXPECT_EQ(&Util::AddMissingComponent<eng::Text>(b), &text);
    eng::Image& image = Util::AddMissingComponent<eng::Image>(b);
    EXPECT_EQ(b.GetComponent<eng::Image>(), &image);
}

TEST_F(UtilControlsTest, ListenersAddToTheirEntryAndRemoveById) {
    eng::EventTrigger& trigger = scene.CreateObject("panel").AddComponent<eng::EventTrigger>();
    int downs = 0;
    EXPECT_FALSE(trigger.HasEntry(eng::EventTriggerType::PointerDown));
    // The entry for an event type comes into being with its first listener. The returned id is
    // needed to remove that listener again; a null trigger yields 0.
    const auto id = Util::AddListener(&trigger, eng::EventTriggerType::PointerDown,
                                      [&](eng::PointerEventData&) { ++downs; });
    EXPECT_TRUE(trigger.HasEntry(eng::EventTriggerType::PointerDown));
    eng::PointerEventData data;
    trigger.OnPointerDown(data);
    EXPECT_EQ(downs, 1);
    // An id counts only together with its event type: asking under PointerUp fails and leaves the
    // PointerDown listener in place for the next call to remove.
    EXPECT_FALSE(Util::RemoveListener(&trigger, eng::EventTriggerType::PointerUp, id));
    EXPECT_TRUE(Util::RemoveListener(&trigger, eng::EventTriggerType::PointerDown, id));
    trigger.OnPointerDown(data);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(Util::AddListener(nullptr, eng::EventTriggerType::PointerDown, {}), 0u);
}

TEST_F(UtilControlsTest, LookTargetFacesTheTargetOrIsIdentityInPlace) {
    eng::GameObject& go = scene.CreateObject("eye");
    go.transform().SetPosition({1, 2, 3});
    const glm::quat same = Util::GetLookTarget(go.transform(), {1, 2, 3});
    // From a point to itself there is no direction, and normalising a zero vector would give NaN.
    // The answer is the identity, written with w first.
    EXPECT_EQ(same, glm::quat(1, 0, 0, 0));
    struct Case {
        glm::vec3 target;
    };
    // The first target lies straight along +Z and needs no turn. The last two lie exactly above
    // and below the eye, where the view direction is parallel to the up axis and their cross
    // product is zero, so a look rotation needs a separate answer there.
    const Case cases[] = {{{1, 2, 10}}, {{5, 2, 3}}, {{-4, 7, -1}}, {{1, 9, 3}}, {{1, -9, 3}}};
    for (const Case& c : cases) {
        const glm::quat q = Util::GetLookTarget(go.transform(), c.target);
        const glm::vec3 forward = q * glm::vec3(0, 0, 1);
        const glm::vec3 want = glm::normalize(c.target - glm::vec3(1, 2, 3));
        // Two unit vectors have a dot product of 1 only when they point the same way. Roll around
        // that direction is not checked.
        EXPECT_NEAR(glm::dot(forward, want), 1.0f, 1e-5f);
        EXPECT_FALSE(std::isnan(q.w));
    }
}

// Counts the activation hooks, so a needless off and on again shows up even though the final state
// looks the same.
class EnableCounter final : public eng::Component {
public:
    int enables = 0, disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST_F(UtilControlsTest, SetExpandActiveOnlyActsOnAChange) {
    eng::GameObject& go = scene.CreateObject("panel");
    EnableCounter& counter = go.AddComponent<EnableCounter>();
    Util::SetExpandActive(&go, true);
    // Adding the component to an active object ran OnEnable once; asking for the state it already
    // has must not run it again.
    EXPECT_EQ(counter.enables, 1);  // from AddComponent only
    Util::SetExpandActive(&go, false);
    Util::SetExpandActive(&go, false);
    // Two calls with false, but only the first changes anything.
    EXPECT_EQ(counter.disables, 1);
    EXPECT_FALSE(go.IsActiveSelf());
    Util::SetExpandActive(&go, true);
    EXPECT_EQ(counter.enables, 2);
    Util::SetExpandActive(nullptr, true);
}

}  // namespace
