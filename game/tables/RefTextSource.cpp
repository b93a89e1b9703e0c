// The default text source reads files under the asset root; the source itself is one process-wide
// slot, set before loading (start-up or a test) and read on the main thread.
#include "game/tables/RefTextSource.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/Paths.h"

namespace {

RefTextSource::Source& CurrentSource() {
    static RefTextSource::Source source;
    return source;
}

}  // namespace

void RefTextSource::Set(Source source) {
    CurrentSource() = std::move(source);
}

std::optional<std::string> RefTextSource::Load(std::string_view path) {
    const Source& source = CurrentSource();
    return source ? source(path) : LoadFromAssetRoot(path);
}

std::optional<std::string> RefTextSource::LoadFromAssetRoot(std::string_view path) {
    return LoadFromFolder(eng::Paths::AssetRoot(), path);
}

std::optional<std::string> RefTextSource::LoadFromFolder(const std::filesystem::path& root,
                                                         std::string_view path) {
    const std::filesystem::path file = root / (std::string(path) + ".txt");
    // A folder in a table's place opens but throws on the first read: it is missing as a table.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}
