// Hand-out and recycling rules of the pool. Idle lists hold weak references: an instance someone
// destroyed despite the pool simply drops out instead of being handed out dead.
#include "game/util/ObjectPool.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "game/util/LocalAssetMgr.h"

namespace {
// Part of every key GetGO and Prewarm look up in poolDic. Recycle files by the object's own name,
// so an instance that lost this suffix would not be found again.
constexpr std::string_view kCloneSuffix = "(Clone)";
}

// Each call makes another "Pool" object and points poolTrans at it; instances under an earlier one
// stay there.
void ObjectPool::Init() {
    poolTrans = &eng::Scene::Active().CreateObject("Pool").transform();
}

eng::Transform* ObjectPool::PoolTransform() {
    // Taking before Init (or after "Pool" was destroyed) still groups the idle instances.
    if (!poolTrans) Init();
    return poolTrans.Get();
}

eng::GameObject* ObjectPool::GetGO(std::string_view path, std::string_view prefabName,
                                   eng::Transform* parentTrans, bool isResetPos) {
    const std::string name(prefabName);
    const std::string instanceName = name + std::string(kCloneSuffix);
    eng::GameObject* instance = nullptr;
    eng::GameObject* parent = parentTrans ? &parentTrans->gameObject() : nullptr;

    if (auto idle = poolDic.find(instanceName); idle != poolDic.end()) {
        auto& list = idle->second;
        // Each entry looked at is removed, whether dead or handed out, so stale references are
        // cleared as they are met and a taken instance is no longer listed as idle.
        while (!list.empty() && !instance) {
            instance = list.front().Get();
            list.erase(list.begin());
            // An object already marked for destruction can still be reached through its weak
            // reference, so it is passed over explicitly.
            if (instance && instance->IsDestroying()) instance = nullptr;
        }
        if (instance) instance->SetParent(parent);
    }
    if (!instance) {
        const eng::Template* source = TemplateOf(path, name);
        if (!source) return nullptr;
        instance = parent ? &source->Instantiate(parent)
                          : &source->Instantiate(eng::Scene::Active(), nullptr);
    }
    instance->SetName(instanceName);
    // Scale is not touched: a reused instance keeps the one its last user left.
    if (isResetPos) {
        instance->transform().SetLocalPosition(glm::vec3(0.0f));
        instance->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    }
    // Comes last so that a reused instance wakes with its parent, name and placement already
    // final.
    instance->SetActive(true);
    return instance;
}

// `path` matters only on the first load of a name; afterwards the cached entry answers whatever
// the folder. The returned pointer is owned by GODic and stays valid while the entry exists.
const eng::Template* ObjectPool::TemplateOf(std::string_view path, const std::string& name) {
    auto cached = GODic.find(name);
    if (cached == GODic.end()) {
        const std::string templatePath = path.empty() ? name : std::string(path) + "/" + name;
        std::shared_ptr<const eng::Template> loaded =
            LocalAssetMgr::Instance().Load_Prefab(templatePath);
        if (!loaded) return nullptr;
        cached = GODic.emplace(name, std::move(loaded)).first;
    }
    return cached->second.get();
}

bool ObjectPool::Preload(std::string_view path, std::string_view prefabName) {
    return TemplateOf(path, std::string(prefabName)) != nullptr;
}

// Tops up to `idle` instead of adding that many: with 2 waiting and 5 asked for, 3 are made. When
// enough already wait it returns true without looking at the template.
bool ObjectPool::Prewarm(std::string_view path, std::string_view prefabName, std::size_t idle) {
    const std::string name(prefabName);
    const std::string instanceName = name + std::string(kCloneSuffix);
    std::size_t waiting = IdleCount(instanceName);
    if (waiting >= idle) return true;
    const eng::Template* source = TemplateOf(path, name);
    if (!source) return false;
    eng::GameObject& pool = PoolTransform()->gameObject();
    for (; waiting < idle; ++waiting) {
        eng::GameObject& instance = source->InstantiateInactive(pool.scene(), &pool);
        instance.SetName(instanceName);
        // Goes to the back of the list, so instances that were idle before are handed out first.
        poolDic[instanceName].emplace_back(&instance);
    }
    return true;
}

eng::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                 bool isResetPos) {
    return GetGO(path, prefabName, PoolTransform(), isResetPos);
}

// A null parentTrans here means a scene root, unlike the form above, which places the instance
// under "Pool".
eng::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                 eng::Transform* parentTrans, bool isResetPos) {
    return GetGO(path, prefabName, parentTrans, isResetPos);
}

eng::GameObject* ObjectPool::Get(std::string_view prefabName, bool isResetPos) {
    return GetGO({}, prefabName, PoolTransform(), isResetPos);
}

eng::GameObject* ObjectPool::Get(std::string_view prefabName, eng::Transform* parentTrans,
                                 bool isResetPos) {
    return GetGO({}, prefabName, parentTrans, isResetPos);
}

eng::GameObject* ObjectPool::Recycle(eng::GameObject* o, bool isResetParent) {
    if (!o) return nullptr;
    // Files under the name the object has now, creating the list if needed, so an object that
    // GetGO did not make is accepted too.
    auto& list = poolDic[o->Name()];
    // Without this check a second Recycle would list the object twice, and two callers of GetGO
    // could be given the same instance.
    const bool alreadyIdle =
        std::any_of(list.begin(), list.end(), [o](const auto& ref) { return ref.Get() == o; });
    if (!alreadyIdle) list.emplace_back(o);
    // When isResetParent is false the idle object stays under its old parent; if it is destroyed
    // along with that parent, GetGO later skips its entry.
    if (isResetParent) o->SetParent(&PoolTransform()->gameObject());
    o->SetActive(false);
    return o;
}

std::size_t ObjectPool::IdleCount(std::string_view instanceName) const {
    // Uses find instead of operator[], so asking about an unknown name adds no empty list. Dead
    // references are left out of the count but stay in the list until GetGO reaches them.
    const auto it = poolDic.find(instanceName);
    if (it == poolDic.end()) return 0;
    return static_cast<std::size_t>(
        std::count_if(it->second.begin(), it->second.end(),
                      [](const auto& ref) { return static_cast<bool>(ref); }));
}
