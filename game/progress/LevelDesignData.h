// The player's progress as observable values loaded from the store and saved on change, the level
// wrap rule, named amounts and timings. A container model; its Init needs the tables loaded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/App.h"
#include "game/core/ObservableValue.h"
#include "game/core/UnregisterHandle.h"
#include "game/progress/CurrencyType.h"
#include "game/tables/PropState.h"

class BoxInfo;

class LevelDesignData : public IModel {
public:
    LevelDesignData() = default;
    // propCountDic points into this object: it never moves.
    LevelDesignData(const LevelDesignData&) = delete;
    LevelDesignData& operator=(const LevelDesignData&) = delete;

    // Persisted under App::SaveKey + the suffix in the comment.
    ObservableValue<int> GameCount{0};         // "_GameCount": launches, this one included
    ObservableValue<int> CurrentLevel{1};      // "_CurrentLevel": 1-based, unbounded
    ObservableValue<int> ClearCount{0};        // "_ChuiCount"
    ObservableValue<int> ChangeCount{0};       // "_BianCount"
    ObservableValue<int> FreezingCount{0};     // "_DongCount"
    ObservableValue<int> SortAllCount{0};      // "_HuanCount"
    ObservableValue<int> StarCount{0};         // "_StarCount"
    ObservableValue<int> GoldCount{0};         // "_GoldCount"
    ObservableValue<int> TreasuerProgress{0};  // "_TreasureCount": the chest opens at 5
    ObservableValue<int> ThemeID{0};           // "_ThemeID": position in the theme table
    // One per theme row, by position: advertisements still to watch ("<SaveKey>_ThemeIDADTime_<i>")
    // and ownership, true = usable ("<SaveKey>_ThemeIDLock_<i>"). Sized once by Init.
    std::vector<ObservableValue<int>> ThemeIDADTimes;
    std::vector<ObservableValue<bool>> ThemeIDLock;

    // The prop stocks by prop: Clear, Change, Freezing, SortAll. Filled by Init.
    std::map<PropState, ObservableValue<int>*> propCountDic;

    // Run-time state of the special reward drawer (not persisted).
    CurrencyType specialCurrency = CurrencyType::Star;  // what the next special drawer pays
    bool specialItem = true;                            // false: a special drawer is due
    std::shared_ptr<BoxInfo> specialBoxInfo;  // the drawer showing a special or prop reward

    // Process-wide values, set by Init from the tables.
    static inline int LevelMax = 10;    // level table rows: last level that maps to itself
    static inline int ignoreLevel = 6;  // levels 1..ignoreLevel are played once only
    static inline int ItemMax = 50;     // item template rows: types 1..ItemMax-1 are dealt

    static inline const std::string selfName = "You";  // the player in the ranking

    static constexpr int TreasuerProgressMaxValue = 5;
    static constexpr int TreasureGetGold = 300;
    static constexpr int ReviveNeedGold = 200;
    static constexpr int RewardGetGold = 50;
    static constexpr int RewardGetStar = 10;
    static constexpr int RewardGetProp = 1;
    static constexpr int specialShowTime = 120;  // seconds of play between special drawers

    // Animation timings in seconds.
    static constexpr float boxMoveTimeAll = 0.4f;
    static constexpr float boxMoveWaitTime = 0.3f;
    static constexpr float boxMoveTime = 0.2f;
    static constexpr float moveCompoundTime = 0.25f;
    static constexpr float moveRemoveTime = 1.25f;
    static constexpr float CompoundTime = 0.25f;
    static constexpr float CompoundBoxWaitCloseTime = 0.75f;
    static constexpr float starFlyTime = 1.0f;
    static constexpr float starIntervalTime = 0.1f;
    static constexpr float LockflyTime = 1.0f;
    static constexpr float itemMoveTimeAll = 0.25f;
    static constexpr float itemMoveTime = 0.05f;
    static constexpr float itemScaleTime = 1.0f / 15.0f;
    static constexpr float itemFirstTime = 0.95f;
    static constexpr float specialHideTime = 2.0f;
    static constexpr float JarStartSpeed = 1.0f;
    static constexpr float RefreshFxTime = 2.0f;

    // Loads every persisted value silently, registers its saver, counts this launch (the only
    // write at start-up) and takes LevelMax and ItemMax from the tables.
    void Init() override;

    // The level table row that level n plays: n up to LevelMax, then the rows after ignoreLevel
    // in turn. A table of no more than ignoreLevel rows has nothing to cycle: its last row repeats.
    static int WrapLevel(int n);

    // The store keys: App::SaveKey + suffix, and the per-theme patterns.
    static std::string SaveKeyOf(std::string_view suffix);
    static std::string ThemeADTimeKey(int themeIndex);
    static std::string ThemeLockKey(int themeIndex);

private:
    // Loads `value` from the integer store under `key` without notifying, then keeps it saved.
    void Bind(ObservableValue<int>& value, const std::string& key, int defaultValue);
    void Bind(ObservableValue<bool>& value, const std::string& key, bool defaultValue);

    UnregisterList savers_;
};
