// Templates: reading every field kind, references by path, nested templates with overrides,
// refusal with file and JSON pointer, loading through the asset database, instantiation hooks.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"

namespace {

namespace fs = std::filesystem;
using eng::GameObject;
using eng::Template;
using nlohmann::json;

// The JSON spells these values as strings, and the names are bound to the enumerators by the
// EnumReader in SetUpTestSuite. A new enumerator needs an entry there too, since a string outside
// that list is refused, as "Fly" is below.
enum class Mode { Idle, Spin, Wobble };

// Fields as members of the component.
struct Spinner : eng::Component {
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string label;
    glm::vec3 axis{0, 1, 0};
    glm::vec4 tint{1};
    glm::quat turn{1, 0, 0, 0};
    Mode mode = Mode::Idle;
    std::vector<int> steps;
    // Both references are written in JSON as an object path. This one resolves to the object
    // itself, the next one to the Spinner on the object at that path.
    eng::WeakRef<GameObject> target;
    eng::WeakRef<Spinner> partner;
    // Starts at a value no template here writes, so reading 4.5 back proves that Awake ran and
    // that it ran after the fields were filled.
    float speedAtAwake = -1;
    // A counter rather than a flag, so that a second wake-up shows as 2 and fails the checks for
    // exactly one.
    int awakes = 0;

protected:
    void Awake() override {
        speedAtAwake = speed;
        ++awakes;
    }
};

// Made from a description struct, as code would make it.
struct GlowDesc {
    float intensity = 1;
    std::shared_ptr<const eng::TextAsset> note;
    eng::WeakRef<Spinner> spinner;
};
struct Glow : eng::Component {
    // There is no default constructor, so the description, references included, has to be complete
    // before the component can exist. That is what forces an order of creation between components.
    explicit Glow(GlowDesc d) : desc(std::move(d)) {}
    GlowDesc desc;
    bool spinnerAtAwake = false;

protected:
    void Awake() override { spinnerAtAwake = static_cast<bool>(desc.spinner); }
};

// Made from a description that refers to another one of its kind.
struct BeaconDesc {
    // Writing struct inside the template argument declares Beacon in the enclosing namespace,
    // which is needed because the two types refer to each other.
    eng::WeakRef<struct Beacon> next;
};
struct Beacon : eng::Component {
    explicit Beacon(BeaconDesc d) : desc(std::move(d)) {}
    BeaconDesc desc;
};

// A transform kind, as the UI's rect transform is.
struct Panel : eng::Transform {
    // The tests that read a size write other values, so this default cannot pass for a value taken
    // from the JSON.
    glm::vec2 size{100, 100};
};

// Tests mostly go through Read, which parses JSON against the registered types, and then
// Instantiate into the fixture's scene. The component registry and the layer names are
// process-wide and stay for later tests, while the directory, asset database and scene are new for
// each test because GoogleTest builds a fresh fixture object.
class Templates : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Types have to be known before any template is
    // read, since an unregistered type name is an error.
    static void SetUpTestSuite() {
        auto& registry = eng::ComponentRegistry::Default();
        // With one type argument the fields are members of the component itself, so they are
        // assigned on an object that already exists.
        registry.Register<Spinner>("Spinner")
            .Field("speed", &Spinner::speed)
            .Field("count", &Spinner::count)
            .Field("flag", &Spinner::flag)
            .Field("label", &Spinner::label)
            .Field("axis", &Spinner::axis)
            .Field("tint", &Spinner::tint)
            .Field("turn", &Spinner::turn)
            .Field("mode", &Spinner::mode,
                   eng::EnumReader<Mode>{
                       {"Idle", Mode::Idle}, {"Spin", Mode::Spin}, {"Wobble", Mode::Wobble}})
            .Field("steps", &Spinner::steps)
            .Field("target", &Spinner::target)
            .Field("partner", &Spinner::partner);
        // With a second type argument the fields belong to the description, and the component is
        // constructed from it once it is filled.
        registry.Register<Glow, GlowDesc>("Glow")
            .Field("intensity", &GlowDesc::intensity)
            .Field("note", &GlowDesc::note)
            .Field("spinner", &GlowDesc::spinner);
        registry.Register<Beacon, BeaconDesc>("Beacon").Field("next", &BeaconDesc::next);
        // The first name is the type, the second is the key that replaces "transform" on an
        // object. Listing "Panel" under "components" is refused, because an object has one
        // transform.
        registry.RegisterTransformKind<Panel>("Panel", "panel_transform")
            .Field("size", &Panel::size);
        // Lets the JSON say "layer": "Event" and get 8. A name that was never set is refused.
        eng::Layers::SetName(8, "Event");
    }

    void SetUp() override {
        // The test's name is part of the path, so tests of this suite running at the same time in
        // separate processes do not delete each other's files.
        root = fs::temp_directory_path() /
               ("tbx_tpl_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left, as TearDown would not have run then.
        fs::remove_all(root);
        assets.SetRoot(root);
        // Templates ask for this as "Notes/hello", without the extension.
        Write("Notes/hello.txt", "hello");
    }
    // Runs before the fixture's members are destroyed, so the files go while the scene and the
    // asset database still exist.
    void TearDown() override { fs::remove_all(root); }

    // Creates the missing folders first because ofstream does not. The stream is a temporary, so
    // the file is flushed and closed by the time this returns and can be loaded at once.
    void Write(const std::string& relative, const std::string& body) {
        const fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << body;
    }

    // Without errorsOut every reported error fails the test, so callers expecting success need no
    // error handling. With it, errors are handed back, replacing the vector's contents, and
    // nothing fails here. The fixed path is what messages start with, and it also supplies the
    // name "Test" for a root that has none.
    std::shared_ptr<const Template> Read(const json& j,
                                         std::vector<std::string>* errorsOut = nullptr) {
        std::vector<std::string> errors;
        auto tpl = Template::FromJson(j, "Prefab/Test.json", errors, assets);
        if (errorsOut) *errorsOut = errors;
        for (const auto& e : errors) ADD_FAILURE_IF(!errorsOut, e);
        return tpl;
    }

    // A function despite its spelling. ADD_FAILURE is not fatal, so Read still reports the
    // remaining errors and returns its result; callers therefore assert on the pointer themselves.
    static void ADD_FAILURE_IF(bool cond, const std::string& text) {
        if (cond) ADD_FAILURE() << text;
    }

    fs::path root;
    eng::AssetDatabase assets;
    // Declared last and so destroyed first: instances go before the asset database that loaded
    // what they hold.
    eng::Scene scene;
};

// Uses every field kind at once. The root has no name on purpose, the two Spinners refer to each
// other through "Body" and "", and "Handle" is both nested and inactive, so paths must reach
// inactive objects. One layer is given by name and the other by number.
const json kCabinet = json::parse(R"({
  "tag": "Cabinet",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
  "components": [
    {"type": "Spinner", "speed": 4.5, "count": 3, "flag": true, "label": "top", "axis": [1, 0, 0],
     "tint": "#ff000080", "turn": [0, 0, 90], "mode": "Wobble", "steps": [1, 2, 3],
     "target": "Body/Handle", "partner": "Body"},
    {"type": "Glow", "intensity": 2, "note": "Notes/hello", "spinner": "Body", "enabled": false}
  ],
  "children": [
    {"name": "Body", "layer": "Event",
     "components": [{"type": "Spinner", "speed": 7, "partner": ""}],
     "children": [{"name": "Handle", "active": false, "tag": "Lock"}]},
    {"name": "Label", "panel_transform": {"size": [20, 10]}, "layer": 5}
  ]
})");

TEST_F(Templates, InstanceCarriesEveryFieldAndRunsHooksWithFieldsSet) {
    auto tpl = Read(kCabinet);
    ASSERT_TRUE(tpl);
    GameObject& top = tpl->Instantiate(scene);
    // The name comes from the file part of "Prefab/Test.json", since the JSON gives none.
    EXPECT_EQ(top.Name(), "Test");
    EXPECT_EQ(top.Tag(), "Cabinet");
    EXPECT_TRUE(top.IsActiveInHierarchy());
    EXPECT_EQ(top.transform().LocalPosition(), glm::vec3(1, 2, 3));
    // A single number for scale applies to all three axes.
    EXPECT_EQ(top.transform().LocalScale(), glm::vec3(2));
    // Compared with a tolerance because the angle is stored as a rotation and converted back.
    EXPECT_NEAR(top.transform().LocalEulerAngles().y, 90.0f, 1e-3f);

    // Paths start below the object searched, so its own name is not part of them.
    GameObject* body = top.Find("Body");
    GameObject* handle = top.Find("Body/Handle");
    GameObject* label = top.Find("Label");
    ASSERT_TRUE(body && handle && label);
    EXPECT_EQ(body->Layer(), 8);
    EXPECT_FALSE(handle->IsActiveSelf());
    EXPECT_EQ(handle->Tag(), "Lock");
    EXPECT_EQ(label->Layer(), 5);

    auto* spinner = top.GetComponent<Spinner>();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->speed, 4.5f);
    EXPECT_EQ(spinner->speedAtAwake, 4.5f) << "fields are set before Awake";
    EXPECT_EQ(spinner->awakes, 1);
    EXPECT_EQ(spinner->count, 3);
    EXPECT_TRUE(spinner->flag);
    EXPECT_EQ(spinner->label, "top");
    EXPECT_EQ(spinner->axis, glm::vec3(1, 0, 0));
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(spinner->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(spinner->tint.r, 1.0f);
    // A quaternion field is written as Euler angles in degrees. Checking its effect avoids
    // depending on the sign of the quaternion: 90 degrees about z takes +x to +y.
    EXPECT_LT(glm::distance(spinner->turn * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 1e-5f);
    EXPECT_EQ(spinner->mode, Mode::Wobble);
    EXPECT_EQ(spinner->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(spinner->target.Get(), handle);
    // The path names an object but the field wants a Spinner, so the component is looked up on
    // that object.
    EXPECT_EQ(spinner->partner.Get(), body->GetComponent<Spinner>());
    EXPECT_EQ(body->GetComponent<Spinner>()->partner.Get(), spinner)
        << "\"\" is the template's root";

    auto* glow = top.GetComponent<Glow>();
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->IsEnabled());
    EXPECT_EQ(glow->desc.intensity, 2.0f);
    ASSERT_TRUE(glow->desc.note);
    EXPECT_EQ(glow->desc.note->text, "hello");
    EXPECT_EQ(glow->desc.spinner.Get(), body->GetComponent<Spinner>());

    auto* panel = label->GetComponent<Panel>();
    ASSERT_TRUE(panel);
    // The panel is the object's transform and not a component beside a plain one; both ways of
    // asking give the same address.
    EXPECT_EQ(&label->transform(), panel);
    EXPECT_EQ(panel->size, glm::vec2(20, 10));
}

TEST_F(Templates, EachInstanceRefersToItsOwnObjects) {
    auto tpl = Read(kCabinet);
    ASSERT_TRUE(tpl);
    GameObject& a = tpl->Instantiate(scene);
    // Placing the second copy under the first puts two sets of equal names in one hierarchy, so a
    // reference resolved from the wrong root would land on the other copy's objects.
    GameObject& b = tpl->Instantiate(scene, &a);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.GetComponent<Spinner>()->target.Get(), a.Find("Body/Handle"));
    EXPECT_EQ(b.GetComponent<Spinner>()->target.Get(), b.Find("Body/Handle"));
    // Compares pointers, not text: objects are made per instance, but the loaded note is the same
    // one.
    EXPECT_EQ(a.GetComponent<Glow>()->desc.note, b.GetComponent<Glow>()->desc.note)
        << "assets are shared";
}

TEST_F(Templates, BadContentIsRefusedNamingFileAndPlace) {
    // Each place is a part of the expected message, which reads as file, JSON pointer, then
    // reason. Array positions count from 0, so the "x" in [1, "x"] is at /steps/1.
    struct Case {
        const char* name;
        const char* json;
        const char* place;
    } cases[] = {
        {"unknown type", R"({"components": [{"type": "Nope"}]})",
         "Prefab/Test.json: /components/0/type: unknown component type"},
        {"unknown field", R"({"components": [{"type": "Spinner", "sped": 1}]})",
         "/components/0/sped: \"Spinner\" has no field"},
        {"wrong kind", R"({"components": [{"type": "Spinner", "speed": "fast"}]})",
         "/components/0/speed: expected a number"},
        {"whole number", R"({"components": [{"type": "Spinner", "count": 1.5}]})",
         "/components/0/count: expected a whole number"},
        {"enum name", R"({"components": [{"type": "Spinner", "mode": "Fly"}]})",
         "/components/0/mode: unknown value \"Fly\""},
        {"vector size", R"({"components": [{"type": "Spinner", "axis": [1, 2]}]})",
         "/components/0/axis: expected an array of 3"},
        {"colour", R"({"components": [{"type": "Spinner", "tint": "#12345"}]})",
         "/components/0/tint: expected a colour"},
        {"list item", R"({"components": [{"type": "Spinner", "steps": [1, "x"]}]})",
         "/components/0/steps/1: expected a number"},
        {"missing asset", R"({"components": [{"type": "Glow", "note": "Notes/none"}]})",
         "/components/0/note: asset not found: Notes/none"},
        {"bad reference", R"({"components": [{"type": "Spinner", "target": "Body"}]})",
         "/components/0/target: no object \"Body\""},
        {"layer", R"({"children": [{"layer": "Nowhere"}]})",
         "/children/0/layer: no layer is named"},
        {"layer range", R"({"layer": 40})", "/layer: a layer is 0..31"},
        {"unknown key", R"({"children": [{"colour": 1}]})", "/children/0/colour: unknown key"},
        {"transform key", R"({"transform": {"size": 1}})", "/transform/size: a transform has"},
        {"two transforms", R"({"transform": {}, "panel_transform": {}})",
         "/transform: this object's transform is a"},
        {"transform as component", R"({"components": [{"type": "Panel"}]})",
         "/components/0/type: \"Panel\" is written as"},
        {"no type", R"({"components": [{"speed": 1}]})", "/components/0: a component is an object"},
        {"not an object", R"([1, 2])", "Prefab/Test.json: /: a template is a JSON object"},
        {"missing nested", R"({"children": [{"template": "Prefab/None"}]})",
         "/children/0/template: template \"Prefab/None\" is missing"},
    };
    // Each case holds one mistake and must give exactly one error, so a mistake that sets off
    // follow-up messages fails too.
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(Read(json::parse(c.json), &errors), nullptr) << c.name;
        // Fatal, because calling front or back on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_EQ(errors.size(), 1u) << c.name << ": " << errors.back();
        EXPECT_NE(errors.front().find(c.place), std::string::npos)
            << c.name << ": " << errors.front();
    }
}

TEST_F(Templates, EveryProblemOfAFileIsReported) {
    std::vector<std::string> errors;
    Read(
        json::parse(
            R"({"components": [{"type": "Spinner", "speed": "x", "count": "y"}, {"type": "Nope"}]})"),
        &errors);
    // One each for speed, count and the unknown type: reading goes on after a bad field and after
    // a bad component.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(Templates, NestedTemplatesWithOverrides) {
    // Has to be on disk before Read, which loads nested templates through the asset database.
    Write("Prefab/Item.json", R"({
      "name": "Item",
      "components": [{"type": "Spinner", "speed": 1, "label": "item", "target": "Body"}],
      "children": [{"name": "Body", "tag": "Goods", "transform": {"position": [0, 1, 0]},
                    "components": [{"type": "Spinner", "speed": 2}]}]
    })");
    // Left changes only the nested root, with keys written beside "template". Right also uses
    // "overrides", keyed by path inside the nested template, where "" is its root. Its
    // "components" and "children" add to what the nested template has instead of replacing it.
    auto tpl = Read(json::parse(R"({
      "name": "Shelf",
      "children": [
        {"template": "Prefab/Item", "name": "Left", "transform": {"position": [-1, 0, 0]}},
        {"template": "Prefab/Item", "name": "Right", "active": false,
         "overrides": {
           "": {"components": {"Spinner": {"speed": 9}}},
           "Body": {"tag": "Prize", "transform": {"scale": [2, 2, 2]}, "components": {"Spinner": {"label": "b"}}}
         },
         "components": [{"type": "Spinner", "target": "Left"}],
         "children": [{"name": "Extra"}]}
      ]
    })"));
    ASSERT_TRUE(tpl);
    GameObject& shelf = tpl->Instantiate(scene);
    GameObject* left = shelf.Find("Left");
    GameObject* right = shelf.Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->transform().LocalPosition(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(left->GetComponent<Spinner>()->speed, 1.0f);
    EXPECT_EQ(left->GetComponent<Spinner>()->target.Get(), left->Find("Body"))
        << "paths are relative to the nested root";
    EXPECT_EQ(left->Find("Body")->Tag(), "Goods");

    EXPECT_FALSE(right->IsActiveSelf());
    // The nested template's own component comes first and the one added by the outer file second;
    // the indexes below rely on that.
    auto spinners = right->GetComponents<Spinner>();
    ASSERT_EQ(spinners.size(), 2u);
    EXPECT_EQ(spinners[0]->speed, 9.0f);
    EXPECT_EQ(spinners[0]->label, "item") << "fields not overridden stay";
    EXPECT_EQ(spinners[0]->target.Get(), right->Find("Body"));
    // Right has no child called Left, so this path can only be found from Shelf.
    EXPECT_EQ(spinners[1]->target.Get(), left)
        << "an added component's paths are relative to the outer file";
    GameObject* body = right->Find("Body");
    EXPECT_EQ(body->Tag(), "Prize");
    EXPECT_EQ(body->transform().LocalScale(), glm::vec3(2));
    EXPECT_EQ(body->transform().LocalPosition(), glm::vec3(0, 1, 0))
        << "a transform override keeps the other fields";
    EXPECT_EQ(body->GetComponent<Spinner>()->label, "b");
    EXPECT_EQ(body->GetComponent<Spinner>()->speed, 2.0f);
    // Body, from the nested template, is child 0, so the outer file's child comes after it.
    EXPECT_EQ(right->GetChild(1).Name(), "Extra");
    EXPECT_EQ(spinners[0]->awakes, 0) << "an inactive nested copy is not awake yet";
    // Waking was only put off: activation runs Awake, and it runs once.
    right->SetActive(true);
    EXPECT_EQ(spinners[0]->awakes, 1);
}

// A part cached by the asset database outlives a second registration of the component types (a
// game booted twice in one process): a file read afterwards still overrides the part's transform.
TEST_F(Templates, PartReadBeforeItsTransformKindWasRegisteredAgainTakesOverrides) {
    Write("Prefab/Card.json", R"({"name": "Card", "panel_transform": {"size": [10, 20]}})");
    // Must come before the second registration below, so that the cached part was read under the
    // first one.
    ASSERT_TRUE(assets.Load<Template>("Prefab/Card"));
    eng::ComponentRegistry::Default().RegisterTransformKind<Panel>("Panel", "panel_transform")
        .Field("size", &Panel::size);
    // Read takes Card from the cache, so the override meets a transform described by the earlier
    // registration.
    auto tpl = Read(json::parse(R"({"name": "Holder", "children": [
        {"template": "Prefab/Card", "panel_transform": {"size": [30, 40]}}]})"));
    ASSERT_TRUE(tpl);
    GameObject& holder = tpl->Instantiate(scene);
    // The cast also checks that the override kept the transform's kind and did not put a plain one
    // in its place.
    const auto* panel = dynamic_cast<const Panel*>(&holder.GetChild(0).transform());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->size, glm::vec2(30, 40));
}

TEST_F(Templates, BadOverridesNameTheOuterFile) {
    Write("Prefab/Item.json",
          R"({"components": [{"type": "Spinner"}], "children": [{"name": "Body"}]})");
    // The double slash in /overrides//components comes from the key "" for the nested root, which
    // is an empty step in a JSON pointer. The last case is a reference inside an override, which
    // is resolved among the nested template's objects but still blamed on the outer file.
    struct Case {
        const char* json;
        const char* place;
    } cases[] = {
        {R"({"template": "Prefab/Item", "overrides": {"Nope": {}}})",
         "/overrides/Nope: the nested template has no object"},
        {R"({"template": "Prefab/Item", "overrides": {"": {"components": {"Spinner": {"bogus": 1}}}}})",
         "/overrides//components/Spinner/bogus: \"Spinner\" has no field"},
        {R"({"template": "Prefab/Item", "overrides": {"Body": {"components": {"Glow": {}}}}})",
         "/overrides/Body/components/Glow: the object has no"},
        {R"({"template": "Prefab/Item", "overrides": {"Body": {"children": []}}})",
         "/overrides/Body/children: an override sets"},
        {R"({"template": "Prefab/Item", "overrides": {"": {"components": {"Spinner": {"target": "Nope"}}}}})",
         "no object \"Nope\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(Read(json::parse(c.json), &errors), nullptr) << c.json;
        ASSERT_FALSE(errors.empty()) << c.json;
        // Item.json is valid by itself, so the message has to lead to the file that holds the
        // override.
        EXPECT_NE(errors.front().find("Prefab/Test.json"), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find(c.place), std::string::npos)
            << c.json << ": " << errors.front();
    }
}

TEST_F(Templates, LoadedThroughTheAssetDatabaseCachedAndRefusedWhenBroken) {
    Write("Prefab/Fx/PhyCoin.json", R"({"components": [{"type": "Spinner", "speed": 3}]})");
    Write("Prefab/Broken.json", "{\"name\": ");
    // A nests B and B nests A, so loading either one comes back to itself.
    Write("Prefab/A.json", R"({"children": [{"template": "Prefab/B"}]})");
    Write("Prefab/B.json", R"({"children": [{"template": "Prefab/A"}]})");
    auto coin = assets.Load<Template>("Prefab/Fx/PhyCoin");
    ASSERT_TRUE(coin);
    // Equal pointers show that the second load came from the cache and did not read the file
    // again.
    EXPECT_EQ(assets.Load<Template>("Prefab/Fx/PhyCoin"), coin);
    EXPECT_EQ(coin->Instantiate(scene).Name(), "PhyCoin");
    EXPECT_EQ(assets.Load<Template>("Prefab/Fx/None"), nullptr);

    // Started after the request for a missing file, so only messages from the loads below are
    // captured.
    eng::LogCapture capture;
    eng::Log::SetStderrEnabled(false);  // the refusals below are expected
    EXPECT_EQ(assets.Load<Template>("Prefab/Broken"), nullptr);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Prefab/Broken.json: byte"));
    EXPECT_EQ(assets.Load<Template>("Prefab/A"), nullptr);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "refers to itself"));
    // Asking again after a refusal must refuse again, and not hand out a half-read template left
    // by the first attempt.
    EXPECT_EQ(assets.Load<Template>("Prefab/A"), nullptr);
    // The setting is global, so it must be restored for later tests. The checks since it was
    // turned off are all EXPECT, which do not leave the function early.
    eng::Log::SetStderrEnabled(true);
}

TEST_F(Templates, DescriptionReferencesAreMadeInDependencyOrderAndCirclesRefused) {
    // Each Beacon needs the next one as a constructor argument, so B has to be made first, then A,
    // then the root, the reverse of their order in the file. Paths count from the template's root,
    // which is why A writes "A/B" and not "B".
    auto chain = Read(json::parse(R"({"components": [{"type": "Beacon", "next": "A"}],
      "children": [{"name": "A", "components": [{"type": "Beacon", "next": "A/B"}],
                    "children": [{"name": "B", "components": [{"type": "Beacon"}]}]}]})"));
    ASSERT_TRUE(chain);
    GameObject& go = chain->Instantiate(scene);
    auto* a = go.Find("A")->GetComponent<Beacon>();
    auto* b = go.Find("A/B")->GetComponent<Beacon>();
    EXPECT_EQ(go.GetComponent<Beacon>()->desc.next.Get(), a);
    EXPECT_EQ(a->desc.next.Get(), b);

    std::vector<std::string> errors;
    // The root needs A and A needs the root, so neither can be constructed first. The two Spinners
    // in kCabinet also refer to each other and are accepted, because their references are fields
    // set on components that already exist.
    EXPECT_EQ(Read(json::parse(R"({"components": [{"type": "Beacon", "next": "A"}],
      "children": [{"name": "A", "components": [{"type": "Beacon", "next": ""}]}]})"),
                   &errors),
              nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("in a circle"), std::string::npos) << errors.front();
}

// A root stored inactive, and a copy made inactive ahead of need (whatever the template says):
// both wait for their activation, under a parent too, and wake once, children with them.
TEST_F(Templates, InactiveRootWaitsForActivation) {
    struct Case {
        const char* name;
        bool storedActive, ahead, underParent;
    };
    GameObject& holder = scene.CreateObject("holder");
    // The flags are storedActive, ahead and underParent. The second and third cases are stored
    // active, so only InstantiateInactive can keep them asleep; the first relies on the stored
    // flag alone.
    for (const Case& c : {Case{"stored inactive", false, false, false},
                          Case{"made ahead", true, true, false},
                          Case{"made ahead under a parent", true, true, true},
                          Case{"stored inactive, made ahead", false, true, true}}) {
        json source = json::parse(R"({"components": [{"type": "Spinner"}],
          "children": [{"name": "kid", "components": [{"type": "Spinner"}]}]})");
        source["active"] = c.storedActive;
        auto tpl = Read(source);
        ASSERT_TRUE(tpl) << c.name;
        GameObject* parent = c.underParent ? &holder : nullptr;
        GameObject& go =
            c.ahead ? tpl->InstantiateInactive(scene, parent) : tpl->Instantiate(scene, parent);
        EXPECT_EQ(go.Parent(), parent) << c.name;
        EXPECT_FALSE(go.IsActiveSelf()) << c.name;
        // The kid's own flag is never turned off. It sleeps only because its parent is inactive,
        // so activating the root has to reach it as well.
        Spinner* kid = go.Find("kid")->GetComponent<Spinner>();
        EXPECT_EQ(go.GetComponent<Spinner>()->awakes, 0) << c.name;
        EXPECT_EQ(kid->awakes, 0) << c.name;
        go.SetActive(true);
        EXPECT_EQ(go.GetComponent<Spinner>()->awakes, 1) << c.name;
        EXPECT_EQ(kid->awakes, 1) << c.name;
    }
}

}  // namespace
