// The guide framework's system: maps each step to its finger method and screen-position provider,
// and advances the model's step.
#pragma once

#include <map>
#include <string>

#include "game/core/ILogInterface.h"
#include "game/core/LogTool.h"
#include "game/guide/GuideData.h"
#include "game/guide/GuideInfo.h"
#include "game/tables/RefEnum.h"

template <class T>
class GuideSystem : public ILogInterface {
public:
    explicit GuideSystem(GuideData<T>& model) : guideModule(model) {}
    ~GuideSystem() override = default;

    GuideData<T>& guideModule;
    std::map<T, GuideInfo<T>> guideDict;

    virtual void InitGuideDict() = 0;

    // Advances past `type` when it is the current step or later (End never completes).
    virtual void CompleteGuide(T type) = 0;

    // Adds an entry only when the step has none yet.
    virtual void SetGuideInfo(T guideType, FingerGuideMethod method, IGuideInterface<T>* provider) {
        guideDict.try_emplace(guideType, GuideInfo<T>{guideType, method, provider});
    }

    // Sets the step's provider; a step without an entry is logged and left alone.
    virtual void SetGuideInterface(T guideType, IGuideInterface<T>* provider) {
        const auto it = guideDict.find(guideType);
        if (it == guideDict.end()) {
            LogTool::ErrLog(*this, "guideDict GuideType:" + RefEnum<T>::Name(guideType) + " is not init");
            return;
        }
        it->second.GuideInterface = provider;
    }

    const GuideInfo<T>* FindGuideInfo(T guideType) const {
        const auto it = guideDict.find(guideType);
        return it == guideDict.end() ? nullptr : &it->second;
    }
};
