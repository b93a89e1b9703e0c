// Templates carry the UI: a window with a rect_transform tree, a canvas, an image, a button
// bound to its graphic, a text and a list whose rows come from another template; bad values are
// refused with the file and place; animator tracks drive a graphic's colour and an image's fill.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "engine/scene/Template.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A window laid out for the fixture's 750 x 1334 screen, so with the scaler's matching reference
// size one unit is one pixel and the expected rectangles can be worked out by hand. The paths in
// targetGraphic, content and the tests' Find calls all start below the window's root, not at the
// component that holds them: the button names its own child as "Bottom/btnOk/bg".
constexpr const char* kWindow = R"({
  "name": "Win_Test",
  "rect_transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [
    {"type": "Canvas", "sortingOrder": 4},
    {"type": "CanvasScaler", "referenceResolution": [750, 1334]},
    {"type": "GraphicRaycaster"},
    {"type": "CanvasGroup", "alpha": 0.5}
  ],
  "children": [
    {"name": "Bottom",
     "rect_transform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "anchoredPosition": [0, 20], "sizeDelta": [-40, 200]},
     "children": [
       {"name": "fill",
        "rect_transform": {"sizeDelta": [300, 30]},
        "components": [{"type": "Image", "color": "#ff8000", "imageType": "Filled", "fillMethod": "Horizontal",
                        "fillOrigin": "Left", "fillAmount": 0.25}]},
       {"name": "btnOk",
        "rect_transform": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5], "sizeDelta": [120, 80]},
        "components": [{"type": "Button", "targetGraphic": "Bottom/btnOk/bg",
                        "colors": {"pressed": [0.5, 0.5, 0.5, 1]}}],
        "children": [{"name": "bg", "rect_transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      "components": [{"type": "Image"}]},
                     {"name": "Text", "rect_transform": {},
                      "components": [{"type": "Text", "text": "好", "fontSize": 28, "alignment": "MiddleCenter",
                                      "raycastTarget": false}]}]}
     ]},
    {"name": "Viewport",
     "rect_transform": {"sizeDelta": [300, 400]},
     "components": [{"type": "Image"}, {"type": "RectMask"},
                    {"type": "RecyclingListView", "content": "Viewport/Content", "rowTemplate": "Prefab/Row",
                     "rowHeight": 80}],
     "children": [{"name": "Content", "rect_transform": {}}]}
  ]
})";

// Gives each test a template folder on disk holding one row prefab, and a database that reads from
// it. Window texts themselves are parsed from memory, and only the parts they name, such as
// "Prefab/Row", come from the folder.
class UIComponentsTest : public testing::UIScene {
protected:
    void SetUp() override {
        UIScene::SetUp();
        RegisterUIComponents();
        // The process id keeps test processes running at the same time out of each other's
        // folders. Tests within one process reuse the path, which is why TearDown has to remove
        // it.
        root = fs::temp_directory_path() / ("tbx_ui_templates_" + std::to_string(::getpid()));
        fs::create_directories(root / "Prefab");
        // The stream is a temporary, so the file is closed and fully written by the end of this
        // statement, before the database is opened on the folder.
        std::ofstream(root / "Prefab" / "Row.json")
            << R"({"rect_transform": {}, "components": [{"type": "Image", "color": [0, 0, 1, 1]}]})";
        assets = std::make_unique<AssetDatabase>(root);
    }
    void TearDown() override {
        // Clears the scene first, so objects built from the templates are gone before their files
        // are; the database itself lives until the fixture is destroyed.
        UIScene::TearDown();
        fs::remove_all(root);
    }
    // Parses under the fixed name "ui/Win_Test", which is no file on disk but is the prefix
    // expected in error messages. A refused text gives a null result and leaves the reasons in
    // `errors`.
    std::shared_ptr<const Template> Read(const std::string& text,
                                         std::vector<std::string>& errors) {
        return Template::FromText(text, "ui/Win_Test", errors, *assets);
    }

    fs::path root;
    std::unique_ptr<AssetDatabase> assets;
};

TEST_F(UIComponentsTest, AWindowTemplateBuildsItsControls) {
    std::vector<std::string> errors;
    auto window = Read(kWindow, errors);
    // The message checks for an empty list because calling front() on one would be undefined.
    ASSERT_TRUE(window) << (errors.empty() ? "" : errors.front());
    GameObject& win = window->Instantiate(scene);

    auto* canvas = win.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 4);
    // Lays the window out before any rectangle is read, since the stretched parts take their size
    // from the canvas.
    canvas->Refresh();
    auto* bottom = dynamic_cast<RectTransform*>(&win.Find("Bottom")->transform());
    ASSERT_NE(bottom, nullptr);
    // Stretched across the bottom edge: 750 - 40 = 710 wide. Centred on x = 375 it starts at 375 -
    // 355 = 20, and the anchored offset lifts it 20 from the bottom.
    EXPECT_EQ(bottom->Size(), glm::vec2(710, 200));
    EXPECT_EQ(bottom->GetWorldCorners()[0], glm::vec3(20, 20, 0));

    auto* fill = win.Find("Bottom/fill")->GetComponent<Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Type(), ImageType::Filled);
    EXPECT_EQ(fill->GetFillMethod(), FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
    // "#ff8000" has no alpha digits, so alpha comes out as 1; 0x80 is 128, hence 128 / 255 for
    // green.
    EXPECT_EQ(fill->Color(), glm::vec4(1, 128 / 255.0f, 0, 1));
    EXPECT_FLOAT_EQ(fill->DrawColor().a, 0.5f);  // the window's group alpha

    auto* button = win.Find("Bottom/btnOk")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TargetGraphic(), win.Find("Bottom/btnOk/bg")->GetComponent<Image>());
    EXPECT_EQ(button->Colors().pressed, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The template sets only "pressed", so the other colours must keep their defaults.
    EXPECT_EQ(button->Colors().normal, glm::vec4(1.0f));
    auto* label = win.Find("Bottom/btnOk/Text")->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "好");
    EXPECT_FALSE(label->RaycastTarget());

    int clicks = 0;
    // With raycastTarget off on the label, the tap lands on "bg", and the click must still reach
    // the Button on its parent.
    button->onClick.AddListener([&] { ++clicks; });
    // The button sits at the bottom-right: 20 from the right edge, its centre 120 up.
    Tap({750 - 20 - 60, 120});
    EXPECT_EQ(clicks, 1);

    auto* list = win.Find("Viewport")->GetComponent<RecyclingListView>();
    ASSERT_NE(list, nullptr);
    // The row count follows the viewport's height, not the item count: 100 items still need only
    // five row objects.
    list->SetItemCount(100);
    EXPECT_EQ(list->RowCount(), 5u);  // 400 / 80 rows
    ASSERT_NE(list->RowFor(0), nullptr);
    EXPECT_EQ(list->RowFor(0)->GetComponent<Image>()->Color(), glm::vec4(0, 0, 1, 1));
}

TEST_F(UIComponentsTest, ANestedPartKeepsItsRectOverridesAfterTheTypesAreRegisteredAgain) {
    // A second boot in one process registers the UI types again while the database still holds
    // the part it read before; nesting that part must still take the outer rect fields.
    std::ofstream(root / "Prefab" / "Part.json")
        << R"({"rect_transform": {"sizeDelta": [100, 50]}, "components": [{"type": "Image"}]})";
    const char* outer = R"({"rect_transform": {}, "children": [
        {"template": "Prefab/Part", "name": "A", "rect_transform": {"sizeDelta": [300, 70]}}]})";
    std::vector<std::string> errors;
    // This first read makes the database load Prefab/Part under the first registration. It has to
    // come before the second RegisterUIComponents call, or the part would never be held across it.
    ASSERT_TRUE(Read(outer, errors)) << (errors.empty() ? "" : errors.front());
    RegisterUIComponents();
    auto again = Read(outer, errors);
    ASSERT_TRUE(again) << (errors.empty() ? "" : errors.front());
    GameObject& made = again->Instantiate(scene);
    auto* rect = dynamic_cast<RectTransform*>(&made.Find("A")->transform());
    ASSERT_NE(rect, nullptr);
    // The part's own file says 100 x 50, so getting 300 x 70 proves the outer fields were applied.
    EXPECT_EQ(rect->Size(), glm::vec2(300, 70));
}

// Each text has a single mistake, and the message must point to it by its path in the JSON, where
// /components/0 is the first entry of the array. The first case also checks the template's name at
// the front.
TEST_F(UIComponentsTest, BadValuesAreRefusedWithTheFileAndPlace) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"rect_transform": {"pivot": [0.5]}})",
         "ui/Win_Test: /rect_transform/pivot: expected an array of 2"},
        {R"({"rect_transform": {"size": [1, 2]}})",
         "/rect_transform/size: \"RectTransform\" has no field"},
        {R"({"components": [{"type": "Image", "fillMethod": "Diagonal"}]})",
         "/components/0/fillMethod: unknown value \"Diagonal\""},
        {R"({"components": [{"type": "Button", "colors": {"hover": [1, 1, 1]}}]})",
         "/components/0/colors/hover: unknown colour"},
        {R"({"components": [{"type": "Canvas", "renderMode": "World"}]})",
         "/components/0/renderMode: unknown value"},
        {R"({"components": [{"type": "Image", "sprite": "Atlas/UI/none"}]})",
         "/components/0/sprite: asset not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        EXPECT_FALSE(Read(c.json, errors));
        // Stops the test here if nothing was reported, because the next line reads the first
        // error.
        ASSERT_FALSE(errors.empty());
        // Looks for the expected text anywhere in the first error, so most cases can leave out the
        // name prefix.
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    }
}

// Tracks find their target by a path from the animator's object, so the animator sits on the
// canvas and "bar" is its child. Each key is a time followed by its values: one for fill, four for
// colour.
TEST_F(UIComponentsTest, AnimatorTracksDriveColourAndFill) {
    Canvas& canvas = MakeCanvas("ui");
    GameObject& bar =
        MakeImage("bar", canvas.gameObject(), testing::Centered({0, 0}, {10, 10})).gameObject();
    std::string error;
    auto controller =
        AnimatorController::FromJson(nlohmann::json::parse(R"({"states": [{"name": "Pulse",
        "clip": {"length": 1, "tracks": [
          {"path": "bar", "property": "color", "keys": [[0, 1, 1, 1, 1], [1, 1, 0, 0, 0.5]]},
          {"path": "bar", "property": "fill", "keys": [[0, 0], [1, 1]]}]}}]})"),
                                     "pulse", *assets, error);
    ASSERT_TRUE(controller) << error;
    auto& animator = canvas.gameObject().AddComponent<Animator>();
    animator.SetController(controller);
    // Halfway through the one-second clip each value is midway between its two keys: fill (0 + 1)
    // / 2 = 0.5, green (1 + 0) / 2 = 0.5, alpha (1 + 0.5) / 2 = 0.75.
    animator.Advance(0.5f);
    auto* image = bar.GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(image->Color().g, 0.5f);
    EXPECT_FLOAT_EQ(image->Color().a, 0.75f);
}

}  // namespace
}  // namespace eng
