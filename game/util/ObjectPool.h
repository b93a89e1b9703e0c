// Scene objects from templates, loaded once per name and handed out, recycled and handed out
// again, never destroyed. Relies on LocalAssetMgr and the active eng::Scene; main thread.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"
#include "game/core/Singleton.h"

class ObjectPool : public Singleton<ObjectPool> {
public:
    ObjectPool() = default;

    // Idle instances by instance name ("PhyCoin(Clone)"), oldest first.
    std::map<std::string, std::vector<eng::WeakRef<eng::GameObject>>, std::less<>> poolDic;
    // Loaded templates by template name alone: two folders holding one name share an entry.
    std::map<std::string, std::shared_ptr<const eng::Template>, std::less<>> GODic;
    // The parent of recycled instances: the transform of the scene object "Pool".
    eng::WeakRef<eng::Transform> poolTrans;

    // Creates the scene object "Pool" in the active scene and keeps its transform as poolTrans.
    void Init();

    // An active instance named prefabName + "(Clone)" under parentTrans (a scene root when null):
    // the oldest idle one of that name, else a new copy of the template "Prefab/<path>/<name>"
    // ("Prefab/<name>" for an empty path), loaded on the first request for the name. With
    // isResetPos its local position and rotation are zeroed. Null, after the loader's error, when
    // the template is missing (nothing is cached then, so a later request tries again).
    eng::GameObject* GetGO(std::string_view path, std::string_view prefabName,
                           eng::Transform* parentTrans, bool isResetPos);
    // GetGO under poolTrans, or under parentTrans; the forms without a path use no folder.
    eng::GameObject* Get(std::string_view path, std::string_view prefabName, bool isResetPos);
    eng::GameObject* Get(std::string_view path, std::string_view prefabName,
                         eng::Transform* parentTrans, bool isResetPos);
    eng::GameObject* Get(std::string_view prefabName, bool isResetPos);
    eng::GameObject* Get(std::string_view prefabName, eng::Transform* parentTrans, bool isResetPos);

    // Work taken out of the frame that needs an instance. Preload reads the template (as the first
    // GetGO of the name would) and makes nothing; Prewarm also files inactive copies as idle under
    // poolTrans until `idle` of them wait (their Awake and OnEnable run when they are handed out).
    // Both false, after the loader's error, when the template is missing.
    bool Preload(std::string_view path, std::string_view prefabName);
    bool Prewarm(std::string_view path, std::string_view prefabName, std::size_t idle = 1);

    // Files `o` as idle under its current name, moves it under poolTrans when isResetParent, and
    // deactivates it; its placement is left as it was. Returns `o`. Recycling an instance that is
    // already idle changes nothing more, so it is never handed out twice.
    eng::GameObject* Recycle(eng::GameObject* o, bool isResetParent);

    // Idle instances waiting under an instance name (dead ones are not counted).
    std::size_t IdleCount(std::string_view instanceName) const;

private:
    eng::Transform* PoolTransform();
    // The cached template of the name, loaded on the first request; null when it is missing.
    const eng::Template* TemplateOf(std::string_view path, const std::string& name);
};
