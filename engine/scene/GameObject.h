// A node of the scene tree: name, tag, layer, activation, one Transform, components and ordered
// children. Owns its components and children; its Scene owns the roots. Main thread only.
#pragma once

#include <cassert>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
public:
    // Made by Scene::CreateObject (or a template's instantiation), never directly.
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Layer index 0..31 (names in eng::Layers).
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable (and first-time Awake) on this object and its descendants whose
    // activity in the hierarchy changes, parents before children.
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: a root of its scene), last among its siblings.
    // With worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;

    std::size_t ChildCount() const { return children_.size(); }
    GameObject& GetChild(std::size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Index among the parent's children (or among the scene's roots).
    std::size_t GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Descendant by child names separated by "/" ("Drawer/drawer/Lock"); inactive children count.
    // The empty path is this object. nullptr when any step is missing.
    GameObject* Find(std::string_view path) const;
    // "Root/child/grandchild", for messages.
    std::string Path() const;

    // Adds a component made from `args`. A Transform-derived type replaces the current transform,
    // keeping its local placement; any other type is appended. Awake and OnEnable run at once when
    // the object is active in the hierarchy.
    template <class T, class... Args>
    requires std::derived_from<T, Component> T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Template;

    void AttachComponent(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    void RefreshActive();
    void MarkDestroying();
    // First pass: OnDisable on the whole subtree; second pass: OnDestroy. So no OnDestroy sees a
    // neighbour that is still enabled.
    void TearDownHooks(bool destroyPass);
    std::unique_ptr<GameObject> Detach();
    std::unique_ptr<Component> RemoveComponent(Component& component);
    std::vector<std::unique_ptr<GameObject>>& Siblings();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Scene* scene_;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// ---- templates ------------------------------------------------------------------------------

template <class T, class... Args>
requires std::derived_from<T, Component> T& GameObject::AddComponent(Args&&... args) {
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has a Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (std::derived_from<T, Transform>) {
        ReplaceTransform(std::move(component));
    } else {
        AttachComponent(std::move(component));
    }
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::derived_from<T, Transform>) {
        return dynamic_cast<T*>(transform_);
    } else {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : components_) {
        if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
        if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
    }
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* node = this; node; node = node->parent_) {
        if (!includeInactive && !node->activeInHierarchy_) continue;
        if (T* found = node->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace eng
