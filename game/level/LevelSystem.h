// The rules of play on the level model: loading a level, the per-frame timers (countdown, freeze,
// combo, special drawer), removing front-row triples and moving the layers behind forward,
// compacting collectors, scoring, unlocking, the special and prop drawers, the four props, the
// boosters and the end of a level. Commands call it; it sends the level's event records.
// Sections: [lifecycle] [checks] [scoring and unlock] [props and boosters].
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/App.h"
#include "game/core/ICanUpdate.h"
#include "game/core/CommandArgs.h"
#include "game/core/MagicType.h"
#include "game/core/MoveItemArg.h"
#include "game/guide/GameGuideSystem.h"
#include "game/level/BoxInfo.h"
#include "game/level/ILevelPresenter.h"
#include "game/level/LevelInfoData.h"
#include "game/level/OneBoxInfo.h"

class LevelDesignData;

class LevelSystem : public ISystem, public ICanUpdate {
public:
    LevelSystem();
    ~LevelSystem() override;

    // [lifecycle] ------------------------------------------------------------------------------

    // Joins the frame update list, fetches the models, loads the current level, creates the guide.
    void Init() override;
    // The per-frame step with the frame's scaled delta.
    void OnUpdate() override;
    // The per-frame step with an explicit delta (the simulator's fixed step).
    void Update(float deltaTime);
    // Loads the level of the player's CurrentLevel (wrapped into the table). A stored level below 1
    // becomes level 1, a level whose wrapped row is missing plays row 1, a refused row (see
    // LevelRowCheck) the nearest valid row; each with a warning. No valid row at all: an error,
    // and the current level stays.
    void LoadLevelInfo();
    // The table row key that level number n plays (levels past the table cycle after ignoreLevel).
    static int WrapLevel(int n);

    // [checks] ---------------------------------------------------------------------------------

    // Checks every drawer, then every collector; ends the level when nothing is left.
    std::vector<MoveItemArg> CheckBoxInfo();
    std::vector<MoveItemArg> CheckBoxInfo(BoxInfo& box);
    void CheckBoxInfoFromHierarchy(int layer, std::vector<MoveItemArg>& list, BoxInfo& box);
    std::vector<MoveItemArg> CheckOneBoxInfo(const OneBoxInfo& oneBox);
    void CheckOneBoxInfoFromHierarchy(int layer, std::vector<MoveItemArg>& list, const OneBoxInfo& oneBox);
    // After a special or prop reward was collected: the drawer's layers move forward by one.
    std::vector<MoveItemArg> CheckSpecialBoxInfo(BoxInfo& box);
    // End (with the time bonus) when no drawer or collector holds an item.
    bool CheckLevelOver();

    // [scoring and unlock] ---------------------------------------------------------------------

    // Scores one removed triple: stars, gold, combo.
    void RemoveOneUnlock();
    int GetAddStarCount() const;
    // One unlock call (one item's removal animation ended); every third serves a locked drawer.
    void Unlock(glm::vec3 UnlockStartPos);

    // [props and boosters] ---------------------------------------------------------------------

    // Clear prop: removes every item of the most frequent front type (unlocked drawers).
    std::vector<MoveItemArg> Remove3Item();
    // Change prop: up to three most frequent front types become type 100 everywhere.
    void ChangeItemID();
    // Sort-all prop: the drawers' items laid out afresh.
    void ItemSort();
    // Freeze prop: 60 countdown ticks consume FreeTime instead of LeftSecTime.
    void FreezingTime();
    void RemoveSpecial();
    ShowMagicResult ShowMagicInfo();
    void MagicFinish();
    // Opens the treasure chest when its progress reached 5.
    void LoadTreasureInfo();

    // The scene and windows this system asks to act; may be empty (requests are then logged).
    void SetPresenter(std::weak_ptr<ILevelPresenter> presenter) { presenter_ = std::move(presenter); }
    std::shared_ptr<ILevelPresenter> Presenter() const { return presenter_.lock(); }

    LevelInfoData* levelData = nullptr;
    LevelDesignData* levelDesignData = nullptr;
    std::vector<MagicType> UseMagicTypeList;
    std::unique_ptr<GameGuideSystem> GuideInfo;
    int unlockCount = 0;
    static constexpr int unlockMax = 3;
    float currentTime = 0.0f;
    float showTime = 0.0f;

    static constexpr int FreezeSeconds = 60;

private:
    void PropShow();
    std::shared_ptr<BoxInfo> FindBox(int boxIndex) const;
    void EmptyFrontRow(BoxInfo& box);
    void ShiftLayersForward(BoxInfo& box, std::vector<MoveItemArg>& list);

    std::weak_ptr<ILevelPresenter> presenter_;
};
