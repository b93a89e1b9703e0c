// The per-frame update fan-out (ICanUpdateList) and the camera field of view for the screen shape.
// A Singleton; the camera is reached through a setter given to Init, so this needs no renderer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/ICanUpdate.h"
#include "game/core/ILogInterface.h"
#include "game/core/Singleton.h"

class BattleMgr : public Singleton<BattleMgr>, public ILogInterface {
public:
    // Public so tests can run their own list; the game uses BattleMgr::Instance().
    BattleMgr() = default;

    // Vertical field of view in degrees for a screen of width x height pixels:
    // r = width / height in single precision; r > 0.7f -> 60, else r > 0.5 -> 65, else 75.
    // nullopt when either side is not positive (no usable screen).
    static std::optional<float> FieldOfViewFor(int width, int height);

    // Sets the main camera's field of view through setFieldOfView. A screen without a usable size
    // logs a warning and leaves the camera as it is.
    void Init(int screenWidth, int screenHeight, const std::function<void(float)>& setFieldOfView);

    // Appends an entry to ICanUpdateList. Entries are never taken out by the game; a destroyed
    // entry is skipped and dropped.
    void Add(ICanUpdate& entry);

    // Calls OnUpdate on every entry by index from 0, re-reading the length before each call, so
    // an entry appended during the pass is updated in the same pass.
    void OnUpdate();

    // Entries still alive.
    std::size_t UpdateCount() const;

private:
    struct Entry {
        ICanUpdate* object;  // valid while alive has not expired
        std::weak_ptr<ICanUpdate> alive;
    };
    std::vector<Entry> ICanUpdateList;
    int passDepth_ = 0;
};
