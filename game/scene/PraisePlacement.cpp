// A few passes settle it: moving clear of one counter can only run into another nearby.
#include "game/scene/PraisePlacement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/LevelCtrlView.h"
#include "game/scene/OneBoxCtrlView.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"

namespace {

PraiseRect Bounds(const std::array<glm::vec2, 4>& points) {
    // Starts inside out, so the first point replaces both corners.
    PraiseRect r{glm::vec2(std::numeric_limits<float>::max()),
                 glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec2& p : points) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

std::array<glm::vec2, 4> OnScreen(const eng::RectTransform& rect, const eng::Camera* camera) {
    const auto corners = rect.GetWorldCorners();
    std::array<glm::vec2, 4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = camera ? glm::vec2(camera->WorldToScreenPoint(corners[i]))
                        : eng::RectTransform::WorldToScreenPoint(nullptr, corners[i]);
    }
    return out;
}

}  // namespace

PraiseRect PraisePlacement::Footprint(glm::vec2 at, float pixelsPerUnit) {
    // At (500, 800) with 2 pixels per unit the word covers x 200 to 800 and y 710 to 1090; it
    // reaches further up than down because it rises.
    return {at + glm::vec2(-kHalfWidth, -kBelow) * pixelsPerUnit,
            at + glm::vec2(kHalfWidth, kAbove) * pixelsPerUnit};
}

glm::vec3 PraisePlacement::Place(glm::vec3 at, const std::vector<PraiseRect>& keepClear,
                                 glm::vec2 screen, float pixelsPerUnit) {
    const float half = kHalfWidth * pixelsPerUnit;
    const float below = kBelow * pixelsPerUnit, above = kAbove * pixelsPerUnit;
    // Sideways into the screen first, so the word is never cut at an edge.
    if (screen.x >= 2.0f * half) at.x = std::clamp(at.x, half, screen.x - half);
    // The cap ends the search even if two counters keep sending the word back and forth; it may
    // then still cover one of them.
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (const PraiseRect& counter : keepClear) {
            // Tested against the current position, so a move made for one counter counts for the
            // next one in the same pass.
            if (!Footprint(glm::vec2(at), pixelsPerUnit).Overlaps(counter)) continue;
            // At one pixel per unit, a counter from y 700 to 800 and a word at 750 give up = 846
            // and down = 554. Up is 96 pixels away and down 196, so the word goes to 846 if the
            // screen is at least 991 high.
            const float up = counter.max.y + below + 1.0f;     // start just above the counter
            const float down = counter.min.y - above - 1.0f;   // or rise to just below it
            const bool upFits = up + above <= screen.y, downFits = down - below >= 0.0f;
            // Up wins a tie, and also a longer way when down would leave the screen.
            if (upFits && (!downFits || up - at.y <= at.y - down)) at.y = up;
            else if (downFits) at.y = down;
            else continue;  // no room either way: leave it where the triple was
            moved = true;
        }
        if (!moved) break;
    }
    return at;
}

std::vector<PraiseRect> PraisePlacement::Counters(const LevelCtrlView* level) {
    std::vector<PraiseRect> out;
    if (level) {
        const eng::Camera* camera = eng::Camera::Main();
        for (const auto& box : level->oneBoxComponents) {
            eng::GameObject* root = box ? box->gameObject() : nullptr;
            eng::GameObject* panel = root ? root->Find("Drawer/drawer2/SoloItemUI/item/Canvas") : nullptr;
            // A hidden panel takes no room on the screen, and without the level camera its place
            // there cannot be worked out.
            if (!panel || !panel->IsActiveInHierarchy() || !camera) continue;
            if (const auto* rect = eng::RectTransform::Of(&panel->transform()))
                out.push_back(Bounds(OnScreen(*rect, camera)));
        }
    }
    // The totals (stars, gold) and the clock at the top.
    const UIRootTwoD* root = UIRootTwoD::Instance();
    // May be null; unlike the collectors' panels, these counters are still measured then, through
    // the other branch of OnScreen.
    const eng::Camera* ui = root ? root->UICamera.Get() : nullptr;
    for (const char* window : {"TopWindow", "MainWindow"}) {
        if (!WindowMgr::Instance().IsOpen(window)) continue;
        BaseWindow* w = WindowMgr::Instance().GetWindow(window);
        if (!w) continue;
        // Each path is tried in both windows, and one that a window does not have is skipped.
        for (const char* path : {"starbg", "coinbg", "Top/clock"}) {
            eng::GameObject* counter = w->gameObject().Find(path);
            if (!counter || !counter->IsActiveInHierarchy()) continue;
            if (const auto* rect = eng::RectTransform::Of(&counter->transform()))
                out.push_back(Bounds(OnScreen(*rect, ui)));
        }
    }
    return out;
}
