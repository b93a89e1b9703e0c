// Hierarchy, activation and component ownership of scene nodes; relies on Scene for registration
// of components and for the root list.
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace eng {

// Maintains a tree in which each object owns its children and components through unique_ptr, while
// parent and scene links are plain pointers. Activation runs top down: a change recomputes the
// cached hierarchy flag, syncs the components, then recurses into the children. Reparenting moves
// the owning pointer from one sibling list to another, and the scene's root list serves as the
// sibling list of parentless objects. For removal the scene marks the subtree, runs the disable
// pass, then the destroy pass, and finally detaches the object and deletes it.
GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components last to first, the transform last of all, so nothing is
    // left pointing at a parent that is already gone.
    while (!children_.empty()) children_.pop_back();
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0..31; see eng::Layers::NameToLayer");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

// Recomputes the cached flag from this object's own switch and its parent's cached flag, so the
// parent has to be up to date first.
void GameObject::RefreshActive() {
    const bool want = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // An unchanged result ends the walk here, as the children depend on nothing else above them.
    // Switching on an object under an inactive parent therefore runs no hooks.
    if (want == activeInHierarchy_) return;
    // Stored before the loops because each child reads it through parent_ in its own
    // RefreshActive.
    activeInHierarchy_ = want;
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->Sync();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

// Hands ownership to the caller and leaves parent_ untouched; dropping the result deletes the
// whole subtree.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& node) { return node.get() == this; });
    assert(it != siblings.end() && "object is not among its parent's children");
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    return self;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* node = parent_; node; node = node->parent_) {
        if (node == &ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    assert((parent == nullptr || &parent->scene() == scene_) &&
           "SetParent across scenes; create the object in the parent's scene");
    assert((parent == nullptr || (parent != this && !parent->IsChildOf(*this))) &&
           "SetParent would make a cycle: the new parent is this object or one of its children");
    if (parent == parent_) return;
    glm::vec3 position{}, scale{};
    glm::quat rotation{};
    // World values must be read while the old parent is still linked.
    if (worldPositionStays) {
        position = transform_->Position();
        rotation = transform_->Rotation();
        scale = transform_->LossyScale();
    }
    // Siblings() follows parent_, so the order matters: detach from the old list, switch parent_,
    // then append to the new list. The local pointer keeps the object alive in between.
    std::unique_ptr<GameObject> self = Detach();
    parent_ = parent;
    Siblings().push_back(std::move(self));
    transform_->Invalidate();
    if (worldPositionStays) {
        transform_->SetPosition(position);
        transform_->SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->transform().LossyScale() : glm::vec3(1.0f);
        // Turns world scale into local scale per axis: world 6 under a parent scale of 2 gives 3.
        // A parent scale of 0 has no quotient, so the world value is used as it is.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_->SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                                   safeDiv(scale.z, parentScale.z)});
    }
    RefreshActive();
}

GameObject& GameObject::GetChild(std::size_t index) const {
    assert(index < children_.size() && "GetChild index out of range; check ChildCount()");
    return *children_[index];
}

std::size_t GameObject::GetSiblingIndex() const {
    const auto& siblings = const_cast<GameObject*>(this)->Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& siblings = Siblings();
    const std::size_t from = GetSiblingIndex();
    // Clamps to the last slot; the list holds at least this object, so size() - 1 cannot wrap.
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from == to) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // `to` is the final index and needs no shift after the erase: moving B to 3 in A B C D leaves
    // A C D, and inserting at 3 gives A C D B.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(Siblings().size() - 1);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty steps, so leading, doubled and trailing slashes are ignored.
        if (step.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->name_ == step) {
                next = child.get();
                // Among children of equal name the first in sibling order wins; a later one is not
                // tried if the rest of the path fails.
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<GameObject*>(node);
}

// Starts with the root's name, the form Scene::Find takes.
std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* node = parent_; node; node = node->parent_)
        path = node->name_ + "/" + path;
    return path;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.gameObject_ = this;
    // A component added to an object already marked for destruction shares its state.
    ref.destroying_ = destroying_;
    components_.push_back(std::move(component));
    scene_->Register(ref);
    // Comes last, when the component is owned, linked and registered, because Sync may run its
    // hooks.
    ref.Sync();
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Transform& ref = *transform;
    ref.gameObject_ = this;
    ref.TakePlacementFrom(*transform_);
    // Keeps the old transform alive until the slot and transform_ both refer to the new one, so
    // its teardown already finds the replacement in place.
    std::unique_ptr<Component> old = std::move(components_.front());
    components_.front() = std::move(transform);
    transform_ = &ref;
    static_cast<Component*>(old.get())->TearDown();
    old.reset();
    ref.Sync();
}

// Marks the whole subtree at once, so a later Scene::Destroy on any part of it returns early.
void GameObject::MarkDestroying() {
    destroying_ = true;
    for (auto& component : components_) component->destroying_ = true;
    for (auto& child : children_) child->MarkDestroying();
}

void GameObject::TearDownHooks(bool destroyPass) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (destroyPass) {
            component.TearDown();
        } else if (component.running_) {
            // Cleared before the hook, so a nested visit does not call OnDisable a second time.
            component.running_ = false;
            component.OnDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->TearDownHooks(destroyPass);
}

// Gives the component back to the caller, already out of the list, or null when this object does
// not own it.
std::unique_ptr<Component> GameObject::RemoveComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it == components_.end()) return nullptr;
    std::unique_ptr<Component> removed = std::move(*it);
    components_.erase(it);
    return removed;
}

}  // namespace eng
