// Where the table loader gets a table's text: a settable source, so tests serve in-memory text and
// the engine's asset database can take over later. Default: <asset root>/<path>.txt on disk.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class RefTextSource {
public:
    // Given an asset path such as "refdata/levelconfig", the decoded text, or nothing when missing.
    using Source = std::function<std::optional<std::string>(std::string_view path)>;

    // Replaces the source; an empty function restores the default.
    static void Set(Source source);
    static void Reset() { Set({}); }

    // The text at `path` from the current source.
    static std::optional<std::string> Load(std::string_view path);

    // The default source: reads eng::Paths::AssetRoot() / (path + ".txt") as UTF-8, dropping a
    // leading byte-order mark. Nothing when the file cannot be read.
    static std::optional<std::string> LoadFromAssetRoot(std::string_view path);
    // The same from another folder (tools and tests that read a source tree's assets).
    static std::optional<std::string> LoadFromFolder(const std::filesystem::path& root,
                                                     std::string_view path);
};
