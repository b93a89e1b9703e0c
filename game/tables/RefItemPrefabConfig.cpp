// Reads the itemprefabconfig row and looks rows up by key.
#include "game/tables/RefItemPrefabConfig.h"

#include <string>

#include "engine/core/Log.h"

// Fills an item row from the shared cells and finds rows by ID in the static cache; an unknown ID,
// or a look-up before loading, logs an error and gives nullptr.
void RefItemPrefabConfig::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    ID = GetInt("ID");
    PrefabPath = GetString("PrefabPath");
    Name = GetString("Name");
}

std::shared_ptr<RefItemPrefabConfig> RefItemPrefabConfig::GetRef(int key) {
    if (std::shared_ptr<RefItemPrefabConfig> row = cacheMap.Find(key)) return row;
    eng::Log::Error("error RefItemPrefabConfig key:" + std::to_string(key));
    return nullptr;
}
