// The first-level move guide: one GuideMove step (MoveItem) that the first successful move
// completes. Only the very first launch at level 1 shows it.
#pragma once

#include "game/guide/GameGuideData.h"
#include "game/guide/GuideSystem.h"

class GameGuideSystem : public GuideSystem<GameGuideType> {
public:
    // launchCount: the progress model's GameCount; rowLevel: the Level of the current level's
    // table row (0 when none loaded).
    GameGuideSystem(GameGuideData& model, int launchCount, int rowLevel) : GuideSystem(model) {
        InitGuideDict();
        RegisterGuide(launchCount, rowLevel);
    }

    void InitGuideDict() override {
        SetGuideInfo(GameGuideType::Init, FingerGuideMethod::None, nullptr);
        SetGuideInfo(GameGuideType::MoveItem, FingerGuideMethod::GuideMove, nullptr);
        SetGuideInfo(GameGuideType::End, FingerGuideMethod::None, nullptr);
    }

    // Not on the first launch, or past level 1: the guide is over for this run (not stored).
    void RegisterGuide(int launchCount, int rowLevel) {
        if (launchCount != 1) {
            guideModule.GuideType.SetValueWithoutEvent(GameGuideType::End);
        } else if (rowLevel > 1) {
            CheckCurrentGuideType(GameGuideType::MoveItem);
        }
    }

    void CheckCurrentGuideType(GameGuideType type) {
        if (type != GameGuideType::End && type >= guideModule.GuideType.Value())
            guideModule.GuideType.SetValueWithoutEvent(Next(type));
    }

    void CompleteGuide(GameGuideType type) override {
        if (type == GameGuideType::End || type < guideModule.GuideType.Value()) return;
        guideModule.IsComplete.SetValue(false);
        guideModule.GuideType.SetValue(Next(type));
    }

private:
    static GameGuideType Next(GameGuideType type) {
        return static_cast<GameGuideType>(static_cast<int>(type) + 1);
    }
};
