// Scene bookkeeping: roots, the per-frame component list, the start queue and deferred
// destruction. Relies on GameObject/Component for the hook state of each component.
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace {
Scene* activeScene = nullptr;
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    Clear();
    if (activeScene == this) activeScene = nullptr;
}

Scene& Scene::Active() {
    if (activeScene) return *activeScene;
    // Never deleted: its teardown hooks would run during static destruction, after the game's
    // singletons may be gone. The app clears it at quit while everything is still alive.
    static Scene* const defaultScene = new Scene;
    return *defaultScene;
}

void Scene::SetActive(Scene* scene) {
    activeScene = scene;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    assert((parent == nullptr || &parent->scene() == this) &&
           "CreateObject with a parent from another scene");
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.parent_ = parent;
    ref.activeInHierarchy_ = parent == nullptr || parent->IsActiveInHierarchy();
    // A child made under an object that is going away goes with it, hooks and all.
    if (parent && parent->IsDestroying()) ref.MarkDestroying();
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return ref;
}

void Scene::Destroy(Object* object) {
    if (!object || object->IsDestroying()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        assert(&gameObject->scene() == this && "Destroy through the object's own scene");
        gameObject->MarkDestroying();
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->isTransform_) {
            assert(false && "a Transform cannot be destroyed; destroy its GameObject");
            return;
        }
        component->destroying_ = true;
    }
    destroyQueue_.emplace_back(object);
}

void Scene::FlushDestroyed() {
    // A hook calling FlushDestroyed again would pull the queue from under this loop; the outer
    // call takes whatever it destroys anyway.
    if (flushing_) return;
    flushing_ = true;
    // Hooks may destroy more; those are taken in the same flush.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* object = destroyQueue_[i].Get();
        if (!object) continue;  // already gone with an ancestor
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            gameObject->TearDownHooks(false);
            gameObject->TearDownHooks(true);
            if (destroyQueue_[i].Get() == nullptr) continue;
            std::unique_ptr<GameObject> doomed = gameObject->Detach();
            doomed.reset();
        } else if (auto* component = static_cast<Component*>(object)) {
            component->TearDown();
            if (destroyQueue_[i].Get() == nullptr) continue;
            component->gameObject().RemoveComponent(*component).reset();
        }
    }
    destroyQueue_.clear();
    flushing_ = false;
    if (iterating_ == 0 && holes_ > 0) Compact();
}

void Scene::Update(float dt) {
    RunStarts();
    ++iterating_;
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component && component->CanTick()) component->Update(dt);
    }
    --iterating_;
}

void Scene::LateUpdate(float dt) {
    ++iterating_;
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component && component->CanTick()) component->LateUpdate(dt);
    }
    --iterating_;
}

void Scene::Step(float dt) {
    Update(dt);
    LateUpdate(dt);
    FlushDestroyed();
}

GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != rootName) continue;
        return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::Clear() {
    // OnDestroy hooks may create objects; a bounded number of rounds keeps a hook that always
    // makes a new object from hanging the teardown.
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        for (const auto& root : roots_) Destroy(root.get());
        FlushDestroyed();
    }
    if (!roots_.empty()) {
        Log::Warning("Scene::Clear: objects made during teardown were deleted without hooks");
        roots_.clear();
    }
}

void Scene::Register(Component& component) {
    if (component.isTransform_) return;
    component.slot_ = components_.size();
    components_.push_back(&component);
}

void Scene::Unregister(Component& component) {
    if (component.startSlot_ != Component::kNoSlot) Dequeue(component);
    if (component.slot_ == Component::kNoSlot) return;
    components_[component.slot_] = nullptr;
    component.slot_ = Component::kNoSlot;
    ++holes_;
}

void Scene::QueueStart(Component& component) {
    if (component.startSlot_ != Component::kNoSlot) return;
    component.startSlot_ = startQueue_.size();
    startQueue_.push_back(&component);
}

void Scene::Dequeue(Component& component) {
    startQueue_[component.startSlot_] = nullptr;
    component.startSlot_ = Component::kNoSlot;
}

void Scene::RunStarts() {
    // Starts may enable further components; they join this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* component = startQueue_[i];
        if (!component) continue;
        component->startSlot_ = Component::kNoSlot;
        if (component->running_ && !component->started_ && !component->IsDestroying()) {
            component->started_ = true;
            component->Start();
        }
    }
    startQueue_.clear();
}

void Scene::Compact() {
    std::size_t out = 0;
    for (Component* component : components_) {
        if (!component) continue;
        component->slot_ = out;
        components_[out++] = component;
    }
    components_.resize(out);
    holes_ = 0;
}

void Destroy(GameObject* object) {
    if (object) object->scene().Destroy(object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().scene().Destroy(component);
}

}  // namespace eng
