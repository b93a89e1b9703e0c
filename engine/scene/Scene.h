// The scene: owns the root GameObjects, runs the per-frame hooks of components active in the
// hierarchy in a stable order (the order they were added), and deletes destroyed objects at the
// end of the frame. One process-wide default scene; tests may make their own. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace eng {

class Scene {
public:
    Scene();
    // Destroys every object with its hooks (OnDisable, OnDestroy).
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene new objects go to by default: the one made active, else a process-wide default
    // (never destroyed; call Clear() at quit to run the objects' OnDestroy).
    static Scene& Active();
    // nullptr returns to the default scene. The caller keeps `scene` alive while it is active.
    static void SetActive(Scene* scene);

    // A new active object under `parent` (a root when nullptr), last among its siblings. Its
    // Transform exists at once. `parent` must belong to this scene.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    // Marks a GameObject (with its subtree) or a component for deletion at FlushDestroyed. It gets
    // no more Update/LateUpdate; weak references turn null once it is deleted. Destroying twice,
    // or destroying a Transform (destroy its GameObject instead), is ignored (the latter asserts).
    void Destroy(Object* object);
    // Runs OnDisable and OnDestroy and deletes everything destroyed so far, including what those
    // hooks destroy. The app loop calls it at the end of each frame.
    void FlushDestroyed();

    // Start for components enabled since the last call, then Update on every component that is
    // active and enabled. Components added during the pass start next frame.
    void Update(float dt);
    void LateUpdate(float dt);
    // One headless frame: Update, LateUpdate, FlushDestroyed.
    void Step(float dt);

    // The first / every component of type T, in the order they were added; only those on objects
    // active in the hierarchy unless includeInactive.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // A root by name followed by a child path: "Canvas/Main/Top". nullptr when missing.
    GameObject* Find(std::string_view path) const;

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // Destroys every object now (hooks included).
    void Clear();

private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component);
    void Dequeue(Component& component);
    void RunStarts();
    void Compact();

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Every component but transforms, in the order added; holes (nullptr) until compacted.
    std::vector<Component*> components_;
    std::vector<Component*> startQueue_;
    std::vector<WeakRef<Object>> destroyQueue_;
    std::size_t holes_ = 0;
    int iterating_ = 0;
    bool flushing_ = false;
};

// Destroys through the object's own scene (see Scene::Destroy).
void Destroy(GameObject* object);
void Destroy(Component* component);

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    if constexpr (std::derived_from<T, Transform>) {
        for (const auto& root : roots_) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
    } else {
        for (Component* component : components_) {
            if (!component || (!includeInactive && !component->gameObject().IsActiveInHierarchy()))
                continue;
            if (auto* found = dynamic_cast<T*>(component)) return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (std::derived_from<T, Transform>) {
        for (const auto& root : roots_) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    } else {
        for (Component* component : components_) {
            if (!component || (!includeInactive && !component->gameObject().IsActiveInHierarchy()))
                continue;
            if (auto* found = dynamic_cast<T*>(component)) out.push_back(found);
        }
    }
    return out;
}

}  // namespace eng
