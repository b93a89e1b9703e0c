// Reads the heronameconfig row.
#include "game/tables/RefHeroNameConfig.h"

// Stores the cells through RefBase, then reads the trimmed name.
void RefHeroNameConfig::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    Name = GetString("Name");
}
