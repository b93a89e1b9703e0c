// Scene tree: child paths, sibling order, re-parenting, component look-ups, transform replacement.
#include <gtest/gtest.h>

#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace {

using eng::GameObject;
using eng::Scene;

struct Marker : eng::Component {
    int value = 0;
};
// Derives from Marker, so a look-up for Marker finds it as well while one for Special passes over
// plain markers.
struct Special : Marker {};

// Stands in for the UI's RectTransform: a transform kind that replaces the plain one.
struct WideTransform : eng::Transform {
    float width = 0;
};

class Hierarchy : public ::testing::Test {
protected:
    Scene scene;
    // The scene owns the object; the reference stays good until the object is destroyed.
    GameObject& Make(const char* name, GameObject* parent = nullptr) {
        return scene.CreateObject(name, parent);
    }
};

TEST_F(Hierarchy, FindByPath) {
    GameObject& drawer = Make("Drawer");
    // Differs from its parent's name in case alone, so the look-ups below also show that names are
    // case-sensitive.
    GameObject& inner = Make("drawer", &drawer);
    GameObject& lock = Make("Lock", &inner);
    Make("Lock", &inner);  // a second one with the same name is never the answer
    // Looking up by path ignores the active state: the inactive object and the one below it are
    // still found.
    inner.SetActive(false);
    struct Case {
        const char* path;
        GameObject* want;
    } cases[] = {
        {"drawer/Lock", &lock},  {"drawer", &inner},          {"", &drawer},
        {"drawer//Lock", &lock}, {"drawer/Missing", nullptr}, {"Lock", nullptr},
    };
    // A path starts at the children of the object and goes down one level per name. "Lock" alone
    // finds nothing because it is a grandchild, and the doubled slash counts as one.
    for (const Case& c : cases) EXPECT_EQ(drawer.Find(c.path), c.want) << c.path;
    EXPECT_EQ(scene.Find("Drawer/drawer/Lock"), &lock);
    // The scene starts at its roots, and the lower-case object is not one of them.
    EXPECT_EQ(scene.Find("drawer"), nullptr);
    EXPECT_EQ(lock.Path(), "Drawer/drawer/Lock");
    EXPECT_EQ(drawer.transform().Find("drawer/Lock"), &lock.transform());
}

TEST_F(Hierarchy, SiblingIndex) {
    GameObject& parent = Make("p");
    GameObject& a = Make("a", &parent);
    GameObject& b = Make("b", &parent);
    GameObject& c = Make("c", &parent);
    // Joins the child names in sibling order, so that one string shows the whole arrangement.
    auto order = [&] {
        std::string s;
        for (const auto& child : parent.Children()) s += child->Name();
        return s;
    };
    EXPECT_EQ(c.GetSiblingIndex(), 2u);
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    c.SetAsLastSibling();
    EXPECT_EQ(order(), "abc");
    // The index is the place after the move: taking "a" out of "abc" leaves "bc", and putting it
    // in at 1 gives "bac".
    a.SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    // An index past the end means last.
    b.SetSiblingIndex(99);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(&parent.GetChild(0), &a);
    // Roots have sibling indices too.
    GameObject& q = Make("q");
    q.SetAsFirstSibling();
    EXPECT_EQ(scene.Roots().front().get(), &q);
}

TEST_F(Hierarchy, ReparentKeepsWorldPlacementOrLocalWhenAsked) {
    GameObject& from = Make("from");
    from.transform().SetLocalPosition({1, 2, 3});
    GameObject& to = Make("to");
    to.transform().SetLocalPosition({10, 0, 0});
    to.transform().SetLocalEulerAngles({0, 90, 0});
    to.transform().SetLocalScale({2, 2, 2});
    GameObject& item = Make("item", &from);
    item.transform().SetLocalPosition({1, 0, 0});
    // The parent adds its offset: (1,2,3) + (1,0,0) = (2,2,3).
    const glm::vec3 world = item.transform().Position();
    ASSERT_NEAR(world.x, 2.0f, 1e-5f);

    // By default the local values are worked out anew so that the object stays where it was in the
    // world. Under a parent scaled by 2, the local scale has to become 0.5 for the world scale to
    // remain 1.
    item.SetParent(&to);
    EXPECT_EQ(item.Parent(), &to);
    EXPECT_EQ(from.ChildCount(), 0u);
    const glm::vec3 after = item.transform().Position();
    EXPECT_NEAR(glm::distance(after, world), 0.0f, 1e-4f);
    EXPECT_NEAR(item.transform().LossyScale().x, 1.0f, 1e-4f);

    // With false the local values are carried over untouched and the world placement changes
    // instead. The position is set again because the previous move rewrote it.
    item.SetParent(&from, false);
    item.transform().SetLocalPosition({1, 0, 0});
    item.SetParent(&to, false);
    EXPECT_NEAR(glm::distance(item.transform().LocalPosition(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // (10,0,0) + rotate 90 about y of (2,0,0) = (10,0,-2)
    EXPECT_NEAR(glm::distance(item.transform().Position(), glm::vec3(10, 0, -2)), 0.0f, 1e-4f);

    // Without a parent the object joins the end of the roots, again keeping its world position.
    item.SetParent(nullptr);
    EXPECT_EQ(item.Parent(), nullptr);
    EXPECT_EQ(scene.Roots().back().get(), &item);
    EXPECT_NEAR(glm::distance(item.transform().Position(), glm::vec3(10, 0, -2)), 0.0f, 1e-4f);
}

TEST_F(Hierarchy, ReparentUnderInactiveParentDisables) {
    GameObject& off = Make("off");
    off.SetActive(false);
    GameObject& item = Make("item");
    auto& marker = item.AddComponent<Marker>();
    // Moving under an inactive parent acts like a deactivation, though the item's own flag stays
    // on. That is why leaving the parent is enough to enable the marker again.
    item.SetParent(&off);
    EXPECT_FALSE(item.IsActiveInHierarchy());
    EXPECT_FALSE(marker.IsActiveAndEnabled());
    item.SetParent(nullptr);
    EXPECT_TRUE(marker.IsActiveAndEnabled());
}

TEST_F(Hierarchy, ComponentLookups) {
    GameObject& root = Make("root");
    GameObject& mid = Make("mid", &root);
    GameObject& leaf = Make("leaf", &mid);
    auto& top = root.AddComponent<Marker>();
    auto& deep = leaf.AddComponent<Special>();
    auto& second = leaf.AddComponent<Marker>();

    EXPECT_EQ(root.GetComponent<Marker>(), &top);
    EXPECT_EQ(root.GetComponent<Special>(), nullptr);
    // Results come in the order the components were added, derived types included.
    EXPECT_EQ(leaf.GetComponents<Marker>(), (std::vector<Marker*>{&deep, &second}));
    EXPECT_EQ(root.GetComponentInChildren<Special>(), &deep);
    // The search covers the object itself too: one marker on the root and two on the leaf.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 3u);
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &deep) << "self first";
    EXPECT_EQ(mid.GetComponentInParent<Marker>(), &top);
    EXPECT_EQ(leaf.GetComponent<eng::Transform>(), &leaf.transform());

    // The leaf's own flag is still on, but it is inactive through its parent. Searches then leave
    // it out unless told to include inactive objects, so one marker remains.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Special>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Special>(true), &deep);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &top) << "inactive objects are skipped";
}

TEST_F(Hierarchy, TransformKindReplacesPlainTransformKeepingPlacement) {
    GameObject& parent = Make("parent");
    GameObject& go = Make("go", &parent);
    GameObject& child = Make("child", &go);
    go.transform().SetLocalPosition({1, 2, 3});
    go.transform().SetLocalScale({2, 2, 2});
    // Watches the old transform, which is gone as soon as the new kind is added, without waiting
    // for a flush. A plain reference to it would dangle from then on.
    eng::WeakRef<eng::Transform> old = &go.transform();
    auto& wide = go.AddComponent<WideTransform>();
    EXPECT_EQ(&go.transform(), &wide);
    EXPECT_FALSE(old);
    EXPECT_EQ(go.GetComponent<WideTransform>(), &wide);
    // One component, not two: the new transform takes the place of the old one and its position
    // and parent.
    EXPECT_EQ(go.Components().size(), 1u);
    EXPECT_EQ(wide.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(wide.Parent(), &parent.transform());
    // The child has to follow the new transform, scale included: (1,2,3) + 2 * (1,0,0) = (3,2,3).
    child.transform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(glm::distance(child.transform().Position(), glm::vec3(3, 2, 3)), 0.0f, 1e-5f);
}

TEST(Layers, NamesAndMasks) {
    EXPECT_EQ(eng::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(eng::Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(eng::Layers::NameToLayer("Nope"), -1);
    ASSERT_TRUE(eng::Layers::SetName(8, "Event"));
    // Layers are bits of a 32-bit mask, so 31 is the highest usable number.
    EXPECT_FALSE(eng::Layers::SetName(32, "Bad"));
    EXPECT_EQ(eng::Layers::LayerToName(8), "Event");
    // The unknown name adds no bit: 256 + 32 = 288.
    EXPECT_EQ(eng::Layers::Mask({"Event", "UI", "Nope"}), (1u << 8) | (1u << 5));
    // Layer names are shared by the whole process, so the test takes its own name back out.
    eng::Layers::SetName(8, "");
    EXPECT_EQ(eng::Layers::NameToLayer("Event"), -1);
}

}  // namespace
