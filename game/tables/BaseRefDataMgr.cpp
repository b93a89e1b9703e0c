// Text assets for the table loader, through RefTextSource.
#include "game/tables/BaseRefDataMgr.h"

#include "game/tables/RefTextSource.h"

// Turns a table name into a path, fetches its text and calls the callback exactly once before
// returning. The asset carries the bare table name, not the path.
void BaseRefDataMgr::Load_RefData(
    std::string_view name, const std::function<void(const std::optional<TableAsset>&)>& callback) {
    const std::string path = RefDataPath(name);
    std::optional<std::string> text = RefTextSource::Load(path);
    if (!text) {
        eng::Log::Error("Failed Load_RefData from " + path);
        callback(std::nullopt);
        return;
    }
    callback(TableAsset{std::string(name), std::move(*text)});
}
