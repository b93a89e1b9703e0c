// Added-time flight and the animation event relay.
#include "game/scene/AddTimeEffectComponent.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

// Joins two tween stages by an animation event. Awake points the relays beneath the component at
// it, ShowEffect saves the end point and callback and starts the animator, and a relay hands the
// animator's event to OnModelAnimationEvent, which runs the closing flight. The stages share
// tween_, endPos and endCallBack, so ShowEffect has to come first. An event is dropped when target
// is gone or does not implement IAnimationInter.
void ModelAnimationRelay::OnAnimationEvent(std::string_view, std::string_view argument) {
    if (auto* receiver = dynamic_cast<IAnimationInter*>(target.Get()))
        receiver->OnModelAnimationEvent(transform(), argument);
}

void AddTimeEffectComponent::Awake() {
    effect = gameObject().GetComponentInChildren<eng::ParticleSystem>(true);
    planAniamtion = gameObject().GetComponentInChildren<eng::Animator>(true);
    for (ModelAnimationRelay* relay :
         gameObject().GetComponentsInChildren<ModelAnimationRelay>(true))
        relay->target = this;
}

void AddTimeEffectComponent::ShowEffect(const glm::vec3& to, std::function<void()> callback) {
    endPos = to;
    endCallBack = std::move(callback);
    // An earlier sequence may still be scaling this transform; two running at once would fight
    // over it.
    tween_.Kill();
    // The sequence can outlive the component, so its callback holds a weak reference and tests it
    // before use.
    eng::WeakRef<AddTimeEffectComponent> self(this);
    tween_ = eng::Tweens::CreateSequence()
                 .Append(eng::Tweens::Scale(transform(), 1.2f, 0.2f))
                 .AppendCallback([self] {
                     AddTimeEffectComponent* c = self.Get();
                     if (!c) return;
                     if (eng::Animator* a = c->planAniamtion.Get()) {
                         a->SetEnabled(true);
                         a->Rebind();
                     }
                     if (eng::ParticleSystem* p = c->effect.Get()) p->Play();
                 });
}

void AddTimeEffectComponent::OnModelAnimationEvent(eng::Transform&, std::string_view) {
    if (eng::ParticleSystem* p = effect.Get()) p->Stop();
    tween_.Kill();
    eng::WeakRef<AddTimeEffectComponent> self(this);
    tween_ = eng::Tweens::CreateSequence()
                 .Append(eng::Tweens::Scale(transform(), 0.8f, 0.2f))
                 .Append(eng::Tweens::Move(transform(), endPos, 0.5f))
                 .AppendCallback([self] {
                     if (AddTimeEffectComponent* c = self.Get(); c && c->endCallBack)
                         c->endCallBack();
                 });
}
