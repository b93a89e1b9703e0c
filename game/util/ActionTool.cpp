// The pulse follows the frame clock exactly: the frame that ends the growth also takes the first
// shrink step, so the peak frame is just short of scaleValue unless a frame lands on the half.
#include "game/util/ActionTool.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/WeakRef.h"
#include "game/util/EaseCurves.h"

eng::Routine ActionTool::ShowScaleOnesAction(eng::Transform* node, float allTime,
                                             float scaleValue) {
    eng::WeakRef<eng::Transform> target = node;
    const float half = allTime / 2.0f;
    const auto progress = [half](float t) {
        const float p = half > 0.0f ? std::min(t / half, 1.0f) : 1.0f;
        return LinearCurve::Instance().Evaluate(p);
    };
    float t = 0.0f;
    while (t < half) {
        if (!target) co_return;
        t += eng::Time::DeltaTime();
        target->SetLocalScale(glm::vec3(1.0f + progress(t) * (scaleValue - 1.0f)));
        co_await eng::NextFrame{};
    }
    t = 0.0f;
    do {
        if (!target) co_return;
        t += eng::Time::DeltaTime();
        target->SetLocalScale(glm::vec3(scaleValue + progress(t) * (1.0f - scaleValue)));
        co_await eng::NextFrame{};
    } while (t < half);
}
