// Text asset loader: the whole file as UTF-8 text.
#include "engine/assets/TextAsset.h"

namespace eng {

std::vector<std::string> AssetTraits<TextAsset>::Extensions() {
    return {".txt", ".tsv", ".csv", ".json", ".bytes"};
}

std::shared_ptr<const TextAsset> AssetTraits<TextAsset>::Load(const AssetSource& source) {
    auto text = source.ReadText();
    if (!text) return nullptr;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text->starts_with(kBom)) text->erase(0, kBom.size());
    return std::make_shared<const TextAsset>(TextAsset{source.path, std::move(*text)});
}

}  // namespace eng
