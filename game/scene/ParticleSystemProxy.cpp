// Particle wrapper of the reward glint.
#include "game/scene/ParticleSystemProxy.h"

ParticleSystemProxy::ParticleSystemProxy(eng::GameObject* effect) : object_(effect) {
    if (!effect) return;
    for (eng::ParticleSystem* ps : effect->GetComponentsInChildren<eng::ParticleSystem>(true))
        systems_.push_back({eng::WeakRef<eng::ParticleSystem>(ps), ps->RingBufferMode()});
}

void ParticleSystemProxy::Play() {
    for (const Entry& e : systems_)
        if (eng::ParticleSystem* ps = e.system.Get()) {
            // Stop() left the mode off, so it is put back before playing; otherwise a second
            // Play() would run without the ring buffer.
            ps->SetRingBufferMode(e.ringBuffer);
            ps->Play();
        }
}

void ParticleSystemProxy::Stop() {
    for (const Entry& e : systems_)
        if (eng::ParticleSystem* ps = e.system.Get()) {
            // Overwrites the live mode, which is why Play() relies on the copy the constructor
            // took.
            ps->SetRingBufferMode(false);
            ps->Stop();
        }
}
