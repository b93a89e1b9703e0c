// Table load order matters to nobody at run time but keeps the start-up log stable.
#include "game/tables/RefDataMgr.h"

#include "game/tables/RefHeroNameConfig.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"
#include "game/tables/RefPropConfig.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefSkinConfig.h"
#include "game/tables/RefSpriteConfig.h"

// Fills the static row caches of the table classes, one after another, through the inherited
// LoadGeneric. The same eight classes are listed by hand in InitBasic, TableNames and ClearAll, so
// a new table has to be added to all three, and at the same position in the first two.
void RefDataMgr::InitBasic() {
    LoadGeneric(RefShop::cacheMap);
    LoadGeneric(RefLevelConfig::cacheMap);
    LoadGeneric(RefLevelPrefabConfig::cacheMap);
    LoadGeneric(RefItemPrefabConfig::cacheMap);
    LoadGeneric(RefHeroNameConfig::cacheMap);
    LoadGeneric(RefSpriteConfig::cacheMap);
    LoadGeneric(RefPropConfig::cacheMap);
    LoadGeneric(RefSkinConfig::cacheMap);
}

std::vector<std::string> RefDataMgr::TableNames() {
    return {D2TableMgr::TableName<RefShop>(),
            D2TableMgr::TableName<RefLevelConfig>(),
            D2TableMgr::TableName<RefLevelPrefabConfig>(),
            D2TableMgr::TableName<RefItemPrefabConfig>(),
            D2TableMgr::TableName<RefHeroNameConfig>(),
            D2TableMgr::TableName<RefSpriteConfig>(),
            D2TableMgr::TableName<RefPropConfig>(),
            D2TableMgr::TableName<RefSkinConfig>()};
}

// Without this, a second load would merge into the first: RefCacheMap::Set replaces rows with
// equal keys in place, and rows whose key is absent from the new text would stay.
void RefDataMgr::ClearAll() {
    RefShop::cacheMap.Clear();
    RefLevelConfig::cacheMap.Clear();
    RefLevelPrefabConfig::cacheMap.Clear();
    RefItemPrefabConfig::cacheMap.Clear();
    RefHeroNameConfig::cacheMap.Clear();
    RefSpriteConfig::cacheMap.Clear();
    RefPropConfig::cacheMap.Clear();
    RefSkinConfig::cacheMap.Clear();
}
