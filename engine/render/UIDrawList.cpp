// UI draw list bookkeeping.
#include "engine/render/UIDrawList.h"

#include <algorithm>

namespace eng {

void UIDrawList::BeginCanvas(int sortingOrder) {
    Canvas canvas;
    canvas.sortingOrder = sortingOrder;
    canvases_.push_back(std::move(canvas));
    clip_ = kNoClip;
}

void UIDrawList::BeginWorldCanvas(float distance) {
    Canvas canvas;
    canvas.world = true;
    canvas.distance = distance;
    canvases_.push_back(std::move(canvas));
    clip_ = kNoClip;
}

void UIDrawList::AddQuad(UIQuad quad) {
    if (canvases_.empty()) canvases_.push_back(Canvas{});
    // Taking the larger minimum and the smaller maximum keeps the overlap of both clips: {0, 0,
    // 40, 40} under a current clip of {10, 10, 50, 50} gives {10, 10, 40, 40}. Clips that do not
    // overlap leave a minimum above its maximum; the quad is still stored and counted.
    quad.clip = {std::max(quad.clip.x, clip_.x), std::max(quad.clip.y, clip_.y), std::min(quad.clip.z, clip_.z),
                 std::min(quad.clip.w, clip_.w)};
    canvases_.back().quads.push_back(std::move(quad));
}

void UIDrawList::AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, std::shared_ptr<const Texture> texture,
                         glm::vec2 uvMin, glm::vec2 uvMax) {
    UIQuad q;
    // Screen y grows upwards but v grows downwards, so the bottom corners take uvMax.y and the top
    // ones uvMin.y.
    q.v[0] = {{min.x, min.y}, {uvMin.x, uvMax.y}, color};
    q.v[1] = {{max.x, min.y}, {uvMax.x, uvMax.y}, color};
    q.v[2] = {{max.x, max.y}, {uvMax.x, uvMin.y}, color};
    q.v[3] = {{min.x, max.y}, {uvMin.x, uvMin.y}, color};
    q.texture = std::move(texture);
    AddQuad(std::move(q));
}

void UIDrawList::Clear() {
    canvases_.clear();
    clip_ = kNoClip;
}

bool UIDrawList::Empty() const { return QuadCount() == 0; }

std::size_t UIDrawList::QuadCount() const {
    std::size_t n = 0;
    for (const auto& c : canvases_) n += c.quads.size();
    return n;
}

// The pointers refer into canvases_, so they hold only until the next canvas is begun or the list
// is cleared.
std::vector<const UIDrawList::Canvas*> UIDrawList::SortedCanvases() const {
    std::vector<const Canvas*> sorted;
    for (const auto& c : canvases_) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Canvas* a, const Canvas* b) {
                         // World canvases at distances 5 and 20 with screen canvases of order 1
                         // and 0 come out as 20, 5, 0, 1.
                         if (a->world != b->world) return a->world;
                         if (a->world) return a->distance > b->distance;
                         return a->sortingOrder < b->sortingOrder;
                     });
    return sorted;
}

}  // namespace eng
