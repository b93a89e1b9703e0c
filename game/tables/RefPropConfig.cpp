// Reads the propconfig row and looks rows up by key.
#include "game/tables/RefPropConfig.h"

#include "engine/core/Log.h"

// Fills one prop row from its named columns once RefBase has been handed the cells; GetRef
// searches cacheMap and logs a miss with the enum's name, not its number.
void RefPropConfig::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    PropState = GetEnum<::PropState>("PropState");
    Icon = GetString("Icon");
    Desc = GetString("Desc");
}

std::shared_ptr<RefPropConfig> RefPropConfig::GetRef(::PropState key) {
    if (std::shared_ptr<RefPropConfig> row = cacheMap.Find(key)) return row;
    eng::Log::Error("error PropConfig key:" + RefEnum<::PropState>::Name(key));
    return nullptr;
}
