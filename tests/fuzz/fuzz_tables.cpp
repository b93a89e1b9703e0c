// libFuzzer target for the table parser and loader: arbitrary bytes as a table's text, parsed with
// varying field and content lines and loaded into every game row class. Checks the parser's
// invariants (unique row names, one cell per field) and that the loader leaves no state behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/tables/BaseRefDataMgr.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefPropConfig.h"
#include "game/tables/RefSpriteConfig.h"
#include "game/tables/RefText.h"
#include "game/tables/RefTextSource.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckParse(std::string_view text, int fieldLine, int contentLine) {
    const ParsedTable table = D2TableMgr::LoadTableByText("fuzz", text, fieldLine, contentLine);
    std::set<std::string> names;
    std::size_t cellCount = 0;
    for (const ParsedTable::Row& row : table) {
        Check(names.insert(row.name).second);
        if (cellCount == 0) cellCount = row.cells.size();
        Check(row.cells.size() == cellCount);  // every row has exactly the table's fields
        for (const auto& [field, cell] : row.cells)
            Check(RefText::Trim(cell).size() == cell.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckParse(text, 2, 3);
    if (size >= 2) CheckParse(text.substr(2), data[0] % 6, data[1] % 6);

    // The same bytes as every table of the game, through the real loader.
    const std::string copy(text);
    RefTextSource::Set([&copy](std::string_view) { return std::optional<std::string>(copy); });
    RefDataMgr::Instance().InitBasic();
    RefTextSource::Reset();
    Check(BaseRefDataMgr::pendings == 0);
    Check(!RefBase::lineValue.has_value());
    for (const auto& [level, row] : RefLevelConfig::cacheMap)
        Check(RefLevelConfig::GetRef(level) == row);
    for (const auto& [prop, row] : RefPropConfig::cacheMap)
        Check(RefPropConfig::GetRef(prop) == row);
    for (const auto& [name, row] : RefSpriteConfig::cacheMap)
        Check(RefSpriteConfig::GetRef(name) == row);
    RefDataMgr::ClearAll();
    return 0;
}
