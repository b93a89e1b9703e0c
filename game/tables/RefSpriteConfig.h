// A sprite looked up by name ("Player_Head_<n>") in the UI atlas.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"

// Table "spriteconfig", key column ImageName.
class RefSpriteConfig : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefSpriteConfig";
    // Every row of the table by key, in file order; filled once by RefDataMgr::InitBasic.
    static inline RefCacheMap<std::string, RefSpriteConfig> cacheMap;

    std::string ImageName;    // lookup name (key)
    std::string ImageSprite;  // sprite name in the "UI" atlas

    std::string GetFirstKeyName() const override { return "ImageName"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;

    // The row of a lookup name, or nullptr after logging "error RefSpriteConfig key:" followed by
    // the key.
    static std::shared_ptr<RefSpriteConfig> GetRef(std::string_view key);
};
