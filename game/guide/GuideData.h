// The persistent guide model: the current step and the completion flag, loaded through the enum
// and bool storage utilities under key + "_GuideType" and key + "_Complete" and stored on change.
#pragma once

#include <string>

#include "game/core/App.h"
#include "game/core/ObservableValue.h"
#include "game/progress/StorageBoolData.h"
#include "game/progress/StorageEnumData.h"

template <class T>
class GuideData : public IModel {
public:
    GuideData(std::string key, T defaultValue) : key(std::move(key)), defaultValue(defaultValue) {}

    ObservableValue<T> GuideType{};
    ObservableValue<bool> IsComplete{false};
    std::string key;
    T defaultValue{};

    std::string GuideTypeKey() const { return key + "_GuideType"; }
    std::string CompleteKey() const { return key + "_Complete"; }

    // Loads both values silently and registers their savers.
    void Init() override {
        auto& enums = GetUtility<StorageEnumData>();
        auto& bools = GetUtility<StorageBoolData>();
        GuideType.SetValueWithoutEvent(enums.template GetLocalValue<T>(GuideTypeKey(), defaultValue));
        savers_.Add(GuideType.Register([this](const T& value) {
            GetUtility<StorageEnumData>().SetLocalValue(GuideTypeKey(), value);
        }));
        IsComplete.SetValueWithoutEvent(bools.GetLocalValue(CompleteKey(), false));
        savers_.Add(IsComplete.Register([this](const bool& value) {
            GetUtility<StorageBoolData>().SetLocalValue(CompleteKey(), value);
        }));
    }

private:
    UnregisterList savers_;
};
