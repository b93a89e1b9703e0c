// Reads the skinconfig row and looks rows up by key.
#include "game/tables/RefSkinConfig.h"

#include <string>

#include "engine/core/Log.h"

// Fills one theme row by column name and finds rows by theme number. The getters receive a column
// name but not the cells, so the RefBase call that takes the row has to stay first.
void RefSkinConfig::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    ID = GetInt("ID");
    MainImg = GetString("MainImg");
    MinImg = GetString("MinImg");
    drawer = GetString("drawer");
    floor = GetString("floor");
    wall = GetString("wall");
    ADTimes = GetInt("ADTimes");
    Cost = GetInt("Cost");
}

std::shared_ptr<RefSkinConfig> RefSkinConfig::GetRef(int key) {
    if (std::shared_ptr<RefSkinConfig> row = cacheMap.Find(key)) return row;
    eng::Log::Error("error RefSkillConfig key:" + std::to_string(key));
    return nullptr;
}
