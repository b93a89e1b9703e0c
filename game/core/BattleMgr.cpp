// BattleMgr: update pass and field of view rule.
#include "game/core/BattleMgr.h"

#include <string>

#include "game/core/LogTool.h"

// Both bounds are strict: 1536x2048 (0.75) gives 60, 1080x1920 (0.5625) gives 65, and exactly 1:2
// (0.5) falls through to 75.
std::optional<float> BattleMgr::FieldOfViewFor(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const float r = static_cast<float>(width) / static_cast<float>(height);
    if (r > 0.7f) return 60.0f;
    if (r > 0.5f) return 65.0f;
    return 75.0f;
}

void BattleMgr::Init(int screenWidth, int screenHeight, const std::function<void(float)>& setFieldOfView) {
    const std::optional<float> fov = FieldOfViewFor(screenWidth, screenHeight);
    if (!fov) {
        LogTool::WarnLog(*this, "screen size " + std::to_string(screenWidth) + "x" +
                                    std::to_string(screenHeight) + " has no aspect; camera field of view unchanged");
        return;
    }
    if (setFieldOfView) setFieldOfView(*fov);
}

// No duplicate check: an entry added twice is updated twice per pass.
void BattleMgr::Add(ICanUpdate& entry) { ICanUpdateList.push_back(Entry{&entry, entry.AliveToken()}); }

void BattleMgr::OnUpdate() {
    // Counts nested passes, since an entry's OnUpdate may call this method again.
    ++passDepth_;
    bool sawExpired = false;
    for (std::size_t i = 0; i < ICanUpdateList.size(); ++i) {
        // Copied: an OnUpdate may append and so move the list.
        const Entry entry = ICanUpdateList[i];
        // Must come before any use of entry.object, which dangles once the token has expired.
        if (entry.alive.expired()) {
            sawExpired = true;
            continue;
        }
        entry.object->OnUpdate();
    }
    // Only the outermost pass erases; erasing in a nested one would shift the indices the outer
    // loop still uses.
    if (--passDepth_ == 0 && sawExpired)
        std::erase_if(ICanUpdateList, [](const Entry& e) { return e.alive.expired(); });
}

std::size_t BattleMgr::UpdateCount() const {
    std::size_t n = 0;
    for (const Entry& e : ICanUpdateList) n += !e.alive.expired();
    return n;
}
