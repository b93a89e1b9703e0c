// The game's move-guide model: GuideData over GameGuideType under "Tamblerox_GameGuide",
// starting at MoveItem on a fresh install.
#pragma once

#include <string>

#include "game/guide/GuideData.h"
#include "game/guide/GuideTypes.h"

class GameGuideData : public GuideData<GameGuideType> {
public:
    GameGuideData() : GuideData(std::string(App::SaveKey) + "_GameGuide", GameGuideType::MoveItem) {}
};
