// How every level scene template frames with the real level camera (floor view position, the
// scene's pitch, the screen's field of view): on a phone (540 x 960) and a tablet (720 x 960)
// cabinets show whole between the screen sides and the combo bar; on the phone the jar shows whole
// and hides nothing in play; items fill their slots without touching their neighbours, the layer
// behind or a shut drawer's top; every slot's drop area and every item are large enough for a
// finger on both screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "game/core/BattleMgr.h"
#include "game/scene/BaseBoxCtrlView.h"
#include "game/scene/BaseJarCtrlView.h"
#include "game/scene/ItemCtrlView.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"
#include "tests/game/scene/SceneViewFixture.h"

namespace {

constexpr glm::vec2 kScreen{540.0f, 960.0f};
constexpr glm::vec2 kTablet{720.0f, 960.0f};
// The in-level window's "Bottom/fillbg" (combo bar) in the 750 x 1334 reference frame: centre
// 507 - 95 below the screen's centre, 34 tall; the frame keeps the width on narrower screens and
// the height on wider ones.
float ComboBarTop(glm::vec2 screen) {
    return screen.y / 2 +
           (507.0f - 95.0f - 17.0f) * std::min(screen.x / 750.0f, screen.y / 1334.0f);
}
constexpr float kComboBarTop = 764.0f;
// The timer and the level number take the top of the screen.
constexpr float kTopHudBottom = 140.0f;

// The eight world corners of a mesh object's bounds.
std::array<glm::vec3, 8> Corners(const eng::GameObject& o) {
    std::array<glm::vec3, 8> out{};
    const auto* filter = o.GetComponent<eng::MeshFilter>();
    if (!filter || !filter->GetMesh()) return out;
    const eng::Bounds b = filter->GetMesh()->ComputeBounds();
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = o.transform().TransformPoint(
            {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z});
    return out;
}

// The eight world corners of a box collider.
std::array<glm::vec3, 8> Corners(const eng::BoxCollider& box) {
    std::array<glm::vec3, 8> out{};
    const glm::vec3 half = box.Size() * 0.5f;
    const eng::Transform& t = box.gameObject().transform();
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = t.TransformPoint(
            box.Center() + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                     i & 4 ? half.z : -half.z));
    return out;
}

// Where the top of an item would stand in every slot of every drawer of `level`, in its front
// layer and the one behind (the items a player can take or sees coming): cell index, slot index,
// layer offset and the world point.
template <class Visit>
void ForEachItemTop(eng::GameObject& level, Visit&& visit) {
    for (std::size_t i = 0; i < level.ChildCount(); ++i) {
        eng::GameObject& cell = level.GetChild(i);
        if (cell.Name() != "DrawerShow") continue;
        const eng::GameObject* holder = cell.Find("Drawer/drawer");
        for (std::size_t k = 0; k < holder->ChildCount(); ++k) {
            if (holder->GetChild(k).Name().rfind("Pos", 0) != 0) continue;
            const eng::Transform& anchor = holder->GetChild(k).transform();
            for (const float layer : {0.0f, ItemCtrlView::layerSpacing})
                visit(i, k, layer, anchor.TransformPoint({0, layer, 0}) + glm::vec3(0, 0.3f, 0));
        }
    }
}

// The smallest touch targets a player meets on a screen, in pixels.
constexpr float kMinDropAreaWidth = 40.0f;
constexpr float kMinItemAcross = 32.0f;

class CabinetFramingTest : public SceneViewFixture {
protected:
    void SetUp() override {
        SceneViewFixture::SetUp();
        UseScreen(kScreen);
    }
    void TearDown() override {
        UseScreen(kScreen);
        SceneViewFixture::TearDown();
    }

    void UseScreen(glm::vec2 size) {
        screen_ = size;
        eng::Camera::SetScreenSize(glm::ivec2(size));
        camera->SetFieldOfView(
            *BattleMgr::FieldOfViewFor(static_cast<int>(size.x), static_cast<int>(size.y)));
    }

    // Screen point with y counted from the top, as the HUD bands are given.
    glm::vec2 FromTop(const glm::vec3& world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, screen_.y - s.y};
    }

    glm::vec2 screen_ = kScreen;

    // The screen rectangle (size) of a set of world corners.
    glm::vec2 ScreenSize(const std::array<glm::vec3, 8>& corners) const {
        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec3& c : corners) {
            const glm::vec2 s = FromTop(c);
            low = glm::min(low, s), high = glm::max(high, s);
        }
        return high - low;
    }

    eng::GameObject* Instantiate(const std::string& path) {
        auto t = eng::AssetDatabase::Default().Load<eng::Template>(path);
        EXPECT_TRUE(t) << path << " is missing or refused";
        return t ? &t->Instantiate(scene) : nullptr;
    }

    // Every level template in turn, the camera where the floor view puts it, playable drawers and
    // collectors slid open.
    template <typename F>
    void ForEachOpenCabinet(F&& check) {
        eng::GameObject* floorObject = ObjectPool::Instance().Get("General", "floor", false);
        ASSERT_NE(floorObject, nullptr);
        FloorCtrlView floor(*floorObject);
        for (const auto& [id, row] : RefLevelPrefabConfig::cacheMap) {
            floor.RefreshFloorView(row->FloorNum);
            eng::GameObject* level = Instantiate("Prefab/" + row->PrefabPath + "/" + row->Name);
            ASSERT_NE(level, nullptr);
            for (std::size_t i = 0; i < level->ChildCount(); ++i) {
                eng::GameObject& cell = level->GetChild(i);
                const char* holder = cell.Name() == "DrawerShow"      ? "Drawer/drawer"
                                     : cell.Name() == "DrawerShowOne" ? "Drawer/drawer2"
                                                                      : nullptr;
                if (!holder) continue;
                eng::GameObject* part = cell.Find(holder);
                ASSERT_NE(part, nullptr) << row->Name << " " << cell.Name() << " " << i;
                part->SetActive(true);
                part->transform().SetLocalPosition({0, BaseBoxCtrlView::openY, 0});
            }
            check(row->Name, *level);
            level->SetActive(false);
        }
    }
};

TEST_F(CabinetFramingTest, EveryCabinetShowsWholeBetweenTheScreenSidesAndTheComboBar) {
    EXPECT_NEAR(ComboBarTop(kScreen), kComboBarTop, 1.0f);
    for (const glm::vec2 size : {kScreen, kTablet}) {
        UseScreen(size);
        const std::string screen = std::to_string(static_cast<int>(size.x)) + "x" +
                                   std::to_string(static_cast<int>(size.y)) + " ";
        ForEachOpenCabinet([&](const std::string& cabinet, eng::GameObject& level) {
            const std::string name = screen + cabinet;
            float left = kScreen.x, right = 0, top = kScreen.y, bottom = 0;
            for (std::size_t i = 0; i < level.ChildCount(); ++i) {
                eng::GameObject& cell = level.GetChild(i);
                for (const char* part : {"Drawer", "Drawer/drawer", "Drawer/drawer2"}) {
                    const eng::GameObject* o = cell.Find(part);
                    if (!o || !o->IsActiveInHierarchy()) continue;
                    for (const glm::vec3& c : Corners(*o)) {
                        const glm::vec2 s = FromTop(c);
                        left = std::min(left, s.x), right = std::max(right, s.x);
                        top = std::min(top, s.y), bottom = std::max(bottom, s.y);
                    }
                }
            }
            EXPECT_GE(left, 0.0f) << name;
            EXPECT_LE(right, size.x) << name;
            EXPECT_GE(top, kTopHudBottom) << name << " under the timer";
            EXPECT_LE(bottom, ComboBarTop(size)) << name << " under the combo bar";
            // Cabinets use the screen: even two cells a row span most of the phone's width.
            EXPECT_GT(right - left, 0.45f * kScreen.x) << name;
        });
    }
}

TEST_F(CabinetFramingTest, TheJarShowsWholeAndHidesNoSlotInPlay) {
    eng::GameObject* jarObject = ObjectPool::Instance().Get("General", "Jar", false);
    ASSERT_NE(jarObject, nullptr);
    BaseJarCtrlView jar(*jarObject);
    jar.Init();
    const eng::GameObject* glass = jarObject->Find("jar/glass");
    ASSERT_NE(glass, nullptr);
    ForEachOpenCabinet([&](const std::string& name, eng::GameObject& level) {
        glm::vec2 low(kScreen), high(0.0f);
        for (const glm::vec3& c : Corners(*glass)) {
            const glm::vec2 s = FromTop(c);
            low = glm::min(low, s), high = glm::max(high, s);
        }
        EXPECT_GE(low.y, kTopHudBottom) << name << ": the jar is under the level number";
        EXPECT_LE(high.y, kComboBarTop) << name;
        ForEachItemTop(level, [&](std::size_t i, std::size_t k, float layer, const glm::vec3& top) {
            const glm::vec2 s = FromTop(top);
            const bool inside = s.x > low.x && s.x < high.x && s.y > low.y && s.y < high.y;
            EXPECT_FALSE(inside) << name << " drawer " << i << " slot " << k << " layer " << layer
                                 << " is behind or in front of the jar";
        });
    });
}

// The main window's theme and settings buttons (96 x 96 at (-300, 417) and (300, 417) from the
// centre of the 750 x 1334 reference frame) stand over the cabinet's top corners; no item a player
// can take or sees coming (an open drawer's front layer and the one behind) is under them.
TEST_F(CabinetFramingTest, NoOpenSlotIsUnderTheThemeOrSettingsButton) {
    for (const glm::vec2 size : {kScreen, kTablet}) {
        UseScreen(size);
        const float k = std::min(size.x / 750.0f, size.y / 1334.0f);
        ForEachOpenCabinet([&](const std::string& name, eng::GameObject& level) {
            ForEachItemTop(level, [&](std::size_t i, std::size_t slot, float layer, const glm::vec3& top) {
                const glm::vec2 p = FromTop(top);
                for (const float side : {-300.0f, 300.0f}) {
                    const glm::vec2 centre(size.x / 2 + side * k, size.y / 2 - 417.0f * k);
                    const bool under =
                        std::abs(p.x - centre.x) < 48.0f * k && std::abs(p.y - centre.y) < 48.0f * k;
                    EXPECT_FALSE(under) << size.x << "x" << size.y << " " << name << " cell " << i << " slot "
                                        << slot << " layer " << layer;
                }
            });
        });
    }
}

// Items stand in the drawer's frame at scale one, so their template sizes compare with the slots.
TEST_F(CabinetFramingTest, ItemsFillTheirSlotsAndClearNeighboursTheLayerBehindAndTheCellTop) {
    eng::GameObject* drawer = Instantiate("Prefab/Drawer/Drawer");
    ASSERT_NE(drawer, nullptr);
    const eng::GameObject* holder = drawer->Find("Drawer/drawer");
    const eng::GameObject* cell = drawer->Find("Drawer");
    ASSERT_TRUE(holder && cell);
    const glm::vec3 slot0 = holder->Find("Pos0")->transform().LocalPosition();
    const float pitch = holder->Find("Pos1")->transform().LocalPosition().x - slot0.x;
    // The cell mesh in the drawer's turned frame: local -z is up.
    const eng::Bounds cellBounds =
        cell->GetComponent<eng::MeshFilter>()->GetMesh()->ComputeBounds();
    const float room =
        cellBounds.Size().z - 0.02f + slot0.z;  // from the slot's floor to under the top
    ASSERT_GT(pitch, 0.0f);
    ASSERT_GT(room, 0.0f);
    for (const auto& [id, row] : RefItemPrefabConfig::cacheMap) {
        eng::GameObject* item = Instantiate("Prefab/" + row->PrefabPath + "/" + row->Name);
        ASSERT_NE(item, nullptr);
        const eng::GameObject* mesh = item->Find("mesh");
        ASSERT_NE(mesh, nullptr) << row->Name;
        glm::vec3 low(1e9f), high(-1e9f);
        for (const glm::vec3& c : Corners(*mesh)) low = glm::min(low, c), high = glm::max(high, c);
        const glm::vec3 size = high - low;
        EXPECT_GE(low.y, -0.01f) << row->Name << " sinks into the tray";
        EXPECT_LT(size.x, 0.85f * pitch) << row->Name << " touches its neighbours";
        EXPECT_LT(size.z, 0.8f * ItemCtrlView::layerSpacing)
            << row->Name << " touches the layer behind";
        EXPECT_LT(high.y, room) << row->Name << " sticks through a shut drawer's top";
        const float fill = std::max({size.x / (0.8f * pitch), high.y / (room - 0.08f),
                                     size.z / (0.74f * ItemCtrlView::layerSpacing)});
        EXPECT_GT(fill, 0.9f) << row->Name << " is smaller than its slot allows";
        item->SetActive(false);
    }
}


// What a finger meets on every cabinet: each front slot's drop area (its collider, the box a held
// item must reach) at least 40 pixels wide, and every item kind standing in any front slot at
// least 32 pixels across where it is pressed (its collider, the same box for every kind). Items
// stand where the item view puts them: in the open drawer, upright, at the drawer's scale. Prints
// the smallest of each per template, and the smallest an item's mesh shows (a tall thin kind seen
// from above shows narrower than its press area), so a layout change shows its margin.
TEST_F(CabinetFramingTest, EverySlotAndItemIsLargeEnoughForAFinger) {
    std::vector<std::pair<std::string, eng::GameObject*>> items;
    for (const auto& [id, row] : RefItemPrefabConfig::cacheMap) {
        eng::GameObject* item = Instantiate("Prefab/" + row->PrefabPath + "/" + row->Name);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->Find("mesh"), nullptr) << row->Name;
        ASSERT_NE(item->GetComponent<eng::BoxCollider>(), nullptr) << row->Name;
        items.emplace_back(row->Name, item);
    }
    for (const glm::vec2 size : {kScreen, kTablet}) {
        UseScreen(size);
        const std::string screen = std::to_string(static_cast<int>(size.x)) + "x" +
                                   std::to_string(static_cast<int>(size.y)) + " ";
        ForEachOpenCabinet([&](const std::string& cabinet, eng::GameObject& level) {
            struct Smallest {
                float px = 1e9f;
                std::string where;
                void Take(float v, const std::string& w) {
                    if (v < px) px = v, where = w;
                }
            } drop, shown, pressed;
            for (std::size_t i = 0; i < level.ChildCount(); ++i) {
                eng::GameObject& cell = level.GetChild(i);
                eng::GameObject* holder = cell.Name() == "DrawerShow"      ? cell.Find("Drawer/drawer")
                                          : cell.Name() == "DrawerShowOne" ? cell.Find("Drawer/drawer2")
                                                                           : nullptr;
                if (!holder) continue;
                for (std::size_t k = 0; k < holder->ChildCount(); ++k) {
                    eng::GameObject& anchor = holder->GetChild(k);
                    if (anchor.Name().rfind("Pos", 0) != 0) continue;
                    const std::string slot = "cell " + std::to_string(i) + " " + anchor.Name();
                    const auto* area = anchor.GetComponent<eng::BoxCollider>();
                    ASSERT_NE(area, nullptr) << cabinet << " " << slot;
                    drop.Take(ScreenSize(Corners(*area)).x, slot);
                    for (const auto& [kind, item] : items) {
                        item->SetParent(nullptr, false);
                        item->transform().SetLocal(glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                   glm::vec3(1.0f));
                        item->SetParent(holder, true);
                        item->transform().SetLocalPosition(anchor.transform().LocalPosition());
                        item->transform().SetLocalScale(glm::vec3(1.0f));
                        const glm::vec2 mesh = ScreenSize(Corners(*item->Find("mesh")));
                        const glm::vec2 press =
                            ScreenSize(Corners(*item->GetComponent<eng::BoxCollider>()));
                        shown.Take(std::max(mesh.x, mesh.y), slot + " " + kind);
                        pressed.Take(std::min(press.x, press.y), slot + " " + kind);
                    }
                }
            }
            for (const auto& [kind, item] : items) item->SetParent(nullptr, false);
            std::printf("%s%-12s drop area %5.1f px (%s), item shown %5.1f px (%s), pressed %5.1f px\n",
                        screen.c_str(), cabinet.c_str(), drop.px, drop.where.c_str(), shown.px,
                        shown.where.c_str(), pressed.px);
            EXPECT_GE(drop.px, kMinDropAreaWidth) << screen << cabinet << " " << drop.where;
            EXPECT_GE(pressed.px, kMinItemAcross) << screen << cabinet << " " << pressed.where;
        });
    }
}

}  // namespace
