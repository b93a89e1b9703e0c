// The game's table list: InitBasic loads the eight tables, in their fixed order, at start-up.
// A Singleton; runs once on the main thread before any manager reads a table.
#pragma once

#include "game/core/Singleton.h"
#include "game/tables/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr, public Singleton<RefDataMgr> {
public:
    RefDataMgr() = default;

    // Loads shop, levelconfig, levelprefabconfig, itemprefabconfig, heronameconfig, spriteconfig,
    // propconfig and skinconfig into their row classes' caches. Complete when it returns; every
    // problem is logged and the remaining tables still load.
    void InitBasic();
};
