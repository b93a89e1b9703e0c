// Reads the levelconfig row and looks rows up by key.
#include "game/tables/RefLevelConfig.h"

#include <string>

#include "engine/core/Log.h"

// Reads a level row field by field and finds rows by level number, handing out the cached instance
// itself.
void RefLevelConfig::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    Level = GetInt("Level");
    BoxID = GetInt("BoxID");
    BoxCount = GetInt("BoxCount");
    UnlockBoxCount = GetInt("UnlockBoxCount");
    OneBoxCounnt = GetInt("OneBoxCounnt");
    OneBoxHirerarchy = GetInt("OneBoxHirerarchy");
    ItemCount = GetInt("ItemCount");
    // The leading `::` picks the enumeration, as the plain name is the field inside this class. An
    // empty cell gives Normal (0); "down" and "1" both give Down.
    LevelType = GetEnum<::LevelType>("LevelType");
    LevelTime = GetInt("LevelTime");
}

std::shared_ptr<RefLevelConfig> RefLevelConfig::GetRef(int key) {
    if (std::shared_ptr<RefLevelConfig> row = cacheMap.Find(key)) return row;
    eng::Log::Error("error RefLevelConfig key:" + std::to_string(key));
    return nullptr;
}
