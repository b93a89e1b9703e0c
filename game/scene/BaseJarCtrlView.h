// The jar on top of the cabinet in which physical stars and coins pile up during a level; keeps
// the list and the counts of the pieces in it. Plain object living for the process (held shared by
// the level loader); pieces come from and go back to the object pool.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "game/core/App.h"
#include "game/core/ILogInterface.h"
#include "game/progress/CurrencyType.h"

class LevelDesignData;

class BaseJarCtrlView : public ILogInterface, protected AppAccess {
public:
    // Wraps an instance of "General"/"Jar"; finds its child "jar".
    explicit BaseJarCtrlView(eng::GameObject& jar);

    static constexpr glm::vec3 startPos{0.0f, 3.06f, -3.84f};
    static constexpr float upHeight = 1.5f;
    // Pieces below this world height have fallen out of the jar.
    static constexpr float fallOutY = -2.2f;

    // Places the jar at startPos; UpPos = 1.5 above it.
    void Init();
    // Counts a piece in; a piece already in the jar is not counted twice.
    void AddItem(eng::GameObject& piece, CurrencyType type);
    // Takes a piece out, back to the pool, and counts it down; a piece not in the jar changes
    // nothing.
    void RemoveItem(eng::GameObject& piece, CurrencyType type);
    // Every piece back to the pool, both counts 0.
    void ClearItem();

    eng::GameObject* gameObject() const { return jar_.Get(); }
    eng::Transform* transJar() const { return transJar_.Get(); }
    std::size_t ItemCount() const { return objItems.size(); }

    glm::vec3 UpPos{0.0f};
    int countStar = 0;
    int countCoin = 0;

private:
    eng::WeakRef<eng::GameObject> jar_;
    eng::WeakRef<eng::Transform> transJar_;
    std::vector<eng::WeakRef<eng::GameObject>> objItems;
};
