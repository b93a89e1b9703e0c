// The model of the level being played: its table row, drawers and collectors, the item in every
// slot, countdown, combo, score and state. Generation (SetLevelInfo, ReLoadItemIDList and their
// steps, in LevelInfoDataGeneration.cpp) fills it from the level row with the one random generator;
// LevelSystem and the commands change it. Sections: [state] [layout queries] [generation].
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/App.h"
#include "game/core/ItemPosInfo.h"
#include "game/core/ObservableValue.h"
#include "game/level/BoxInfo.h"
#include "game/level/LevelTypes.h"
#include "game/level/OneBoxInfo.h"
#include "game/tables/RefLevelConfig.h"

class LevelInfoData : public IModel {
public:
    LevelInfoData();

    // Sets State to Init silently and logs every later state's name (information log).
    void Init() override;

    // [state] ----------------------------------------------------------------------------------

    ObservableValue<LevelState> State{LevelState::Init};
    // Busy flag of the scene: ShowMagic while a prop or booster animation plays, Play otherwise.
    LevelState MagicState = LevelState::Play;
    ObservableValue<int> LeftSecTime;
    ObservableValue<int> RemoveCount;  // stars earned in this level
    ObservableValue<int> GoldCount;    // gold earned in this level
    ObservableValue<int> FreeTime;     // seconds the countdown stands still (freeze prop)
    ObservableValue<int> ComboCount;
    float ComboLeftTime = 0.0f;
    int StarRatio = 1;

    // The level's table row, shared with the table cache; a Down level writes its drawer count
    // back into it.
    std::shared_ptr<RefLevelConfig> Config;
    std::vector<std::shared_ptr<BoxInfo>> BoxInfoList;
    std::vector<OneBoxInfo> OneBoxInfoList;
    std::vector<int> UnlockBoxList;  // locked drawers, in unlock order
    int BoxHierarchy = 0;            // layers of every drawer
    std::vector<int> ItemIDList;     // layer-major: index L*S + b*3 + c, S = BoxCount*3
    std::vector<int> OneBoxIDList;   // collector-major: index k*D + L, D = OneBoxHirerarchy

    std::string str_CanShowProp = "str_CanShowProp";
    bool CanShowProp() const { return m_CanShowProp; }
    // Stores 1 or 0 under str_CanShowProp at once.
    void SetCanShowProp(bool value);
    int ShowPropTimes = 0;
    static constexpr int ShowPropTimesMax = 6;
    bool propItem = true;  // false while a prop drawer is due

    std::string str_GameStartID = "str_GameStartID";
    bool GameStartID() const { return m_GameStartID; }
    // Stores 1 or 0 under str_GameStartID at once.
    void SetGameStartID(bool value);

    static constexpr int RandomMinValue = 5;
    static constexpr int RandomMaxValue = 6;
    static constexpr int LockedBoxUnlockCount = 4;
    static constexpr int ChangedItemID = 100;

    // [layout queries] -------------------------------------------------------------------------
    // S = Config->BoxCount * 3, D = Config->OneBoxHirerarchy. Need a loaded level (Config set).

    ItemPosInfo GetPosInfoInBox(int index) const;
    ItemPosInfo GetPosInfoInOneBox(int index) const;
    // Drawer slot: (layer*BoxCount + box)*3 + column, unchecked. Collector slot: k*D + layer, or
    // -1 with a warning when layer >= D.
    int GetItemIndex(const ItemPosInfo& pos) const;
    // The item in a slot; 0 for an empty slot, a drawer slot past the end of ItemIDList, a
    // collector slot deeper than D, and (with an error) any other address outside the lists.
    int GetItemID(const ItemPosInfo& pos) const;
    // Stores itemID in the slot. An address outside the lists changes nothing and logs an error.
    void ChangeItemID(const ItemPosInfo& pos, int itemID);
    // Every drawer slot holding itemID in list order, then every collector slot holding it.
    std::vector<ItemPosInfo> GetPosInfoListByItemID(int itemID) const;
    // Layers, from the front, that hold an item before the first empty one.
    int GetOneBoxItemCount(int oneBoxIndex) const;
    bool CheckBoxInfoEmptyItem(int boxIndex) const;
    bool CheckOneBoxInfoEmptyItem(int oneBoxIndex) const;
    // max(1, 15 - 0.75 * comboCount): the seconds a combo of that length lasts.
    static float GetComboAllTime(int comboCount);

    // True when pos names an existing slot: a drawer slot (box < BoxCount, column 0-2, layer <
    // BoxHierarchy) or a collector slot (k < OneBoxCounnt, layer < D). Where addresses enter
    // (commands, console), this is the check.
    bool IsValidPos(const ItemPosInfo& pos) const;
    bool IsDrawerSlot(const ItemPosInfo& pos) const { return pos.oneBoxIndex == -1; }
    int SlotsPerLayer() const;
    int OneBoxDepth() const;
    int BoxCount() const;
    int OneBoxCount() const;

    // [generation] -----------------------------------------------------------------------------

    // Generates the whole level from row; level (the player's CurrentLevel) keys the two stored
    // flags and the start report. A row the rules cannot lay out (a Normal row with fewer than 2
    // drawers) is refused with an error and the previous level stays.
    void SetLevelInfo(const std::shared_ptr<RefLevelConfig>& row, int level);
    // Sort-all: lays the items still on the drawers out afresh; nothing on level 1.
    void ReLoadItemIDList(int boxCount);

    // Why a row cannot be generated ("" when it can). Checked before anything changes.
    static std::string RowProblem(const RefLevelConfig& row);
    static constexpr int MaxGeneratedCount = 1000;
    static constexpr int MaxGeneratedItems = 100000;

    // The steps, on an item list in place; called from the two above (public for tests).
    void InitUnlockBoxList();
    void LoadOneBoxItemList(std::vector<int>& pool);
    void LoadItemList(std::vector<int>& pool, int boxCount);
    void RandomOneItemList(std::vector<int>& list);
    void AddNullItem(std::vector<int>& list, int slotsPerLayer);
    int MakeSureHierarchy(const std::vector<int>& list, int slotsPerLayer) const;
    void HierarchyExhange(std::vector<int>& list, int slotsPerLayer, int count);
    void CheckOutItemIDList(std::vector<int>& list, int slotsPerLayer);
    void AddDownNullItem(std::vector<int>& list, int count);
    void CheckOutDownItemIDList(std::vector<int>& list);
    void InitBoxInfo();

    // The item pool of step 6: ItemCount types in threes, cycling after ItemMax - 1.
    static std::vector<int> MakeItemPool(int itemCount, int itemMax);
    // The fixed board of level 1.
    static const std::vector<int>& FirstLevelBoard();

private:
    // Breaks up every matching row of the list (groups of three); rows in the last layer may stay
    // empty when keepLastLayerEmptyRows is set.
    void BreakMatchingRows(std::vector<int>& list, int slotsPerLayer, bool keepLastLayerEmptyRows);

    bool m_CanShowProp = false;
    bool m_GameStartID = false;
    UnregisterHandle stateLog_;
};
