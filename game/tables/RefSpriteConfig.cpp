// Reads the spriteconfig row and looks rows up by key.
#include "game/tables/RefSpriteConfig.h"

#include "engine/core/Log.h"

// Fills one sprite row by column name and finds rows by lookup name.
void RefSpriteConfig::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    ImageName = GetString("ImageName");
    ImageSprite = GetString("ImageSprite");
}

std::shared_ptr<RefSpriteConfig> RefSpriteConfig::GetRef(std::string_view key) {
    if (std::shared_ptr<RefSpriteConfig> row = cacheMap.Find(key)) return row;
    // The view is copied into a string because a literal and a string_view cannot be joined with
    // +.
    eng::Log::Error("error RefSpriteConfig key:" + std::string(key));
    return nullptr;
}
