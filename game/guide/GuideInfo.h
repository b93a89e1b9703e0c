// One guide step's entry: the finger method and the provider of its screen positions.
#pragma once

#include "game/guide/GuideTypes.h"
#include "game/guide/IGuideInterface.h"

template <class T>
struct GuideInfo {
    T GuideType{};
    FingerGuideMethod GuideMethod = FingerGuideMethod::None;
    // Not owned; the provider (a process-wide manager) outlives the guide or clears itself.
    IGuideInterface<T>* GuideInterface = nullptr;
};
