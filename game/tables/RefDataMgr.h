// The game's table list: InitBasic loads the eight tables, in their fixed order, at start-up.
// A Singleton; runs once on the main thread before any manager reads a table.
#pragma once

#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/tables/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr, public Singleton<RefDataMgr> {
public:
    RefDataMgr() = default;

    // Loads shop, levelconfig, levelprefabconfig, itemprefabconfig, heronameconfig, spriteconfig,
    // propconfig and skinconfig into their row classes' caches. Complete when it returns; every
    // problem is logged and the remaining tables still load.
    void InitBasic();

    // The names of the tables InitBasic loads, in its order ("shop", "levelconfig", ...).
    static std::vector<std::string> TableNames();

    // Empties every cache InitBasic fills. The game never does; tests and tools that load the
    // tables more than once do.
    static void ClearAll();
};
