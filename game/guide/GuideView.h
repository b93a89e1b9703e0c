// The finger of a guide: one "Finger_UI" from the UI pool under a parent rect, shown and moved by
// the step's finger method with the points its provider gives. Lives as long as its window; the
// finger routine runs on CoDelegator and ends with the view. Main thread only.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/RectTransform.h"
#include "game/core/App.h"
#include "game/core/CoDelegator.h"
#include "game/core/EventRecords.h"
#include "game/core/UnregisterHandle.h"
#include "game/guide/GuideData.h"
#include "game/guide/GuideSystem.h"
#include "game/ui/UIRootTwoD.h"
#include "game/util/ObjectPool.h"
#include "game/util/Util.h"

template <class T>
class GuideView {
public:
    // Takes the finger (hidden) and listens to the model's step, its completion and the refresh
    // record with the model's key. `parent` is the full-screen rect the finger moves in.
    GuideView(eng::RectTransform& parentRect, GuideData<T>& model, GuideSystem<T>& system)
        : parent(&parentRect), guideData(&model), guideSystem(&system) {
        if (eng::GameObject* f = ObjectPool::Instance().Get("UI", "Finger_UI", &parentRect, true)) {
            f->transform().SetLocalScale(glm::vec3(0.5f));
            f->SetActive(false);
            finger = f;
        }
        handles_.Add(model.GuideType.Register([this](const T&) { UpdateView(); }));
        handles_.Add(model.IsComplete.Register([this](const bool&) { UpdateView(); }));
        handles_.Add(App::Instance().RegisterEvent<GuideRefreshView>([this](const GuideRefreshView& e) {
            if (e.key == guideData->key) UpdateView();
        }));
    }
    // Stops the finger and gives it back to the pool.
    ~GuideView() {
        StopRoutine();
        if (eng::GameObject* f = finger.Get()) ObjectPool::Instance().Recycle(f, true);
    }
    GuideView(const GuideView&) = delete;
    GuideView& operator=(const GuideView&) = delete;

    eng::WeakRef<eng::RectTransform> parent;
    eng::WeakRef<eng::GameObject> finger;
    eng::RoutineHandle coDelegators;
    GuideData<T>* guideData;
    GuideSystem<T>* guideSystem;

    // Shows the current step's finger, or hides it when the step is complete, has no provider,
    // may not show, or has no finger.
    void UpdateView() {
        const T type = guideData->GuideType.Value();
        const GuideInfo<T>* info = guideSystem->FindGuideInfo(type);
        IGuideInterface<T>* provider = info ? info->GuideInterface : nullptr;
        if (guideData->IsComplete.Value() || !provider || !provider->CanShowGuide(type) ||
            info->GuideMethod == FingerGuideMethod::None) {
            HideFinger();
            return;
        }
        switch (info->GuideMethod) {
            case FingerGuideMethod::GuidePress:
                if (auto* press = dynamic_cast<IGuidePressInterface<T>*>(provider)) {
                    StopRoutine();
                    coDelegators = CoDelegator::Start(CoFollowPress(press, type), "GuidePress",
                                                      owner_.Lifetime());
                }
                break;
            case FingerGuideMethod::GuideMove:
            case FingerGuideMethod::GuideMoveRepeating:
                if (auto* move = dynamic_cast<IGuideMoveInterface<T>*>(provider)) {
                    glm::vec3 start(0.0f), end(0.0f);
                    float time = 1.5f;
                    move->GetMoveInfo(type, start, end, time);
                    if (info->GuideMethod == FingerGuideMethod::GuideMove)
                        FingerGuideMove(start, end, time);
                    else
                        FingerGuideMoveRepeating(start, end, time);
                }
                break;
            case FingerGuideMethod::GuidePressWithoutUI:
                if (auto* press = dynamic_cast<IGuidePressInterface<T>*>(provider)) {
                    StopRoutine();
                    glm::vec3 at(0.0f);
                    press->GetStartPos(type, at);
                    FingerWorldGuidePress(at);
                }
                break;
            case FingerGuideMethod::None:
                break;
        }
    }

    // The finger at a screen point (pixels), in the parent's plane.
    void FingerGuidePress(const glm::vec3& screenPoint) {
        eng::GameObject* f = ShowAtOrigin();
        glm::vec2 local;
        if (f && ToLocal(screenPoint, local))
            f->transform().SetLocalPosition(glm::vec3(local, 0.0f));
    }

    // The finger at a world point, turned to face along the main camera's view.
    void FingerWorldGuidePress(const glm::vec3& worldPoint) {
        eng::GameObject* f = finger.Get();
        if (!f) return;
        f->SetActive(true);
        f->transform().SetPosition(worldPoint);
        if (eng::Camera* camera = eng::Camera::Main())
            f->transform().SetRotation(Util::GetLookTarget(
                f->transform(), f->transform().Position() - camera->Forward()));
    }

    // Slides from start to end in `time` seconds, jumps back and repeats until stopped.
    void FingerGuideMove(const glm::vec3& start, const glm::vec3& end, float time) {
        StartSlide(start, end, time, false);
    }
    // Slides back and forth between the two points.
    void FingerGuideMoveRepeating(const glm::vec3& start, const glm::vec3& end, float time) {
        StartSlide(start, end, time, true);
    }

    void HideFinger() {
        StopRoutine();
        if (eng::GameObject* f = finger.Get()) f->SetActive(false);
    }

    bool IsFingerShown() const {
        const eng::GameObject* f = finger.Get();
        return f && f->IsActiveSelf();
    }

private:
    void StopRoutine() {
        if (coDelegators && CoDelegator::HasInstance()) CoDelegator::Stop(coDelegators);
        coDelegators = {};
    }

    eng::GameObject* ShowAtOrigin() {
        StopRoutine();
        eng::GameObject* f = finger.Get();
        if (!f) return nullptr;
        f->SetActive(true);
        f->transform().SetLocalPosition(glm::vec3(0.0f));
        return f;
    }

    bool ToLocal(const glm::vec3& screen, glm::vec2& local) const {
        const eng::RectTransform* rect = parent.Get();
        UIRootTwoD* root = UIRootTwoD::Instance();
        const eng::Camera* camera = root ? root->UICamera.Get() : nullptr;
        return rect && camera && rect->ScreenPointToLocalPoint(glm::vec2(screen), camera, local);
    }

    void StartSlide(const glm::vec3& start, const glm::vec3& end, float time, bool backAndForth) {
        eng::GameObject* f = ShowAtOrigin();
        glm::vec2 from, to;
        if (!f || !ToLocal(start, from) || !ToLocal(end, to)) return;
        f->transform().SetLocalPosition(glm::vec3(from, 0.0f));
        coDelegators = CoDelegator::Start(CoSlide(glm::vec3(from, 0.0f), glm::vec3(to, 0.0f), time,
                                                  backAndForth),
                                          "GuideMove", owner_.Lifetime());
    }

    // Moves the finger by speed x frame time; an arrival is shown for its frame before the jump
    // back to the start (or the turn, going back and forth).
    eng::Routine CoSlide(glm::vec3 from, glm::vec3 to, float time, bool backAndForth) {
        const float speed = time > 0.0f ? glm::distance(from, to) / time : 0.0f;
        glm::vec3 target = to;
        bool arrived = false;
        for (;;) {
            co_await eng::NextFrame{};
            eng::GameObject* f = finger.Get();
            if (!f) co_return;
            eng::Transform& t = f->transform();
            if (arrived) {
                t.SetLocalPosition(from);
                arrived = false;
                continue;
            }
            const glm::vec3 at = t.LocalPosition();
            const glm::vec3 gap = target - at;
            const float left = glm::length(gap);
            const float step = speed * eng::Time::DeltaTime();
            if (left > step && speed > 0.0f) {
                t.SetLocalPosition(at + gap / left * step);
                continue;
            }
            t.SetLocalPosition(target);
            if (backAndForth) target = target == to ? from : to;
            else arrived = true;
        }
    }

    eng::Routine CoFollowPress(IGuidePressInterface<T>* press, T type) {
        for (;;) {
            glm::vec3 at(0.0f);
            press->GetStartPos(type, at);
            eng::GameObject* f = finger.Get();
            if (!f) co_return;
            f->SetActive(true);
            f->transform().SetLocalPosition(glm::vec3(0.0f));
            glm::vec2 local;
            if (ToLocal(at, local)) f->transform().SetLocalPosition(glm::vec3(local, 0.0f));
            co_await eng::NextFrame{};
        }
    }

    UnregisterList handles_;
    eng::RoutineOwner owner_;
};
