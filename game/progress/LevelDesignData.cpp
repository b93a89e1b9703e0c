// Loading order follows the saved-game layout: launch count first, then level and props, then
// currencies and theme, then the per-theme lists sized from the theme table.
#include "game/progress/LevelDesignData.h"

#include "game/core/LogTool.h"
#include "game/core/SaturatingAdd.h"
#include "game/progress/StorageBoolData.h"
#include "game/progress/StorageIntData.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefSkinConfig.h"

std::string LevelDesignData::SaveKeyOf(std::string_view suffix) {
    return std::string(App::SaveKey) + std::string(suffix);
}

std::string LevelDesignData::ThemeADTimeKey(int themeIndex) {
    return SaveKeyOf("_ThemeIDADTime_") + std::to_string(themeIndex);
}

std::string LevelDesignData::ThemeLockKey(int themeIndex) {
    return SaveKeyOf("_ThemeIDLock_") + std::to_string(themeIndex);
}

int LevelDesignData::WrapLevel(int n) {
    if (n <= LevelMax) return n;
    if (LevelMax <= ignoreLevel) return LevelMax;
    return ignoreLevel + (n - LevelMax - 1) % (LevelMax - ignoreLevel) + 1;
}

void LevelDesignData::Bind(ObservableValue<int>& value, const std::string& key, int defaultValue) {
    // Utilities live as long as the container, which outlives its models.
    const StorageIntData& ints = GetUtility<StorageIntData>();
    value.SetValueWithoutEvent(ints.GetLocalValue(key, defaultValue));
    savers_.Add(value.Register([&ints, key](const int& v) { ints.SetLocalValue(key, v); }));
}

void LevelDesignData::Bind(ObservableValue<bool>& value, const std::string& key,
                           bool defaultValue) {
    const StorageBoolData& bools = GetUtility<StorageBoolData>();
    value.SetValueWithoutEvent(bools.GetLocalValue(key, defaultValue));
    savers_.Add(value.Register([&bools, key](const bool& v) { bools.SetLocalValue(key, v); }));
}

void LevelDesignData::Init() {
    Bind(GameCount, SaveKeyOf("_GameCount"), 0);
    AddSaturating(GameCount, 1);

    Bind(CurrentLevel, SaveKeyOf("_CurrentLevel"), 1);
    Bind(ClearCount, SaveKeyOf("_ChuiCount"), 0);
    Bind(ChangeCount, SaveKeyOf("_BianCount"), 0);
    Bind(FreezingCount, SaveKeyOf("_DongCount"), 0);
    Bind(SortAllCount, SaveKeyOf("_HuanCount"), 0);

    propCountDic = {
        {PropState::Clear, &ClearCount},
        {PropState::Change, &ChangeCount},
        {PropState::Freezing, &FreezingCount},
        {PropState::SortAll, &SortAllCount},
    };

    Bind(StarCount, SaveKeyOf("_StarCount"), 0);
    Bind(GoldCount, SaveKeyOf("_GoldCount"), 0);
    Bind(TreasuerProgress, SaveKeyOf("_TreasureCount"), 0);
    Bind(ThemeID, SaveKeyOf("_ThemeID"), 0);

    // Both lists get all their entries before any saver holds on to one.
    const int themeCount = static_cast<int>(RefSkinConfig::cacheMap.Count());
    ThemeIDADTimes.clear();
    ThemeIDLock.clear();
    for (int i = 0; i < themeCount; ++i) ThemeIDADTimes.emplace_back(0);
    for (int i = 0; i < themeCount; ++i) {
        std::shared_ptr<RefSkinConfig> row = RefSkinConfig::GetRef(i + 1);
        if (!row) {
            // Keys other than 1..n: GetRef has reported it. The theme window lists rows by
            // position, so the row it shows at this index is the one whose counter this is.
            row = RefSkinConfig::cacheMap.At(static_cast<std::size_t>(i)).second;
            LogTool::WarnLog(*this, "theme " + std::to_string(i) + " has no row with key " +
                                        std::to_string(i + 1) + "; using the table's row " +
                                        std::to_string(row->ID) + " at that position");
        }
        Bind(ThemeIDADTimes[static_cast<std::size_t>(i)], ThemeADTimeKey(i), row->ADTimes);
    }
    for (int i = 0; i < themeCount; ++i) ThemeIDLock.emplace_back(false);
    for (int i = 0; i < themeCount; ++i)
        Bind(ThemeIDLock[static_cast<std::size_t>(i)], ThemeLockKey(i), i == 0);

    LevelMax = static_cast<int>(RefLevelConfig::cacheMap.Count());
    ItemMax = static_cast<int>(RefItemPrefabConfig::cacheMap.Count());
}
