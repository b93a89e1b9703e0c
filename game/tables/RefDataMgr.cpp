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
