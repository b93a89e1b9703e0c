// Reads the shop row.
#include "game/tables/RefShop.h"

// Fills one shop entry by column name, after RefBase has been handed the row's cells.
void RefShop::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    ItemId = GetInt("ItemId");
    UnLockType = GetEnum<::UnLockType>("UnLockType");
    Param = GetInt("Param");
    Desc = GetString("Desc");
}
