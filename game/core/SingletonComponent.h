// Single-instance scene components: Instance() finds the one in the active scene or makes an object
// named after the type to carry it; a second one destroys itself. Relies on engine/scene.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakRef.h"
#include "game/core/ILogInterface.h"

namespace singleton_detail {
// "tbx::SoundMgr" -> "SoundMgr": the name of the object made to carry an instance.
std::string ShortTypeName(const std::string& fullName);
// Logs "has instance destory <typeName>" as a warning (the short type name).
void WarnDuplicate(const std::string& typeName);
}  // namespace singleton_detail

// Derive as `class SoundMgr : public SingletonComponent<SoundMgr>`. The surviving instance gets
// OnSingletonAwake() where other components get Awake(); a duplicate gets no hook of its own.
template <class T>
class SingletonComponent : public eng::Component {
public:
    // The stored instance; else the first T in the active scene (inactive ones included); else a
    // new object named after T carrying a new T. Never null.
    static T& Instance() {
        if (T* stored = instance_.Get(); stored && !stored->IsDestroying()) return *stored;
        if (T* found = eng::Scene::Active().FindObjectOfType<T>(true);
            found && !found->IsDestroying()) {
            instance_ = found;
            return *found;
        }
        eng::GameObject& carrier =
            eng::Scene::Active().CreateObject(singleton_detail::ShortTypeName(TypeName<T>()));
        T& made = carrier.AddComponent<T>();
        instance_ = &made;
        return made;
    }
    // Whether an instance is stored and alive (does not create one).
    static bool HasInstance() { return static_cast<bool>(instance_); }

protected:
    SingletonComponent() = default;
    virtual void OnSingletonAwake() {}

private:
    void Awake() final {
        T* self = static_cast<T*>(this);
        if (T* stored = instance_.Get(); stored && stored != self && !stored->IsDestroying()) {
            singleton_detail::WarnDuplicate(singleton_detail::ShortTypeName(TypeName<T>()));
            SetEnabled(false);
            eng::Destroy(&gameObject());
            return;
        }
        instance_ = self;
        OnSingletonAwake();
    }

    static inline eng::WeakRef<T> instance_;
};
