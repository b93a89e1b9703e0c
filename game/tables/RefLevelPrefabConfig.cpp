// Reads the levelprefabconfig row and looks rows up by key.
#include "game/tables/RefLevelPrefabConfig.h"

#include <string>

#include "engine/core/Log.h"

// Reads a scene template's row and finds it by the number a level holds in BoxID. GetRef returns
// the cached instance, not a copy, and callers must expect nullptr for an unknown key.
void RefLevelPrefabConfig::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    ID = GetInt("ID");
    PrefabPath = GetString("PrefabPath");
    Name = GetString("Name");
    FloorNum = GetInt("FloorNum");
}

std::shared_ptr<RefLevelPrefabConfig> RefLevelPrefabConfig::GetRef(int key) {
    if (std::shared_ptr<RefLevelPrefabConfig> row = cacheMap.Find(key)) return row;
    eng::Log::Error("error RefLevelPrefabConfig key:" + std::to_string(key));
    return nullptr;
}
