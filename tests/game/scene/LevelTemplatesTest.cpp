// Every level scene template against the tables: one "DrawerShow" per drawer and one
// "DrawerShowOne" per collector of every level that names it (Down levels included, their drawer
// count coming from generation), and the cabinet's geometry as the player meets it: with the
// camera where the floor view puts it, every front slot of every open drawer is on screen clear
// of the HUD bands, the layer behind it too, and a finger over the slot drops into exactly it;
// the slot anchors stay out of the camera's ray casts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "game/level/LevelInfoData.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/FloorCtrlView.h"
#include "game/scene/ItemCtrlView.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"
#include "tests/game/scene/SceneViewFixture.h"

namespace {

// Instantiates the level templates from the table and compares them with the level data, the
// layers and the camera's view. The first test counts children by name once per template, then
// loads the levels one after another and compares the sizes of their drawer and collector lists
// with those counts. The second walks the slot anchors and checks their layer. The third sets up
// floor and camera for a template, opens its drawers and projects the slots to the screen, then
// turns a finger position back into a drawer and slot through GetItemIndex.
struct Counts {
    int drawers = 0, collectors = 0, decorative = 0;
};

class LevelTemplatesTest : public SceneViewFixture {
protected:
    // A template that fails to load is recorded with its path and comes back as null, so callers
    // assert on the result before using it. The object is created in the fixture's scene.
    eng::GameObject* Instantiate(const RefLevelPrefabConfig& row) {
        const std::string path = "Prefab/" + row.PrefabPath + "/" + row.Name;
        auto t = eng::AssetDatabase::Default().Load<eng::Template>(path);
        EXPECT_TRUE(t) << path << " is missing or refused";
        return t ? &t->Instantiate(scene) : nullptr;
    }
    // Looks at direct children only and compares whole names, so a "DrawerShow" is not counted as
    // a "Drawer" too.
    static Counts Count(const eng::GameObject& level) {
        Counts c;
        for (std::size_t i = 0; i < level.ChildCount(); ++i) {
            const std::string& n = level.GetChild(i).Name();
            c.drawers += n == "DrawerShow";
            c.collectors += n == "DrawerShowOne";
            c.decorative += n == "Drawer";
        }
        return c;
    }
};

TEST_F(LevelTemplatesTest, EveryLevelFindsOneDrawerShowPerDrawerAndOneDrawerShowOnePerCollector) {
    ASSERT_FALSE(RefLevelConfig::cacheMap.Empty());
    // Keyed by template id, because several levels can name the same template through BoxID and
    // the counts then serve them all.
    std::map<int, Counts> templates;
    for (const auto& [id, row] : RefLevelPrefabConfig::cacheMap) {
        eng::GameObject* level = Instantiate(*row);
        ASSERT_NE(level, nullptr);
        templates[id] = Count(*level);
        EXPECT_GT(templates[id].drawers, 0) << row->Name;
    }
    int checked = 0;
    for (const auto& [number, row] : RefLevelConfig::cacheMap) {
        ASSERT_TRUE(templates.count(row->BoxID))
            << "level " << number << " names template " << row->BoxID;
        // This fills BoxInfoList and OneBoxInfoList for the level, so it has to run before the
        // sizes are read.
        world->data->SetLevelInfo(row, number);
        const Counts& c = templates[row->BoxID];
        EXPECT_EQ(static_cast<std::size_t>(c.drawers), world->data->BoxInfoList.size())
            << "level " << number << " on " << RefLevelPrefabConfig::GetRef(row->BoxID)->Name;
        EXPECT_EQ(static_cast<std::size_t>(c.collectors), world->data->OneBoxInfoList.size())
            << "level " << number << " on " << RefLevelPrefabConfig::GetRef(row->BoxID)->Name;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(RefLevelConfig::cacheMap.Count()));
}

// A slot anchor's collider covers the item standing in it; on a layer the camera's ray caster
// sees, it would take the press meant for that item.
TEST_F(LevelTemplatesTest, EverySlotAnchorIsOffTheRayCastsOnIgnoreRaycast) {
    const int ignoreRaycast = eng::Layers::NameToLayer("Ignore Raycast");
    const int event = eng::Layers::NameToLayer("Event");
    ASSERT_EQ(ignoreRaycast, 2);
    // A name that is not found must not slip through as a layer number, or the comparison with
    // "Event" below would prove nothing.
    ASSERT_GE(event, 0);
    for (const auto& [id, row] : RefLevelPrefabConfig::cacheMap) {
        eng::GameObject* level = Instantiate(*row);
        ASSERT_NE(level, nullptr);
        for (std::size_t i = 0; i < level->ChildCount(); ++i) {
            const eng::GameObject& drawer = level->GetChild(i);
            const std::string& kind = drawer.Name();
            if (kind != "DrawerShow" && kind != "DrawerShowOne" && kind != "Drawer") continue;
            int anchors = 0;
            // Both holders must be present in a drawer, but the anchors are summed over the two,
            // so one holder may have none as long as the other has some.
            for (const char* holderPath : {"Drawer/drawer", "Drawer/drawer2"}) {
                const eng::GameObject* holder = drawer.Find(holderPath);
                ASSERT_NE(holder, nullptr) << row->Name << " " << kind << " " << i << " " << holderPath;
                for (std::size_t k = 0; k < holder->ChildCount(); ++k) {
                    const eng::GameObject& anchor = holder->GetChild(k);
                    if (anchor.Name().find("Pos") == std::string::npos) continue;
                    ++anchors;
                    const std::string where = row->Name + " " + kind + " " + std::to_string(i) +
                                              " " + holderPath + "/" + anchor.Name();
                    EXPECT_EQ(anchor.Layer(), ignoreRaycast) << where;
                    EXPECT_NE(anchor.Layer(), event) << where;
                }
            }
            EXPECT_GT(anchors, 0) << row->Name << " " << kind << " " << i << " has no slot anchors";
        }
        // The level stays in the scene, so it is switched off before the next one is built in the
        // same place.
        level->SetActive(false);
    }
}

TEST_F(LevelTemplatesTest, EveryFrontSlotIsOnScreenAndTakesTheDropAimedAtIt) {
    eng::GameObject* floorObject = ObjectPool::Instance().Get("General", "floor", false);
    ASSERT_NE(floorObject, nullptr);
    FloorCtrlView floor(*floorObject);
    const glm::vec2 screen = eng::Camera::ScreenSize();
    for (const auto& [id, row] : RefLevelPrefabConfig::cacheMap) {
        // This moves the camera for the template's number of floors, so it must come before the
        // camera position is read and before points are projected.
        floor.RefreshFloorView(row->FloorNum);
        eng::GameObject* level = Instantiate(*row);
        ASSERT_NE(level, nullptr);
        std::vector<std::unique_ptr<BoxCtrlView>> drawers;
        for (std::size_t i = 0; i < level->ChildCount(); ++i)
            if (level->GetChild(i).Name() == "DrawerShow") {
                drawers.push_back(std::make_unique<BoxCtrlView>(level->GetChild(i)));
                // The moving part is put at its open position directly, so the anchors are
                // measured where they stand in an open drawer.
                level->GetChild(i)
                    .Find("Drawer/drawer")
                    ->transform()
                    .SetLocalPosition({0, BaseBoxCtrlView::openY, 0});
            }
        const glm::vec3 cam = camera->Position();
        for (std::size_t b = 0; b < drawers.size(); ++b)
            for (int slot = 0; slot < 3; ++slot) {
                const std::string where =
                    row->Name + " drawer " + std::to_string(b) + " slot " + std::to_string(slot);
                eng::Transform* anchor =
                    drawers[b]->ItemSetList[static_cast<std::size_t>(slot)].Get();
                const glm::vec3 front = anchor->Position() + glm::vec3(0, 0.2f, 0);
                // The layer step is taken in the anchor's local y and turned into world space, so
                // it follows the drawer's own rotation. The lift of 0.2 is added in world space
                // for both points.
                const glm::vec3 back = anchor->TransformPoint({0, ItemCtrlView::layerSpacing, 0}) +
                                       glm::vec3(0, 0.2f, 0);
                for (const glm::vec3& p : {front, back}) {
                    const glm::vec3 s = camera->WorldToScreenPoint(p);
                    EXPECT_GT(s.x, 0.04f * screen.x) << where;
                    EXPECT_LT(s.x, 0.96f * screen.x) << where;
                    // Screen y grows upwards, so the prop bar takes the low end. On a screen 1000
                    // high a slot must lie between 140 and 860.
                    EXPECT_GT(s.y, 0.14f * screen.y) << where << " under the prop bar";
                    EXPECT_LT(s.y, 0.86f * screen.y) << where << " under the top bar";
                }
                // The finger over the slot: the view ray to it crosses the drag plane y = 3.5.
                const glm::vec3 dir = glm::normalize(front - cam);
                // Scales the ray to the point where its height is 3.5. From a camera at y = 10.1
                // with dir.y = -0.8 that is (3.5 - 10.1) / -0.8 = 8.25 units along. The ray must
                // slope, since a dir.y of zero would divide by zero.
                glm::vec3 held = cam + dir * ((3.5f - cam.y) / dir.y);
                // The held item may not go deeper than z = -5: a crossing at -4.6 is pulled back
                // to -5, while one at -7 stays.
                held.z = std::min(held.z, -5.0f);
                int answer = -1;
                // Starts at a number no drawer has, so a drop that nobody takes fails the
                // comparison with b.
                std::size_t by = drawers.size();
                // The drawers are asked in order and the first answer of 0 or more ends the
                // search. An earlier drawer that also claims the point would win, and the test
                // would fail for the slot aimed at.
                for (std::size_t k = 0; k < drawers.size() && answer < 0; ++k)
                    if ((answer = drawers[k]->GetItemIndex(held)) >= 0) by = k;
                EXPECT_EQ(by, b) << where;
                EXPECT_EQ(answer, slot) << where;
            }
        level->SetActive(false);
    }
}

}  // namespace
