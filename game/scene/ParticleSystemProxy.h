// Wraps the particle systems of one effect object (the object and its children) so a reward glint
// can start and stop as one: stopping lets live particles expire even in ring-buffer systems.
// Relies on eng::ParticleSystem; holds weak references, so a destroyed effect is simply skipped.
#pragma once

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class ParticleSystemProxy {
public:
    ParticleSystemProxy() = default;
    // Collects every particle system on `effect` and below it (inactive ones included) and
    // remembers each one's ring-buffer mode as found now. A null effect gives an empty proxy.
    explicit ParticleSystemProxy(eng::GameObject* effect);

    // Each system gets its remembered ring-buffer mode back and plays.
    void Play();
    // Each system's ring-buffer mode is switched off and the system stops.
    void Stop();

    eng::GameObject* gameObject() const { return object_.Get(); }
    std::size_t SystemCount() const { return systems_.size(); }

private:
    struct Entry {
        eng::WeakRef<eng::ParticleSystem> system;
        bool ringBuffer = false;
    };
    eng::WeakRef<eng::GameObject> object_;
    std::vector<Entry> systems_;
};
