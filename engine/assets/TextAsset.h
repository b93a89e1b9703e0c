// A text file loaded by path ("refdata/levelconfig" reads refdata/levelconfig.txt): the
// configuration tables and other plain text. Loaded by the asset database without registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"

namespace eng {

struct TextAsset {
    std::string path;  // the logical path it was loaded from
    std::string text;  // the file's contents, UTF-8, without a byte order mark
};

template <>
struct AssetTraits<TextAsset> {
    // Tried in this order: ".txt", ".tsv", ".csv", ".json", ".bytes".
    static std::vector<std::string> Extensions();
    static std::shared_ptr<const TextAsset> Load(const AssetSource& source);
};

}  // namespace eng
