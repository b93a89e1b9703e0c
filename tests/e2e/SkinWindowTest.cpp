// The skin window over a level, end to end through the touch road: what each theme entry offers
// on a fresh install, buying a theme for gold (short of gold: grey cover, nothing paid), choosing
// it (the floor, wall and drawers of the level behind change at once), locked themes refusing the
// press, and the choice and ownership found again after a restart on the same data file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "GameSession.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/FloorCtrlView.h"
#include "game/tables/RefSkinConfig.h"
#include "game/ui/MainWindow.h"
#include "game/ui/SkinWindow.h"

namespace {

// Opens the skin window over a running level and compares its entries, the saved Progress and the
// materials in the scene with the RefSkinConfig rows. OpenOnFile boots on a store file and calls
// Open, which sets skin_; Item works only after that. Themes count from 0 and table rows from 1,
// so theme i is row i + 1 throughout. SceneLooks and LooksOf return floor, wall and drawer in the
// same order, so they are compared whole. A control counts as shown here by its own active flag,
// whatever its parents are.
bool Shown(const eng::Component* c) {
    return c && c->gameObject().IsActiveSelf();
}
bool Shown(const eng::GameObject* o) {
    return o && o->IsActiveSelf();
}
// A missing object, renderer or material gives an empty name, so the comparison with the table
// fails instead of the test crashing.
std::string MaterialOf(const eng::GameObject* o) {
    const auto* r = o ? o->GetComponent<eng::MeshRenderer>() : nullptr;
    return r && r->SharedMaterial() ? r->SharedMaterial()->name : "";
}

}  // namespace

class SkinWindowTest : public GameSession {
protected:
    // The session goes down before its store file is deleted. file_ is empty when a test never got
    // as far as OpenOnFile.
    void TearDown() override {
        GameSession::TearDown();
        if (!file_.empty()) std::filesystem::remove(file_);
    }
    // Boots level 3 on a store file, plays it and opens the skin window from the main window.
    void OpenOnFile() {
        // The process id keeps test programs running at the same time on separate files.
        file_ = std::filesystem::temp_directory_path() /
                ("tbx_skin_" + std::to_string(::getpid()) + ".sqlite3");
        // A file left by an earlier run with the same process id would bring its gold and themes
        // along, and the install would not be fresh.
        std::filesystem::remove(file_);
        Boot(3, VeskGames::AdProviderKind::Local, file_);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
        Open();
    }
    void Open() {
        // Needs a playable level and the main window. It is called again after a restart to fetch
        // the new window.
        ASSERT_TRUE(Click(MainWindow::Instance()->btnSkin.Get()));
        // The level pausing is the sign that the window has opened over it.
        ASSERT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Pause; }, 1.0f));
        skin_ = SkinWindow::Instance();
        ASSERT_TRUE(skin_);
        // One entry for each table row is what lets the tests pair entry i with row i + 1.
        ASSERT_EQ(skin_->skinItems.size(), RefSkinConfig::cacheMap.Count());
    }
    SkinItem& Item(int i) { return *skin_->skinItems[static_cast<std::size_t>(i)]; }
    // The theme materials the level behind shows: floor, wall, first drawer.
    std::vector<std::string> SceneLooks() {
        // The wall is a child of the floor object and the drawer a child of the first box, so both
        // are looked up by name beneath them. at(0) throws if the level has no boxes.
        const eng::GameObject* floor = LoadMgr::Instance().floorCtrlView()->gameObject();
        const eng::GameObject* drawer = View().boxComponents.at(0)->gameObject();
        return {MaterialOf(floor), MaterialOf(floor ? floor->Find("Wall") : nullptr),
                MaterialOf(drawer ? drawer->Find("Drawer") : nullptr)};
    }
    static std::vector<std::string> LooksOf(int theme) {
        // Theme 0 is row 1. The row is used unchecked, so theme must be one the table has.
        const auto row = RefSkinConfig::GetRef(theme + 1);
        return {row->floor, row->wall, row->drawer};
    }
    std::filesystem::path file_;
    // Null until Open has run, and out of date after a restart until Open runs again.
    SkinWindow* skin_ = nullptr;
};

TEST_F(SkinWindowTest, FreshInstallOffersEachThemeByItsRow) {
    OpenOnFile();
    EXPECT_EQ(Progress().ThemeID.Value(), 0);
    EXPECT_EQ(SceneLooks(), LooksOf(0));
    for (int i = 0; i < static_cast<int>(skin_->skinItems.size()); ++i) {
        SkinItem& item = Item(i);
        const auto row = RefSkinConfig::GetRef(i + 1);
        ASSERT_TRUE(row);
        SCOPED_TRACE("theme " + std::to_string(i));
        ASSERT_TRUE(item.imgIcon.Get()->GetSprite());
        EXPECT_EQ(item.imgIcon.Get()->GetSprite()->name, row->MinImg);
        // Theme 0 is the one chosen on a new store, so its entry alone carries the mark and offers
        // neither button.
        EXPECT_EQ(Shown(item.transChoose.Get()), i == 0);
        if (i == 0) {
            EXPECT_FALSE(Shown(item.btnAd.Get()));
            EXPECT_FALSE(Shown(item.btnBuy.Get()));
        } else if (row->ADTimes > 0) {
            EXPECT_TRUE(Shown(item.btnAd.Get()));
            EXPECT_FALSE(Shown(item.btnBuy.Get())) << "a theme for advertisements is sold for gold";
            // The label counts advertisements watched, so a theme that needs 3 starts at "0/3".
            EXPECT_EQ(item.txtAD.Get()->GetText(), "0/" + std::to_string(row->ADTimes));
        } else {
            EXPECT_FALSE(Shown(item.btnAd.Get()));
            EXPECT_TRUE(Shown(item.btnBuy.Get()));
            EXPECT_EQ(item.txtBuy.Get()->GetText(), std::to_string(row->Cost));
            // The grey cover comes on top of the buy button, which stays shown beneath it.
            EXPECT_TRUE(Shown(item.transBuyGrey.Get())) << "a new player cannot pay";
        }
    }
    ASSERT_TRUE(skin_->imgBg.Get()->GetSprite());
    EXPECT_EQ(skin_->imgBg.Get()->GetSprite()->name, RefSkinConfig::GetRef(1)->MainImg);
}

TEST_F(SkinWindowTest, BoughtThemeIsChosenByAPressAndBothSurviveARestart) {
    OpenOnFile();
    const int theme = 1;  // sold for gold
    const int cost = RefSkinConfig::GetRef(theme + 1)->Cost;
    // Makes sure the theme is one sold for gold; with a cost of 0, cost - 1 below would be a
    // negative balance.
    ASSERT_GT(cost, 0);
    SkinItem& item = Item(theme);

    // Short of gold: the cover shows and the press pays nothing.
    Progress().GoldCount.SetValue(cost - 1);
    // The cover follows the balance while the window is open: for a cost of 100 it shows at 99 and
    // goes at 107.
    EXPECT_TRUE(Shown(item.transBuyGrey.Get()));
    ASSERT_TRUE(Click(item.btnBuy.Get()));
    EXPECT_EQ(Progress().GoldCount.Value(), cost - 1);
    // Despite its name, ThemeIDLock is true once the theme is owned: false here, true after the
    // purchase.
    EXPECT_FALSE(Progress().ThemeIDLock[theme].Value());

    // A locked theme refuses the press on its entry.
    ASSERT_TRUE(Click(item.btnSelect.Get()));
    EXPECT_EQ(Progress().ThemeID.Value(), 0);

    // The 7 left over shows that exactly the cost was taken, and taken once.
    Progress().GoldCount.SetValue(cost + 7);
    EXPECT_FALSE(Shown(item.transBuyGrey.Get()));
    ASSERT_TRUE(Click(item.btnBuy.Get()));
    EXPECT_EQ(Progress().GoldCount.Value(), 7);
    EXPECT_TRUE(Progress().ThemeIDLock[theme].Value());
    EXPECT_FALSE(Shown(item.btnBuy.Get()));
    EXPECT_FALSE(Shown(item.btnAd.Get()));
    EXPECT_EQ(Progress().ThemeID.Value(), 0) << "buying chose the theme";
    // Owning and choosing are separate steps: the scene keeps theme 0 until the entry itself is
    // pressed.
    EXPECT_EQ(SceneLooks(), LooksOf(0));

    ASSERT_TRUE(Click(item.btnSelect.Get()));
    EXPECT_EQ(Progress().ThemeID.Value(), theme);
    EXPECT_TRUE(Shown(item.transChoose.Get()));
    EXPECT_FALSE(Shown(Item(0).transChoose.Get()));
    EXPECT_EQ(skin_->imgBg.Get()->GetSprite()->name, RefSkinConfig::GetRef(theme + 1)->MainImg);
    EXPECT_EQ(SceneLooks(), LooksOf(theme)) << "the level behind kept its old looks";

    // Choosing the chosen theme again changes nothing.
    ASSERT_TRUE(Click(item.btnSelect.Get()));
    EXPECT_EQ(Progress().ThemeID.Value(), theme);

    ASSERT_TRUE(Click(skin_->btnClose.Get()));
    ASSERT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Play; }, 1.0f))
        << "closing over a running level did not resume it";

    // item and skin_ belong to the window from before the restart. The checks that follow go
    // through Progress and the scene until Open fetches the new window.
    Restart();
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    EXPECT_EQ(Progress().ThemeID.Value(), theme);
    EXPECT_TRUE(Progress().ThemeIDLock[theme].Value());
    EXPECT_EQ(Progress().GoldCount.Value(), 7);
    EXPECT_EQ(SceneLooks(), LooksOf(theme));
    Open();
    EXPECT_TRUE(Shown(Item(theme).transChoose.Get()));
    EXPECT_FALSE(Shown(Item(theme).btnBuy.Get()));
}

TEST_F(SkinWindowTest, ThemeUnlocksAfterItsCountOfAdvertisements) {
    OpenOnFile();
    int theme = -1;
    // Takes the first theme that asks for advertisements, so the test does not depend on the order
    // of the table; the loop ends once theme is no longer -1.
    for (int i = 0; i < static_cast<int>(skin_->skinItems.size()) && theme < 0; ++i)
        if (RefSkinConfig::GetRef(i + 1)->ADTimes > 0) theme = i;
    ASSERT_GE(theme, 0) << "no theme unlocks by advertisements";
    const int needed = RefSkinConfig::GetRef(theme + 1)->ADTimes;
    SkinItem& item = Item(theme);
    for (int watched = 1; watched <= needed; ++watched) {
        ASSERT_TRUE(Click(item.btnAd.Get())) << "advertisement " << watched;
        ASSERT_TRUE(WatchAdvertisement()) << "advertisement " << watched;
        // The saved number counts down while the label counts up: of 3 needed, after the first one
        // 2 are left and the label reads "1/3".
        EXPECT_EQ(Progress().ThemeIDADTimes[theme].Value(), needed - watched);
        // The last advertisement unlocks the theme and hides the button, so the label and the lock
        // are checked before that one alone.
        if (watched < needed) {
            EXPECT_EQ(item.txtAD.Get()->GetText(),
                      std::to_string(watched) + "/" + std::to_string(needed));
            EXPECT_FALSE(Progress().ThemeIDLock[theme].Value());
        }
    }
    EXPECT_TRUE(Progress().ThemeIDLock[theme].Value());
    EXPECT_FALSE(Shown(item.btnAd.Get()));
    EXPECT_FALSE(Shown(item.btnBuy.Get()));
    EXPECT_EQ(Level().State.Value(), LevelState::Pause) << "the advertisement unpaused the level";
    // Unlocking does not choose the theme either; it still takes a press on the entry.
    ASSERT_TRUE(Click(item.btnSelect.Get()));
    EXPECT_EQ(Progress().ThemeID.Value(), theme);
    EXPECT_EQ(SceneLooks(), LooksOf(theme));
}
