// Offscreen pictures of the real game: level 1 and the largest cabinet. Each item the model holds
// in a front row must show on screen: the pixels around its screen point change when its view
// hides. A locked drawer shows its counter, number included, on the drawer's front.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "GameScreenshot.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/ItemCtrlView.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefSkinConfig.h"
#include "game/scene/FloorCtrlView.h"

namespace {

constexpr glm::ivec2 kSize{540, 960};

// The level whose cabinet has the most drawers and collectors.
int LargestCabinetLevel() {
    RefDataMgr::Instance().InitBasic();
    int best = 1, most = -1;
    for (const auto& [level, row] : RefLevelConfig::cacheMap) {
        const int count = row->BoxCount + row->OneBoxCounnt;
        if (row->LevelType == LevelType::Normal && count > most) {
            most = count;
            best = level;
        }
    }
    return best;
}

// The first level that starts with a locked drawer.
int FirstLockedLevel() {
    RefDataMgr::Instance().InitBasic();
    int first = 0;
    for (const auto& [level, row] : RefLevelConfig::cacheMap)
        if (row->UnlockBoxCount > 0 && (first == 0 || level < first)) first = level;
    return first;
}

}  // namespace

class LevelScreenshotTest : public tbxtest::GameScreenshot {
protected:
    void SetUp() override { OpenWindow(kSize); }

    // Plays into `level`, pictures it, and checks every front item shows where the model has it.
    void CheckLevel(int level, const std::string& name) {
        Boot(level);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15.0f));
        Seconds(1.0f);
        const eng::Texture with = Picture();
        const auto file = std::filesystem::temp_directory_path() / ("tbx_" + name + ".png");
        std::string why;
        EXPECT_TRUE(with.WritePng(file.string(), &why)) << why;
        eng::Camera* camera = eng::Camera::Main();
        ASSERT_TRUE(camera);
        std::vector<std::pair<std::shared_ptr<ItemCtrlView>, glm::vec2>> front;
        for (const auto& view : View().itemComponentList) {
            if (view->itemPosInfo.layerIndex != 0 || !view->IsShown()) continue;
            const glm::vec3 p = camera->WorldToScreenPoint(
                view->gameObject()->transform().Position() + glm::vec3(0, 0.25f, 0));
            front.emplace_back(view, glm::vec2(p));
        }
        ASSERT_FALSE(front.empty());
        for (auto& [view, at] : front) {
            EXPECT_GE(at.x, 0.0f);
            EXPECT_LT(at.x, static_cast<float>(kSize.x));
            EXPECT_GE(at.y, 0.0f);
            EXPECT_LT(at.y, static_cast<float>(kSize.y));
            view->gameObject()->SetActive(false);
        }
        const eng::Texture without = Picture();
        int shown = 0;
        for (auto& [view, at] : front) {
            if (tbxtest::Difference(with, without, at) > 20.0)
                ++shown;
            else
                ADD_FAILURE() << "item " << view->ItemID << " at " << view->itemPosInfo.ToString()
                              << " does not show at (" << at.x << ", " << at.y << ")";
            view->gameObject()->SetActive(true);
        }
        EXPECT_EQ(shown, static_cast<int>(front.size())) << "picture: " << file;
    }
};

TEST_F(LevelScreenshotTest, FirstLevelShowsEveryFrontItem) {
    CheckLevel(1, "level1");
}

TEST_F(LevelScreenshotTest, LargestCabinetShowsEveryFrontItem) {
    CheckLevel(LargestCabinetLevel(), "largest_cabinet");
}

TEST_F(LevelScreenshotTest, ALockedDrawerShowsItsCounterOnItsFront) {
    const int level = FirstLockedLevel();
    ASSERT_GT(level, 0) << "no level starts with a locked drawer";
    Boot(level);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15.0f));
    Seconds(1.0f);
    eng::Camera* camera = eng::Camera::Main();
    ASSERT_TRUE(camera);
    int locked = 0;
    for (const auto& box : View().boxComponents) {
        if (!box->boxInfo() || !box->boxInfo()->IsLocked()) continue;
        ++locked;
        eng::GameObject* root = box->gameObject();
        ASSERT_TRUE(root);
        eng::GameObject* label = root->Find("Drawer/Lock/lock1/lock/LockNumUI/locknum/Canvas/bg/Text");
        eng::GameObject* panel = root->Find("Drawer/Lock/lock1/lock/LockNumUI");
        ASSERT_TRUE(label && panel);
        auto* text = label->GetComponent<eng::Text>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetText(), std::to_string(box->boxInfo()->LeftUnlockCount.Value()));

        // On the drawer: between the sides of its front and no further from it than half the
        // front's height on the screen (the lock hangs in front of the cell, and the camera
        // looks down on it).
        const glm::vec2 at(camera->WorldToScreenPoint(label->transform().Position()));
        const eng::Transform& cell = root->transform();
        const glm::vec2 left(camera->WorldToScreenPoint(cell.TransformPoint({-1.0f, 0, 0})));
        const glm::vec2 right(camera->WorldToScreenPoint(cell.TransformPoint({1.0f, 0, 0})));
        const glm::vec2 top(camera->WorldToScreenPoint(cell.TransformPoint({0, 0.58f, 0})));
        const float front = top.y - left.y;
        ASSERT_GT(front, 0.0f);
        EXPECT_GT(at.x, left.x);
        EXPECT_LT(at.x, right.x);
        EXPECT_GT(at.y, left.y - 0.5f * front);
        EXPECT_LT(at.y, top.y + 0.5f * front);

        // The badge shows there, and so does the number on it.
        const eng::Texture with = Picture();
        const std::string count(text->GetText());
        text->SetText("");
        const eng::Texture blank = Picture();
        panel->SetActive(false);
        const eng::Texture without = Picture();
        panel->SetActive(true);
        text->SetText(count);
        EXPECT_GT(tbxtest::Difference(with, without, at, 6), 40.0) << "no badge at (" << at.x << ", " << at.y << ")";
        EXPECT_GT(tbxtest::Difference(with, blank, at, 6), 10.0) << "no number at (" << at.x << ", " << at.y << ")";
    }
    EXPECT_GT(locked, 0);
}

// Level 10 in every theme: choosing a theme dresses the level at once, and each theme looks
// unlike every other where the floor, the wall and a drawer's front are.
TEST_F(LevelScreenshotTest, LevelTenInEachTheme) {
    Boot(10);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15.0f));
    Seconds(1.0f);
    eng::Camera* camera = eng::Camera::Main();
    ASSERT_TRUE(camera);
    const eng::GameObject* floor = LoadMgr::Instance().floorCtrlView()->gameObject();
    const eng::GameObject* wall = floor ? floor->Find("Wall") : nullptr;
    const eng::GameObject* drawer = View().boxComponents.at(0)->gameObject();
    ASSERT_TRUE(floor && wall && drawer);
    auto screen = [&](glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world)); };
    // The floor in front of the cabinet, the wall above it, and the left side of a drawer's box.
    const std::vector<glm::vec2> spots = {
        screen(floor->transform().Position() + glm::vec3(0.0f, 0.0f, -3.5f)),
        screen(wall->transform().Position() + glm::vec3(-2.0f, 2.0f, 0.0f)),
        screen(drawer->transform().TransformPoint({-0.9f, -0.3f, 0.0f}))};
    std::vector<eng::Texture> pictures;
    const int themes = static_cast<int>(RefSkinConfig::cacheMap.Count());
    ASSERT_GE(themes, 2);
    for (int theme = 0; theme < themes; ++theme) {
        Progress().ThemeID.SetValue(theme);
        pictures.push_back(Picture());
        tbxtest::Keep(pictures.back(), "level10_theme" + std::to_string(theme + 1));
    }
    for (int a = 0; a < themes; ++a)
        for (int b = a + 1; b < themes; ++b) {
            double most = 0.0;
            for (const glm::vec2& at : spots)
                most = std::max(most, tbxtest::Difference(pictures[static_cast<std::size_t>(a)],
                                                 pictures[static_cast<std::size_t>(b)], at, 6));
            EXPECT_GT(most, 15.0) << "themes " << a + 1 << " and " << b + 1 << " look alike";
        }
}
